// The board invariant: every piece on the board covers its footprint with its own codes, and
// nothing else is on the board. Footprints and codes are worked out here again on purpose: a
// check that borrowed the placement's tables would trust the code it is meant to check.
#include "invariant.h"

#include "state/state.h"

#include <array>

namespace {

struct t_empreinte_attendue {
    std::int32_t largeur;
    std::int32_t hauteur;
};

// The footprint that a piece must have in its rotation; {0, 0} when the rotation is not its own.
constexpr t_empreinte_attendue empreinte_attendue(std::int32_t piece, std::int32_t rotation) {
    if (piece < ID_PETIT_ESCALIER_1) {
        if (rotation != R_AUCUNE) {
            return {0, 0};
        }
        const bool cube = piece == ID_CUBE || piece == ID_CUBE_AVEC_APPENDICE_1 ||
                          piece == ID_CUBE_AVEC_APPENDICE_2;
        return {1, cube ? 1 : 2};
    }
    const std::int32_t longueur = piece == ID_GRAND_ESCALIER ? 3 : 2;
    if (rotation == R_HAUT_GAUCHE || rotation == R_HAUT_DROITE) {
        return {1, longueur};
    }
    if (rotation >= R_DROITE_GAUCHE && rotation <= R_GAUCHE_DROITE) {
        return {longueur, 1};
    }
    return {0, 0};
}

// The code that cell (i, j) of a piece's footprint must hold, counted from its lowest left cell.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
std::int32_t
code_attendu(std::int32_t piece, std::int32_t rotation, std::int32_t i, std::int32_t j,
             t_empreinte_attendue e) {
    if (piece < ID_PETIT_ESCALIER_1) {
        return piece + 1;
    }
    constexpr std::array<std::int32_t, 3> pleins = {
        M_PETIT_ESCALIER_1_PLEIN, M_PETIT_ESCALIER_2_PLEIN, M_GRAND_ESCALIER_PLEIN};
    constexpr std::array<std::int32_t, 7> decalage_fin = {0, 1, 2, 5, 6, 3, 4};
    const std::int32_t plein = pleins[piece - ID_PETIT_ESCALIER_1];
    bool bout = false;
    if (rotation == R_HAUT_GAUCHE || rotation == R_HAUT_DROITE) {
        bout = i == e.hauteur - 1;
    } else if (rotation == R_DROITE_GAUCHE || rotation == R_DROITE_DROITE) {
        bout = j == e.largeur - 1;
    } else {
        bout = j == 0;
    }
    return bout ? plein + decalage_fin[rotation] : plein;
}

} // namespace

// Checked after every turn of every fuzzed input: its compares teach the fuzzer nothing.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
std::int32_t
verifier_plateau(const t_jeu &jeu) {
    std::array<std::array<bool, TAILLE_PLATEAU>, TAILLE_PLATEAU> couverte{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = jeu.piece[k];
        if (p.id != k || p.piece_solution != -1 || p.priorite_solution != -1) {
            return -1;
        }
        if (p.dans_le_jeu == NON) {
            if (p.ligne != -1) {
                return -2;
            }
            continue;
        }
        if (p.dans_le_jeu != OUI) {
            return -3;
        }
        const t_empreinte_attendue e = empreinte_attendue(k, p.rotation);
        if (e.largeur == 0 || p.largeur != e.largeur || p.hauteur != e.hauteur) {
            return -4;
        }
        if (p.ligne < 0 || p.colonne < 0 || p.ligne + p.hauteur > TAILLE_PLATEAU ||
            p.colonne + p.largeur > TAILLE_PLATEAU) {
            return -5;
        }
        for (std::int32_t i = 0; i < p.hauteur; ++i) {
            for (std::int32_t j = 0; j < p.largeur; ++j) {
                const std::int32_t ligne = p.ligne + i;
                const std::int32_t colonne = p.colonne + j;
                if (couverte[ligne][colonne]) {
                    return -6; // two pieces claim one cell
                }
                couverte[ligne][colonne] = true;
                if (jeu.matrice_etat[ligne][colonne] != code_attendu(k, p.rotation, i, j, e)) {
                    return -7;
                }
            }
        }
    }
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            const std::int32_t code = jeu.matrice_etat[ligne][colonne];
            if (code != M_VIDE && !couverte[ligne][colonne]) {
                return -8; // a code that no piece on the board accounts for
            }
        }
    }
    return 1;
}

std::uint64_t cases_occupees(const t_jeu &jeu) {
    std::uint64_t c = 0;
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            if (jeu.matrice_etat[ligne][colonne] != M_VIDE) {
                c |= std::uint64_t{1} << (TAILLE_PLATEAU * ligne + colonne);
            }
        }
    }
    return c;
}
