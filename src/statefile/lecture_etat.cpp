// The strict reader of saved states: exactly the files that the program itself could have written.
#include "statefile.h"

#include "board/board.h"
#include "fichiers/lecture.h"
#include "fichiers/raisons.h"
#include "fichiers/sauvegarde.h"
#include "format.h"
#include "state/state.h"
#include "texte/citation.h"
#include "texte/nombres.h"

#include <cerrno>
#include <cstring>
#include <string>

// GCC 12 warns of an overlap inside std::string's operator+ that cannot happen (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace {

// A saved state takes under 13,000 bytes; blanks around its elements may make it longer, but a
// file this long is no state, and an endless device must not keep the reader going.
constexpr std::size_t TAILLE_MAX = TAILLE_MAX_ETAT;

std::string nombre(std::int32_t n) { return std::to_string(n); }

// A piece of the text as read, quoted, with bytes that would not show escaped.
std::string extrait(std::string_view texte) { return citer(texte, 60); }

// Strips spaces and tabs only. A CR left inside or at the end of a line stays, so the comparison
// with the expected tag then fails. A line of blanks alone comes out empty and is still counted as
// a line.
std::string_view sans_blancs_autour(std::string_view ligne) {
    while (!ligne.empty() && (ligne.front() == ' ' || ligne.front() == '\t')) {
        ligne.remove_prefix(1);
    }
    while (!ligne.empty() && (ligne.back() == ' ' || ligne.back() == '\t')) {
        ligne.remove_suffix(1);
    }
    return ligne;
}

// A cursor that goes through the text once, from top to bottom. Each method that reads takes one
// line, and on a mismatch fills `refus_` and returns false; callers stop at the first false, so
// the refusal kept is the first one met. The views handed out point into the caller's bytes, which
// must outlive them.
class t_analyse {
  public:
    t_analyse(std::string_view octets, t_refus &refus) : reste_(octets), refus_(refus) {}

    // The next line, without its line end and the blanks around its element.
    bool ligne_suivante(std::string_view &ligne, std::string_view attendu) {
        // After the last line end the file may end: that is no further, empty line.
        if (reste_.empty()) {
            return refuser(numero_ + 1, "le fichier s'arrête avant cette ligne; attendu " +
                                            std::string(attendu));
        }
        const std::size_t fin = reste_.find('\n');
        // With no LF left, `fin` is npos and this takes all that remains, which is how a last line
        // without a line end is read.
        std::string_view brute = reste_.substr(0, fin);
        if (fin == std::string_view::npos) {
            reste_ = {};
        } else {
            reste_.remove_prefix(fin + 1);
            // A CR is dropped only just before an LF. After a last line without LF it stays, and
            // that line is refused.
            if (!brute.empty() && brute.back() == '\r') {
                brute.remove_suffix(1);
            }
        }
        // Counted once the line is taken, so that `numero_` is the line the caller is about to
        // judge.
        ++numero_;
        ligne = sans_blancs_autour(brute);
        return true;
    }

    bool balise(std::string_view attendue) {
        std::string_view ligne;
        if (!ligne_suivante(ligne, attendue)) {
            return false;
        }
        if (ligne != attendue) {
            return refuser(numero_, "attendu " + std::string(attendue) + ", lu " + extrait(ligne));
        }
        return true;
    }

    // "<balise>contenu</balise>": gives the contents.
    bool element(std::string_view nom, std::string_view &contenu) {
        const std::string ouverture = "<" + std::string(nom) + ">";
        const std::string fermeture = "</" + std::string(nom) + ">";
        const std::string attendu = ouverture + "..." + fermeture;
        std::string_view ligne;
        if (!ligne_suivante(ligne, attendu)) {
            return false;
        }
        // The length comes first: it keeps the unsigned subtraction below from wrapping on a line
        // shorter than its two tags. "<id></id>" passes with empty contents, which are left for
        // the caller to judge.
        if (ligne.size() < ouverture.size() + fermeture.size() || !ligne.starts_with(ouverture) ||
            !ligne.ends_with(fermeture)) {
            return refuser(numero_, "attendu " + attendu + ", lu " + extrait(ligne));
        }
        // For "<id>7</id>", 10 characters less 4 and 5 leave 1, taken from offset 4.
        contenu =
            ligne.substr(ouverture.size(), ligne.size() - ouverture.size() - fermeture.size());
        return true;
    }

