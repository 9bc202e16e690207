// Challenges: taking a state as one, the search's solutions played by the rules, hints that lead
// to the silhouette, codes that carry a challenge and refuse any change, the generator and the
// pack.
#include "aide.h"
#include "board/coups.h"
#include "defis/defis.h"
#include "invariant.h"
#include "session/session.h"
#include "statefile/statefile.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The challenges of the pack (of both kinds), and a few more from the generator.
std::vector<t_defi> quelques_defis() {
    std::vector<t_defi> defis;
    for (std::int32_t n = 1; n <= static_cast<std::int32_t>(pack_de_defis().size()); ++n) {
        t_defi d;
        if (defi_du_pack(n, d)) {
            defis.push_back(d);
        }
    }
    for (const t_defi &d : generer_defis(10, 0, 99)) {
        defis.push_back(d);
    }
    return defis;
}

// A game from the challenge's start, where `poses` are played as moves, the challenge allowing
// each, with game mode after the first `avant_le_jeu`.
t_jeu jouer(const t_defi &d, const std::vector<t_placement> &poses, std::int32_t avant_le_jeu) {
    t_jeu j = disposition(d);
    for (std::size_t k = 0; k < poses.size(); ++k) {
        if (static_cast<std::int32_t>(k) == avant_le_jeu && j.etat_jeu != ETAT_JEU_EN_JEU) {
            coup_mode_jeu(j);
        }
        const t_placement &p = poses[k];
        EXPECT_EQ(decider_pose(j.matrice_etat, p.piece, p.rotation, p.colonne).refus,
                  t_refus_pose::aucun)
            << p.piece << " " << p.rotation << " " << p.colonne;
        EXPECT_EQ(pose_permise(d, j, p.piece, p.rotation, p.colonne).refus, t_refus_defi::aucun)
            << p.piece << " " << p.rotation << " " << p.colonne;
        coup_poser(j, p.piece, p.rotation, p.colonne);
    }
    return j;
}

TEST(Defis, UnEtatSansPieceDeJeuNEnEstPasUn) {
    t_jeu j{};
    remettre_a_neuf(j);
    coup_poser(j, ID_CHEVALIER, R_AUCUNE, 0);
    t_defi d;
    std::string raison;
    EXPECT_FALSE(defi_de_l_etat(j, d, raison));
    EXPECT_NE(raison.find("passez en jeu"), std::string::npos) << raison;
    coup_mode_jeu(j);
    EXPECT_FALSE(defi_de_l_etat(j, d, raison)); // game mode, but nothing to fill
    coup_poser(j, ID_CUBE, R_AUCUNE, 1);
    ASSERT_TRUE(defi_de_l_etat(j, d, raison)) << raison;
    t_jeu hors_du_jeu = j; // pieces of play where the rules lay none
    hors_du_jeu.etat_jeu = ETAT_JEU_CHOIX_PIECE;
    t_defi refuse;
    EXPECT_FALSE(defi_de_l_etat(hors_du_jeu, refuse, raison));
    EXPECT_NE(raison.find("hors du mode en jeu"), std::string::npos) << raison;
    EXPECT_EQ(d.silhouette, case_seule(0, 1));
    const t_jeu depart = disposition(d);
    EXPECT_EQ(depart.etat_jeu, ETAT_JEU_EN_JEU);
    EXPECT_EQ(depart.piece[ID_CUBE].dans_le_jeu, NON);
    EXPECT_EQ(depart.matrice_etat[0][1], M_VIDE);
    EXPECT_EQ(depart.matrice_etat[0][0], M_CHEVALIER);
}

// The solution printed, played from the challenge's start by the rules, solves it, and so does
// following the hints from the start or, in one stage, from a board gone astray.
TEST(Defis, LesPosesEtLesIndicesMenentALaSilhouette) {
    for (const t_defi &d : quelques_defis()) {
        const t_resolution r = resoudre(d);
        ASSERT_GE(r.solutions, 1) << d.etat.niveau;
        EXPECT_GE(r.difficulte, 1);
        EXPECT_LE(r.difficulte, NIVEAUX);
        const t_jeu resolu = jouer(d, r.poses, r.poses_avant_le_jeu);
        EXPECT_TRUE(defi_reussi(d, resolu)) << d.etat.niveau;
        if (d.sorte == t_sorte::simple) {
            EXPECT_EQ(cases_de_jeu(resolu), d.silhouette) << d.etat.niveau;
        }
        t_jeu j = disposition(d);
        if (d.sorte == t_sorte::simple) {
            // The cube dropped outside the silhouette, where it can be, then the hints.
            for (std::int32_t c = 0; c < TAILLE_PLATEAU; ++c) {
                const t_pose pose = decider_pose(j.matrice_etat, ID_CUBE, R_AUCUNE, c);
                if (pose.refus == t_refus_pose::aucun &&
                    (d.silhouette & case_seule(pose.ligne, c)) == 0) {
                    coup_poser(j, ID_CUBE, R_AUCUNE, c);
                    break;
                }
            }
        }
        std::int32_t coups = 0;
        for (t_indice i = indice(d, j); i.sorte != t_indice::reussi; i = indice(d, j)) {
            ASSERT_NE(i.sorte, t_indice::aucun) << d.etat.niveau;
            ASSERT_NE(i.sorte, t_indice::sans_issue) << d.etat.niveau;
            ASSERT_LT(++coups, 16) << d.etat.niveau;
            if (i.sorte == t_indice::passer_en_jeu) {
                coup_mode_jeu(j);
            } else if (i.sorte == t_indice::poser) {
                ASSERT_EQ(decider_pose(j.matrice_etat, i.placement.piece, i.placement.rotation,
                                       i.placement.colonne)
                              .refus,
                          t_refus_pose::aucun);
                ASSERT_EQ(pose_permise(d, j, i.placement.piece, i.placement.rotation,
                                       i.placement.colonne)
                              .refus,
                          t_refus_defi::aucun);
                coup_poser(j, i.placement.piece, i.placement.rotation, i.placement.colonne);
            } else {
                ASSERT_EQ(coup_retirer(j, i.placement.piece), t_refus_retrait::aucun);
            }
        }
        EXPECT_TRUE(defi_reussi(d, j)) << d.etat.niveau;
        // The hints took no more drops than the par from the start, nor moves in one stage.
        if (d.sorte == t_sorte::deux_temps) {
            EXPECT_EQ(coups, static_cast<std::int32_t>(r.poses.size()) + 1) << d.etat.niveau;
        }
    }
}

