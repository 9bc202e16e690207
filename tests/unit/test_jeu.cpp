// The catalogue and the reset.
#include "state/state.h"

#include <gtest/gtest.h>

namespace {

// Expected values of one piece after a reset. A row carries no id: its index in the catalogue is
// the id, so the rows must stay in id order.
struct t_catalogue {
    std::string_view nom;
    std::int32_t rotation;
    std::int32_t rotation_possible;
    std::int32_t piece_de_depart;
};

// By id, as a freshly reset game shows it.
const t_catalogue catalogue[NOMBRE_PIECES] = {
    {"CHEVALIER", 0, 0, 1},
    {"PRINCESSE", 0, 0, 1},
    {"CUBE", 0, 0, 0},
    {"CUBE_AVEC_APENDICE_1", 0, 0, 1},
    {"CUBE_AVEC_APENDICE_2", 0, 0, 1},
    {"TOUR_1", 0, 0, 1},
    {"TOUR_2", 0, 0, 1},
    {"PETIT_ESCALIER_1", 1, 1, 0},
    {"PETIT_ESCALIER_2", 1, 1, 0},
    {"GRAND_ESCALIER", 1, 1, 0},
};

// Works for any game that has just been reset. It leaves niveau out, because a reset keeps that
// field; the tests that care compare it themselves.
void verifier_etat_de_depart(const t_jeu &jeu) {
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = jeu.piece[k];
        const t_catalogue &c = catalogue[k];
        EXPECT_EQ(p.id, k);
        EXPECT_EQ(nom_de(p), c.nom) << k;
        EXPECT_EQ(p.rotation, c.rotation) << k;
        EXPECT_EQ(p.rotation_possible, c.rotation_possible) << k;
        EXPECT_EQ(p.piece_de_depart, c.piece_de_depart) << k;
        EXPECT_EQ(p.dans_le_jeu, NON) << k;
        for (std::int32_t champ :
             {p.colonne, p.ligne, p.largeur, p.hauteur, p.piece_solution, p.priorite_solution}) {
            EXPECT_EQ(champ, -1) << k;
        }
    }
    for (const auto &ligne : jeu.matrice_etat) {
        for (std::int32_t code : ligne) {
            EXPECT_EQ(code, M_VIDE);
        }
    }
    EXPECT_EQ(jeu.etat_jeu, ETAT_JEU_CHOIX_PIECE);
    const t_action &a = jeu.action;
    for (std::int32_t champ : {a.choix_piece, a.choix_rotation, a.choix_position_colonne,
                               a.choix_mode_de_jeu, a.choix_enlever_ou_ajouter_piece}) {
        EXPECT_EQ(champ, -1);
    }
}

TEST(Jeu, InitDonneLEtatDeDepart) {
    t_jeu jeu{};
    remettre_a_neuf(jeu);
    verifier_etat_de_depart(jeu);
    EXPECT_EQ(catalogue[3].nom.size(), 20u); // the two longest names fill the whole field
}

TEST(Jeu, InitEffaceToutSaufLeNiveau) {
    t_jeu jeu{};
    remettre_a_neuf(jeu);
    // Neither 0 nor -1, so a reset that cleared the field or marked it unset would show.
    jeu.niveau = -12;
    // The two cells agree with the piece fields set below: width 1 and height 2 from column 0, row
    // 0 cover [0][0] and [1][0], the first index being the row.
    jeu.matrice_etat[0][0] = M_TOUR_1;
    jeu.matrice_etat[1][0] = M_TOUR_1;
    t_piece &tour = jeu.piece[ID_TOUR_1];
    tour.dans_le_jeu = OUI;
    tour.colonne = 0;
    tour.ligne = 0;
    tour.largeur = 1;
    tour.hauteur = 2;
    jeu.piece[ID_GRAND_ESCALIER].rotation = R_GAUCHE_GAUCHE;
    jeu.etat_jeu = ETAT_JEU_EN_JEU;
    // None of the five choices is -1, so each one left uncleared by the reset fails the check.
    jeu.action = {5, 0, 0, 1, 1};
    remettre_a_neuf(jeu);
    verifier_etat_de_depart(jeu);
    EXPECT_EQ(jeu.niveau, -12);
    remettre_a_neuf(jeu); // twice is the same as once
    verifier_etat_de_depart(jeu);
}

// Two records are two games: resetting one leaves the other as it was.
TEST(Jeu, DeuxRecordsNeSeVoientPas) {
    t_jeu a{};
    t_jeu b{};
    remettre_a_neuf(a);
    remettre_a_neuf(b);
    b.matrice_etat[0][0] = M_CUBE;
    b.niveau = 3;
    // The second reset of a comes after b was changed; any storage shared between the records
    // would wipe b's cell here.
    remettre_a_neuf(a);
    EXPECT_EQ(b.matrice_etat[0][0], M_CUBE);
    EXPECT_EQ(b.niveau, 3);
    // Still the 0 of the initial braces: b's 3 has not leaked into a.
    EXPECT_EQ(a.niveau, 0);
}

} // namespace
