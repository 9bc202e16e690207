// The codes that carry a challenge: 20 characters of A-Z a-z 0-9 - _, 120 bits, the last 16 a
// check of the others (a CRC, which catches any run of changed bits up to 16 long, so any one
// changed character). The first 4 bits are the version.
// - Version 2, written: the kind (4 bits), the layout (30: the knight, the princess, the two
//   cubes with an appendage as one pair, the two towers as one pair), the pieces of play (23: the
//   cube, the two small staircases as one pair, the large one; a staircase by its footprint,
//   upright or lying, not its rotation), the day (22: 0, or for the challenge of a day 1 + its
//   days since 1970), 21 bits at 0. Every save of one board gives one code.
// - Version 1, read only: the number (32), each starting piece's place (32, base 37), each piece
//   of play's place with its rotation (29), 7 bits at 0; a simple challenge.
#include "defis.h"

#include "board/board.h"
#include "board/coups.h"
#include "texte/citation.h"
#include "state/state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::string_view ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
static_assert(ALPHABET.size() == 64);

constexpr std::int32_t BITS_VERIFIES = 104; // all but the check
static_assert(BITS_VERIFIES + 16 == 6 * static_cast<std::int32_t>(LONGUEUR_CODE));

constexpr std::int32_t CASES = TAILLE_PLATEAU * TAILLE_PLATEAU;
constexpr std::uint64_t PLACES = 1 + CASES; // off, or one of 36 cells
// A staircase in version 2: off, or upright or lying from one of 36 cells.
constexpr std::uint64_t EMPREINTES = 1 + 2 * CASES;
// Two pieces of one shape as one unordered pair of `n` places: n (n + 1) / 2 pairs.
constexpr std::uint64_t paires(std::uint64_t n) { return n * (n + 1) / 2; }

// Version 2's fields, in bits.
constexpr std::uint32_t VERSION_2 = 2;
constexpr std::int32_t BITS_SORTE = 4;
constexpr std::int32_t BITS_DISPOSITION = 30;
constexpr std::int32_t BITS_JEU = 23;
constexpr std::int32_t BITS_JOUR = 22;
constexpr std::int32_t BITS_VIDES_2 =
    BITS_VERIFIES - 4 - BITS_SORTE - BITS_DISPOSITION - BITS_JEU - BITS_JOUR;
static_assert(PLACES * PLACES * paires(PLACES) * paires(PLACES) <= std::uint64_t{1}
                                                                       << BITS_DISPOSITION);
static_assert(PLACES * paires(EMPREINTES) * EMPREINTES <= std::uint64_t{1} << BITS_JEU);
static_assert(BITS_VIDES_2 == 21);
// The last day of 9999, 1 + its days since 1970, fits.
static_assert(2932897 < (1 << BITS_JOUR));

// Version 1's.
constexpr std::uint32_t VERSION_1 = 1;
constexpr std::uint64_t PLACES_TOURNEES_1 = 1 + 6 * CASES; // off, or a rotation and a cell
constexpr std::int32_t BITS_VIDES_1 = 7;
static_assert(4 + 32 + 32 + 29 + BITS_VIDES_1 == BITS_VERIFIES);

constexpr std::array<std::int32_t, 6> PIECES_DE_DEPART = {
    ID_CHEVALIER, ID_PRINCESSE, ID_CUBE_AVEC_APPENDICE_1, ID_CUBE_AVEC_APPENDICE_2,
    ID_TOUR_1,    ID_TOUR_2};