// Small silhouettes whose solutions can be counted by hand.
TEST(Defis, SolutionsCompteesALaMain) {
    struct {
        const char *commentaire;
        std::vector<t_placement> poses; // in game mode, on an empty layout
        std::int32_t solutions;
    } const cas[] = {
        // One cell: the cube alone fills it.
        {"a cube in a corner", {{ID_CUBE, R_AUCUNE, 0, 0}}, 1},
        // Two cells side by side: a small staircase lying, whichever way its end lies, is one
        // footprint; the two staircases are one kind.
        {"two cells in a row", {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 2, 0}}, 1},
        // Two cells one above the other: a small staircase upright, or the cube under... nothing
        // else is one cell high and one wide but the cube, and it is alone of its kind.
        {"two cells in a column", {{ID_PETIT_ESCALIER_2, R_HAUT_DROITE, 4, 0}}, 1},
        // Three cells in a row: the large staircase lying, or a small one and the cube beside it
        // (on either side).
        {"three cells in a row", {{ID_GRAND_ESCALIER, R_GAUCHE_DROITE, 1, 0}}, 3},
    };
    for (const auto &c : cas) {
        t_jeu j{};
        remettre_a_neuf(j);
        coup_mode_jeu(j);
        for (const t_placement &p : c.poses) {
            coup_poser(j, p.piece, p.rotation, p.colonne);
        }
        t_defi d;
        std::string raison;
        ASSERT_TRUE(defi_de_l_etat(j, d, raison)) << c.commentaire;
        EXPECT_EQ(resoudre(d).solutions, c.solutions) << c.commentaire;
    }
}

// A code gives back the same challenge: the layout's cells, the silhouette, the kind, the same
// search; and it is the same code again. The level is none of it: a decoded board has level 0,
// and two saves that differ in it alone give one code.
TEST(Defis, UnCodeRameneLeDefi) {
    for (const t_defi &d : quelques_defis()) {
        const std::string code = code_du_defi(d);
        ASSERT_EQ(code.size(), LONGUEUR_CODE);
        EXPECT_TRUE(ressemble_a_un_code(code));
        t_defi lu;
        std::string raison;
        ASSERT_TRUE(defi_du_code(code, lu, raison)) << code << ": " << raison;
        EXPECT_EQ(lu.etat.niveau, 0);
        EXPECT_EQ(lu.sorte, d.sorte);
        EXPECT_EQ(lu.silhouette, d.silhouette);
        EXPECT_EQ(cases_occupees(disposition(lu)), cases_occupees(disposition(d)));
        EXPECT_EQ(texte_resolution(resoudre(lu)), texte_resolution(resoudre(d)));
        EXPECT_EQ(code_du_defi(lu), code);
        // The same board in two stages: another code, which reads back as that kind.
        t_defi autre = d;
        changer_de_sorte(autre, d.sorte == t_sorte::simple ? t_sorte::deux_temps
                                                           : t_sorte::simple);
        const std::string code_en_deux = code_du_defi(autre);
        EXPECT_NE(code_en_deux, code);
        ASSERT_TRUE(defi_du_code(code_en_deux, lu, raison)) << raison;
        EXPECT_EQ(lu.sorte, autre.sorte);
        EXPECT_EQ(lu.silhouette, autre.silhouette);
        EXPECT_EQ(code_du_defi(lu), code_en_deux);
    }
    for (const std::int32_t niveau : {-2147483647 - 1, -1, 0, 2147483647}) {
        t_defi d = quelques_defis().front();
        const std::string code = code_du_defi(d);
        d.etat.niveau = niveau;
        EXPECT_EQ(code_du_defi(d), code) << niveau;
    }
}

