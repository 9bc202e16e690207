// The pictures of a state: the 127-line display text, the compact drawing, the SVG picture. Each
// is text made from a record, handed back or put into a buffer that the caller gives.
#pragma once

#include "state/state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What the display keeps from one call to the next, in a value that its caller owns: the text as
// last made, in one piece, and the record that each of its parts was made from, so that a part
// is rendered again only when what it shows changed (a turn changes a piece or two). It halves
// the dialogue's work: 10,000 turns take 19 M instructions with it, 39 M without.
struct t_affichage {
    // The parts in order: six board lines, the footer, ten piece blocks.
    static constexpr std::size_t PARTIES = TAILLE_PLATEAU + 1 + NOMBRE_PIECES;
    std::array<char, 4096> texte; // room for the widest display, checked where it is written
    std::array<std::size_t, PARTIES + 1> debut{}; // where each part starts; the last, the end
    t_matrice lignes_montrees{};
    std::array<t_piece, NOMBRE_PIECES> pieces_montrees{};
    std::array<std::size_t, NOMBRE_PIECES> longueurs_noms{}; // of the names shown
    bool pret = false;                                       // false until the first display
};

// The display: the board as cell codes, top row first, the column footer, then the ten pieces'
// attributes; always 127 lines. Made in `affichage`, which the same caller hands to every call:
// the view lasts until the next call with it.
std::string_view texte_affichage(t_affichage &affichage, const t_jeu &j);

// The drawing: six lines of two characters a cell, top row first, then the column numbers.
// `en_couleur` puts each piece on its colour with ANSI sequences. Appended to `sortie`.
void dessin_plateau(const t_jeu &j, bool en_couleur, std::string &sortie);

// The SVG picture: the board from the side, the pieces on it drawn and named, those off it
// listed beside it, a legend of the staircases' rotations, the level and the mode as the title.
// Appended to `sortie`; the same record always gives the same bytes.
void image_svg(const t_jeu &j, std::string &sortie);

// The two characters that the drawing gives a cell code: the piece's short name, or for a
// staircase's end cell its slope mark and which staircase it ends; ". " for an empty cell.
std::string_view texte_de_case(std::int32_t code);

// The board alone, as the SVG picture draws it: the cells, the pieces on them, the row and
// column numbers. For a page that lays its own controls over it.
void image_svg_plateau(const t_jeu &j, std::string &sortie);

// The mode as the front ends name it: "choix de pièce" or "en jeu" (UTF-8).
std::string_view nom_du_mode(std::int32_t etat_jeu);

// A challenge's mark: the cells (bit 6 * ligne + colonne) where piece `piece` must lie.
struct t_marque_image {
    std::int32_t piece;
    std::uint64_t cases;
};

// A challenge's marks alone, as image_svg_defi draws them, over exactly the board that
// image_svg_plateau draws: for a page that lays them over its board, the pieces and the ghosts,
// so that they stay in sight.
void image_svg_marques(std::span<const t_marque_image> marques, std::string &sortie);

// The picture of a challenge: the pieces of the record it starts from, each mark drawn as its
// piece's outline (dashed, in the piece's colour, its short name inside), the silhouette's cells
// hatched, "Défi N — difficulté D" as its title, and beside the board what is to be done: with
// the record in piece-choice mode, the starting pieces to lay first. `silhouette` has bit
// 6 * ligne + colonne for each of its cells.
void image_svg_defi(const t_jeu &disposition, std::uint64_t silhouette, std::int32_t numero,
                    std::int32_t difficulte, std::string &sortie);
void image_svg_defi(const t_jeu &disposition, std::uint64_t silhouette,
                    std::span<const t_marque_image> marques, std::int32_t numero,
                    std::int32_t difficulte, std::string &sortie);
