// The kinds of challenge: the table's goal for one and two stages, the drops a challenge refuses,
// the search's own drops and take-offs against the board module's on every board it reaches,
// solutions, par and measure counted by hand, the tiers' bounds, and the hints of two stages.
#include "board/coups.h"
#include "defis/defis.h"
#include "defis/recherche.h"
#include "images/apparence.h"
#include "images/images.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// A board made by drops: in piece-choice mode the `depart` ones, then game mode and the `jeu`
// ones; each must be taken.
t_jeu plateau_de(const std::vector<t_placement> &depart, const std::vector<t_placement> &jeu) {
    t_jeu j{};
    remettre_a_neuf(j);
    for (const t_placement &p : depart) {
        EXPECT_EQ(coup_poser(j, p.piece, p.rotation, p.colonne).refus, t_refus_pose::aucun)
            << p.piece;
    }
    coup_mode_jeu(j);
    for (const t_placement &p : jeu) {
        EXPECT_EQ(coup_poser(j, p.piece, p.rotation, p.colonne).refus, t_refus_pose::aucun)
            << p.piece;
    }
    return j;
}

t_defi defi_de(const t_jeu &j, t_sorte sorte) {
    t_defi d;
    std::string raison;
    EXPECT_TRUE(defi_de_l_etat(j, d, raison, sorte)) << raison;
    return d;
}

// The knight in column 0, the first tower in column 1 with the first cube with an appendage on
// it, the second tower in column 2, the princess in column 5; then the cube in column 3 and the
// large staircase upright in column 4.
t_jeu exemple() {
    return plateau_de({{ID_CHEVALIER, R_AUCUNE, 0, 0},
                       {ID_TOUR_1, R_AUCUNE, 1, 0},
                       {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 1, 2},
                       {ID_TOUR_2, R_AUCUNE, 2, 0},
                       {ID_PRINCESSE, R_AUCUNE, 5, 0}},
                      {{ID_CUBE, R_AUCUNE, 3, 0}, {ID_GRAND_ESCALIER, R_HAUT_GAUCHE, 4, 0}});
}

TEST(Sortes, LeButDeChaqueSorte) {
    const t_jeu j = exemple();
    const t_but simple = but_du_defi(defi_de(j, t_sorte::simple));
    EXPECT_EQ(simple.nombre_de_marques, 0);
    EXPECT_EQ(simple.silhouette, case_seule(0, 3) | case_seule(0, 4) | case_seule(1, 4) |
                                     case_seule(2, 4));
    EXPECT_EQ(simple.fixes & case_seule(2, 1), case_seule(2, 1));
    EXPECT_EQ(simple.sommets, case_seule(0, 0) | case_seule(1, 0) | case_seule(0, 5) |
                                  case_seule(1, 5));
    const t_defi d = defi_de(j, t_sorte::deux_temps);
    const t_but deux = but_du_defi(d);
    EXPECT_EQ(deux.fixes, 0u);
    EXPECT_EQ(deux.silhouette, simple.silhouette | case_seule(2, 1));
    EXPECT_EQ(d.silhouette, deux.silhouette);
    ASSERT_EQ(deux.nombre_de_marques, 4);
    EXPECT_EQ(deux.marques[0].piece, ID_CHEVALIER);
    EXPECT_EQ(deux.marques[0].cases, case_seule(0, 0) | case_seule(1, 0));
    EXPECT_EQ(deux.marques[3].piece, ID_TOUR_2);
    // What each mode plays: the starting pieces first, the pieces of play after.
    const auto choix = pieces_du_defi(d, ETAT_JEU_CHOIX_PIECE);
    const auto jeu = pieces_du_defi(d, ETAT_JEU_EN_JEU);
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        EXPECT_EQ(choix[k], est_piece_de_depart(k)) << k;
        EXPECT_EQ(jeu[k], !est_piece_de_depart(k)) << k;
    }
    // In two stages the board starts empty, in piece-choice mode, the level kept.
    const t_jeu depart = disposition(d);
    EXPECT_EQ(depart.etat_jeu, ETAT_JEU_CHOIX_PIECE);
    EXPECT_EQ(depart.niveau, j.niveau);
    for (const t_piece &p : depart.piece) {
        EXPECT_EQ(p.dans_le_jeu, NON);
    }
    t_sorte s = t_sorte::simple;
    EXPECT_TRUE(sorte_du_nom("deux-temps", s));
    EXPECT_EQ(s, t_sorte::deux_temps);
    EXPECT_FALSE(sorte_du_nom("deux_temps", s));
    ASSERT_EQ(sortes().size(), 2u);
    EXPECT_EQ(ligne_de(t_sorte::simple).nom, "simple");
}

