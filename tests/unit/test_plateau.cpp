// Dropping pieces, taking them off, and the board invariant.
#include "aide.h"
#include "board/board.h"
#include "dialogue/dialogue.h"
#include "invariant.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using aide::t_dessin;

// These tests check the rules for laying a piece, taking it off and keeping the board consistent,
// mostly by running tables of cases. Each test calls init() first because they share the global
// jeu: its matrix of cells, its piece records and its pending action. A drop fills in jeu.action,
// goes through update_matrice and is compared with a drawn board. The removal and invariant tests
// lay their pieces through poser, so that records and cells agree before anything is tried.
// Refusals matter as much as successes: a refused move has to leave cells and records as they
// were.
constexpr std::string_view VIDE = "0 0 0 0 0 0";

// A drawing lists its rows from the top down: the first string is row 5 and the last is row 0,
// while jeu.matrice_etat is indexed from the bottom. Five empty rows followed by "0 0 0 3 0 0"
// therefore show a cube in row 0, column 3.
constexpr t_dessin PLATEAU_VIDE = {VIDE, VIDE, VIDE, VIDE, VIDE, VIDE};

// Scans from the top matter here: the landing row is the one above the highest occupied cell, so
// holes under an overhang are never offered. Negative results stand for columns that take nothing.
TEST(LigneVide, SelonLaCaseOccupeeLaPlusHaute) {
    init();
    // Column by column: full; empty; knight on top; an overhang (empty cells under a cube);
    // princess on top; top cell held by the knight.
    aide::dessiner(
        {"3 0 0 0 0 1", "3 0 0 0 0 1", "3 0 1 0 0 3", "3 0 1 3 0 3", "3 0 3 0 0 3", "3 0 3 0 2 3"});
    // Column 3 has its only cube in row 2, so it gives 3 although rows 0 and 1 are empty. Column 5
    // has the knight in row 5 and gives -1, not -2: a full column is reported before what tops it.
    // Column 4 holds a single princess cell in row 0, which is enough for -2.
    const std::int32_t attendu[6] = {-1, 0, -2, 3, -2, -1};
    for (std::int32_t c = 0; c < 6; ++c) {
        EXPECT_EQ(test_ligne_vide(c), attendu[c]) << "colonne " << c;
    }
    // Topmost cell in row 4 gives 5; a cube on the knight gives the row above the cube.
    aide::dessiner(
        {VIDE, "3 0 0 0 0 0", "3 0 0 0 0 0", "3 3 0 0 0 0", "3 1 0 0 0 0", "3 1 0 0 0 0"});
    // Row 5 is still a valid landing row, so a column filled up to row 4 must not be reported as
    // full.
    EXPECT_EQ(test_ligne_vide(0), 5);
    // The knight fills rows 0 and 1 with a cube in row 2. Only the topmost cell counts, so the
    // covered knight no longer blocks the column and the answer is 3.
    EXPECT_EQ(test_ligne_vide(1), 3);
}

// One drop: the board before, the request, and the board, row and reason expected after it. A
// refused case repeats its starting drawing, which makes the comparison prove that no cell was
// written.
struct t_cas_pose {
    const char *commentaire;
    t_dessin avant;
    std::int32_t piece;
    std::int32_t rotation;
    // Leftmost column the piece covers, even when its end cell is on the left: the small staircase
    // turned R_GAUCHE_GAUCHE at column 0 puts its end in column 0 and its full cell in column 1.
    std::int32_t colonne;
    t_dessin apres;     // equal to `avant` when the drop is refused
    std::int32_t ligne; // resting row, -1 when refused
    // Expected reason, which also fixes the precedence when several could apply: a knight in row 5
    // gives colonne_pleine rather than sur_chevalier.
    t_refus_pose raison;
};