// One challenge, one code: the saves of one board, whichever of two alike pieces lies where,
// whichever rotation of a footprint, give one code, which reads back as a board that gives it
// again; another silhouette or another layout gives another.
TEST(Defis, UnDefiUnCode) {
    struct t_sauvegarde {
        const char *commentaire;
        std::vector<t_placement> depart, jeu; // dropped in that order; `ligne` unused
    };
    const std::vector<t_placement> depart = {{ID_TOUR_1, R_AUCUNE, 0, 0},
                                             {ID_TOUR_2, R_AUCUNE, 5, 0},
                                             {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 1, 0},
                                             {ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE, 2, 0}};
    // Each group is one challenge saved in several ways.
    const std::vector<std::vector<t_sauvegarde>> groupes = {
        {{"a small staircase lying on level ground, one upright, the large one lying",
          depart,
          {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 3, 0},
           {ID_PETIT_ESCALIER_2, R_HAUT_GAUCHE, 4, 0},
           {ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 1, 0},
           {ID_CUBE, R_AUCUNE, 3, 0}}},
         {"the towers and the cubes with an appendage swapped",
          {{ID_TOUR_2, R_AUCUNE, 0, 0},
           {ID_TOUR_1, R_AUCUNE, 5, 0},
           {ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE, 1, 0},
           {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 2, 0}},
          {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 3, 0},
           {ID_PETIT_ESCALIER_2, R_HAUT_GAUCHE, 4, 0},
           {ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 1, 0},
           {ID_CUBE, R_AUCUNE, 3, 0}}},
         {"the small staircases swapped, each in the other rotation of its footprint",
          depart,
          {{ID_PETIT_ESCALIER_2, R_DROITE_DROITE, 3, 0},
           {ID_PETIT_ESCALIER_1, R_HAUT_DROITE, 4, 0},
           {ID_GRAND_ESCALIER, R_DROITE_DROITE, 1, 0},
           {ID_CUBE, R_AUCUNE, 3, 0}}},
         {"on level ground with the end on the left; the large one with its end on the left",
          depart,
          {{ID_PETIT_ESCALIER_1, R_GAUCHE_DROITE, 3, 0},
           {ID_PETIT_ESCALIER_2, R_HAUT_GAUCHE, 4, 0},
           {ID_GRAND_ESCALIER, R_GAUCHE_GAUCHE, 1, 0},
           {ID_CUBE, R_AUCUNE, 3, 0}}},
         {"the large one in the last of its four lying rotations",
          depart,
          {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 3, 0},
           {ID_PETIT_ESCALIER_2, R_HAUT_GAUCHE, 4, 0},
           {ID_GRAND_ESCALIER, R_GAUCHE_DROITE, 1, 0},
           {ID_CUBE, R_AUCUNE, 3, 0}}}},
        {{"without the cube",
          depart,
          {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 3, 0},
           {ID_PETIT_ESCALIER_2, R_HAUT_GAUCHE, 4, 0},
           {ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 1, 0}}}},
        {{"the upright staircase one column over",
          depart,
          {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 3, 0},
           {ID_PETIT_ESCALIER_2, R_HAUT_GAUCHE, 2, 0},
           {ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 1, 0},
           {ID_CUBE, R_AUCUNE, 3, 0}}}},
        {{"a tower one column over",
          {{ID_TOUR_1, R_AUCUNE, 0, 0},
           {ID_TOUR_2, R_AUCUNE, 4, 0},
           {ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 1, 0},
           {ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE, 2, 0}},
          {{ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 2, 0}, {ID_CUBE, R_AUCUNE, 3, 0}}}},
        // Over a step, only one side of the end can hang: the code gives the footprint, and the
        // board it reads back as has the small staircase rest as the cells allow.
        {{"a small staircase over a step, its end hanging on the left",
          {{ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 1, 0}},
          {{ID_PETIT_ESCALIER_1, R_GAUCHE_GAUCHE, 0, 0}}},
         {"the same, the other rotation and the other small staircase",
          {{ID_CUBE_AVEC_APPENDICE_2, R_AUCUNE, 1, 0}},
          {{ID_PETIT_ESCALIER_2, R_GAUCHE_DROITE, 0, 0}}}},
        {{"a small staircase over a step, its end hanging on the right",
          {{ID_CUBE_AVEC_APPENDICE_1, R_AUCUNE, 0, 0}},
          {{ID_PETIT_ESCALIER_1, R_DROITE_DROITE, 0, 0}}}},
    };
    std::set<std::string> codes;
    for (const auto &groupe : groupes) {
        std::string code;
        for (const t_sauvegarde &c : groupe) {
            t_jeu j{};
            remettre_a_neuf(j);
            for (const std::vector<t_placement> *poses : {&c.depart, &c.jeu}) {
                for (const t_placement &p : *poses) {
                    ASSERT_EQ(coup_poser(j, p.piece, p.rotation, p.colonne).refus,
                              t_refus_pose::aucun)
                        << c.commentaire << ": " << p.piece;
                }
                coup_mode_jeu(j);
            }
            t_defi d;
            std::string raison;
            ASSERT_TRUE(defi_de_l_etat(j, d, raison)) << c.commentaire << ": " << raison;
            if (code.empty()) {
                code = code_du_defi(d);
                EXPECT_TRUE(codes.insert(code).second) << c.commentaire << ": another's code";
            }
            EXPECT_EQ(code_du_defi(d), code) << c.commentaire;
            t_defi lu;
            ASSERT_TRUE(defi_du_code(code, lu, raison)) << c.commentaire << ": " << raison;
            EXPECT_EQ(code_du_defi(lu), code) << c.commentaire;
            EXPECT_EQ(lu.silhouette, d.silhouette) << c.commentaire;
            EXPECT_EQ(cases_occupees(disposition(lu)), cases_occupees(disposition(d)))
                << c.commentaire;
        }
    }
}