    // Stores the number straight into the caller's field. The parser passes fields of its working
    // record, so a refusal further on leaves nothing half read in the real state.
    bool element_nombre(std::string_view nom, std::int32_t &valeur) {
        std::string_view contenu;
        if (!element(nom, contenu)) {
            return false;
        }
        if (!nombre_du_mot(contenu, valeur)) {
            return refuser(numero_, "<" + std::string(nom) +
                                        "> ne contient pas un nombre de 32 "
                                        "bits: " +
                                        extrait(contenu));
        }
        return true;
    }

    bool fin_du_fichier() {
        if (!reste_.empty()) {
            return refuser(numero_ + 1, "rien n'est attendu après </jeu>, lu " +
                                            extrait(reste_.substr(0, reste_.find('\n'))));
        }
        return true;
    }

    // Returns false whatever it is given, so that a check can refuse and leave in one statement.
    bool refuser(std::int32_t ligne, std::string raison) {
        refus_.ligne = ligne;
        refus_.raison = std::move(raison);
        return false;
    }

  private:
    std::string_view reste_;
    std::int32_t numero_ = 0;
    t_refus &refus_;
};

// The values of one piece that the catalogue fixes or bounds, each refused at its line; where
// the piece lies is the board's to check.
bool verifier_piece(const t_piece &p, const t_piece &catalogue, t_analyse &a) {
    const std::int32_t i = catalogue.id;
    auto ligne_de = [i](std::int32_t t_piece::*champ) {
        return ligne_element_piece(i, element_de(champ));
    };
    auto refuser = [&](std::int32_t t_piece::*champ, const std::string &raison) {
        return a.refuser(ligne_de(champ), raison);
    };
    // These fields must repeat the catalogue exactly. <colonne>, <ligne>, <largeur> and <hauteur>
    // are not compared here. As <rotation> is looked at afterwards, a piece with several faults is
    // refused for the first in this order, which need not be the highest in the file.
    for (auto champ : {&t_piece::id, &t_piece::rotation_possible, &t_piece::piece_de_depart,
                       &t_piece::piece_solution, &t_piece::priorite_solution}) {
        if (p.*champ != catalogue.*champ) {
            return refuser(champ, "<" + std::string(elements_piece[element_de(champ)].balise) +
                                      "> vaut " + nombre(p.*champ) + " pour " +
                                      std::string(nom_de(catalogue)) + ", attendu " +
                                      nombre(catalogue.*champ));
        }
    }
    const bool tourne = catalogue.rotation_possible == OUI;
    // A piece that turns must have one of its rotations, so R_AUCUNE is refused for it; a piece
    // that does not turn may have nothing else.
    if (tourne ? p.rotation < R_HAUT_GAUCHE || p.rotation > R_GAUCHE_DROITE
               : p.rotation != R_AUCUNE) {
        return refuser(&t_piece::rotation,
                       "<rotation> vaut " + nombre(p.rotation) + " pour " + std::string(nom_de(p)) +
                           (tourne ? ", attendu de 1 à 6" : ", qui ne tourne pas: attendu 0"));
    }
    if (p.dans_le_jeu != NON && p.dans_le_jeu != OUI) {
        return refuser(&t_piece::dans_le_jeu,
                       "<dans_le_jeu> vaut " + nombre(p.dans_le_jeu) + ", attendu 0 ou 1");
    }
    return true;
}

