// The game session: moves on the global record with their reasons, and a bounded history of
// whole records for undo and redo.
#include "session.h"

#include "board/plateau.h"
#include "images/images.h"
#include "state/jeu.h"
#include "statefile/fichier_xml.h"
#include "statefile/format.h"

#include <array>
#include <cstdint>

namespace {

// A record takes under a kilobyte, so the whole record is kept for each step: what undo gives
// back is then exactly what was there, whatever a step touched.
constexpr std::int32_t PROFONDEUR = 1024;

struct t_instant {
    t_jeu jeu;
    std::uint64_t numero; // which state this is, to tell whether it is the saved one
};

// A ring of the records before and after each step: `courant` is the present one; those before
// it can be gone back to, those after it (up to `dernier`) taken again.
struct t_historique {
    std::array<t_instant, PROFONDEUR + 1> instants;
    std::int32_t premier = 0; // the oldest record kept, as a count of steps since the start
    std::int32_t courant = 0;
    std::int32_t dernier = 0;
    std::uint64_t prochain_numero = 1;
    std::uint64_t numero_enregistre = 0;

    t_instant &a(std::int32_t k) { return instants[static_cast<std::size_t>(k) % instants.size()]; }
};

t_historique historique;

void repartir() {
    historique.premier = historique.courant = historique.dernier = 0;
    historique.a(0) = {jeu, historique.prochain_numero++};
    historique.numero_enregistre = historique.a(0).numero;
}

// After a step has changed the record: it becomes the present, and what was undone is gone.
void noter_pas() {
    t_historique &h = historique;
    ++h.courant;
    h.dernier = h.courant;
    if (h.courant - h.premier > PROFONDEUR) {
        ++h.premier; // the oldest step can no longer be undone
    }
    h.a(h.courant) = {jeu, h.prochain_numero++};
}

// Keeps the present record's changes that are no step (a save's answers) for undo and redo.
void garder_present() { historique.a(historique.courant).jeu = jeu; }

bool est_en_jeu() { return jeu.etat_jeu == ETAT_JEU_EN_JEU; }

// The board rebuilt from the pieces just read, in the mode that they say, as the command line
// opens a state; false, with the reason, when placements alone could not have built it.
bool etablir_etat_lu(t_refus &refus) {
    t_reconstruction r = reconstruire_plateau();
    if (r.resultat != 1) {
        refus = {ligne_element_piece(r.piece, element_de(r.champ)), std::move(r.raison)};
        return false;
    }
    jeu.etat_jeu = ETAT_JEU_CHOIX_PIECE;
    for (const t_piece &p : jeu.piece) {
        if (p.dans_le_jeu == OUI && p.piece_de_depart == NON) {
            jeu.etat_jeu = ETAT_JEU_EN_JEU;
        }
    }
    return true;
}

template <class F> bool ouvrir(F lire, t_refus &refus) {
    const t_jeu avant = jeu;
    if (lire() != 1 || !etablir_etat_lu(refus)) {
        jeu = avant;
        return false;
    }
    noter_pas();
    historique.numero_enregistre = historique.a(historique.courant).numero;
    return true;
}

} // namespace

void session_commencer() {
    init();
    repartir();
}

std::array<bool, NOMBRE_PIECES> session_pieces_offertes(bool ajout) {
    std::array<bool, NOMBRE_PIECES> offertes{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        offertes[k] = piece_offerte(jeu.piece[k], jeu.etat_jeu, ajout);
    }
    return offertes;
}

t_pose session_apercu(std::int32_t piece, std::int32_t rotation, std::int32_t colonne) {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return {t_refus_pose::hors_plateau, -1, {}};
    }
    const t_piece &p = jeu.piece[piece];
    if (!piece_offerte(p, jeu.etat_jeu, true)) {
        return {p.dans_le_jeu == OUI ? t_refus_pose::deja_pose : t_refus_pose::pas_dans_ce_mode,
                -1,
                {}};
    }
    // The rotation prompt asks only for a staircase; the others get R_AUCUNE.
    const std::int32_t r = p.rotation_possible == OUI ? rotation : R_AUCUNE;
    return decider_pose(jeu.matrice_etat, piece, r, colonne);
}

