// Where a dropped piece comes to rest and which codes it leaves in the board, or why it cannot.
#include "board.h"

#include "state/state.h"

#include <iterator>

namespace {

// Offset from a staircase's full code to the code of its end cell, indexed by rotation.
constexpr std::int32_t decalage_fin[] = {0, 1, 2, 5, 6, 3, 4};
static_assert(R_AUCUNE == 0 && R_GAUCHE_DROITE == 6, "decalage_fin is indexed by rotation");
static_assert(M_PETIT_ESCALIER_1_PLEIN + 1 == M_PETIT_ESCALIER_1_HAUT_GAUCHE &&
                  M_PETIT_ESCALIER_1_PLEIN + 3 == M_PETIT_ESCALIER_1_GAUCHE_GAUCHE &&
                  M_PETIT_ESCALIER_1_PLEIN + 5 == M_PETIT_ESCALIER_1_DROITE_GAUCHE &&
                  M_PETIT_ESCALIER_2_PLEIN + 6 == M_PETIT_ESCALIER_2_DROITE_DROITE &&
                  M_GRAND_ESCALIER_PLEIN + 4 == M_GRAND_ESCALIER_GAUCHE_DROITE,
              "each staircase's end codes follow its full code in the same order");

constexpr std::int32_t code_plein(std::int32_t piece) {
    switch (piece) {
    case ID_PETIT_ESCALIER_1:
        return M_PETIT_ESCALIER_1_PLEIN;
    case ID_PETIT_ESCALIER_2:
        return M_PETIT_ESCALIER_2_PLEIN;
    default:
        return M_GRAND_ESCALIER_PLEIN;
    }
}

// The code of every cell of a piece that does not turn, indexed by piece id.
constexpr std::int32_t code_fixe[] = {
    M_CHEVALIER, M_PRINCESSE, M_CUBE, M_CUBE_AVEC_APPENDICE_1, M_CUBE_AVEC_APPENDICE_2,
    M_TOUR_1,    M_TOUR_2};
static_assert(std::size(code_fixe) == ID_PETIT_ESCALIER_1,
              "the pieces that do not turn are the ids below the first staircase");

constexpr bool fin_a_droite(std::int32_t rotation) {
    return rotation == R_DROITE_GAUCHE || rotation == R_DROITE_DROITE;
}

// Why nothing may be dropped into a column whose landing row is negative.
t_refus_pose refus_colonne(const t_matrice &m, std::int32_t c, std::int32_t arrivee) {
    if (arrivee == -1) {
        return t_refus_pose::colonne_pleine;
    }
    for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
        if (m[ligne][c] != M_VIDE) {
            return m[ligne][c] == M_PRINCESSE ? t_refus_pose::sur_princesse
                                              : t_refus_pose::sur_chevalier;
        }
    }
    return t_refus_pose::sur_chevalier; // -2 names a knight or princess on top
}

t_pose refus(t_refus_pose r) { return {r, -1, {}}; }

// A piece in one column rests on its landing row, if its top cell stays inside the board.
t_pose repos_colonne(const t_matrice &m, std::int32_t c, std::int32_t hauteur) {
    const std::int32_t l1 = ligne_d_arrivee(m, c);
    if (l1 < 0) {
        return refus(refus_colonne(m, c, l1));
    }
    if (l1 > TAILLE_PLATEAU - hauteur) {
        return refus(t_refus_pose::trop_haut);
    }
    return {t_refus_pose::aucun, l1, {}};
}

// A lying small staircase rests on the column under its full cell; its end cell may hang.
t_pose repos_petit_couche(const t_matrice &m, std::int32_t c, std::int32_t rotation) {
    const std::int32_t l1 = ligne_d_arrivee(m, c);
    const std::int32_t l2 = ligne_d_arrivee(m, c + 1);
    if (l1 < 0) {
        return refus(refus_colonne(m, c, l1));
    }
    if (l2 < 0) {
        return refus(refus_colonne(m, c + 1, l2));
    }
    if (fin_a_droite(rotation) ? l1 < l2 : l1 > l2) {
        return refus(t_refus_pose::equilibre);
    }
    return {t_refus_pose::aucun, fin_a_droite(rotation) ? l1 : l2, {}};
}