// The codes of the first version, which carried a number, still read: as simple challenges, the
// same as the pack's files they were made from, whose code they become.
TEST(Defis, LesCodesDeLaPremiereVersion) {
    const struct {
        std::int32_t numero;
        const char *code;
    } cas[] = {{1, "EAAAABCEQ1qgAmOVgB_z"},  {7, "EAAAAHAJIUUQCc0QAKMU"},
               {13, "EAAAANAAJRlwAFlkgEOl"}, {15, "EAAAAPAAAAAwAB1sAGlK"},
               {25, "EAAAAZFWQQDCZy2ogMa8"}, {36, "EAAAAkCEQ3tQBzELgDWv"}};
    for (const auto &c : cas) {
        t_defi du_pack;
        ASSERT_TRUE(defi_du_pack(c.numero, du_pack));
        t_defi lu;
        std::string raison;
        ASSERT_TRUE(defi_du_code(c.code, lu, raison)) << c.code << ": " << raison;
        EXPECT_EQ(lu.sorte, t_sorte::simple);
        EXPECT_EQ(lu.etat.niveau, 0) << c.code;
        EXPECT_EQ(lu.silhouette, du_pack.silhouette) << c.code;
        // The same cells, whichever of two pieces alike lies in which.
        EXPECT_EQ(cases_occupees(lu.etat), cases_occupees(du_pack.etat)) << c.code;
        std::string canonique;
        ASSERT_TRUE(code_canonique(c.code, canonique, raison)) << raison;
        EXPECT_EQ(canonique, code_du_defi(du_pack)) << c.code;
        EXPECT_NE(canonique, c.code);
        ASSERT_TRUE(code_canonique(canonique, canonique, raison)) << raison;
        EXPECT_EQ(canonique, code_du_defi(du_pack)) << "the canonical code of a canonical code";
    }
    std::string canonique = "inchangé";
    std::string raison;
    EXPECT_FALSE(code_canonique("EAAAABCEQ1qgAmOVgB_y", canonique, raison));
    EXPECT_NE(raison.find("abîmé"), std::string::npos) << raison;
}

// Any one character changed, to any other of the alphabet, is refused, with a line that says so.
TEST(Defis, ToutCaractereChangeEstRefuse) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const std::vector<t_defi> defis = quelques_defis();
    // Ten codes of today's version, of both kinds, and four of the first.
    std::vector<std::string> codes = {"EAAAABCEQ1qgAmOVgB_z", "EAAAANAAJRlwAFlkgEOl",
                                      "EAAAAZFWQQDCZy2ogMa8", "EAAAAkCEQ3tQBzELgDWv"};
    for (std::size_t k = 0; k < 10; ++k) {
        t_defi d = defis[k * 3];
        d.sorte = k % 2 == 0 ? t_sorte::simple : t_sorte::deux_temps;
        codes.push_back(code_du_defi(d));
    }
    for (const std::string &code : codes) {
        for (std::size_t i = 0; i < code.size(); ++i) {
            for (const char c : alphabet) {
                if (c == code[i]) {
                    continue;
                }
                std::string change = code;
                change[i] = c;
                t_defi d;
                std::string raison;
                EXPECT_FALSE(defi_du_code(change, d, raison)) << change;
                EXPECT_FALSE(raison.empty());
                EXPECT_EQ(raison.find('\n'), std::string::npos);
            }
        }
    }
}

TEST(Defis, CodesRefusesAvecLeurRaison) {
    const std::string bon = code_du_defi(quelques_defis().front());
    struct {
        const char *commentaire;
        std::string code;
        const char *raison;
    } const cas[] = {
        {"empty", "", "20 caractères"},
        {"one too short", bon.substr(1), "en a 19"},
        {"one too long", bon + "A", "en a 21"},
        {"a character outside the alphabet", bon.substr(0, 19) + "!", "caractère 20"},
        {"a byte above ASCII", "\xC3\xA9" + bon.substr(2), "caractère 1"},
        {"a control byte", "\x1b" + bon.substr(1), "\\x1b"},
    };
    for (const auto &c : cas) {
        t_defi d;
        std::string raison;
        EXPECT_FALSE(defi_du_code(c.code, d, raison)) << c.commentaire;
        EXPECT_NE(raison.find(c.raison), std::string::npos) << c.commentaire << ": " << raison;
        EXPECT_EQ(raison.find('\x1b'), std::string::npos) << c.commentaire;
    }
}

