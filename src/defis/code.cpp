// The codes that carry a challenge: 20 characters of A-Z a-z 0-9 - _, 120 bits. In order: the
// version (4 bits), the number (32), the layout (32: where each of the six starting pieces lies,
// in base 37), the pieces of play (29: the cube in base 37, each staircase in base 217, its
// rotation with its place), 7 bits at 0, and a 16-bit check of all that (a CRC, which catches any
// run of changed bits up to 16 long, so any one changed character).
#include "defis.h"

#include "board/board.h"
#include "board/coups.h"
#include "state/state.h"
#include "texte/citation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::string_view ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
static_assert(ALPHABET.size() == 64);

constexpr std::uint32_t VERSION = 1;
constexpr std::int32_t BITS_DONNEES = 4 + 32 + 32 + 29;
constexpr std::int32_t BITS_VIDES = 7;
constexpr std::int32_t BITS_VERIFIES = BITS_DONNEES + BITS_VIDES;
static_assert(BITS_VERIFIES + 16 == 6 * static_cast<std::int32_t>(LONGUEUR_CODE));

constexpr std::array<std::int32_t, 6> PIECES_DE_DEPART = {
    ID_CHEVALIER, ID_PRINCESSE, ID_CUBE_AVEC_APPENDICE_1, ID_CUBE_AVEC_APPENDICE_2,
    ID_TOUR_1,    ID_TOUR_2};
constexpr std::uint64_t PLACES = 1 + TAILLE_PLATEAU * TAILLE_PLATEAU; // off, or one of 36 cells
constexpr std::uint64_t PLACES_TOURNEES = 1 + 6 * TAILLE_PLATEAU * TAILLE_PLATEAU;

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

std::uint64_t place(const t_piece &p) {
    return p.dans_le_jeu == OUI
               ? 1 + static_cast<std::uint64_t>(TAILLE_PLATEAU * p.ligne + p.colonne)
               : 0;
}

std::uint64_t place_tournee(const t_piece &p) {
    return p.dans_le_jeu == OUI
               ? 1 + static_cast<std::uint64_t>(TAILLE_PLATEAU * TAILLE_PLATEAU * (p.rotation - 1) +
                                                TAILLE_PLATEAU * p.ligne + p.colonne)
               : 0;
}

// A piece to drop as the code places it.
struct t_a_poser {
    std::int32_t piece, rotation, colonne, ligne;
};

// Drops the pieces lowest first (a piece only ever rests on what lies below it, so that order
// builds any board that some order builds): each must land where the code says.
bool poser_tout(t_jeu &j, std::vector<t_a_poser> pieces, std::string &raison) {
    std::sort(pieces.begin(), pieces.end(), [](const t_a_poser &a, const t_a_poser &b) {
        return a.ligne != b.ligne ? a.ligne < b.ligne : a.piece < b.piece;
    });
    for (const t_a_poser &p : pieces) {
        const t_pose pose = decider_pose(j.matrice_etat, p.piece, p.rotation, p.colonne);
        if (pose.refus != t_refus_pose::aucun || pose.ligne != p.ligne) {
            raison = "code impossible : " + std::string(nom_de(j.piece[p.piece])) +
                     " ne peut pas se trouver en ligne " + std::to_string(p.ligne) + ", colonne " +
                     std::to_string(p.colonne) + " : aucune suite de poses ne l'y amène";
            return false;
        }
        coup_poser(j, p.piece, p.rotation, p.colonne);
    }
    return true;
}

} // namespace

std::string code_du_defi(const t_defi &d) {
    const t_jeu &j = d.etat;
    t_bits b;
    b.ecrire(VERSION, 4);
    b.ecrire(static_cast<std::uint32_t>(j.niveau), 32);
    std::uint64_t disposition = 0;
    for (auto k = PIECES_DE_DEPART.size(); k-- > 0;) {
        disposition = disposition * PLACES + place(j.piece[PIECES_DE_DEPART[k]]);
    }
    b.ecrire(disposition, 32);
    std::uint64_t jeu = 0;
    for (const std::int32_t k : {ID_GRAND_ESCALIER, ID_PETIT_ESCALIER_2, ID_PETIT_ESCALIER_1}) {
        jeu = jeu * PLACES_TOURNEES + place_tournee(j.piece[k]);
    }
    jeu = jeu * PLACES + place(j.piece[ID_CUBE]);
    b.ecrire(jeu, 29);
    b.ecrire(0, BITS_VIDES);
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
    if (const std::uint64_t version = b.lire(4); version != VERSION) {
        raison = "ce code de défi est d'une version inconnue (" + std::to_string(version) + ")";
        return false;
    }
    const auto niveau = static_cast<std::int32_t>(static_cast<std::uint32_t>(b.lire(32)));
    std::uint64_t disposition = b.lire(32);
    std::uint64_t jeu = b.lire(29);
    if (b.lire(BITS_VIDES) != 0) {
        raison = "code impossible : des bits qui valent toujours 0 n'y valent pas 0";
        return false;
    }
    std::vector<t_a_poser> depart;
    for (const std::int32_t k : PIECES_DE_DEPART) {
        const std::uint64_t p = disposition % PLACES;
        disposition /= PLACES;
        if (p != 0) {
            const auto n = static_cast<std::int32_t>(p - 1);
            depart.push_back({k, R_AUCUNE, n % TAILLE_PLATEAU, n / TAILLE_PLATEAU});
        }
    }
    std::vector<t_a_poser> de_jeu;
    const std::uint64_t cube = jeu % PLACES;
    jeu /= PLACES;
    if (cube != 0) {
        const auto n = static_cast<std::int32_t>(cube - 1);
        de_jeu.push_back({ID_CUBE, R_AUCUNE, n % TAILLE_PLATEAU, n / TAILLE_PLATEAU});
    }
    for (const std::int32_t k : {ID_PETIT_ESCALIER_1, ID_PETIT_ESCALIER_2, ID_GRAND_ESCALIER}) {
        const std::uint64_t p = jeu % PLACES_TOURNEES;
        jeu /= PLACES_TOURNEES;
        if (p != 0) {
            const auto n = static_cast<std::int32_t>(p - 1);
            const std::int32_t cellule = n % (TAILLE_PLATEAU * TAILLE_PLATEAU);
            de_jeu.push_back({k, 1 + n / (TAILLE_PLATEAU * TAILLE_PLATEAU),
                              cellule % TAILLE_PLATEAU, cellule / TAILLE_PLATEAU});
        }
    }
    if (disposition != 0 || jeu != 0) {
        raison = "code impossible : une place de pièce n'existe pas";
        return false;
    }
    if (de_jeu.empty()) {
        raison = "ce code ne pose aucune pièce de jeu : ce n'est pas un défi";
        return false;
    }
    // Built as a player would: the layout in piece-choice mode, then the pieces of play in game
    // mode, then saved with the challenge's number as the level.
    t_jeu j{};
    remettre_a_neuf(j);
    if (!poser_tout(j, depart, raison)) {
        return false;
    }
    coup_mode_jeu(j);
    if (!poser_tout(j, de_jeu, raison)) {
        return false;
    }
    repondre_niveau(j, niveau);
    coup_enregistrer(j, niveau);
    return defi_de_l_etat(j, d, raison);
}