// Only a mark's piece goes there, either tower to either tower's; the other pieces never onto a
// mark; each mode its own pieces.
TEST(Sortes, LesPosesQuUnDefiRefuse) {
    const t_defi d = defi_de(exemple(), t_sorte::deux_temps);
    t_jeu choix = disposition(d);
    t_jeu jeu = choix;
    coup_mode_jeu(jeu);
    struct {
        const char *commentaire;
        const t_jeu &j;
        std::int32_t piece, rotation, colonne;
        t_refus_defi refus;
        std::int32_t marque;
    } const cas[] = {
        {"the knight at its mark", choix, ID_CHEVALIER, R_AUCUNE, 0, t_refus_defi::aucun, -1},
        {"the knight elsewhere", choix, ID_CHEVALIER, R_AUCUNE, 3, t_refus_defi::hors_de_sa_marque,
         ID_CHEVALIER},
        {"the second tower at the first's", choix, ID_TOUR_2, R_AUCUNE, 1, t_refus_defi::aucun, -1},
        {"a tower at the knight's: the mark it would take", choix, ID_TOUR_1, R_AUCUNE, 0,
         t_refus_defi::hors_de_sa_marque, ID_CHEVALIER},
        {"a cube with an appendage on a mark", choix, ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE, 5,
         t_refus_defi::sur_une_marque, ID_PRINCESSE},
        {"a cube with an appendage anywhere else", choix, ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE, 3,
         t_refus_defi::aucun, -1},
        {"the cube before game mode", choix, ID_CUBE, R_AUCUNE, 3, t_refus_defi::pas_dans_ce_mode,
         -1},
        {"the cube on a mark", jeu, ID_CUBE, R_AUCUNE, 2, t_refus_defi::sur_une_marque, ID_TOUR_2},
        {"a staircase lying across a mark", jeu, ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 2,
         t_refus_defi::sur_une_marque, ID_TOUR_2},
        {"a staircase outside the silhouette", jeu, ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 3,
         t_refus_defi::aucun, -1},
        {"a starting piece in game mode", jeu, ID_PRINCESSE, R_AUCUNE, 5,
         t_refus_defi::pas_dans_ce_mode, -1},
        {"a drop the rules refuse: theirs to say", jeu, ID_GRAND_ESCALIER, R_HAUT_GAUCHE, 9,
         t_refus_defi::aucun, -1},
        {"no such piece", jeu, 10, R_AUCUNE, 0, t_refus_defi::pas_dans_ce_mode, -1},
    };
    for (const auto &c : cas) {
        const t_permission p = pose_permise(d, c.j, c.piece, c.rotation, c.colonne);
        EXPECT_EQ(p.refus, c.refus) << c.commentaire;
        EXPECT_EQ(p.marque, c.marque) << c.commentaire;
    }
    // In one stage the layout is there and nothing is marked.
    const t_defi simple = defi_de(exemple(), t_sorte::simple);
    EXPECT_EQ(pose_permise(simple, disposition(simple), ID_CUBE, R_AUCUNE, 3).refus,
              t_refus_defi::aucun);
    EXPECT_EQ(pose_permise(simple, disposition(simple), ID_TOUR_1, R_AUCUNE, 3).refus,
              t_refus_defi::pas_dans_ce_mode);
}