// A code made here from its fields, as the format lays them out: each value in its number of
// bits, most significant first, then 0 up to 104 bits and the CRC-16 (polynomial 0x1021, from
// 0xFFFF) of those, six bits a character.
std::string code_des_champs(std::initializer_list<std::pair<std::uint64_t, std::int32_t>> champs) {
    std::vector<bool> bits;
    for (const auto &[valeur, n] : champs) {
        for (std::int32_t k = n - 1; k >= 0; --k) {
            bits.push_back((valeur >> k & 1) != 0);
        }
    }
    bits.resize(104, false);
    std::uint32_t crc = 0xFFFF;
    for (const bool b : bits) {
        const bool haut = ((crc >> 15 & 1) != 0) != b;
        crc = (crc << 1) & 0xFFFF;
        crc ^= haut ? 0x1021 : 0;
    }
    for (std::int32_t k = 15; k >= 0; --k) {
        bits.push_back((crc >> k & 1) != 0);
    }
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string code;
    for (std::size_t i = 0; i < bits.size(); i += 6) {
        std::size_t v = 0;
        for (std::size_t k = 0; k < 6; ++k) {
            v = 2 * v + (bits[i + k] ? 1 : 0);
        }
        code += alphabet[v];
    }
    return code;
}

// Codes whose check is right and whose fields are not, made field by field: each refused with its
// own reason. The fields of today's version: the version (4 bits), the kind (4), the layout (30:
// the knight's place, the princess's, each in 37, then the pair of cubes with an appendage and
// the pair of towers, each in 37 x 38 / 2, "off" the last place of a pair), the pieces of play
// (23: the cube's place, the pair of small staircases, each off or 1 + 36 x lying + its cell, then
// the large one), then 43 bits at 0.
TEST(Defis, CodesAuxChampsFaux) {
    constexpr std::uint64_t PAIRE_VIDE = 36 * 37 / 2 + 36;
    constexpr std::uint64_t PETITS_VIDES = 72 * 73 / 2 + 72;
    constexpr std::uint64_t SANS_DEPART = ((PAIRE_VIDE * 703 + PAIRE_VIDE) * 37 + 0) * 37 + 0;
    constexpr std::uint64_t CUBE_EN_0 = (0 * 2701 + PETITS_VIDES) * 37 + 1;
    // As the program writes it: the cube alone, in column 0.
    t_jeu j{};
    remettre_a_neuf(j);
    coup_mode_jeu(j);
    coup_poser(j, ID_CUBE, R_AUCUNE, 0);
    t_defi d;
    std::string raison;
    ASSERT_TRUE(defi_de_l_etat(j, d, raison)) << raison;
    ASSERT_EQ(code_des_champs({{2, 4}, {0, 4}, {SANS_DEPART, 30}, {CUBE_EN_0, 23}}),
              code_du_defi(d));
    // The first version's fields: the version, the number (32), the starting pieces (32, base
    // 37), the pieces of play (29: the cube in 37, each staircase in 217), 7 bits at 0.
    // Its number is dropped: it reads as that same board, whose code it becomes.
    ASSERT_TRUE(defi_du_code(code_des_champs({{1, 4}, {12, 32}, {0, 32}, {1, 29}}), d, raison))
        << raison;
    EXPECT_EQ(d.etat.niveau, 0);
    EXPECT_EQ(d.silhouette, case_seule(0, 0));
    EXPECT_EQ(code_du_defi(d),
              code_des_champs({{2, 4}, {0, 4}, {SANS_DEPART, 30}, {CUBE_EN_0, 23}}));

    const struct {
        const char *commentaire;
        std::string code;
        const char *raison;
    } cas[] = {
        {"version 0", code_des_champs({{0, 4}, {0, 4}, {SANS_DEPART, 30}, {CUBE_EN_0, 23}}),
         "version inconnue (0)"},
        {"version 3", code_des_champs({{3, 4}, {0, 4}, {SANS_DEPART, 30}, {CUBE_EN_0, 23}}),
         "version inconnue (3)"},
        {"version 15", code_des_champs({{15, 4}}), "version inconnue (15)"},
        {"kind 2", code_des_champs({{2, 4}, {2, 4}, {SANS_DEPART, 30}, {CUBE_EN_0, 23}}),
         "sorte de défi inconnue (2)"},
        {"kind 15", code_des_champs({{2, 4}, {15, 4}, {SANS_DEPART, 30}, {CUBE_EN_0, 23}}),
         "sorte de défi inconnue (15)"},
        {"the last bit that must be 0",
         code_des_champs({{2, 4}, {0, 4}, {SANS_DEPART, 30}, {CUBE_EN_0, 23}, {0, 22}, {1, 21}}),
         "des bits qui valent toujours 0 n'y valent pas 0"},
        {"the first bit that must be 0",
         code_des_champs({{2, 4}, {0, 4}, {SANS_DEPART, 30}, {CUBE_EN_0, 23}, {0, 22}, {1, 1}}),
         "des bits qui valent toujours 0 n'y valent pas 0"},
        {"a bit that must be 0, first version",
         code_des_champs({{1, 4}, {0, 32}, {0, 32}, {1, 29}, {1, 7}}),
         "des bits qui valent toujours 0 n'y valent pas 0"},
        {"a day after 9999-12-31",
         code_des_champs({{2, 4}, {0, 4}, {SANS_DEPART, 30}, {CUBE_EN_0, 23}, {2932898, 22}}),
         "un jour qui n'existe pas"},
        {"a layout beyond every place",
         code_des_champs({{2, 4}, {0, 4}, {(1u << 30) - 1, 30}, {CUBE_EN_0, 23}}),
         "une place de pièce n'existe pas"},
        {"pieces of play beyond every place",
         code_des_champs({{2, 4}, {0, 4}, {SANS_DEPART, 30}, {(1u << 23) - 1, 23}}),
         "une place de pièce n'existe pas"},
        {"a layout beyond every place, first version",
         code_des_champs({{1, 4}, {0, 32}, {0xFFFFFFFF, 32}, {1, 29}}),
         "une place de pièce n'existe pas"},
        {"both towers in one place",
         code_des_champs({{2, 4}, {0, 4}, {(0 * 703 + PAIRE_VIDE) * 37 * 37, 30}, {CUBE_EN_0, 23}}),
         "une tour ne peut pas être en ligne 0, colonne 0"},
        {"the large staircase upright from the top row",
         code_des_champs(
             {{2, 4}, {0, 4}, {SANS_DEPART, 30}, {((1 + 30) * 2701 + PETITS_VIDES) * 37, 23}}),
         "le grand escalier ne peut pas être en ligne 5, colonne 0"},
        {"no piece of play",
         code_des_champs({{2, 4}, {0, 4}, {SANS_DEPART, 30}, {PETITS_VIDES * 37, 23}}),
         "aucune pièce de jeu"},
    };
    for (const auto &c : cas) {
        EXPECT_FALSE(defi_du_code(c.code, d, raison)) << c.commentaire;
        EXPECT_NE(raison.find(c.raison), std::string::npos) << c.commentaire << ": " << raison;
    }
}

