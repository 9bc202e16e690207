// A picture of the state as SVG: the board seen from the side, each piece in a shape and a colour
// of its own with its short name, the pieces off the board beside it, the level as the title.
#include "dialogue.h"

#include "board/plateau.h"
#include "console/console.h"
#include "state/jeu.h"

#include <string>
#include <string_view>

namespace {

constexpr int CASE = 60;   // a cell's side
constexpr int GAUCHE = 40; // room for the row numbers
constexpr int HAUT = 56;   // room for the title
constexpr int COTE = CASE * TAILLE_PLATEAU;
constexpr int LISTE = GAUCHE + COTE + 36; // where the pieces off the board are listed
constexpr int LARGEUR = LISTE + 230;
constexpr int HAUTEUR = HAUT + COTE + 44;

struct t_style {
    std::string_view court; // the name on the shape
    std::string_view fond;  // its colour
    std::string_view encre; // the name's colour, dark on light colours, light on dark ones
};

// Okabe and Ito's colours, which readers with the common colour-vision deficiencies tell apart,
// and three of Paul Tol's for the staircases; pieces that often lie side by side differ in
// lightness too.
constexpr t_style STYLE[NOMBRE_PIECES] = {
    {"Ch", "#0072B2", "#FFFFFF"}, {"Pr", "#CC79A7", "#000000"}, {"Cu", "#F0E442", "#000000"},
    {"A1", "#E69F00", "#000000"}, {"A2", "#D55E00", "#FFFFFF"}, {"T1", "#009E73", "#FFFFFF"},
    {"T2", "#56B4E9", "#000000"}, {"e1", "#882255", "#FFFFFF"}, {"e2", "#999933", "#000000"},
    {"E", "#332288", "#FFFFFF"},
};

std::string svg;

void mettre(std::string_view s) { svg.append(s); }
void mettre(int n) { svg += std::to_string(n); }

// Top left corner of cell (ligne, colonne); row 0 is the bottom one.
int x_de(std::int32_t colonne) { return GAUCHE + CASE * colonne; }
int y_de(std::int32_t ligne) { return HAUT + CASE * (TAILLE_PLATEAU - 1 - ligne); }

// A closed path through points given in pixels.
void chemin(std::string_view couleur, std::initializer_list<std::pair<int, int>> points) {
    mettre("<path fill=\"");
    mettre(couleur);
    mettre("\" stroke=\"#222222\" stroke-width=\"1.5\" stroke-linejoin=\"round\" d=\"");
    char commande = 'M';
    for (const auto &[x, y] : points) {
        svg += commande;
        mettre(x);
        svg += ' ';
        mettre(y);
        commande = 'L';
    }
    mettre("Z\"/>\n");
}

void texte(int x, int y, std::string_view taille, std::string_view couleur, std::string_view mots,
           std::string_view ancre = "start") {
    mettre("<text x=\"");
    mettre(x);
    mettre("\" y=\"");
    mettre(y);
    mettre("\" font-size=\"");
    mettre(taille);
    mettre("\" fill=\"");
    mettre(couleur);
    mettre("\" text-anchor=\"");
    mettre(ancre);
    mettre("\">");
    mettre(mots);
    mettre("</text>\n");
}

// A staircase's end cell: steps that rise towards the side that the rotation's second word
// names (GAUCHE: left, DROITE: right), the notch of the missing steps at the other top corner.
void bout_d_escalier(std::string_view couleur, int x, int y, bool monte_a_gauche) {
    const int c = CASE - 2; // as the full cells, inside the grid's lines
    const int t = c / 3;
    if (monte_a_gauche) {
        chemin(couleur, {{x, y},
                         {x + t, y},
                         {x + t, y + t},
                         {x + 2 * t, y + t},
                         {x + 2 * t, y + 2 * t},
                         {x + c, y + 2 * t},
                         {x + c, y + c},
                         {x, y + c}});
    } else {
        chemin(couleur, {{x, y + 2 * t},
                         {x + t, y + 2 * t},
                         {x + t, y + t},
                         {x + 2 * t, y + t},
                         {x + 2 * t, y},
                         {x + c, y},
                         {x + c, y + c},
                         {x, y + c}});
    }
}

void piece_sur_le_plateau(const t_piece &p) {
    const t_style &s = STYLE[p.id];
    const int x = x_de(p.colonne) + 2;
    const int y = y_de(p.ligne + p.hauteur - 1) + 2;
    const int l = CASE * p.largeur - 4;
    const int h = CASE * p.hauteur - 4;
    const int c = CASE / 6;
    switch (p.id) {
    case ID_CHEVALIER: // a helmet's point on top
        chemin(s.fond, {{x, y + c}, {x + l / 2, y}, {x + l, y + c}, {x + l, y + h}, {x, y + h}});
        break;
    case ID_PRINCESSE: // a crown's three points
        chemin(s.fond, {{x, y},
                        {x + l / 4, y + c},
                        {x + l / 2, y},
                        {x + 3 * l / 4, y + c},
                        {x + l, y},
                        {x + l, y + h},
                        {x, y + h}});
        break;
    case ID_TOUR_1:
    case ID_TOUR_2: // battlements
        chemin(s.fond, {{x, y},
                        {x + l / 5, y},
                        {x + l / 5, y + c},
                        {x + 2 * l / 5, y + c},
                        {x + 2 * l / 5, y},
                        {x + 3 * l / 5, y},
                        {x + 3 * l / 5, y + c},
                        {x + 4 * l / 5, y + c},
                        {x + 4 * l / 5, y},
                        {x + l, y},
                        {x + l, y + h},
                        {x, y + h}});
        break;
    case ID_CUBE_AVEC_APPENDICE_1: // the appendage stands up on the left, or on the right
        chemin(s.fond, {{x, y},
                        {x + l / 3, y},
                        {x + l / 3, y + c},
                        {x + l, y + c},
                        {x + l, y + h},
                        {x, y + h}});
        break;
    case ID_CUBE_AVEC_APPENDICE_2:
        chemin(s.fond, {{x, y + c},
                        {x + 2 * l / 3, y + c},
                        {x + 2 * l / 3, y},
                        {x + l, y},
                        {x + l, y + h},
                        {x, y + h}});
        break;
    case ID_CUBE:
        chemin(s.fond, {{x, y}, {x + l, y}, {x + l, y + h}, {x, y + h}});
        break;
    default: {
        // Full cells as blocks, the end cell as steps: on top when upright, else at the end
        // that the first word of the rotation names.
        const bool monte_a_gauche =
            p.rotation % 2 == 1; // HAUT_GAUCHE, GAUCHE_GAUCHE, DROITE_GAUCHE
        std::int32_t bout_ligne = p.ligne;
        std::int32_t bout_colonne = p.colonne;
        if (est_debout(p.rotation)) {
            bout_ligne = p.ligne + p.hauteur - 1;
        } else if (p.rotation == R_DROITE_GAUCHE || p.rotation == R_DROITE_DROITE) {
            bout_colonne = p.colonne + p.largeur - 1;
        }
        for (std::int32_t i = 0; i < p.hauteur; ++i) {
            for (std::int32_t j = 0; j < p.largeur; ++j) {
                const int cx = x_de(p.colonne + j) + 1;
                const int cy = y_de(p.ligne + i) + 1;
                if (p.ligne + i == bout_ligne && p.colonne + j == bout_colonne) {
                    bout_d_escalier(s.fond, cx, cy, monte_a_gauche);
                } else {
                    chemin(s.fond, {{cx, cy},
                                    {cx + CASE - 2, cy},
                                    {cx + CASE - 2, cy + CASE - 2},
                                    {cx, cy + CASE - 2}});
                }
            }
        }
        break;
    }
    }
    // The name sits low in the piece's bottom left cell, away from the cells' centres.
    std::string nom(s.court);
    if (p.rotation_possible == OUI) {
        nom += " r" + std::to_string(p.rotation);
    }
    texte(x + 5, y + h - 6, "13", s.encre, nom);
}

} // namespace