// Success: the marks held by their pieces, the silhouette covered exactly, nothing more.
TEST(Sortes, UnPlateauQuiReussit) {
    const t_defi d = defi_de(exemple(), t_sorte::deux_temps);
    const t_jeu resolu = plateau_de({{ID_TOUR_2, R_AUCUNE, 1, 0},
                                     {ID_TOUR_1, R_AUCUNE, 2, 0},
                                     {ID_CHEVALIER, R_AUCUNE, 0, 0},
                                     {ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE, 1, 2},
                                     {ID_PRINCESSE, R_AUCUNE, 5, 0}},
                                    {{ID_CUBE, R_AUCUNE, 3, 0},
                                     {ID_GRAND_ESCALIER, R_HAUT_DROITE, 4, 0}});
    EXPECT_TRUE(defi_reussi(d, resolu)); // the towers swapped, the other cube: the same
    EXPECT_TRUE(defi_reussi(d, d.etat));
    t_jeu plus = resolu;
    coup_poser(plus, ID_PETIT_ESCALIER_1, R_HAUT_GAUCHE, 3);
    EXPECT_FALSE(defi_reussi(d, plus));
    t_jeu moins = resolu;
    coup_retirer(moins, ID_CUBE);
    EXPECT_FALSE(defi_reussi(d, moins));
    // The cube where the cube with an appendage was, and the other way: no success.
    const t_jeu echange =
        plateau_de({{ID_TOUR_1, R_AUCUNE, 1, 0},
                    {ID_TOUR_2, R_AUCUNE, 2, 0},
                    {ID_CHEVALIER, R_AUCUNE, 0, 0},
                    {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 3, 0},
                    {ID_PRINCESSE, R_AUCUNE, 5, 0}},
                   {{ID_CUBE, R_AUCUNE, 1, 2}, {ID_GRAND_ESCALIER, R_HAUT_GAUCHE, 4, 0}});
    EXPECT_TRUE(defi_reussi(d, echange)); // the same cells, kinds that both fill it
    const t_defi simple = defi_de(exemple(), t_sorte::simple);
    EXPECT_FALSE(defi_reussi(simple, disposition(simple)));
    EXPECT_TRUE(defi_reussi(simple, simple.etat));
    EXPECT_TRUE(defi_reussi(simple, resolu)); // the same layout's cells, by the same kinds
    const t_jeu sans_princesse = plateau_de(
        {{ID_CHEVALIER, R_AUCUNE, 0, 0},
         {ID_TOUR_1, R_AUCUNE, 1, 0},
         {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 1, 2},
         {ID_TOUR_2, R_AUCUNE, 2, 0}},
        {{ID_CUBE, R_AUCUNE, 3, 0}, {ID_GRAND_ESCALIER, R_HAUT_GAUCHE, 4, 0}});
    EXPECT_FALSE(defi_reussi(simple, sans_princesse)); // another layout
}

