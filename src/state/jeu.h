// The one game record `jeu`, its enumerations, the piece catalogue and the reset.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum t_oui_non : std::int32_t { NON = 0, OUI = 1 };

enum t_enlever_ajouter : std::int32_t { ENLEVER_PIECE = 0, AJOUTER_PIECE = 1 };

enum t_etat_jeu : std::int32_t {
    ETAT_JEU_CHOIX_PIECE = 0,
    ETAT_JEU_EN_JEU = 1,
    ETAT_JEU_REINITIALISATION = 2,
    ETAT_JEU_CHARGER_FICHIER = 3,
    ETAT_JEU_GENERER_FICHIER = 4,
};

enum t_id_piece : std::int32_t {
    ID_CHEVALIER = 0,
    ID_PRINCESSE = 1,
    ID_CUBE = 2,
    ID_CUBE_AVEC_APPENDICE_1 = 3,
    ID_CUBE_AVEC_APPENDICE_2 = 4,
    ID_TOUR_1 = 5,
    ID_TOUR_2 = 6,
    ID_PETIT_ESCALIER_1 = 7,
    ID_PETIT_ESCALIER_2 = 8,
    ID_GRAND_ESCALIER = 9,
};

enum t_rotation : std::int32_t {
    R_AUCUNE = 0,
    R_HAUT_GAUCHE = 1,
    R_HAUT_DROITE = 2,
    R_DROITE_GAUCHE = 3,
    R_DROITE_DROITE = 4,
    R_GAUCHE_GAUCHE = 5,
    R_GAUCHE_DROITE = 6,
};

enum t_valeur_matrice : std::int32_t {
    M_VIDE = 0,
    M_CHEVALIER = 1,
    M_PRINCESSE = 2,
    M_CUBE = 3,
    M_CUBE_AVEC_APPENDICE_1 = 4,
    M_CUBE_AVEC_APPENDICE_2 = 5,
    M_TOUR_1 = 6,
    M_TOUR_2 = 7,
    M_PETIT_ESCALIER_1_PLEIN = 8,
    M_PETIT_ESCALIER_1_HAUT_GAUCHE = 9,
    M_PETIT_ESCALIER_1_HAUT_DROITE = 10,
    M_PETIT_ESCALIER_1_GAUCHE_GAUCHE = 11,
    M_PETIT_ESCALIER_1_GAUCHE_DROITE = 12,
    M_PETIT_ESCALIER_1_DROITE_GAUCHE = 13,
    M_PETIT_ESCALIER_1_DROITE_DROITE = 14,
    M_PETIT_ESCALIER_2_PLEIN = 15,
    M_PETIT_ESCALIER_2_HAUT_GAUCHE = 16,
    M_PETIT_ESCALIER_2_HAUT_DROITE = 17,
    M_PETIT_ESCALIER_2_GAUCHE_GAUCHE = 18,
    M_PETIT_ESCALIER_2_GAUCHE_DROITE = 19,
    M_PETIT_ESCALIER_2_DROITE_GAUCHE = 20,
    M_PETIT_ESCALIER_2_DROITE_DROITE = 21,
    M_GRAND_ESCALIER_PLEIN = 22,
    M_GRAND_ESCALIER_HAUT_GAUCHE = 23,
    M_GRAND_ESCALIER_HAUT_DROITE = 24,
    M_GRAND_ESCALIER_GAUCHE_GAUCHE = 25,
    M_GRAND_ESCALIER_GAUCHE_DROITE = 26,
    M_GRAND_ESCALIER_DROITE_GAUCHE = 27,
    M_GRAND_ESCALIER_DROITE_DROITE = 28,
};

inline constexpr std::int32_t NOMBRE_PIECES = 10;
static_assert(ID_GRAND_ESCALIER == NOMBRE_PIECES - 1, "ids index the piece array");
inline constexpr std::int32_t TAILLE_PLATEAU = 6;

struct t_piece {
    std::int32_t id;
    // Points into the catalogue: two names fill all 20 characters, so no terminator is relied on.
    std::string_view nom;
    std::int32_t rotation;
    std::int32_t rotation_possible;
    std::int32_t dans_le_jeu;
    std::int32_t piece_de_depart;
    std::int32_t colonne;
    std::int32_t ligne;
    std::int32_t largeur;
    std::int32_t hauteur;
    std::int32_t piece_solution;
    std::int32_t priorite_solution;
};

struct t_action {
    std::int32_t choix_piece;
    std::int32_t choix_rotation;
    std::int32_t choix_position_colonne;
    std::int32_t choix_mode_de_jeu;
    std::int32_t choix_enlever_ou_ajouter_piece;
};

// The board, [ligne][colonne], row 0 at the bottom.
using t_matrice = std::array<std::array<std::int32_t, TAILLE_PLATEAU>, TAILLE_PLATEAU>;

struct t_jeu {
    std::int32_t niveau;
    t_matrice matrice_etat;
    std::array<t_piece, NOMBRE_PIECES> piece;
    t_action action;
    std::int32_t etat_jeu;
};

extern t_jeu jeu;

// The record of piece `k` (0..9) as the reset leaves it: its catalogue values, no position.
t_piece piece_initiale(std::int32_t k);

// Every cell M_VIDE.
void vider_plateau(t_matrice &matrice);

// Resets the board, the pieces, the choices and the mode; `niveau` is kept.
void init();