// The labels of the large staircase give the first free row of its three columns. With (1, 3, 2)
// the middle column is highest and the piece rests in row 3; with (2, 0, 2) the level outer
// columns carry it in row 2; with (2, 0, 1) one outer column alone would carry it, so it is
// refused. A small staircase needs its full cell on the higher or equal column, otherwise the
// reason is equilibre. A knight or a full column under any part of a lying piece refuses it, even
// where these height rules would accept.
const t_cas_pose cas_poses[] = {
    {"empty column: the cube lands in row 0",
     PLATEAU_VIDE,
     ID_CUBE,
     R_AUCUNE,
     3,
     {VIDE, VIDE, VIDE, VIDE, VIDE, "0 0 0 3 0 0"},
     0,
     t_refus_pose::aucun},
    {"princess on top: nothing goes on her",
     {VIDE, VIDE, VIDE, VIDE, "2 0 0 0 0 0", "2 0 0 0 0 0"},
     ID_CUBE,
     R_AUCUNE,
     0,
     {VIDE, VIDE, VIDE, VIDE, "2 0 0 0 0 0", "2 0 0 0 0 0"},
     -1,
     t_refus_pose::sur_princesse},
    {"the large staircase lying from column 4 would leave the board", PLATEAU_VIDE,
     ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 4, PLATEAU_VIDE, -1, t_refus_pose::hors_plateau},
    {"a column near 2^31 is off the board, with no overflow on the way", PLATEAU_VIDE,
     ID_PETIT_ESCALIER_1, R_GAUCHE_GAUCHE, 2147483647, PLATEAU_VIDE, -1,
     t_refus_pose::hors_plateau},
    {"a staircase with no rotation would leave the board", PLATEAU_VIDE, ID_PETIT_ESCALIER_2,
     R_AUCUNE, 0, PLATEAU_VIDE, -1, t_refus_pose::hors_plateau},
    {"top cell held by the knight refuses even the cube",
     {"0 1 0 0 0 0", "0 1 0 0 0 0", "0 3 0 0 0 0", "0 3 0 0 0 0", "0 3 0 0 0 0", "0 3 0 0 0 0"},
     ID_CUBE,
     R_AUCUNE,
     1,
     {"0 1 0 0 0 0", "0 1 0 0 0 0", "0 3 0 0 0 0", "0 3 0 0 0 0", "0 3 0 0 0 0", "0 3 0 0 0 0"},
     -1,
     t_refus_pose::colonne_pleine},
    {"knight in rows 3 and 4: nothing goes on it",
     {VIDE, "1 0 0 0 0 0", "1 0 0 0 0 0", "3 0 0 0 0 0", "3 0 0 0 0 0", "3 0 0 0 0 0"},
     ID_CUBE,
     R_AUCUNE,
     0,
     {VIDE, "1 0 0 0 0 0", "1 0 0 0 0 0", "3 0 0 0 0 0", "3 0 0 0 0 0", "3 0 0 0 0 0"},
     -1,
     t_refus_pose::sur_chevalier},
    {"landing row 5 takes the cube",
     {VIDE, "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0"},
     ID_CUBE_AVEC_APPENDICE_2,
     R_AUCUNE,
     2,
     {"0 0 5 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0"},
     5,
     t_refus_pose::aucun},
    {"landing row 5 refuses the princess",
     {VIDE, "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0"},
     ID_PRINCESSE,
     R_AUCUNE,
     2,
     {VIDE, "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0"},
     -1,
     t_refus_pose::trop_haut},
    {"landing row 5 refuses an upright small staircase",
     {VIDE, "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0"},
     ID_PETIT_ESCALIER_1,
     R_HAUT_DROITE,
     2,
     {VIDE, "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0"},
     -1,
     t_refus_pose::trop_haut},
    {"landing row 4 takes a tower in rows 4 and 5",
     {VIDE, VIDE, "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3"},
     ID_TOUR_2,
     R_AUCUNE,
     5,
     {"0 0 0 0 0 7", "0 0 0 0 0 7", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3"},
     4,
     t_refus_pose::aucun},
    {"landing row 4 refuses the upright large staircase",
     {VIDE, VIDE, "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3"},
     ID_GRAND_ESCALIER,
     R_HAUT_DROITE,
     5,
     {VIDE, VIDE, "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3"},
     -1,
     t_refus_pose::trop_haut},
    {"landing row 3 takes the upright large staircase in rows 3 to 5",
     {VIDE, VIDE, VIDE, "0 0 0 0 3 0", "0 0 0 0 3 0", "0 0 0 0 3 0"},
     ID_GRAND_ESCALIER,
     R_HAUT_DROITE,
     4,
     {"0 0 0 0 24 0", "0 0 0 0 22 0", "0 0 0 0 22 0", "0 0 0 0 3 0", "0 0 0 0 3 0", "0 0 0 0 3 0"},
     3,
     t_refus_pose::aucun},
    {"an empty cell under an overhang stays empty",
     {VIDE, VIDE, VIDE, "0 0 0 3 0 0", VIDE, VIDE},
     ID_CUBE,
     R_AUCUNE,
     3,
     {VIDE, VIDE, "0 0 0 3 0 0", "0 0 0 3 0 0", VIDE, VIDE},
     3,
     t_refus_pose::aucun},
    {"lying small staircase rests on its full cell, its end hangs over the lower column",
     {VIDE, VIDE, VIDE, "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 3 0 0"},
     ID_PETIT_ESCALIER_1,
     R_DROITE_GAUCHE,
     2,
     {VIDE, VIDE, "0 0 8 13 0 0", "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 3 0 0"},
     3,
     t_refus_pose::aucun},
    {"lying small staircase whose end column is higher: balance message",
     {VIDE, VIDE, VIDE, "0 0 0 3 0 0", "0 0 0 3 0 0", "0 0 3 3 0 0"},
     ID_PETIT_ESCALIER_1,
     R_DROITE_DROITE,
     2,
     {VIDE, VIDE, VIDE, "0 0 0 3 0 0", "0 0 0 3 0 0", "0 0 3 3 0 0"},
     -1,
     t_refus_pose::equilibre},
    {"end cell on the left, hanging over the lower left column",
     {VIDE, VIDE, VIDE, "0 3 0 0 0 0", "0 3 0 0 0 0", "3 3 0 0 0 0"},
     ID_PETIT_ESCALIER_2,
     R_GAUCHE_GAUCHE,
     0,
     {VIDE, VIDE, "18 15 0 0 0 0", "0 3 0 0 0 0", "0 3 0 0 0 0", "3 3 0 0 0 0"},
     3,
     t_refus_pose::aucun},
    {"end cell on the left over the higher column: balance message",
     {VIDE, VIDE, VIDE, "3 0 0 0 0 0", "3 0 0 0 0 0", "3 3 0 0 0 0"},
     ID_PETIT_ESCALIER_2,
     R_GAUCHE_DROITE,
     0,
     {VIDE, VIDE, VIDE, "3 0 0 0 0 0", "3 0 0 0 0 0", "3 3 0 0 0 0"},
     -1,
     t_refus_pose::equilibre},
    {"level columns take a lying small staircase in every direction",
     {VIDE, VIDE, VIDE, VIDE, "0 0 0 0 3 3", "0 0 0 0 3 3"},
     ID_PETIT_ESCALIER_2,
     R_DROITE_DROITE,
     4,
     {VIDE, VIDE, VIDE, "0 0 0 0 15 21", "0 0 0 0 3 3", "0 0 0 0 3 3"},
     2,
     t_refus_pose::aucun},
    {"end cell over a column topped by the knight, even the lower one: silent refusal",
     {VIDE, VIDE, VIDE, "3 0 0 0 0 0", "3 1 0 0 0 0", "3 1 0 0 0 0"},
     ID_PETIT_ESCALIER_1,
     R_DROITE_GAUCHE,
     0,
     {VIDE, VIDE, VIDE, "3 0 0 0 0 0", "3 1 0 0 0 0", "3 1 0 0 0 0"},
     -1,
     t_refus_pose::sur_chevalier},
    {"lying small staircase over a full column: silent refusal",
     {"0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3"},
     ID_PETIT_ESCALIER_1,
     R_GAUCHE_GAUCHE,
     4,
     {"0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3", "0 0 0 0 0 3"},
     -1,
     t_refus_pose::colonne_pleine},
    {"large staircase rests on the higher middle column (1, 3, 2)",
     {VIDE, VIDE, VIDE, "0 0 3 0 0 0", "0 0 3 3 0 0", "0 3 3 3 0 0"},
     ID_GRAND_ESCALIER,
     R_DROITE_GAUCHE,
     1,
     {VIDE, VIDE, "0 22 22 27 0 0", "0 0 3 0 0 0", "0 0 3 3 0 0", "0 3 3 3 0 0"},
     3,
     t_refus_pose::aucun},
    {"the same with its end on the left",
     {VIDE, VIDE, VIDE, "0 0 3 0 0 0", "0 0 3 3 0 0", "0 3 3 3 0 0"},
     ID_GRAND_ESCALIER,
     R_GAUCHE_DROITE,
     1,
     {VIDE, VIDE, "0 26 22 22 0 0", "0 0 3 0 0 0", "0 0 3 3 0 0", "0 3 3 3 0 0"},
     3,
     t_refus_pose::aucun},
    {"large staircase bridges level outer columns (2, 0, 2)",
     {VIDE, VIDE, VIDE, VIDE, "3 0 3 0 0 0", "3 0 3 0 0 0"},
     ID_GRAND_ESCALIER,
     R_GAUCHE_GAUCHE,
     0,
     {VIDE, VIDE, VIDE, "25 22 22 0 0 0", "3 0 3 0 0 0", "3 0 3 0 0 0"},
     2,
     t_refus_pose::aucun},
    {"bridging with the other left end code",
     {VIDE, VIDE, VIDE, VIDE, "3 0 3 0 0 0", "3 0 3 0 0 0"},
     ID_GRAND_ESCALIER,
     R_GAUCHE_DROITE,
     0,
     {VIDE, VIDE, VIDE, "26 22 22 0 0 0", "3 0 3 0 0 0", "3 0 3 0 0 0"},
     2,
     t_refus_pose::aucun},
    {"large staircase on one outer column alone (2, 0, 1): silent refusal",
     {VIDE, VIDE, VIDE, VIDE, "3 0 0 0 0 0", "3 0 3 0 0 0"},
     ID_GRAND_ESCALIER,
     R_DROITE_GAUCHE,
     0,
     {VIDE, VIDE, VIDE, VIDE, "3 0 0 0 0 0", "3 0 3 0 0 0"},
     -1,
     t_refus_pose::grand_sur_un_bord},
    {"large staircase on one outer column alone (3, 1, 1): silent refusal",
     {VIDE, VIDE, VIDE, "0 0 0 3 0 0", "0 0 0 3 0 0", "0 0 0 3 3 3"},
     ID_GRAND_ESCALIER,
     R_DROITE_DROITE,
     3,
     {VIDE, VIDE, VIDE, "0 0 0 3 0 0", "0 0 0 3 0 0", "0 0 0 3 3 3"},
     -1,
     t_refus_pose::grand_sur_un_bord},
    {"large staircase over three full columns: silent refusal, nothing written",
     {"0 0 0 3 3 3", "0 0 0 3 3 3", "0 0 0 3 3 3", "0 0 0 3 3 3", "0 0 0 3 3 3", "0 0 0 3 3 3"},
     ID_GRAND_ESCALIER,
     R_DROITE_GAUCHE,
     3,
     {"0 0 0 3 3 3", "0 0 0 3 3 3", "0 0 0 3 3 3", "0 0 0 3 3 3", "0 0 0 3 3 3", "0 0 0 3 3 3"},
     -1,
     t_refus_pose::colonne_pleine},
    {"knight topping an outer column: refused although the middle rule would lay it",
     {VIDE, VIDE, VIDE, "0 3 0 0 0 0", "1 3 0 0 0 0", "1 3 3 0 0 0"},
     ID_GRAND_ESCALIER,
     R_DROITE_GAUCHE,
     0,
     {VIDE, VIDE, VIDE, "0 3 0 0 0 0", "1 3 0 0 0 0", "1 3 3 0 0 0"},
     -1,
     t_refus_pose::sur_chevalier},
    {"knight as high as the resting row in the middle-rule case: refused, not covered",
     {VIDE, VIDE, "0 0 0 1 0 0", "0 0 3 1 0 0", "0 0 3 3 0 0", "0 0 3 3 0 0"},
     ID_GRAND_ESCALIER,
     R_GAUCHE_GAUCHE,
     1,
     {VIDE, VIDE, "0 0 0 1 0 0", "0 0 3 1 0 0", "0 0 3 3 0 0", "0 0 3 3 0 0"},
     -1,
     t_refus_pose::sur_chevalier},
    {"a full outer column: refused although the middle rule would lay it",
     {"3 0 0 0 0 0", "3 0 0 0 0 0", "3 0 0 0 0 0", "3 3 0 0 0 0", "3 3 0 0 0 0", "3 3 3 0 0 0"},
     ID_GRAND_ESCALIER,
     R_DROITE_DROITE,
     0,
     {"3 0 0 0 0 0", "3 0 0 0 0 0", "3 0 0 0 0 0", "3 3 0 0 0 0", "3 3 0 0 0 0", "3 3 3 0 0 0"},
     -1,
     t_refus_pose::colonne_pleine},
};

// Each case is run twice on the same board, first through decider_pose and then through
// update_matrice, so that the decision and the action cannot drift apart in reason or outcome.
TEST(Pose, CasDuPlateau) {
    for (const auto &c : cas_poses) {
        init();
        aide::dessiner(c.avant);
        jeu.action.choix_piece = c.piece;
        jeu.action.choix_rotation = c.rotation;
        jeu.action.choix_position_colonne = c.colonne;
        // A reference, so the checks after the drop read the live record. The expected record just
        // below is a copy taken before the drop.
        t_piece &p = jeu.piece[c.piece];
        // 9 and 8 fit no piece on a board of six columns and six rows, so a drop that recomputed
        // the footprint would show up at once.
        p.largeur = 9; // what the column step stored: the drop must keep it
        p.hauteur = 8;
        p.rotation = c.rotation;
        p.colonne = c.colonne;
        t_piece attendu = p;
        // An accepted drop may change just two of the compared fields, the on-board flag and the
        // row. A refused one keeps the values that the record had, including a column as extreme
        // as 2147483647.
        if (c.ligne >= 0) {
            attendu.dans_le_jeu = OUI;
            attendu.ligne = c.ligne;
        }
        // Deciding alone changes nothing; laying prints nothing, whatever the outcome.
        const t_matrice avant = jeu.matrice_etat;
        // This has to come before update_matrice, while the matrix still shows the starting board;
        // afterwards the piece would be judged against its own cells.
        const t_pose decision = decider_pose(jeu.matrice_etat, c.piece, c.rotation, c.colonne);
        EXPECT_EQ(jeu.matrice_etat, avant) << c.commentaire;
        EXPECT_EQ(decision.refus, c.raison) << c.commentaire;
        EXPECT_EQ(decision.ligne, c.ligne) << c.commentaire;
        // Ties words to outcome in both directions: a refusal without a sentence fails, and so
        // does a sentence for an accepted drop.
        EXPECT_EQ(phrase(decision.refus).empty(), c.raison == t_refus_pose::aucun) << c.commentaire;
        t_pose pose;
        // The empty string is the input given to the step, and whatever it prints is captured. The
        // lambda captures by reference so that the result of the drop gets out to the checks
        // below.
        const auto s = aide::executer("", [&] { pose = update_matrice(); });
        EXPECT_EQ(s.texte, "") << c.commentaire;
        EXPECT_EQ(pose.refus, c.raison) << c.commentaire;
        // Compares the whole board rather than the landing cells, so a stray write elsewhere or a
        // half-laid piece is caught too.
        EXPECT_EQ(aide::dessin_actuel(), aide::dessin_texte(c.apres)) << c.commentaire;
        EXPECT_EQ(p.dans_le_jeu, attendu.dans_le_jeu) << c.commentaire;
        EXPECT_EQ(p.ligne, attendu.ligne) << c.commentaire;
        EXPECT_EQ(p.colonne, attendu.colonne) << c.commentaire;
        EXPECT_EQ(p.rotation, attendu.rotation) << c.commentaire;
        EXPECT_EQ(p.largeur, 9) << c.commentaire;
        EXPECT_EQ(p.hauteur, 8) << c.commentaire;
    }
}

// A column's landing row depends on what hangs over it, not on how many of its cells are filled.
TEST(Pose, UneColonneDeplaceLaLigneDArrivee) {
    // After the hanging end cell, its column lands above it.
    init();
    aide::dessiner({VIDE, VIDE, VIDE, "0 0 3 0 0 0", "0 0 3 0 0 0", "0 0 3 3 0 0"});
    // Column 2 is filled up to row 2, so the staircase lies in row 3 and its end cell hangs in row
    // 3 of column 3. That column held one cube, and its landing row goes from 1 to 4, leaving rows
    // 1 and 2 empty for good while the staircase stays.
    jeu.action = {ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 2, 1, 1};
    update_matrice();
    EXPECT_EQ(test_ligne_vide(3), 4);
}

// A cell expected on the board, with its row counted from the bottom as in jeu.matrice_etat, not
// from the top as in the drawings.
struct t_cellule {
    std::int32_t ligne, colonne, code;
};

// A staircase in one rotation, with the full list of cells it must fill. The list has to be
// complete because its size is compared with the number of occupied cells.
struct t_cas_code {
    std::int32_t piece;
    std::int32_t rotation;
    std::vector<t_cellule> cellules; // on an empty board at column 0
};

// Every code of the three staircases in all six rotations: the end code is not full + rotation.
const t_cas_code cas_codes[] = {
    {7, 1, {{0, 0, 8}, {1, 0, 9}}},
    {7, 2, {{0, 0, 8}, {1, 0, 10}}},
    {7, 3, {{0, 0, 8}, {0, 1, 13}}},
    {7, 4, {{0, 0, 8}, {0, 1, 14}}},
    {7, 5, {{0, 0, 11}, {0, 1, 8}}},
    {7, 6, {{0, 0, 12}, {0, 1, 8}}},
    {8, 1, {{0, 0, 15}, {1, 0, 16}}},
    {8, 2, {{0, 0, 15}, {1, 0, 17}}},
    {8, 3, {{0, 0, 15}, {0, 1, 20}}},
    {8, 4, {{0, 0, 15}, {0, 1, 21}}},
    {8, 5, {{0, 0, 18}, {0, 1, 15}}},
    {8, 6, {{0, 0, 19}, {0, 1, 15}}},
    {9, 1, {{0, 0, 22}, {1, 0, 22}, {2, 0, 23}}},
    {9, 2, {{0, 0, 22}, {1, 0, 22}, {2, 0, 24}}},
    {9, 3, {{0, 0, 22}, {0, 1, 22}, {0, 2, 27}}},
    {9, 4, {{0, 0, 22}, {0, 1, 22}, {0, 2, 28}}},
    {9, 5, {{0, 0, 25}, {0, 1, 22}, {0, 2, 22}}},
    {9, 6, {{0, 0, 26}, {0, 1, 22}, {0, 2, 22}}},
};

// Checks the cell codes as plain numbers, so a renumbered constant fails here even if the code
// that lays pieces and the code that reads them still agree with each other.
TEST(Pose, CodesDesEscaliers) {
    for (const auto &c : cas_codes) {
        init();
        jeu.action = {c.piece, c.rotation, 0, 1, 1};
        update_matrice();
        std::int32_t remplies = 0;
        for (const auto &ligne : jeu.matrice_etat) {
            for (std::int32_t code : ligne) {
                // The comparison adds 1 for an occupied cell and 0 for an empty one.
                remplies += code != M_VIDE;
            }
        }
        // Together with the cell checks below, an equal count proves that nothing was written
        // outside the listed cells.
        EXPECT_EQ(remplies, static_cast<std::int32_t>(c.cellules.size()));
        for (const auto &cel : c.cellules) {
            // For piece 7 the full code is 8. Rotation 2 gives 10, but rotation 3 gives 13 where
            // adding would give 11, since the codes for an end on the left come before those for
            // an end on the right.
            EXPECT_EQ(jeu.matrice_etat[cel.ligne][cel.colonne], cel.code)
                << "piece " << c.piece << " rotation " << c.rotation;
        }
        EXPECT_EQ(jeu.piece[c.piece].rotation, c.rotation);
    }
}

// Requests that must be stopped before they index anything: pieces 10 and -1 have no record,
// rotations 0 and 7 do not exist for a staircase, and a lying large staircase from column 4 would
// reach column 6. Only the untouched board is checked, not the reason.
TEST(Pose, PieceInconnueOuRotationHorsDesBornes) {
    for (t_action a :
         {t_action{10, 0, 0, 1, 1}, t_action{-1, 0, 0, 1, 1},
          t_action{ID_GRAND_ESCALIER, 0, 0, 1, 1}, t_action{ID_GRAND_ESCALIER, 7, 0, 1, 1},
          t_action{ID_GRAND_ESCALIER, 3, 4, 1, 1}}) {
        init();
        jeu.action = a;
        update_matrice();
        EXPECT_EQ(aide::dessin_actuel(), aide::dessin_texte(PLATEAU_VIDE));
    }
}

// Lays a piece as the dialogue does: footprint, rotation and column first, then the drop.
void poser(std::int32_t piece, std::int32_t rotation, std::int32_t colonne) {
    // Rotations 1 and 2 stand upright and 3 to 6 lie down. The large staircase is thus 1 wide and
    // 3 high in rotation 1, and 3 wide and 1 high in rotation 3. The flag is used for staircases
    // alone, so the 0 passed for the other pieces does no harm.
    const bool debout = rotation <= R_HAUT_DROITE;
    // The default of 1 by 2 serves the pieces that are neither cubes nor staircases, such as the
    // towers.
    std::int32_t largeur = 1;
    std::int32_t hauteur = 2;
    if (piece == ID_CUBE || piece == ID_CUBE_AVEC_APPENDICE_1 ||
        piece == ID_CUBE_AVEC_APPENDICE_2) {
        hauteur = 1;
    } else if (piece >= ID_PETIT_ESCALIER_1) {
        const std::int32_t longueur = piece == ID_GRAND_ESCALIER ? 3 : 2;
        largeur = debout ? 1 : longueur;
        hauteur = debout ? longueur : 1;
    }
    jeu.action.choix_piece = piece;
    jeu.action.choix_rotation = rotation;
    jeu.action.choix_position_colonne = colonne;
    // The drop does not compute the footprint, as CasDuPlateau shows, and verifier_plateau answers
    // -4 to a width that does not match the piece. Leaving these fields out would make the check
    // at the end fail.
    jeu.piece[piece].largeur = largeur;
    jeu.piece[piece].hauteur = hauteur;
    jeu.piece[piece].rotation = rotation;
    jeu.piece[piece].colonne = colonne;
    update_matrice();
    // A failed ASSERT returns from this helper only; the calling test carries on, so look at this
    // message first when later checks fail as well.
    ASSERT_EQ(jeu.piece[piece].dans_le_jeu, OUI) << "setting up piece " << piece;
    ASSERT_EQ(verifier_plateau(jeu), 1);
}

// A piece to lay while setting up a case. From here on this name hides, inside the namespace, the
// t_pose with refus and ligne that the drop tests above use.
struct t_pose {
    std::int32_t piece, rotation, colonne;
};

// Compared character by character with the captured output, so the spelling and both line ends are
// part of what is expected.
constexpr std::string_view DESSUS =
    "Vous ne pouvez pas retirer cette piece car il y a une autre piece au dessus\n\n";

// One removal: pieces laid in order, the state of the game, the piece asked for, then the answer,
// the printed text and the board expected.
struct t_cas_retrait {
    const char *commentaire;
    std::vector<t_pose> poses;
    // With 1 the game is under way and starting pieces are locked; with 0 they may be taken off.
    // Staircases come off in either state.
    std::int32_t etat_jeu;
    std::int32_t piece;
    // 1 when the piece may come off, -1 for a starting piece during the game, -2 for a piece not
    // on the board, -3 when another piece lies on it. A locked piece that is also off the board
    // gives -1, so the order of the tests counts.
    std::int32_t resultat;
    std::string_view message;
    t_dessin apres;
};

// What holds a piece is an occupied cell directly above one of its columns. The large staircase
// over columns 1 to 3 in row 0 is held by a cube at row 1, column 2, but not by towers in columns
// 0 and 4. Standing upright it reaches row 2, so only row 3 of its own column matters. A cube in
// row 5 has no row above it, and looking for one would read past the matrix.
const t_cas_retrait cas_retraits[] = {
    {"a tower alone comes off", {{ID_TOUR_1, 0, 0}}, 0, ID_TOUR_1, 1, "", PLATEAU_VIDE},
    {"a cube on the tower keeps it there",
     {{ID_TOUR_1, 0, 0}, {ID_CUBE_AVEC_APPENDICE_1, 0, 0}},
     0,
     ID_TOUR_1,
     -3,
     DESSUS,
     {VIDE, VIDE, VIDE, "4 0 0 0 0 0", "6 0 0 0 0 0", "6 0 0 0 0 0"}},
    {"the cube on top comes off first",
     {{ID_TOUR_1, 0, 0}, {ID_CUBE_AVEC_APPENDICE_1, 0, 0}},
     0,
     ID_CUBE_AVEC_APPENDICE_1,
     1,
     "",
     {VIDE, VIDE, VIDE, VIDE, "6 0 0 0 0 0", "6 0 0 0 0 0"}},
    {"lying small staircase held by a cube over its end cell",
     {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 2}, {ID_CUBE, 0, 3}},
     1,
     ID_PETIT_ESCALIER_1,
     -3,
     DESSUS,
     {VIDE, VIDE, VIDE, VIDE, "0 0 0 3 0 0", "0 0 8 13 0 0"}},
    {"lying small staircase held by a cube over its full cell",
     {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 2}, {ID_CUBE, 0, 2}},
     1,
     ID_PETIT_ESCALIER_1,
     -3,
     DESSUS,
     {VIDE, VIDE, VIDE, VIDE, "0 0 3 0 0 0", "0 0 8 13 0 0"}},
    {"lying large staircase: pieces beside the row above do not count",
     {{ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 1}, {ID_TOUR_1, 0, 0}, {ID_TOUR_2, 0, 4}},
     1,
     ID_GRAND_ESCALIER,
     1,
     "",
     {VIDE, VIDE, VIDE, VIDE, "6 0 0 0 7 0", "6 0 0 0 7 0"}},
    {"lying large staircase held over its middle cell",
     {{ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 1}, {ID_CUBE, 0, 2}},
     1,
     ID_GRAND_ESCALIER,
     -3,
     DESSUS,
     {VIDE, VIDE, VIDE, VIDE, "0 0 3 0 0 0", "0 22 22 27 0 0"}},
    {"lying large staircase held over its right end",
     {{ID_GRAND_ESCALIER, R_GAUCHE_GAUCHE, 1}, {ID_CUBE, 0, 3}},
     1,
     ID_GRAND_ESCALIER,
     -3,
     DESSUS,
     {VIDE, VIDE, VIDE, VIDE, "0 0 0 3 0 0", "0 25 22 22 0 0"}},
    {"upright large staircase: only the cell above its top counts",
     {{ID_GRAND_ESCALIER, R_HAUT_GAUCHE, 4}, {ID_TOUR_1, 0, 5}, {ID_TOUR_2, 0, 3}},
     0,
     ID_GRAND_ESCALIER,
     1,
     "",
     {VIDE, VIDE, VIDE, VIDE, "0 0 0 7 0 6", "0 0 0 7 0 6"}},
    {"a cube in row 5 comes off without a look above",
     {{ID_TOUR_1, 0, 0},
      {ID_TOUR_2, 0, 0},
      {ID_CUBE_AVEC_APPENDICE_1, 0, 0},
      {ID_CUBE_AVEC_APPENDICE_2, 0, 0}},
     0,
     ID_CUBE_AVEC_APPENDICE_2,
     1,
     "",
     {VIDE, "4 0 0 0 0 0", "7 0 0 0 0 0", "7 0 0 0 0 0", "6 0 0 0 0 0", "6 0 0 0 0 0"}},
    {"a cube whose top is row 4, under another in row 5",
     {{ID_TOUR_1, 0, 0},
      {ID_TOUR_2, 0, 0},
      {ID_CUBE_AVEC_APPENDICE_1, 0, 0},
      {ID_CUBE_AVEC_APPENDICE_2, 0, 0}},
     0,
     ID_CUBE_AVEC_APPENDICE_1,
     -3,
     DESSUS,
     {"5 0 0 0 0 0", "4 0 0 0 0 0", "7 0 0 0 0 0", "7 0 0 0 0 0", "6 0 0 0 0 0", "6 0 0 0 0 0"}},
    {"a starting piece in game, on the board",
     {{ID_TOUR_1, 0, 0}},
     1,
     ID_TOUR_1,
     -1,
     "Vous avez essayer de retirer une piece de depart alors qu'on est en dans l'etat << en jeu "
     ">>\n\n",
     {VIDE, VIDE, VIDE, VIDE, "6 0 0 0 0 0", "6 0 0 0 0 0"}},
    {"a starting piece in game, off the board: -1 comes first",
     {},
     1,
     ID_CHEVALIER,
     -1,
     "Vous avez essayer de retirer une piece de depart alors qu'on est en dans l'etat << en jeu "
     ">>\n\n",
     PLATEAU_VIDE},
    {"a piece off the board",
     {},
     0,
     ID_CUBE,
     -2,
     "Vous avez essayer de retirer une piece qui n'est pas en jeu\n\n",
     PLATEAU_VIDE},
};