t_pose session_poser(std::int32_t piece, std::int32_t rotation, std::int32_t colonne) {
    const t_pose apercu = session_apercu(piece, rotation, colonne);
    if (apercu.refus != t_refus_pose::aucun) {
        return apercu;
    }
    // The answers of the turn, in the order that the prompts store them.
    t_piece &p = jeu.piece[piece];
    jeu.action.choix_mode_de_jeu = jeu.etat_jeu;
    jeu.action.choix_enlever_ou_ajouter_piece = AJOUTER_PIECE;
    jeu.action.choix_piece = piece;
    jeu.action.choix_rotation = p.rotation_possible == OUI ? rotation : R_AUCUNE;
    const t_empreinte e = empreinte(piece, jeu.action.choix_rotation);
    p.largeur = e.largeur;
    p.hauteur = e.hauteur;
    jeu.action.choix_position_colonne = colonne;
    p.rotation = jeu.action.choix_rotation;
    p.colonne = colonne;
    const t_pose pose = update_matrice();
    noter_pas();
    return pose;
}

t_refus_retrait session_retirer(std::int32_t piece) {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return t_refus_retrait::pas_sur_le_plateau;
    }
    const t_refus_retrait r = decider_retrait(jeu.matrice_etat, jeu.piece[piece], jeu.etat_jeu);
    if (r != t_refus_retrait::aucun) {
        return r;
    }
    // In piece-choice mode a piece of play is never on the board, so the test above leaves only
    // the pieces that the prompt offers.
    jeu.action.choix_mode_de_jeu = jeu.etat_jeu;
    jeu.action.choix_enlever_ou_ajouter_piece = ENLEVER_PIECE;
    jeu.action.choix_piece = piece;
    retrait_piece();
    noter_pas();
    return r;
}

bool session_mode_jeu() {
    if (est_en_jeu()) {
        return false;
    }
    jeu.action.choix_mode_de_jeu = ETAT_JEU_EN_JEU;
    jeu.etat_jeu = ETAT_JEU_EN_JEU;
    noter_pas();
    return true;
}

void session_reinitialiser() {
    jeu.action.choix_mode_de_jeu = ETAT_JEU_REINITIALISATION;
    jeu.etat_jeu = ETAT_JEU_REINITIALISATION;
    init();
    noter_pas();
}

bool session_annuler() {
    t_historique &h = historique;
    if (h.courant <= h.premier) {
        return false;
    }
    --h.courant;
    jeu = h.a(h.courant).jeu;
    return true;
}

bool session_retablir() {
    t_historique &h = historique;
    if (h.courant >= h.dernier) {
        return false;
    }
    ++h.courant;
    jeu = h.a(h.courant).jeu;
    return true;
}

bool session_peut_annuler() { return historique.courant > historique.premier; }
bool session_peut_retablir() { return historique.courant < historique.dernier; }

bool session_modifiee() {
    return historique.a(historique.courant).numero != historique.numero_enregistre;
}

t_resultat_ecriture session_enregistrer(std::string_view nom_fichier, std::int32_t niveau) {
    jeu.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
    if (!est_en_jeu()) {
        jeu.niveau = niveau;
    }
    const t_resultat_ecriture r = ecrire_etat_xml(nom_fichier);
    const bool fait = r.issue == t_issue_ecriture::faite;
    garder_present();
    t_instant &present = historique.a(historique.courant);
    if (fait) {
        historique.numero_enregistre = present.numero;
    } else if (present.numero == historique.numero_enregistre) {
        present.numero = historique.prochain_numero++; // the answers differ from the file now
    }
    return r;
}

bool session_ouvrir_fichier(std::string_view nom_fichier, t_refus &refus) {
    return ouvrir([&] { return lecture_etat_xml(nom_fichier, refus); }, refus);
}

bool session_ouvrir_octets(std::string_view octets, t_refus &refus) {
    return ouvrir([&] { return analyse_etat_xml(octets, refus); }, refus);
}

bool session_reprendre(std::string_view octets, std::int32_t etat_jeu, std::int32_t choix_mode,
                       t_refus &refus) {
    const bool ouvert = session_ouvrir_octets(octets, refus);
    if (ouvert) {
        // Only what the dialogue itself could have left: into game mode, never out of it.
        if (etat_jeu == ETAT_JEU_EN_JEU) {
            jeu.etat_jeu = ETAT_JEU_EN_JEU;
        }
        if (choix_mode >= -1 && choix_mode <= ETAT_JEU_GENERER_FICHIER) {
            jeu.action.choix_mode_de_jeu = choix_mode;
        }
        garder_present();
        // The record is what was there before the visit ended, not what some file holds.
        historique.numero_enregistre = 0;
    }
    return ouvert;
}

std::string_view session_texte_etat() { return texte_etat_xml(); }

std::string session_image_svg() {
    std::string s;
    image_svg(jeu, s);
    return s;
}

std::string session_dessin(bool en_couleur) {
    std::string s;
    dessin_plateau(jeu, en_couleur, s);
    return s;
}