// Small challenges whose solutions, par, cuts and chance are counted by hand.
TEST(Sortes, CompteesALaMain) {
    struct {
        const char *commentaire;
        std::vector<t_placement> depart, jeu;
        t_sorte sorte;
        std::int32_t solutions, poses;
        std::int64_t coupes;
        double chance;
    } const cas[] = {
        // A small staircase lying on the floor: the cube in either cell first is a dead end.
        {"two cells in a row", {}, {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 0, 0}}, t_sorte::simple,
         1, 1, 1, 1.0 / 3},
        // The large one lying, or a small one and the cube on either side of it. At random: the
        // large one, or a small one (2 ways) then the cube, or the cube at an end (2) then a small
        // one, or the cube in the middle, a dead end: 1/4 + 2/4 + 2/4 * ... each first drop of
        // six, the middle cube alone failing.
        {"three cells in a row", {}, {{ID_GRAND_ESCALIER, R_GAUCHE_DROITE, 1, 0}}, t_sorte::simple,
         3, 1, 3, 5.0 / 6},
        // A tower's mark, a cube with an appendage on it and one beside it: each of the two cells
        // takes a cube with an appendage or the cube, which the order allows all three ways but
        // the cube under a cube with an appendage: with both cubes with an appendage laid (as a
        // player at random lays them) it always succeeds.
        {"a tower, two cells, two stages",
         {{ID_TOUR_1, R_AUCUNE, 0, 0}, {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 0, 2}},
         {{ID_CUBE, R_AUCUNE, 1, 0}},
         t_sorte::deux_temps,
         3,
         3,
         3,
         1.0},
        // A cell on a cube with an appendage: the second one there, the cube, or a small
        // staircase upright over both; the cube under a cube with an appendage is the one cut
        // that no order builds.
        {"two cells in a column, two stages",
         {{ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 3, 0}},
         {{ID_CUBE, R_AUCUNE, 3, 1}},
         t_sorte::deux_temps,
         3,
         1,
         4,
         1.0},
        // The top two cells of a column, over two towers: a small staircase upright alone; the
        // cube first is a dead end.
        {"the top of a column",
         {{ID_TOUR_1, R_AUCUNE, 0, 0}, {ID_TOUR_2, R_AUCUNE, 0, 0}},
         {{ID_PETIT_ESCALIER_2, R_HAUT_DROITE, 0, 0}},
         t_sorte::simple,
         1,
         1,
         1,
         0.5},
        // The same in two stages: each tower goes to the one mark it lands on; then the cubes
        // with an appendage, or one and the cube, or the staircase.
        {"the top of a column, two stages",
         {{ID_TOUR_1, R_AUCUNE, 0, 0}, {ID_TOUR_2, R_AUCUNE, 0, 0}},
         {{ID_PETIT_ESCALIER_2, R_HAUT_DROITE, 0, 0}},
         t_sorte::deux_temps,
         3,
         3,
         4,
         1.0},
    };
    for (const auto &c : cas) {
        const t_defi d = defi_de(plateau_de(c.depart, c.jeu), c.sorte);
        const t_resolution r = resoudre(d);
        EXPECT_EQ(r.solutions, c.solutions) << c.commentaire;
        EXPECT_EQ(r.poses.size(), static_cast<std::size_t>(c.poses)) << c.commentaire;
        EXPECT_EQ(r.coupes, c.coupes) << c.commentaire;
        EXPECT_DOUBLE_EQ(r.chance, c.chance) << c.commentaire;
        EXPECT_EQ(resoudre(d, true).solutions, c.solutions) << c.commentaire;
    }
}

// The tiers' bounds, compared without a logarithm: 2, 4, 7 and 10 bits; an exact tie counts as
// reached, even when the sums that made the chance rounded it up by one unit in the last place.
TEST(Sortes, LesBornesDesNiveaux) {
    struct {
        double chance;
        std::int64_t coupes;
        std::int32_t niveau;
    } const cas[] = {
        {1.0, 1, 1},
        {0.25, 1, 2},
        {std::nextafter(0.25, 1.0), 1, 2},
        {0.25 * (1 + 1e-9), 1, 1},
        {1.0 / (4 * (1 - 1e-12)), 1, 2}, // the margin's very edge: reached
        {3.0 / 16, 3, 3},
        {std::nextafter(3.0 / 16, 1.0), 3, 3},
        {3.0 / 16 * (1 + 1e-9), 3, 2},
        {1.0 / 128, 1, 4},
        {1.0 / 127, 1, 3},
        {5.0 / 1024, 5, 5},
        {5.0 / 1023, 5, 4},
        {1e-300, 1, 5},
        {0.0, 3, 5},  // no random player ever succeeds
        {0.5, 0, 0},  // no solution
        {1.0, 78, 3}, // 6.3 bits of cuts alone
    };
    for (const auto &c : cas) {
        EXPECT_EQ(difficulte_de_la_mesure(c.chance, c.coupes), c.niveau)
            << c.chance << " " << c.coupes;
    }
    t_resolution r;
    r.chance = 1.0 / 1000;
    r.coupes = 3;
    r.difficulte = difficulte_de_la_mesure(r.chance, r.coupes);
    EXPECT_NEAR(mesure_en_bits(r), std::log2(3000.0), 1e-9);
    EXPECT_EQ(r.difficulte, 5);
    EXPECT_NE(texte_resolution(r).find("\nmesure 11.55\n"), std::string::npos);
    // A figure is cut, never rounded up past its tier's bound: 9.997 bits shows 9.99.
    r.chance = 33.0 / 1021.9;
    r.coupes = 33;
    r.difficulte = difficulte_de_la_mesure(r.chance, r.coupes);
    EXPECT_EQ(r.difficulte, 4);
    EXPECT_NE(texte_resolution(r).find("\nmesure 9.99\n"), std::string::npos);
    r.chance = 0.0;
    r.difficulte = 5;
    EXPECT_NE(texte_resolution(r).find("\nmesure inf\n"), std::string::npos);
}

