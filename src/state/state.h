// The game record, its enumerations, the piece catalogue and the reset. A game is a value of
// t_jeu: everything that works on one is handed the record.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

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

// A name field 20 characters wide: a shorter name ends with a zero character, the two longest
// fill it whole.
inline constexpr std::size_t LARGEUR_NOM = 20;
using t_nom = std::array<char, LARGEUR_NOM>;

struct t_piece {
    std::int32_t id;
    t_nom nom;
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

// Records are compared and copied as bytes by the caches that keep texts made from them: no
// padding may hide in them, so that equal fields are equal bytes.
static_assert(std::has_unique_object_representations_v<t_piece> &&
              std::has_unique_object_representations_v<t_jeu>);

// A piece's name as text: up to its terminator, or all 20 characters. The display asks it of
// every piece it shows again, so the zero is looked for eight bytes at a time.
inline std::string_view nom_de(const t_piece &p) {
    const char *o = p.nom.data();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t UNS = 0x0101010101010101u;
        constexpr std::uint64_t HAUTS = 0x8080808080808080u;
        std::array<std::uint64_t, 3> mots{};
        std::memcpy(mots.data(), o, LARGEUR_NOM); // the last word's missing bytes stay nonzero
        mots[2] |= ~std::uint64_t{0} << (8 * (LARGEUR_NOM - 16));
        for (std::size_t k = 0; k < mots.size(); ++k) {
            // The lowest byte that is zero has its high bit set here, and no lower byte has.
            const std::uint64_t zeros = (mots[k] - UNS) & ~mots[k] & HAUTS;
            if (zeros != 0) {
                return {o, 8 * k + static_cast<std::size_t>(std::countr_zero(zeros)) / 8};
            }
        }
        return {o, LARGEUR_NOM};
    } else {
        const void *fin = std::memchr(o, '\0', LARGEUR_NOM);
        return {o, fin == nullptr ? LARGEUR_NOM
                                  : static_cast<std::size_t>(static_cast<const char *>(fin) - o)};
    }
}

// The catalogue's name of piece `k` (0..9).
std::string_view nom_du_catalogue(std::int32_t k);

// The starting pieces (knight, princess, the cubes with an appendage, the towers) and the pieces
// of play; the staircases, which alone turn.
constexpr bool est_piece_de_depart(std::int32_t k) {
    return k == ID_CHEVALIER || k == ID_PRINCESSE || k == ID_CUBE_AVEC_APPENDICE_1 ||
           k == ID_CUBE_AVEC_APPENDICE_2 || k == ID_TOUR_1 || k == ID_TOUR_2;
}
constexpr bool est_escalier(std::int32_t k) {
    return k == ID_PETIT_ESCALIER_1 || k == ID_PETIT_ESCALIER_2 || k == ID_GRAND_ESCALIER;
}

// The record of piece `k` (0..9) as the reset leaves it: its catalogue values, no position.
t_piece piece_initiale(std::int32_t k);

// Every cell M_VIDE.
void vider_plateau(t_matrice &matrice);

// Resets the board, the pieces, the choices and the mode of `j`; its `niveau` is kept.
void remettre_a_neuf(t_jeu &j);