// The bits of a code, most significant first.
class t_bits {
  public:
    void ecrire(std::uint64_t valeur, std::int32_t n) {
        for (std::int32_t k = n - 1; k >= 0; --k) {
            mettre(position_++, (valeur >> k & 1) != 0);
        }
    }
    std::uint64_t lire(std::int32_t n) {
        std::uint64_t v = 0;
        for (std::int32_t k = 0; k < n; ++k) {
            v = v << 1 | (bit(position_++) ? 1 : 0);
        }
        return v;
    }
    bool bit(std::int32_t i) const { return (octets_[i / 8] >> (7 - i % 8) & 1) != 0; }
    void mettre(std::int32_t i, bool b) {
        const auto masque = static_cast<std::uint8_t>(1u << (7 - i % 8));
        octets_[i / 8] =
            static_cast<std::uint8_t>(b ? octets_[i / 8] | masque : octets_[i / 8] & ~masque);
    }
    void aller(std::int32_t i) { position_ = i; }

    // CRC-16 (polynomial 0x1021, from 0xFFFF) of the first `n` bits.
    std::uint32_t verification(std::int32_t n) const {
        std::uint32_t crc = 0xFFFF;
        for (std::int32_t i = 0; i < n; ++i) {
            const bool haut = ((crc >> 15) & 1) != (bit(i) ? 1u : 0u);
            crc = (crc << 1) & 0xFFFF;
            if (haut) {
                crc ^= 0x1021;
            }
        }
        return crc;
    }

  private:
    std::array<std::uint8_t, 15> octets_{};
    std::int32_t position_ = 0;
};

// Digits of a number in mixed bases, least significant first.
class t_chiffres {
  public:
    explicit t_chiffres(std::uint64_t nombre) : reste_(nombre) {}
    std::uint64_t prendre(std::uint64_t base) {
        const std::uint64_t chiffre = reste_ % base;
        reste_ /= base;
        return chiffre;
    }
    bool epuise() const { return reste_ == 0; } // else a value beyond every base
  private:
    std::uint64_t reste_;
};

bool sur_le_plateau(const t_piece &p) {
    return p.dans_le_jeu == OUI && p.ligne >= 0 && p.ligne < TAILLE_PLATEAU && p.colonne >= 0 &&
           p.colonne < TAILLE_PLATEAU;
}

// 0 off the board (or where no rule could have left it), else 1 + its cell.
std::uint64_t place(const t_piece &p) {
    return sur_le_plateau(p) ? 1 + static_cast<std::uint64_t>(TAILLE_PLATEAU * p.ligne + p.colonne)
                             : 0;
}

// A staircase's footprint: 0 off, else 1 + upright or lying (36 each) + its cell. The rules lay
// the two rotations of a footprint alike, save which side a lying small staircase's end is on,
// which the cells it rests on decide: the footprint is all that tells two boards apart.
std::uint64_t empreinte_de(const t_piece &p) {
    const std::uint64_t c = place(p);
    return c == 0 ? 0 : c + (est_debout(p.rotation) ? 0 : CASES);
}

// Two places of one pair in order, "off" last: the first piece of the pair is the one on the
// board when only one is.
std::uint64_t rang(std::uint64_t place, std::uint64_t n) { return place == 0 ? n - 1 : place - 1; }
std::uint64_t place_de_rang(std::uint64_t r, std::uint64_t n) { return r == n - 1 ? 0 : r + 1; }

std::uint64_t paire(std::uint64_t a, std::uint64_t b, std::uint64_t n) {
    std::uint64_t petit = rang(a, n);
    std::uint64_t grand = rang(b, n);
    if (petit > grand) {
        std::swap(petit, grand);
    }
    return grand * (grand + 1) / 2 + petit;
}

std::array<std::uint64_t, 2> de_la_paire(std::uint64_t numero, std::uint64_t n) {
    std::uint64_t grand = 0;
    while ((grand + 1) * (grand + 2) / 2 <= numero) {
        ++grand;
    }
    return {place_de_rang(numero - grand * (grand + 1) / 2, n), place_de_rang(grand, n)};
}

// A piece to drop where a code places it, in the first of its rotations that lands it there.
struct t_a_poser {
    std::int32_t piece;
    std::array<std::int32_t, 2> rotations;
    std::int32_t colonne, ligne;
};