// The picture of a challenge in two stages draws each mark as its piece's outline, in its colour
// and with its short name, over the empty board, beside the silhouette; in one stage none.
TEST(Sortes, LImageDesMarques) {
    const t_defi d = defi_de(exemple(), t_sorte::deux_temps);
    const t_but but = but_du_defi(d);
    std::vector<t_marque_image> marques;
    for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
        marques.push_back({but.marques[m].piece, but.marques[m].cases});
    }
    std::string svg;
    image_svg_defi(disposition(d), d.silhouette, marques, 7, 4, svg);
    EXPECT_NE(svg.find("<title>Défi 7 — difficulté 4</title>"), std::string::npos);
    for (const std::int32_t k : {ID_CHEVALIER, ID_PRINCESSE, ID_TOUR_1, ID_TOUR_2}) {
        const std::string contour = "<path fill=\"none\" stroke=\"" +
                                    std::string(APPARENCES[k].fond) + "\" stroke-width=\"4\"";
        EXPECT_NE(svg.find(contour), std::string::npos) << k;
        EXPECT_NE(svg.find(">" + std::string(APPARENCES[k].court) + "</text>"), std::string::npos)
            << k;
    }
    std::size_t hachures = 0;
    for (std::size_t i = svg.find("url(#hachures)"); i != std::string::npos;
         i = svg.find("url(#hachures)", i + 1)) {
        ++hachures;
    }
    EXPECT_EQ(hachures, 5u); // the silhouette's cells, the marks' not
    EXPECT_NE(svg.find("sur sa marque"), std::string::npos);
    std::string simple;
    const t_defi s = defi_de(exemple(), t_sorte::simple);
    image_svg_defi(disposition(s), s.silhouette, 7, 2, simple);
    EXPECT_EQ(simple.find("stroke-dasharray=\"8 5\""), std::string::npos);
    EXPECT_NE(simple.find("Remplir la silhouette"), std::string::npos);
}

// Of two pieces of one kind, the hint names the one to take off, whichever it is.
TEST(Sortes, LIndiceNommeLaPieceARetirer) {
    t_jeu j{};
    remettre_a_neuf(j);
    coup_mode_jeu(j);
    coup_poser(j, ID_PETIT_ESCALIER_2, R_HAUT_DROITE, 4);
    const t_defi d = defi_de(j, t_sorte::simple);
    for (const std::int32_t dehors : {ID_PETIT_ESCALIER_1, ID_PETIT_ESCALIER_2}) {
        const std::int32_t dedans =
            dehors == ID_PETIT_ESCALIER_1 ? ID_PETIT_ESCALIER_2 : ID_PETIT_ESCALIER_1;
        t_jeu k = disposition(d);
        coup_poser(k, dehors, R_HAUT_GAUCHE, 0);
        coup_poser(k, dedans, R_HAUT_GAUCHE, 4);
        const t_indice i = indice(d, k);
        EXPECT_EQ(i.sorte, t_indice::retirer) << dehors;
        EXPECT_EQ(i.placement.piece, dehors);
        EXPECT_EQ(i.placement.colonne, 0);
        // And with the wrong one taken off, the other comes to be dropped, lying or upright.
        coup_retirer(k, dedans);
        coup_retirer(k, dehors);
        coup_poser(k, dehors, R_DROITE_GAUCHE, 0);
        const t_indice p = indice(d, k);
        EXPECT_EQ(p.sorte, t_indice::retirer) << dehors;
        EXPECT_EQ(p.placement.piece, dehors);
    }
}