// Codes whose check is right but whose values are not: made here as a writer would, from a
// challenge whose record was changed to what no game leaves.
TEST(Defis, CodesQuiNeSePosentPas) {
    t_defi d = quelques_defis().front();
    struct {
        const char *commentaire;
        void (*changer)(t_jeu &);
        const char *raison;
    } const cas[] = {
        {"a knight floating",
         [](t_jeu &j) {
             j.piece[ID_CHEVALIER] = piece_initiale(ID_CHEVALIER);
             j.piece[ID_CHEVALIER].dans_le_jeu = OUI;
             j.piece[ID_CHEVALIER].colonne = 5;
             j.piece[ID_CHEVALIER].ligne = 3;
         },
         "le chevalier ne peut pas être en ligne 3, colonne 5"},
        {"no piece of play",
         [](t_jeu &j) {
             for (const std::int32_t k : PIECES_DE_JEU) {
                 j.piece[k] = piece_initiale(k);
             }
         },
         "aucune pièce de jeu"},
    };
    for (const auto &c : cas) {
        t_defi faux = d;
        c.changer(faux.etat);
        t_defi lu;
        std::string raison;
        EXPECT_FALSE(defi_du_code(code_du_defi(faux), lu, raison)) << c.commentaire;
        EXPECT_NE(raison.find(c.raison), std::string::npos) << c.commentaire << ": " << raison;
    }
}

// The generator: the same challenges for the same seed, each with one solution of the tier
// asked, of the kind asked or else the tier's own, numbered from 1; tier 5 takes at least nine
// drops.
TEST(Defis, LeGenerateur) {
    struct {
        std::int32_t niveau;
        std::optional<t_sorte> sorte;
    } const cas[] = {
        {1, std::nullopt}, {2, std::nullopt}, {3, std::nullopt}, {4, std::nullopt},
        {5, std::nullopt}, {2, t_sorte::deux_temps}, {4, t_sorte::simple},
    };
    for (const auto &c : cas) {
        const std::vector<t_defi> a = generer_defis(3, c.niveau, 7, 1, c.sorte);
        const std::vector<t_defi> b = generer_defis(3, c.niveau, 7, 1, c.sorte);
        ASSERT_EQ(a.size(), 3u) << c.niveau;
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(texte_etat_xml(a[k].etat), std::string(texte_etat_xml(b[k].etat)));
            EXPECT_EQ(a[k].etat.niveau, static_cast<std::int32_t>(k) + 1);
            EXPECT_EQ(a[k].sorte, c.sorte.value_or(SORTE_DU_NIVEAU[c.niveau - 1]));
            const t_resolution r = resoudre(a[k]);
            EXPECT_EQ(r.solutions, 1);
            EXPECT_EQ(r.difficulte, c.niveau);
            if (c.niveau == NIVEAUX) {
                EXPECT_GE(r.poses.size(), static_cast<std::size_t>(POSES_DU_NIVEAU_5));
            }
            // What it writes opens as a challenge.
            t_jeu j{};
            remettre_a_neuf(j);
            t_refus refus;
            ASSERT_TRUE(ouvrir_etat_octets(texte_etat_xml(a[k].etat), j, refus)) << refus.raison;
        }
    }
    EXPECT_NE(std::string(texte_etat_xml(generer_defis(1, 0, 1).front().etat)),
              std::string(texte_etat_xml(generer_defis(1, 0, 2).front().etat)));
    // Tier 5 takes nine drops at least, whatever the seed; from seed 109 an eight-drop board of
    // tier 5 comes first, and is not kept.
    for (const std::uint64_t graine : {1, 2, 3, 4, 5, 6, 7, 8, 109}) {
        const std::vector<t_defi> d = generer_defis(1, NIVEAUX, graine);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_GE(resoudre(d.front()).poses.size(), 9u) << graine;
    }
    EXPECT_TRUE(generer_defis(1, 6, 1).empty());
    EXPECT_TRUE(generer_defis(1, -1, 1).empty());
    EXPECT_EQ(nom_de_fichier_defi(3, 36), "defi-03.xml");
    EXPECT_EQ(nom_de_fichier_defi(7, 120), "defi-007.xml");
    EXPECT_EQ(nom_de_fichier_defi(49, 60, t_sorte::deux_temps), "defi-49-deux-temps.xml");
    EXPECT_EQ(sorte_du_nom_de_fichier("defi-49-deux-temps.xml"), t_sorte::deux_temps);
    EXPECT_EQ(sorte_du_nom_de_fichier("dossier/defi-03.xml"), t_sorte::simple);
    EXPECT_EQ(sorte_du_nom_de_fichier("-deux-temps.xml"), t_sorte::simple);
}