void affich_image_svg() {
    svg.clear();
    mettre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "width=\"");
    mettre(LARGEUR);
    mettre("\" height=\"");
    mettre(HAUTEUR);
    mettre("\" viewBox=\"0 0 ");
    mettre(LARGEUR);
    svg += ' ';
    mettre(HAUTEUR);
    mettre("\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n");
    const std::string titre = "Niveau " + std::to_string(jeu.niveau);
    mettre("<title>");
    mettre(titre);
    mettre("</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n");
    texte(GAUCHE, 34, "22", "#000000", titre);

    // The empty board, its row numbers beside it and its column numbers under it.
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            mettre("<rect x=\"");
            mettre(x_de(colonne));
            mettre("\" y=\"");
            mettre(y_de(ligne));
            mettre("\" width=\"60\" height=\"60\" fill=\"#FFFFFF\" stroke=\"#BBBBBB\"/>\n");
        }
        texte(GAUCHE - 12, y_de(ligne) + CASE / 2 + 5, "14", "#000000", std::to_string(ligne),
              "middle");
    }
    for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
        texte(x_de(colonne) + CASE / 2, HAUT + COTE + 22, "14", "#000000", std::to_string(colonne),
              "middle");
    }
    mettre("<rect x=\"");
    mettre(GAUCHE);
    mettre("\" y=\"");
    mettre(HAUT);
    mettre("\" width=\"");
    mettre(COTE);
    mettre("\" height=\"");
    mettre(COTE);
    mettre("\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>\n");

    for (const t_piece &p : jeu.piece) {
        if (p.dans_le_jeu == OUI) {
            piece_sur_le_plateau(p);
        }
    }

    // The pieces off the board, each with its colour, short name and name.
    texte(LISTE, HAUT + 14, "15", "#000000", "Hors du plateau");
    int y = HAUT + 30;
    bool aucune = true;
    for (const t_piece &p : jeu.piece) {
        if (p.dans_le_jeu == OUI) {
            continue;
        }
        const t_style &s = STYLE[p.id];
        chemin(s.fond, {{LISTE, y}, {LISTE + 34, y}, {LISTE + 34, y + 24}, {LISTE, y + 24}});
        texte(LISTE + 17, y + 17, "12", s.encre, s.court, "middle");
        texte(LISTE + 42, y + 17, "13", "#000000", p.nom);
        y += 30;
        aucune = false;
    }
    if (aucune) {
        texte(LISTE, y + 10, "13", "#555555", "(aucune)");
    }
    mettre("</svg>\n");
    ecrire(svg);
}