void ajouter_place(std::vector<t_a_poser> &pieces, std::int32_t piece, std::uint64_t p) {
    if (p != 0) {
        const auto n = static_cast<std::int32_t>(p - 1);
        pieces.push_back({piece, {R_AUCUNE, R_AUCUNE}, n % TAILLE_PLATEAU, n / TAILLE_PLATEAU});
    }
}

void ajouter_empreinte(std::vector<t_a_poser> &pieces, std::int32_t piece, std::uint64_t e) {
    if (e == 0) {
        return;
    }
    const auto n = static_cast<std::int32_t>(e - 1);
    const bool couche = n >= CASES;
    // Lying, the small staircase rests with its end on the right over a lower or level column,
    // on the left over a higher one; the large one lies the same either way.
    const std::array<std::int32_t, 2> rotations =
        !couche ? std::array<std::int32_t, 2>{R_HAUT_GAUCHE, R_HAUT_GAUCHE}
        : piece == ID_GRAND_ESCALIER
            ? std::array<std::int32_t, 2>{R_DROITE_GAUCHE, R_DROITE_GAUCHE}
            : std::array<std::int32_t, 2>{R_DROITE_GAUCHE, R_GAUCHE_GAUCHE};
    const std::int32_t cellule = n % CASES;
    pieces.push_back({piece, rotations, cellule % TAILLE_PLATEAU, cellule / TAILLE_PLATEAU});
}

// The pieces by their everyday names: which of two alike a code placed is no part of it.
std::string nom_courant(std::int32_t piece) {
    switch (piece) {
    case ID_CHEVALIER:
        return "le chevalier";
    case ID_PRINCESSE:
        return "la princesse";
    case ID_CUBE:
        return "le cube";
    case ID_CUBE_AVEC_APPENDICE_1:
    case ID_CUBE_AVEC_APPENDICE_2:
        return "un cube avec appendice";
    case ID_TOUR_1:
    case ID_TOUR_2:
        return "une tour";
    case ID_PETIT_ESCALIER_1:
    case ID_PETIT_ESCALIER_2:
        return "un petit escalier";
    default:
        return "le grand escalier";
    }
}

// Drops the pieces lowest first (a piece only ever rests on what lies below it, so that order
// builds any board that some order builds): each must land where the code says.
bool poser_tout(t_jeu &j, std::vector<t_a_poser> pieces, std::string &raison) {
    std::sort(pieces.begin(), pieces.end(), [](const t_a_poser &a, const t_a_poser &b) {
        return a.ligne != b.ligne ? a.ligne < b.ligne : a.piece < b.piece;
    });
    for (const t_a_poser &p : pieces) {
        bool posee = false;
        for (const std::int32_t rotation : p.rotations) {
            const t_pose pose = decider_pose(j.matrice_etat, p.piece, rotation, p.colonne);
            if (pose.refus == t_refus_pose::aucun && pose.ligne == p.ligne) {
                coup_poser(j, p.piece, rotation, p.colonne);
                posee = true;
                break;
            }
        }
        if (!posee) {
            raison = "code impossible : " + nom_courant(p.piece) + " ne peut pas être en ligne " +
                     std::to_string(p.ligne) + ", colonne " + std::to_string(p.colonne) +
                     " : aucune suite de poses ne l'y amène";
            return false;
        }
    }
    return true;
}

// The board as a player makes it: the layout in piece-choice mode, then game mode, the pieces of
// play, and a save; a challenge of kind `sorte`. A decoded board has level 0: a challenge's
// number is no part of it.
bool construire(const std::vector<t_a_poser> &depart, const std::vector<t_a_poser> &de_jeu,
                t_sorte sorte, t_defi &d, std::string &raison) {
    if (de_jeu.empty()) {
        raison = "ce code ne pose aucune pièce de jeu : ce n'est pas un défi";
        return false;
    }
    t_jeu j{};
    remettre_a_neuf(j);
    if (!poser_tout(j, depart, raison)) {
        return false;
    }
    coup_mode_jeu(j);
    if (!poser_tout(j, de_jeu, raison)) {
        return false;
    }
    coup_enregistrer(j, 0);
    if (!defi_de_l_etat(j, d, raison, sorte)) {
        return false;
    }
    return true;
}