// Asks the same question in three ways, by the dialogue's test, by the board's decision and by the
// full step, and requires them to agree on each case.
TEST(Retrait, CasDuPlateau) {
    for (const auto &c : cas_retraits) {
        init();
        for (const auto &p : c.poses) {
            poser(p.piece, p.rotation, p.colonne);
        }
        // Set after the pieces are laid, so the setup is the same whichever state the removal is
        // tried in.
        jeu.etat_jeu = c.etat_jeu;
        jeu.action.choix_piece = c.piece;
        const t_action action = jeu.action;
        // A copy, because a successful removal overwrites the record; it serves both the decision
        // and the later comparison.
        const t_piece avant = jeu.piece[c.piece];
        // Asked before etape_retrait, which takes the piece off and would turn a repeated question
        // into "not on the board".
        EXPECT_EQ(test_retrait_piece(), c.resultat) << c.commentaire;
        const t_refus_retrait raison = decider_retrait(jeu.matrice_etat, avant, c.etat_jeu);
        // Both refusal enums say "none" by 0; the dialogue's test keeps its 1.
        EXPECT_EQ(raison == t_refus_retrait::aucun ? 1 : static_cast<std::int32_t>(raison),
                  c.resultat)
            << c.commentaire;
        EXPECT_EQ(phrase(raison).empty(), c.resultat == 1) << c.commentaire;
        const auto s = aide::executer("", etape_retrait);
        EXPECT_EQ(s.texte, c.message) << c.commentaire;
        EXPECT_EQ(aide::dessin_actuel(), aide::dessin_texte(c.apres)) << c.commentaire;
        const t_piece &p = jeu.piece[c.piece];
        // A removed piece loses its position and its footprint, all set back to -1. The invariant
        // depends on it: a record off the board that still has a row is reported as -2.
        if (c.resultat == 1) {
            EXPECT_EQ(p.dans_le_jeu, NON) << c.commentaire;
            for (std::int32_t champ : {p.ligne, p.colonne, p.largeur, p.hauteur}) {
                EXPECT_EQ(champ, -1) << c.commentaire;
            }
        } else {
            EXPECT_EQ(p.dans_le_jeu, avant.dans_le_jeu) << c.commentaire;
            EXPECT_EQ(p.ligne, avant.ligne) << c.commentaire;
            EXPECT_EQ(p.colonne, avant.colonne) << c.commentaire;
            EXPECT_EQ(p.largeur, avant.largeur) << c.commentaire;
            EXPECT_EQ(p.hauteur, avant.hauteur) << c.commentaire;
        }
        // Rotation is the exception to the reset and survives both outcomes, as do the rotation
        // and column in the pending action.
        EXPECT_EQ(p.rotation, avant.rotation) << c.commentaire;
        EXPECT_EQ(jeu.action.choix_rotation, action.choix_rotation) << c.commentaire;
        EXPECT_EQ(jeu.action.choix_position_colonne, action.choix_position_colonne);
        EXPECT_EQ(verifier_plateau(jeu), 1) << c.commentaire;
    }
}