// The lying large staircase rests on its middle column or bridges two level outer ones.
t_pose repos_grand_couche(const t_matrice &m, std::int32_t c) {
    const std::int32_t l[3] = {ligne_d_arrivee(m, c), ligne_d_arrivee(m, c + 1),
                               ligne_d_arrivee(m, c + 2)};
    // A full column, or one topped by the knight or the princess, takes no cell: laying over it
    // could share a cell or cover one of them.
    for (std::int32_t j = 0; j < 3; ++j) {
        if (l[j] < 0) {
            return refus(refus_colonne(m, c + j, l[j]));
        }
    }
    if (l[1] >= l[0] && l[1] >= l[2]) {
        return {t_refus_pose::aucun, l[1], {}};
    }
    if (l[0] == l[2] && l[1] < l[2]) {
        return {t_refus_pose::aucun, l[0], {}};
    }
    return refus(t_refus_pose::grand_sur_un_bord);
}

} // namespace

t_cellules cellules(std::int32_t piece, std::int32_t rotation, std::int32_t colonne,
                    std::int32_t ligne) {
    t_cellules r;
    const bool escalier = est_escalier(piece);
    if (piece < 0 || piece >= NOMBRE_PIECES ||
        (escalier && (rotation < R_HAUT_GAUCHE || rotation > R_GAUCHE_DROITE))) {
        return r; // no such piece or rotation: no cells
    }
    const t_empreinte e = empreinte(piece, rotation);
    const std::int32_t plein = escalier ? code_plein(piece) : code_fixe[piece];
    for (std::int32_t i = 0; i < e.hauteur; ++i) {
        for (std::int32_t j = 0; j < e.largeur; ++j) {
            r.cases[r.nombre++] = {ligne + i, colonne + j, plein};
        }
    }
    if (escalier) {
        // Upright: the top cell; lying: the end that the rotation's first word names.
        r.bout = est_debout(rotation) || fin_a_droite(rotation) ? r.nombre - 1 : 0;
        r.cases[r.bout].code = plein + decalage_fin[rotation];
    }
    return r;
}

std::int32_t ligne_d_arrivee(const t_matrice &m, std::int32_t colonne) {
    if (m[TAILLE_PLATEAU - 1][colonne] != M_VIDE) {
        return -1;
    }
    for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
        const std::int32_t code = m[ligne][colonne];
        if (code != M_VIDE) {
            return code == M_CHEVALIER || code == M_PRINCESSE ? -2 : ligne + 1;
        }
    }
    return 0;
}

t_pose decider_pose(const t_matrice &m, std::int32_t piece, std::int32_t rotation, std::int32_t c) {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return refus(t_refus_pose::hors_plateau);
    }
    if (est_escalier(piece) && (rotation < R_HAUT_GAUCHE || rotation > R_GAUCHE_DROITE)) {
        return refus(t_refus_pose::hors_plateau);
    }
    const t_empreinte e = empreinte(piece, rotation);
    // Compared without adding to `c`, which may be any 32-bit number.
    if (c < 0 || c > TAILLE_PLATEAU - e.largeur) {
        return refus(t_refus_pose::hors_plateau);
    }
    t_pose p;
    if (!est_escalier(piece) || est_debout(rotation)) {
        p = repos_colonne(m, c, e.hauteur);
    } else if (piece == ID_GRAND_ESCALIER) {
        p = repos_grand_couche(m, c);
    } else {
        p = repos_petit_couche(m, c, rotation);
    }
    if (p.refus == t_refus_pose::aucun) {
        p.cellules = cellules(piece, rotation, c, p.ligne);
    }
    return p;
}

std::int32_t ligne_de_repos(const t_matrice &m, std::int32_t piece, std::int32_t rotation,
                            std::int32_t c) {
    const t_pose p = decider_pose(m, piece, rotation, c);
    return p.refus == t_refus_pose::aucun ? p.ligne : -static_cast<std::int32_t>(p.refus);
}

void ecrire_cellules(t_matrice &m, std::int32_t piece, std::int32_t rotation, std::int32_t c,
                     std::int32_t ligne) {
    const t_cellules cs = cellules(piece, rotation, c, ligne);
    for (std::int32_t k = 0; k < cs.nombre; ++k) {
        m[cs.cases[k].ligne][cs.cases[k].colonne] = cs.cases[k].code;
    }
}

t_pose poser_piece(t_jeu &j, std::int32_t piece, std::int32_t rotation, std::int32_t c) {
    const t_pose pose = decider_pose(j.matrice_etat, piece, rotation, c);
    if (pose.refus != t_refus_pose::aucun) {
        return pose;
    }
    for (std::int32_t k = 0; k < pose.cellules.nombre; ++k) {
        const t_case &x = pose.cellules.cases[k];
        j.matrice_etat[x.ligne][x.colonne] = x.code;
    }
    t_piece &p = j.piece[piece];
    p.dans_le_jeu = OUI;
    p.colonne = c;
    p.ligne = pose.ligne;
    p.rotation = rotation;
    return pose;
}