// The hints of two stages: the starting piece to take off first before game mode; after it, why
// nothing can succeed any more.
TEST(Sortes, LesIndicesEnDeuxTemps) {
    const t_defi d = defi_de(exemple(), t_sorte::deux_temps);
    t_jeu j = disposition(d);
    t_indice i = indice(d, j);
    EXPECT_EQ(i.sorte, t_indice::poser);
    // A cube with an appendage outside the silhouette, on the second tower: take it off first.
    coup_poser(j, ID_TOUR_2, R_AUCUNE, 2);
    coup_poser(j, ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE, 2);
    i = indice(d, j);
    EXPECT_EQ(i.sorte, t_indice::retirer);
    EXPECT_EQ(i.placement.piece, ID_CUBE_AVEC_APPENDICE_2);
    struct {
        const char *commentaire;
        std::vector<t_placement> depart;
        t_impasse impasse;
        std::int32_t piece;
    } const cas[] = {
        {"the princess's mark left empty",
         {{ID_CHEVALIER, R_AUCUNE, 0, 0},
          {ID_TOUR_1, R_AUCUNE, 1, 0},
          {ID_TOUR_2, R_AUCUNE, 2, 0}},
         t_impasse::marque_vide,
         ID_PRINCESSE},
        {"a cube with an appendage outside the silhouette",
         {{ID_CHEVALIER, R_AUCUNE, 0, 0},
          {ID_TOUR_1, R_AUCUNE, 1, 0},
          {ID_TOUR_2, R_AUCUNE, 2, 0},
          {ID_PRINCESSE, R_AUCUNE, 5, 0},
          {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 2, 2}},
         t_impasse::hors_silhouette,
         ID_CUBE_AVEC_APPENDICE_1},
        {"both cubes with an appendage in the large staircase's column: three single cells left "
         "for one cube",
         {{ID_CHEVALIER, R_AUCUNE, 0, 0},
          {ID_TOUR_1, R_AUCUNE, 1, 0},
          {ID_TOUR_2, R_AUCUNE, 2, 0},
          {ID_PRINCESSE, R_AUCUNE, 5, 0},
          {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 4, 0},
          {ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE, 4, 0}},
         t_impasse::reste,
         -1},
    };
    for (const auto &c : cas) {
        t_jeu k = disposition(d);
        for (const t_placement &p : c.depart) {
            ASSERT_EQ(coup_poser(k, p.piece, p.rotation, p.colonne).refus, t_refus_pose::aucun)
                << c.commentaire;
        }
        const t_indice avant = indice(d, k);
        EXPECT_TRUE(avant.sorte == t_indice::retirer || avant.sorte == t_indice::poser)
            << c.commentaire;
        coup_mode_jeu(k);
        const t_indice apres = indice(d, k);
        EXPECT_EQ(apres.sorte, t_indice::sans_issue) << c.commentaire;
        EXPECT_EQ(apres.impasse, c.impasse) << c.commentaire;
        EXPECT_EQ(apres.piece, c.piece) << c.commentaire;
    }
    // With the layout right, game mode is the hint; then the pieces of play.
    t_jeu bon = disposition(d);
    for (const t_placement &p : std::vector<t_placement>{{ID_CHEVALIER, R_AUCUNE, 0, 0},
                                                         {ID_TOUR_1, R_AUCUNE, 1, 0},
                                                         {ID_TOUR_2, R_AUCUNE, 2, 0},
                                                         {ID_PRINCESSE, R_AUCUNE, 5, 0},
                                                         {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE,
                                                          1, 0},
                                                         {ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE,
                                                          3, 0}}) {
        coup_poser(bon, p.piece, p.rotation, p.colonne);
    }
    EXPECT_EQ(indice(d, bon).sorte, t_indice::passer_en_jeu);
    coup_mode_jeu(bon);
    EXPECT_EQ(indice(d, bon).sorte, t_indice::poser);
    // A record that no move of the challenge makes: no hint.
    t_jeu autre = bon;
    autre.etat_jeu = ETAT_JEU_GENERER_FICHIER;
    EXPECT_EQ(indice(d, autre).sorte, t_indice::aucun);
}

} // namespace