bool verifier_action(const t_action &action, t_analyse &a) {
    auto ligne_de = [](std::int32_t t_action::*champ) {
        return ligne_element_action(element_de(champ));
    };
    if (action.choix_mode_de_jeu != ETAT_JEU_GENERER_FICHIER) {
        return a.refuser(ligne_de(&t_action::choix_mode_de_jeu),
                         "<choix_mode_de_jeu> vaut " + nombre(action.choix_mode_de_jeu) +
                             ", attendu 4: une sauvegarde enregistre le choix 4 qui la demande");
    }
    if (action.choix_enlever_ou_ajouter_piece < -1 || action.choix_enlever_ou_ajouter_piece > 1) {
        return a.refuser(ligne_de(&t_action::choix_enlever_ou_ajouter_piece),
                         "<choix_enlever_ou_ajouter_piece> vaut " +
                             nombre(action.choix_enlever_ou_ajouter_piece) +
                             ", attendu -1, 0 ou 1");
    }
    if (action.choix_rotation < -1 || action.choix_rotation > R_GAUCHE_DROITE) {
        return a.refuser(ligne_de(&t_action::choix_rotation), "<choix_rotation> vaut " +
                                                                  nombre(action.choix_rotation) +
                                                                  ", attendu de -1 à 6");
    }
    return true;
}

} // namespace

std::int32_t analyse_etat_xml(std::string_view octets, t_jeu &j, t_refus &refus) {
    // Filled from the catalogue's own values, which the file must repeat.
    t_jeu lu{};
    // The name is the one field that is never copied from the file: it keeps the value set here,
    // and the text read is only compared with it.
    for (std::int32_t i = 0; i < NOMBRE_PIECES; ++i) {
        lu.piece[i] = piece_initiale(i);
    }
    t_analyse a(octets, refus);
    if (!a.balise("<jeu>")) {
        return -1;
    }
    for (std::int32_t i = 0; i < NOMBRE_PIECES; ++i) {
        std::int32_t niveau = 0;
        if (!a.element_nombre("niveau", niveau)) {
            return -1;
        }
        if (i == 0) {
            lu.niveau = niveau;
        } else if (niveau != lu.niveau) {
            a.refuser(ligne_niveau(i), "<niveau> vaut " + nombre(niveau) + ", la ligne " +
                                           nombre(ligne_niveau(0)) + " dit " + nombre(lu.niveau) +
                                           ": un fichier n'a qu'un niveau");
            return -1;
        }
        if (!a.balise("<piece" + nombre(i) + ">")) {
            return -1;
        }
        t_piece &p = lu.piece[i];
        // A second copy of the catalogue's piece, because the numbers read overwrite those in `p`
        // and the check needs both.
        const t_piece modele = piece_initiale(i);
        for (const t_element_piece &e : elements_piece) {
            // A null field marks the name, and going through a null member pointer would be
            // undefined, so this test must come before `p.*e.champ`.
            if (e.champ != nullptr) {
                if (!a.element_nombre(e.balise, p.*e.champ)) {
                    return -1;
                }
                continue;
            }
            std::string_view nom;
            if (!a.element("nom", nom)) {
                return -1;
            }
            if (nom != nom_de(modele)) {
                a.refuser(ligne_element_piece(i, ELEMENT_NOM),
                          "<nom> vaut " + extrait(nom) + ", attendu \"" +
                              std::string(nom_de(modele)) + "\"");
                return -1;
            }
        }
        // The closing tag is read before the values are judged, so a block of the wrong shape is
        // refused as such first.
        if (!a.balise("</piece" + nombre(i) + ">") || !verifier_piece(p, modele, a)) {
            return -1;
        }
    }
    if (!a.balise("<action>")) {
        return -1;
    }
    for (const t_element_action &e : elements_action) {
        if (!a.element_nombre(e.balise, lu.action.*e.champ)) {
            return -1;
        }
    }
    // The order matters: `||` stops at the first failure, so text after the root is reported
    // before a bad choice in the action.
    if (!a.balise("</action>") || !a.balise("</jeu>") || !a.fin_du_fichier() ||
        !verifier_action(lu.action, a)) {
        return -1;
    }
    // Nothing is refused past this point, so `j` changes as a whole or not at all. `etat_jeu` is
    // not set here, and the old board is emptied because it no longer matches the pieces.
    j.niveau = lu.niveau;
    j.piece = lu.piece;
    j.action = lu.action;
    vider_plateau(j.matrice_etat);
    return 1;
}