constexpr std::string_view PLACE_INCONNUE = "code impossible : une place de pièce n'existe pas";
constexpr std::string_view BITS_NON_NULS =
    "code impossible : des bits qui valent toujours 0 n'y valent pas 0";

bool lire_version_2(t_bits &b, t_defi &d, std::string &raison) {
    const std::uint64_t sorte = b.lire(BITS_SORTE);
    t_chiffres disposition(b.lire(BITS_DISPOSITION));
    t_chiffres jeu(b.lire(BITS_JEU));
    const auto jour = static_cast<std::int32_t>(b.lire(BITS_JOUR));
    if (b.lire(BITS_VIDES_2) != 0) {
        raison = BITS_NON_NULS;
        return false;
    }
    if (sorte > static_cast<std::uint64_t>(t_sorte::deux_temps)) {
        raison = "ce code est d'une sorte de défi inconnue (" + std::to_string(sorte) + ")";
        return false;
    }
    std::vector<t_a_poser> depart;
    ajouter_place(depart, ID_CHEVALIER, disposition.prendre(PLACES));
    ajouter_place(depart, ID_PRINCESSE, disposition.prendre(PLACES));
    for (const std::int32_t premier : {ID_CUBE_AVEC_APPENDICE_1, ID_TOUR_1}) {
        const auto deux = de_la_paire(disposition.prendre(paires(PLACES)), PLACES);
        ajouter_place(depart, premier, deux[0]);
        ajouter_place(depart, premier + 1, deux[1]);
    }
    std::vector<t_a_poser> de_jeu;
    ajouter_place(de_jeu, ID_CUBE, jeu.prendre(PLACES));
    const auto petits = de_la_paire(jeu.prendre(paires(EMPREINTES)), EMPREINTES);
    ajouter_empreinte(de_jeu, ID_PETIT_ESCALIER_1, petits[0]);
    ajouter_empreinte(de_jeu, ID_PETIT_ESCALIER_2, petits[1]);
    ajouter_empreinte(de_jeu, ID_GRAND_ESCALIER, jeu.prendre(EMPREINTES));
    if (!disposition.epuise() || !jeu.epuise()) {
        raison = PLACE_INCONNUE;
        return false;
    }
    if (jour > 2932897) {
        raison = "ce code porte un jour qui n'existe pas";
        return false;
    }
    if (!construire(depart, de_jeu, static_cast<t_sorte>(sorte), d, raison)) {
        return false;
    }
    d.jour = jour;
    return true;
}

// Version 1: each piece by its own place and rotation, as it was saved; its number is dropped.
bool lire_version_1(t_bits &b, t_defi &d, std::string &raison) {
    b.lire(32); // the number
    t_chiffres disposition(b.lire(32));
    t_chiffres jeu(b.lire(29));
    if (b.lire(BITS_VIDES_1) != 0) {
        raison = BITS_NON_NULS;
        return false;
    }
    std::vector<t_a_poser> depart;
    for (const std::int32_t k : PIECES_DE_DEPART) {
        ajouter_place(depart, k, disposition.prendre(PLACES));
    }
    std::vector<t_a_poser> de_jeu;
    ajouter_place(de_jeu, ID_CUBE, jeu.prendre(PLACES));
    for (const std::int32_t k : {ID_PETIT_ESCALIER_1, ID_PETIT_ESCALIER_2, ID_GRAND_ESCALIER}) {
        const std::uint64_t p = jeu.prendre(PLACES_TOURNEES_1);
        if (p != 0) {
            const auto n = static_cast<std::int32_t>(p - 1);
            const std::int32_t rotation = 1 + n / CASES;
            const std::int32_t cellule = n % CASES;
            de_jeu.push_back(
                {k, {rotation, rotation}, cellule % TAILLE_PLATEAU, cellule / TAILLE_PLATEAU});
        }
    }
    if (!disposition.epuise() || !jeu.epuise()) {
        raison = PLACE_INCONNUE;
        return false;
    }
    return construire(depart, de_jeu, t_sorte::simple, d, raison);
}

} // namespace