// The board's cells, top row first, as one character a code: what a challenge is, whatever its
// code's format.
std::string cellules_en_texte(const t_jeu &j) {
    const std::string_view chiffres = "0123456789abcdefghijklmnopqrs";
    std::string s;
    for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            s += chiffres[static_cast<std::size_t>(j.matrice_etat[ligne][colonne])];
        }
    }
    return s;
}

// What the generator makes from one seed, each kind at each tier it reaches, pinned: a change to
// its constants or to the order it draws in changes every challenge it makes, the day's too,
// which players share by their date.
TEST(Defis, LeGenerateurDonneLesMemesDefis) {
    struct {
        t_sorte sorte;
        std::int32_t niveau;
        const char *cellules;
    } const cas[] = {
        {t_sorte::simple, 1, "000000000000000000000000000020300020"},
        {t_sorte::simple, 2, "000000000000000000h00000f70690570680"},
        {t_sorte::simple, 3, "000000000000000030an0jf18m60714m6075"},
        {t_sorte::simple, 4, "000000300000mms000fk0017900217800245"},
        {t_sorte::deux_temps, 1, "000000000000000003000106070126070425"},
        {t_sorte::deux_temps, 2, "000000000000fl0002701002701006405006"},
        {t_sorte::deux_temps, 3, "0000000002000jf200007600007610304510"},
        {t_sorte::deux_temps, 4, "0000000000o00000m00120m3012a76045876"},
        {t_sorte::deux_temps, 5, "000003002qmm00208e007050g17060f14060"},
    };
    for (const auto &c : cas) {
        const std::vector<t_defi> d = generer_defis(1, c.niveau, 7, 1, c.sorte);
        ASSERT_EQ(d.size(), 1u) << c.niveau;
        EXPECT_EQ(cellules_en_texte(d.front().etat), c.cellules)
            << ligne_de(c.sorte).nom << " " << c.niveau;
    }
    // A week of the day's challenge, Monday to Sunday.
    const char *semaine[] = {
        "000000000000000000000700000701000431", "00000000000n00000m00000mh100a6f10586",
        "000000000000000000000000007pmm007034", "000000mms00008d0000if000006320006520",
        "0000000000000o00000m30000m7001if78e1", "300000b800000n00000m00060m2716052714",
        "00000000000002n0h002m0f014m07615b876",
    };
    for (std::int32_t jour = 4; jour <= 10; ++jour) {
        t_defi d;
        ASSERT_TRUE(defi_du_jour({2027, 1, jour}, d));
        EXPECT_EQ(cellules_en_texte(d.etat), semaine[jour - 4]) << "2027-01-" << jour;
    }
}

// The pack is the generator's with its seed: its codes, and its files byte for byte; each
// challenge has one solution of the tier its place says, of the tier's kind; tier 5 ones take at
// least nine drops and measure at least 10 bits.
TEST(Defis, LePackEstCeluiDuGenerateur) {
    const auto pack = pack_de_defis();
    ASSERT_GE(pack.size(), 60u);
    ASSERT_EQ(pack.size() % NIVEAUX, 0u);
    const auto n = static_cast<std::int32_t>(pack.size());
    const std::vector<t_defi> refaits = generer_defis(n, 0, GRAINE_DU_PACK);
    ASSERT_EQ(refaits.size(), pack.size());
    std::array<std::int32_t, NIVEAUX + 1> par_niveau{};
    for (std::size_t k = 0; k < pack.size(); ++k) {
        const auto numero = static_cast<std::int32_t>(k) + 1;
        EXPECT_EQ(code_du_defi(refaits[k]), pack[k].code) << numero;
        EXPECT_EQ(std::string(texte_etat_xml(refaits[k].etat)),
                  aide::lire_fichier_entier(std::string(PLATEAU_PACK) + "/" +
                                            nom_de_fichier_defi(numero, n, refaits[k].sorte)))
            << numero;
        t_defi d;
        ASSERT_TRUE(defi_du_pack(numero, d));
        EXPECT_EQ(d.etat.niveau, numero);
        EXPECT_EQ(cases_occupees(disposition(d)), cases_occupees(disposition(refaits[k])))
            << numero;
        EXPECT_EQ(d.silhouette, refaits[k].silhouette) << numero;
        EXPECT_EQ(ligne_de(d.sorte).nom, pack[k].sorte);
        const t_resolution r = resoudre(d);
        EXPECT_EQ(r.solutions, 1) << numero;
        const std::int32_t niveau = difficulte_du_pack(numero, n);
        EXPECT_EQ(r.difficulte, niveau) << numero;
        EXPECT_EQ(d.sorte, SORTE_DU_NIVEAU[static_cast<std::size_t>(niveau - 1)]) << numero;
        if (niveau == NIVEAUX) {
            EXPECT_GE(r.poses.size(), 9u) << numero;
            EXPECT_GE(mesure_en_bits(r), 10.0) << numero;
        }
        ++par_niveau[static_cast<std::size_t>(r.difficulte)];
    }
    for (std::int32_t niveau = 1; niveau <= NIVEAUX; ++niveau) {
        EXPECT_GE(par_niveau[static_cast<std::size_t>(niveau)], 12) << niveau;
    }
    t_defi d;
    EXPECT_FALSE(defi_du_pack(0, d));
    EXPECT_FALSE(defi_du_pack(n + 1, d));
}