namespace {

using namespace recherche;

// The challenge's successors of the board `e` by the board module's own decisions, each drop and
// take-off that its rules take and that the challenge lets be made (inside the silhouette, or
// anywhere for `partout`), as the search numbers its boards.
std::set<std::uint64_t> par_le_module(const t_defi &d, const t_terrain &t, const t_etat &e,
                                      bool partout, bool poses) {
    const t_but but = but_du_defi(d);
    const t_jeu j = jeu_de_l_etat(t, e, disposition(d));
    std::set<std::uint64_t> r;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (but.temps[k] != e.temps) {
            continue;
        }
        const t_piece &p = j.piece[k];
        if (!poses) {
            if (p.dans_le_jeu == OUI &&
                decider_retrait(j.matrice_etat, p, j.etat_jeu) == t_refus_retrait::aucun) {
                t_etat s = e;
                s.f[k] = 0;
                ordonner(t, s);
                r.insert(cle_de(s));
            }
            continue;
        }
        if (p.dans_le_jeu == OUI) {
            continue;
        }
        for (std::int32_t rotation = est_escalier(k) ? R_HAUT_GAUCHE : R_AUCUNE;
             rotation <= (est_escalier(k) ? R_GAUCHE_DROITE : R_AUCUNE); ++rotation) {
            for (std::int32_t c = -1; c <= TAILLE_PLATEAU; ++c) {
                const t_pose pose = decider_pose(j.matrice_etat, k, rotation, c);
                if (pose.refus != t_refus_pose::aucun ||
                    pose_permise(d, j, k, rotation, c).refus != t_refus_defi::aucun) {
                    continue;
                }
                t_cases cases = 0;
                for (std::int32_t n = 0; n < pose.cellules.nombre; ++n) {
                    cases |= case_seule(pose.cellules.cases[n].ligne,
                                        pose.cellules.cases[n].colonne);
                }
                if (!partout && !but.marquee[k] && (cases & ~but.silhouette) != 0) {
                    continue;
                }
                t_etat s = e;
                s.f[k] = formes().numero[k][est_debout(rotation) || !est_escalier(k) ? 0 : 1][c]
                                        [pose.ligne];
                ordonner(t, s);
                r.insert(cle_de(s));
            }
        }
    }
    return r;
}

// On every board that the searches reach, the search's drops and take-offs are the board
// module's: the boards of the solver (by drops), of the hints (every move, from the start and
// from each board the hints go through), and for a few of every board reached, on the pack's
// challenges and generated ones of both kinds.
TEST(Sortes, LesCoupsDeLaRechercheSontCeuxDuModule) {
    std::vector<t_defi> defis;
    for (std::int32_t n = 1; n <= static_cast<std::int32_t>(pack_de_defis().size()); ++n) {
        t_defi d;
        ASSERT_TRUE(defi_du_pack(n, d));
        defis.push_back(d);
    }
    for (const t_defi &d : generer_defis(10, 0, 31)) {
        defis.push_back(d);
        t_defi autre = d;
        changer_de_sorte(autre, d.sorte == t_sorte::simple ? t_sorte::deux_temps
                                                           : t_sorte::simple);
        defis.push_back(autre); // several solutions, often
    }
    std::size_t plateaux = 0;
    std::size_t n = 0;
    for (const t_defi &d : defis) {
        const t_but but = but_du_defi(d);
        const bool partout = n++ % 16 == 0;
        for (const bool tout : {false, partout}) {
            const t_terrain t = terrain(but, tout);
            std::vector<t_noeud> noeuds;
            if (tout) {
                t_etat depart;
                depart.temps = t.temps_de_depart;
                au_plus_court(
                    t, depart, noeuds, [](const t_plateau &) { return false; }, 100000);
            } else {
                noeuds = par_les_poses(t).noeuds;
                std::vector<t_noeud> indices;
                au_plus_court(
                    t, noeuds.front().etat, indices, [](const t_plateau &) { return false; },
                    20000);
                noeuds.insert(noeuds.end(), indices.begin(), indices.end());
            }
            for (const t_noeud &x : noeuds) {
                const t_plateau p(t, x.etat);
                std::set<std::uint64_t> poses;
                p.poses([&](const t_etat &s, const t_coup &) { poses.insert(cle_de(s)); });
                std::set<std::uint64_t> retraits;
                p.retraits([&](const t_etat &s, const t_coup &) { retraits.insert(cle_de(s)); });
                ASSERT_EQ(poses, par_le_module(d, t, x.etat, tout, true)) << code_du_defi(d);
                ASSERT_EQ(retraits, par_le_module(d, t, x.etat, tout, false)) << code_du_defi(d);
                ASSERT_EQ(p.reussi(), defi_reussi(d, jeu_de_l_etat(t, x.etat, disposition(d))))
                    << code_du_defi(d);
                ++plateaux;
            }
        }
    }
    EXPECT_GT(plateaux, 200000u);
}

} // namespace