std::string code_du_defi(const t_defi &d) {
    const t_jeu &j = d.etat;
    const auto &p = j.piece;
    std::uint64_t disposition = paire(place(p[ID_TOUR_1]), place(p[ID_TOUR_2]), PLACES);
    disposition = disposition * paires(PLACES) + paire(place(p[ID_CUBE_AVEC_APPENDICE_1]),
                                                       place(p[ID_CUBE_AVEC_APPENDICE_2]), PLACES);
    disposition = disposition * PLACES + place(p[ID_PRINCESSE]);
    disposition = disposition * PLACES + place(p[ID_CHEVALIER]);
    std::uint64_t jeu = empreinte_de(p[ID_GRAND_ESCALIER]);
    jeu = jeu * paires(EMPREINTES) + paire(empreinte_de(p[ID_PETIT_ESCALIER_1]),
                                           empreinte_de(p[ID_PETIT_ESCALIER_2]), EMPREINTES);
    jeu = jeu * PLACES + place(p[ID_CUBE]);
    t_bits b;
    b.ecrire(VERSION_2, 4);
    b.ecrire(static_cast<std::uint64_t>(d.sorte), BITS_SORTE);
    b.ecrire(disposition, BITS_DISPOSITION);
    b.ecrire(jeu, BITS_JEU);
    b.ecrire(static_cast<std::uint64_t>(std::clamp(d.jour, 0, (1 << BITS_JOUR) - 1)), BITS_JOUR);
    b.ecrire(0, BITS_VIDES_2);
    b.ecrire(b.verification(BITS_VERIFIES), 16);
    b.aller(0);
    std::string code;
    for (std::size_t k = 0; k < LONGUEUR_CODE; ++k) {
        code += ALPHABET[static_cast<std::size_t>(b.lire(6))];
    }
    return code;
}

bool defi_du_code(std::string_view code, t_defi &d, std::string &raison) {
    if (code.size() != LONGUEUR_CODE) {
        raison = "un code de défi a " + std::to_string(LONGUEUR_CODE) +
                 " caractères, celui-ci en a " + std::to_string(code.size());
        return false;
    }
    t_bits b;
    for (std::size_t k = 0; k < code.size(); ++k) {
        const std::size_t valeur = ALPHABET.find(code[k]);
        if (valeur == std::string_view::npos) {
            raison = "le caractère " + std::to_string(k + 1) + ", " + citer(code.substr(k, 1)) +
                     ", n'est pas de ceux d'un code de défi (A-Z a-z 0-9 - _)";
            return false;
        }
        b.ecrire(valeur, 6);
    }
    b.aller(BITS_VERIFIES);
    if (b.lire(16) != b.verification(BITS_VERIFIES)) {
        raison = "ce code de défi est abîmé : sa vérification ne correspond pas (un caractère "
                 "changé ?)";
        return false;
    }
    b.aller(0);
    switch (const std::uint64_t version = b.lire(4); version) {
    case VERSION_2:
        return lire_version_2(b, d, raison);
    case VERSION_1:
        return lire_version_1(b, d, raison);
    default:
        raison = "ce code de défi est d'une version inconnue (" + std::to_string(version) + ")";
        return false;
    }
}

bool code_canonique(std::string_view code, std::string &canonique, std::string &raison) {
    t_defi d;
    if (!defi_du_code(code, d, raison)) {
        return false;
    }
    canonique = code_du_defi(d);
    return true;
}