// A file or a code, wherever a challenge is taken: the same challenge.
TEST(Defis, UnFichierOuUnCode) {
    t_defi d;
    ASSERT_TRUE(defi_du_pack(5, d));
    aide::ecrire_fichier_entier("d.xml", texte_etat_xml(d.etat));
    t_defi du_fichier;
    t_defi du_code;
    std::string raison;
    ASSERT_TRUE(lire_defi("d.xml", du_fichier, raison)) << raison;
    ASSERT_TRUE(lire_defi(code_du_defi(d), du_code, raison)) << raison;
    EXPECT_EQ(du_fichier.silhouette, du_code.silhouette);
    EXPECT_EQ(texte_resolution(resoudre(du_fichier)), texte_resolution(resoudre(du_code)));
    EXPECT_FALSE(lire_defi("absent.xml", du_fichier, raison)); // no file, and no code
    EXPECT_NE(raison.find("ni un fichier qui existe ni un code"), std::string::npos) << raison;
    EXPECT_FALSE(lire_defi("AAAA", du_fichier, raison)); // made like a code, and no file
    EXPECT_NE(raison.find("20 caractères"), std::string::npos) << raison;
    std::remove("d.xml");
}

} // namespace

namespace {

// The search kept to the silhouette (and the marks) finds what the search through every board
// finds: the same solutions, the same difficulty, on the pack and on challenges of every kind the
// generator makes (several solutions among them, since any first try is kept here), in one stage
// and in two (fewer of these: every board of two stages is hundreds of thousands).
TEST(Defis, LaSilhouetteSuffitALaRecherche) {
    std::vector<t_defi> defis;
    std::int32_t en_deux_temps = 0;
    for (const t_defi &d : quelques_defis()) {
        if (d.sorte == t_sorte::simple || en_deux_temps++ < 6) {
            defis.push_back(d);
        }
    }
    for (std::uint64_t graine = 1; graine <= 150; ++graine) {
        // One solution or several: each of the generator's tries, kept whatever it gives.
        t_jeu j{};
        remettre_a_neuf(j);
        std::uint64_t h = graine * 0x9E3779B97F4A7C15u;
        auto sous = [&](std::int32_t n) {
            h ^= h >> 29;
            h *= 0xBF58476D1CE4E5B9u;
            return static_cast<std::int32_t>((h >> 33) % static_cast<std::uint64_t>(n));
        };
        for (const std::int32_t k : {ID_CHEVALIER, ID_TOUR_1, ID_CUBE_AVEC_APPENDICE_2}) {
            const std::int32_t c = sous(6);
            if (sous(3) != 0 &&
                decider_pose(j.matrice_etat, k, R_AUCUNE, c).refus == t_refus_pose::aucun) {
                coup_poser(j, k, R_AUCUNE, c);
            }
        }
        coup_mode_jeu(j);
        for (const std::int32_t k : PIECES_DE_JEU) {
            const std::int32_t r = est_escalier(k) ? 1 + sous(6) : R_AUCUNE;
            const std::int32_t c = sous(6);
            if (sous(2) == 0 &&
                decider_pose(j.matrice_etat, k, r, c).refus == t_refus_pose::aucun) {
                coup_poser(j, k, r, c);
            }
        }
        t_defi d;
        std::string raison;
        if (defi_de_l_etat(j, d, raison)) {
            defis.push_back(d);
            if (graine <= 12) {
                changer_de_sorte(d, t_sorte::deux_temps);
                defis.push_back(d);
            }
        }
    }
    std::int32_t plusieurs = 0;
    for (const t_defi &d : defis) {
        const t_resolution vite = resoudre(d);
        const t_resolution partout = resoudre(d, true);
        EXPECT_EQ(vite.solutions, partout.solutions) << code_du_defi(d);
        EXPECT_EQ(vite.difficulte, partout.difficulte) << code_du_defi(d);
        EXPECT_LE(vite.etats, partout.etats);
        plusieurs += vite.solutions > 1 ? 1 : 0;
    }
    EXPECT_GT(plusieurs, 10); // the comparison met challenges with several solutions
}

} // namespace