// Calls retrait_piece directly, without the dialogue step around it, to show that the removal
// itself is what leaves the rotation in place.
TEST(Retrait, LaRotationResteApresLeRetrait) {
    init();
    poser(ID_PETIT_ESCALIER_2, R_DROITE_DROITE, 0);
    jeu.action.choix_piece = ID_PETIT_ESCALIER_2;
    retrait_piece();
    EXPECT_EQ(jeu.piece[ID_PETIT_ESCALIER_2].rotation, R_DROITE_DROITE);
    EXPECT_EQ(jeu.piece[ID_PETIT_ESCALIER_2].dans_le_jeu, NON);
}

// Each breach that the invariant names, provoked on a sound board: a large staircase lying in
// row 0 over columns 2 to 4 and a cube on its middle cell.
struct t_cas_invariant {
    const char *commentaire;
    // A plain function pointer is enough because the lambdas capture nothing and reach the board
    // through the global jeu.
    void (*abimer)();
    std::int32_t code;
};

// Before the breach, the staircase's end code is at row 0, column 2, the cube is at row 1, column
// 3, and the towers are off the board. Each entry spoils one thing so that a single code is due:
// moving the staircase to column 4 makes it reach column 6 and gives -5, while a tower's code in
// row 5 belongs to no record and gives -8. When adding a case, check that it does not also break a
// rule that is reported earlier.
const t_cas_invariant cas_invariant[] = {
    {"sound as laid", [] {}, 1},
    {"a wrong id", [] { jeu.piece[ID_TOUR_1].id = ID_TOUR_2; }, -1},
    {"a solution field set", [] { jeu.piece[ID_CUBE].piece_solution = 0; }, -1},
    {"off the board yet with a row", [] { jeu.piece[ID_TOUR_1].ligne = 3; }, -2},
    {"on the board neither yes nor no", [] { jeu.piece[ID_CUBE].dans_le_jeu = 2; }, -3},
    {"a wrong width", [] { jeu.piece[ID_GRAND_ESCALIER].largeur = 2; }, -4},
    {"an impossible rotation", [] { jeu.piece[ID_GRAND_ESCALIER].rotation = R_AUCUNE; }, -4},
    {"a rotation for a piece that does not turn", [] { jeu.piece[ID_CUBE].rotation = 1; }, -4},
    {"a position off the board", [] { jeu.piece[ID_GRAND_ESCALIER].colonne = 4; }, -5},
    {"a negative row", [] { jeu.piece[ID_CUBE].ligne = -1; }, -5},
    {"two records claim one cell",
     [] {
         // Moved to row 1, columns 3 to 5, the staircase still fits on the board, so the answer is
         // the shared cell and not -5.
         jeu.piece[ID_GRAND_ESCALIER].ligne = 1; // its first cell is now the cube's
         jeu.piece[ID_GRAND_ESCALIER].colonne = 3;
     },
     -6},
    {"the wrong end code", [] { jeu.matrice_etat[0][2] = M_GRAND_ESCALIER_GAUCHE_GAUCHE; }, -7},
    {"a stray code", [] { jeu.matrice_etat[5][0] = M_TOUR_2; }, -8},
    {"an unknown code on an empty cell", [] { jeu.matrice_etat[0][0] = 29; }, -8},
};

// Rebuilds the sound board for each case, so one breach cannot leak into the next.
TEST(Invariant, ChaqueManquementEstNomme) {
    for (const auto &c : cas_invariant) {
        init();
        poser(ID_GRAND_ESCALIER, R_GAUCHE_DROITE, 2);
        poser(ID_CUBE, 0, 3);
        // poser has already required a result of 1 after each piece, so a different code below
        // comes from this call alone.
        c.abimer();
        EXPECT_EQ(verifier_plateau(jeu), c.code) << c.commentaire;
    }
}

} // namespace