std::int32_t lecture_etat_xml(std::string_view nom_fichier, t_jeu &j, t_refus &refus) {
    std::string octets;
    int erreur = 0;
    switch (lire_fichier_entier(nom_fichier, octets, TAILLE_MAX, erreur)) {
    case t_lecture_entiere::lu: {
        // A save written in place and killed halfway leaves the state before it in a copy.
        const std::int32_t r = analyse_etat_xml(octets, j, refus);
        std::string copie;
        // Looked for only after a refusal, and only named in the reason: the copy is not loaded in
        // the file's place, and the result stays -1.
        if (r != 1 && copie_gardee(nom_fichier, copie)) {
            refus.raison += "; l'état d'avant est gardé dans " + citer(copie);
        }
        return r;
    }
    case t_lecture_entiere::ouverture_impossible:
        // A name with a NUL is turned down before the system is asked to open it, so it gets a
        // reason of its own instead of the system's text.
        refus = {0, std::string("ouverture impossible: ") +
                        (nom_fichier.find('\0') != std::string_view::npos
                             ? "le nom contient un octet nul"
                             : raison_systeme(erreur))};
        return -1;
    case t_lecture_entiere::lecture_impossible:
        refus = {0, std::string("lecture impossible: ") + raison_systeme(erreur)};
        return -1;
    case t_lecture_entiere::trop_long:
        break;
    }
    refus = {0, "plus de " + nombre(static_cast<std::int32_t>(TAILLE_MAX)) +
                    " octets: ce n'est pas un état sauvegardé"};
    return -1;
}

namespace {

// Starting pieces do not count, even when they are in play: a board with those alone is still at
// the choice of a piece.
bool a_une_piece_de_jeu(const t_jeu &j) {
    for (const t_piece &p : j.piece) {
        if (p.dans_le_jeu == OUI && p.piece_de_depart == NON) {
            return true;
        }
    }
    return false;
}

// The board rebuilt from the pieces just read, in the mode that they say; false, with the reason
// at the line of the field at fault, when placements alone could not have built it.
bool etablir_etat_lu(t_jeu &j, t_refus &refus) {
    // Expects the board as the parser leaves it, emptied. On failure `j` may already be altered,
    // so callers pass a working copy.
    t_reconstruction r = reconstruire_plateau(j);
    if (r.resultat != 1) {
        refus = {ligne_element_piece(r.piece, element_de(r.champ)), std::move(r.raison)};
        return false;
    }
    j.etat_jeu = a_une_piece_de_jeu(j) ? ETAT_JEU_EN_JEU : ETAT_JEU_CHOIX_PIECE;
    return true;
}

} // namespace

bool ouvrir_etat_octets(std::string_view octets, t_jeu &j, t_refus &refus) {
    // Starts as a copy of `j` so that what the file does not hold keeps its value. It replaces `j`
    // only after both the parsing and the rebuilding have succeeded, since the second can fail
    // when the first has already changed the record.
    t_jeu lu = j;
    if (analyse_etat_xml(octets, lu, refus) != 1 || !etablir_etat_lu(lu, refus)) {
        return false;
    }
    j = lu;
    return true;
}

bool ouvrir_etat_fichier(std::string_view nom_fichier, t_jeu &j, t_refus &refus) {
    t_jeu lu = j;
    // The board is rebuilt only if the file was accepted, so the reason given by the reader is not
    // overwritten.
    if (lecture_etat_xml(nom_fichier, lu, refus) != 1 || !etablir_etat_lu(lu, refus)) {
        return false;
    }
    j = lu;
    return true;
}
