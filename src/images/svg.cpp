// A picture of the state as SVG: the board seen from the side, each piece in a shape and a colour
// of its own with its short name, the pieces off the board beside it, a legend of the six
// rotations of a staircase, the level and the mode as the title.
#include "images.h"

#include "apparence.h"
#include "board/board.h"
#include "state/state.h"

#include <bit>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int CASE = 60;   // a cell's side
constexpr int GAUCHE = 44; // room for the row numbers
constexpr int HAUT = 64;   // room for the title
constexpr int COTE = CASE * TAILLE_PLATEAU;
constexpr int LISTE = GAUCHE + COTE + 36; // where the pieces off the board are listed
constexpr int LARGEUR = LISTE + 270;
constexpr int LEGENDE = HAUT + COTE + 52; // the legend's heading, under the column numbers
constexpr int CASE_LEGENDE = 26;
constexpr int HAUTEUR = LEGENDE + 16 + 2 * CASE_LEGENDE + 50;

// Every piece's outline, wherever it is drawn.
constexpr std::string_view TRAIT =
    "\" stroke=\"#222222\" stroke-width=\"2\" stroke-linejoin=\"round\"";

struct t_svg {
    std::string &s;
    // Shapes drawn as outlines only (a mark): no fill, a dashed line in the piece's colour.
    bool contour = false;

    void mettre(std::string_view t) { s.append(t); }
    void mettre(int n) { s += std::to_string(n); }

    // A closed path through points given in pixels, in the piece's colour and outline; a point
    // with an arc is reached along a circle of that radius, bulging outwards.
    struct t_point {
        int x, y;
        int arc = 0;
    };
    void chemin(std::string_view couleur, std::initializer_list<t_point> points) {
        if (contour) {
            mettre("<path fill=\"none\" stroke=\"");
            mettre(couleur);
            mettre("\" stroke-width=\"4\" stroke-dasharray=\"8 5\" stroke-linejoin=\"round\"");
        } else {
            mettre("<path fill=\"");
            mettre(couleur);
            mettre(TRAIT);
        }
        mettre(" d=\"");
        bool premier = true;
        for (const t_point &p : points) {
            if (premier) {
                s += 'M';
            } else if (p.arc > 0) {
                s += 'A';
                mettre(p.arc);
                s += ' ';
                mettre(p.arc);
                mettre(" 0 0 1 ");
            } else {
                s += 'L';
            }
            mettre(p.x);
            s += ' ';
            mettre(p.y);
            premier = false;
        }
        mettre("Z\"/>\n");
    }

    // A dark bar without outline: a slit or a line drawn on a piece (none on an outline).
    void barre(int x, int y, int l, int h) {
        if (contour) {
            return;
        }
        mettre("<rect x=\"");
        mettre(x);
        mettre("\" y=\"");
        mettre(y);
        mettre("\" width=\"");
        mettre(l);
        mettre("\" height=\"");
        mettre(h);
        mettre("\" fill=\"#111111\"/>\n");
    }

    void rectangle(int x, int y, int l, int h, std::string_view couleur) {
        chemin(couleur, {{x, y}, {x + l, y}, {x + l, y + h}, {x, y + h}});
    }

    void texte(int x, int y, int taille, std::string_view couleur, std::string_view mots,
               std::string_view ancre = "start", bool gras = false) {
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
        mettre(gras ? "\" font-weight=\"bold\">" : "\">");
        mettre(mots);
        mettre("</text>\n");
    }
};

// A staircase's end cell, of side c from (x, y): steps that rise towards the side that the
// rotation's second word names, the notch of the missing steps at the other top corner.
void bout_d_escalier(t_svg &d, std::string_view couleur, int x, int y, int c, bool a_gauche) {
    const int t = c / 3;
    if (a_gauche) {
        d.chemin(couleur, {{x, y},
                           {x + t, y},
                           {x + t, y + t},
                           {x + 2 * t, y + t},
                           {x + 2 * t, y + 2 * t},
                           {x + c, y + 2 * t},
                           {x + c, y + c},
                           {x, y + c}});
    } else {
        d.chemin(couleur, {{x, y + 2 * t},
                           {x + t, y + 2 * t},
                           {x + t, y + t},
                           {x + 2 * t, y + t},
                           {x + 2 * t, y},
                           {x + c, y},
                           {x + c, y + c},
                           {x, y + c}});
    }
}

// The knight: a helmet, its dome topped by a plume, a dark visor slit and the line of its
// gorget; the slits keep clear of the cells' centres.
void casque(t_svg &d, const t_apparence &a, int x, int y, int l, int h) {
    const int r = l / 2;
    const int base_dome = y + r + h / 6;
    d.chemin(a.fond, {{x + r - 4, base_dome - r + 2},
                      {x + r + 4, y},
                      {x + r + 14, y + 4},
                      {x + r + 6, base_dome - r + 4}});
    d.chemin(a.fond, {{x, y + h}, {x, base_dome}, {x + l, base_dome, r}, {x + l, y + h}});
    d.barre(x + l / 6, y + h * 2 / 5, l - l / 3, h / 16);
    d.barre(x, y + h * 5 / 8, l, 3);
}

// A cube with an appendage: the cube fills its cell but for a rounded knob on top, at the very
// corner that it names, the left one for the first and the right one for the second, so that
// what lies on it rests on it and the two are told apart at a glance.
void cube_a_appendice(t_svg &d, const t_apparence &a, int x, int y, int l, int h, bool a_gauche) {
    const int r = l / 6;
    const int haut_du_cube = y + r;
    const int centre = a_gauche ? x + r : x + l - r;
    d.chemin(a.fond, {{x, haut_du_cube},
                      {centre - r, haut_du_cube},
                      {centre + r, haut_du_cube, r},
                      {x + l, haut_du_cube},
                      {x + l, y + h},
                      {x, y + h}});
}

// Piece `id` in `rotation`, its footprint's top left corner at (x, y), with cells of side `c`.
void dessiner_piece(t_svg &d, std::int32_t id, std::int32_t rotation, int x0, int y0, int c) {
    const t_apparence &a = APPARENCES[id];
    const t_empreinte e = empreinte(id, rotation);
    const int x = x0 + 2;
    const int y = y0 + 2;
    const int l = c * e.largeur - 4;
    const int h = c * e.hauteur - 4;
    const int creux = c / 6;
    switch (id) {
    case ID_CHEVALIER:
        casque(d, a, x, y, l, h);
        break;
    case ID_PRINCESSE: // a crown's three points
        d.chemin(a.fond, {{x, y},
                          {x + l / 4, y + creux},
                          {x + l / 2, y},
                          {x + 3 * l / 4, y + creux},
                          {x + l, y},
                          {x + l, y + h},
                          {x, y + h}});
        break;
    case ID_TOUR_1:
    case ID_TOUR_2: // battlements
        d.chemin(a.fond, {{x, y},
                          {x + l / 5, y},
                          {x + l / 5, y + creux},
                          {x + 2 * l / 5, y + creux},
                          {x + 2 * l / 5, y},
                          {x + 3 * l / 5, y},
                          {x + 3 * l / 5, y + creux},
                          {x + 4 * l / 5, y + creux},
                          {x + 4 * l / 5, y},
                          {x + l, y},
                          {x + l, y + h},
                          {x, y + h}});
        break;
    case ID_CUBE_AVEC_APPENDICE_1:
    case ID_CUBE_AVEC_APPENDICE_2:
        cube_a_appendice(d, a, x, y, l, h, id == ID_CUBE_AVEC_APPENDICE_1);
        break;
    case ID_CUBE:
        d.rectangle(x, y, l, h, a.fond);
        break;
    default: {
        // Full cells as blocks, the end cell as steps, each inside the grid's lines. The cells
        // come from the board's rules, counted from the footprint's bottom left cell.
        const t_cellules cs = cellules(id, rotation, 0, 0);
        for (std::int32_t k = 0; k < cs.nombre; ++k) {
            const int cx = x0 + c * cs.cases[k].colonne + 1;
            const int cy = y0 + c * (e.hauteur - 1 - cs.cases[k].ligne) + 1;
            if (k == cs.bout) {
                bout_d_escalier(d, a.fond, cx, cy, c - 2, monte_a_gauche(rotation));
            } else {
                d.rectangle(cx, cy, c - 2, c - 2, a.fond);
            }
        }
        break;
    }
    }
}

// Top left corner of cell (ligne, colonne); row 0 is the bottom one.
int x_de(std::int32_t colonne) { return GAUCHE + CASE * colonne; }
int y_de(std::int32_t ligne) { return HAUT + CASE * (TAILLE_PLATEAU - 1 - ligne); }

void piece_sur_le_plateau(t_svg &d, const t_piece &p) {
    const t_apparence &a = APPARENCES[p.id];
    const int x = x_de(p.colonne);
    const int y = y_de(p.ligne + p.hauteur - 1);
    dessiner_piece(d, p.id, p.rotation, x, y, CASE);
    // The name sits low in the piece's bottom left cell, away from the cells' centres.
    std::string nom(a.court);
    if (p.rotation_possible == OUI) {
        nom += " r" + std::to_string(p.rotation);
    }
    d.texte(x + 6, y + CASE * p.hauteur - 8, 16, a.encre, nom, "start", true);
}

// The six rotations of a small staircase, each drawn with its number and name.
void legende(t_svg &d) {
    d.texte(GAUCHE, LEGENDE, 17, "#000000", "Rotations des escaliers");
    const int pas = (LARGEUR - GAUCHE) / 6;
    const int bas = LEGENDE + 16 + 2 * CASE_LEGENDE;
    for (std::int32_t r = R_HAUT_GAUCHE; r <= R_GAUCHE_DROITE; ++r) {
        const t_empreinte e = empreinte(ID_PETIT_ESCALIER_1, r);
        const int x = GAUCHE + pas * (r - 1);
        d.texte(x, bas - 4, 18, "#000000", std::to_string(r), "start", true);
        dessiner_piece(d, ID_PETIT_ESCALIER_1, r, x + 18, bas - CASE_LEGENDE * e.hauteur,
                       CASE_LEGENDE);
        d.texte(x, bas + 20, 13, "#000000", NOMS_ROTATIONS[r - 1]);
    }
}

// The board: its cells, its row numbers beside it and its column numbers under it, the pieces on
// it.
void plateau(t_svg &d, const t_jeu &j) {
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            d.mettre("<rect x=\"");
            d.mettre(x_de(colonne));
            d.mettre("\" y=\"");
            d.mettre(y_de(ligne));
            d.mettre("\" width=\"60\" height=\"60\" fill=\"#FFFFFF\" stroke=\"#BBBBBB\"/>\n");
        }
        d.texte(GAUCHE - 14, y_de(ligne) + CASE / 2 + 6, 16, "#000000", std::to_string(ligne),
                "middle");
    }
    for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
        d.texte(x_de(colonne) + CASE / 2, HAUT + COTE + 24, 16, "#000000", std::to_string(colonne),
                "middle");
    }
    d.mettre("<rect x=\"");
    d.mettre(GAUCHE);
    d.mettre("\" y=\"");
    d.mettre(HAUT);
    d.mettre("\" width=\"");
    d.mettre(COTE);
    d.mettre("\" height=\"");
    d.mettre(COTE);
    d.mettre("\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>\n");

    for (const t_piece &p : j.piece) {
        if (p.dans_le_jeu == OUI) {
            piece_sur_le_plateau(d, p);
        }
    }
}

// The picture's frame: its size, its title as a title and as its heading, a white ground.
void debut_d_image(t_svg &d, const std::string &titre) {
    d.mettre(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"");
    d.mettre(LARGEUR);
    d.mettre("\" height=\"");
    d.mettre(HAUTEUR);
    d.mettre("\" viewBox=\"0 0 ");
    d.mettre(LARGEUR);
    d.mettre(" ");
    d.mettre(HAUTEUR);
    d.mettre("\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n");
    d.mettre("<title>");
    d.mettre(titre);
    d.mettre("</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n");
    d.texte(GAUCHE, 40, 24, "#000000", titre, "start", true);
}

// The silhouette's cells, hatched in a colour of their own with a dashed outline, which shows
// without colours too.
void hachurer_silhouette(t_svg &d, std::uint64_t cases) {
    d.mettre("<defs><pattern id=\"hachures\" width=\"10\" height=\"10\" "
             "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
             "<rect width=\"10\" height=\"10\" fill=\"#F3E8FF\"/>"
             "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"10\" stroke=\"#6A3D9A\" "
             "stroke-width=\"4\"/></pattern></defs>\n");
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            if ((cases >> (6 * ligne + colonne) & 1) == 0) {
                continue;
            }
            d.mettre("<rect x=\"");
            d.mettre(x_de(colonne) + 2);
            d.mettre("\" y=\"");
            d.mettre(y_de(ligne) + 2);
            d.mettre("\" width=\"56\" height=\"56\" fill=\"url(#hachures)\" stroke=\"#6A3D9A\" "
                     "stroke-width=\"2\" stroke-dasharray=\"6 4\"/>\n");
        }
    }
}

// Each mark: its piece's outline where it must lie (dashed, in the piece's colour), and its short
// name.
void dessiner_marques(t_svg &d, std::span<const t_marque_image> marques) {
    d.contour = true;
    for (const t_marque_image &m : marques) {
        if (m.piece < 0 || m.piece >= NOMBRE_PIECES || m.cases == 0) {
            continue;
        }
        const auto bas = static_cast<std::int32_t>(std::countr_zero(m.cases));
        const t_empreinte e = empreinte(m.piece, R_AUCUNE);
        const std::int32_t ligne = bas / TAILLE_PLATEAU;
        const std::int32_t colonne = bas % TAILLE_PLATEAU;
        const int x = x_de(colonne);
        const int y = y_de(ligne + e.hauteur - 1);
        dessiner_piece(d, m.piece, R_AUCUNE, x, y, CASE);
        const t_apparence &a = APPARENCES[m.piece];
        d.texte(x + CASE / 2, y + CASE * e.hauteur / 2 + 8, 22, a.fond, a.court, "middle", true);
    }
    d.contour = false;
}

// An SVG whose view is exactly the board's square, so that a page's grid of cells lies over it.
void debut_du_plateau(t_svg &d) {
    d.mettre("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"");
    d.mettre(GAUCHE);
    d.mettre(" ");
    d.mettre(HAUT);
    d.mettre(" ");
    d.mettre(COTE);
    d.mettre(" ");
    d.mettre(COTE);
    d.mettre("\" preserveAspectRatio=\"none\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n");
}

} // namespace

std::string_view nom_du_mode(std::int32_t etat_jeu) {
    return etat_jeu == ETAT_JEU_EN_JEU ? "en jeu" : "choix de pièce";
}

void image_svg_plateau(const t_jeu &j, std::string &sortie) {
    t_svg d{sortie};
    debut_du_plateau(d);
    plateau(d, j);
    d.mettre("</svg>\n");
}

void image_svg_marques(std::span<const t_marque_image> marques, std::string &sortie) {
    t_svg d{sortie};
    debut_du_plateau(d);
    dessiner_marques(d, marques);
    d.mettre("</svg>\n");
}

void image_svg(const t_jeu &j, std::string &sortie) {
    t_svg d{sortie};
    debut_d_image(d, "Niveau " + std::to_string(j.niveau) + " \xE2\x80\x94 " +
                         std::string(nom_du_mode(j.etat_jeu)));
    plateau(d, j);

    // The pieces off the board, each with its colour, short name and name.
    d.texte(LISTE, HAUT + 16, 17, "#000000", "Hors du plateau");
    int y = HAUT + 30;
    bool aucune = true;
    for (const t_piece &p : j.piece) {
        if (p.dans_le_jeu == OUI) {
            continue;
        }
        const t_apparence &a = APPARENCES[p.id];
        d.rectangle(LISTE, y, 40, 28, a.fond);
        d.texte(LISTE + 20, y + 20, 15, a.encre, a.court, "middle", true);
        d.texte(LISTE + 50, y + 20, 15, "#000000", nom_de(p));
        y += 34;
        aucune = false;
    }
    if (aucune) {
        d.texte(LISTE, y + 12, 15, "#555555", "(aucune)");
    }
    legende(d);
    d.mettre("</svg>\n");
}

void image_svg_defi(const t_jeu &disposition, std::uint64_t cases, std::int32_t numero,
                    std::int32_t difficulte, std::string &sortie) {
    image_svg_defi(disposition, cases, {}, numero, difficulte, sortie);
}

void image_svg_defi(const t_jeu &disposition, std::uint64_t cases,
                    std::span<const t_marque_image> marques, std::int32_t numero,
                    std::int32_t difficulte, std::string &sortie) {
    t_svg d{sortie};
    debut_d_image(d,
                  "Défi " + std::to_string(numero) + " — difficulté " + std::to_string(difficulte));
    plateau(d, disposition);
    hachurer_silhouette(d, cases);
    dessiner_marques(d, marques);
    // What is to be done, beside the board.
    if (disposition.etat_jeu == ETAT_JEU_CHOIX_PIECE) {
        int y = HAUT + 16;
        for (const std::string_view ligne :
             {"Poser chaque pièce marquée", "sur sa marque (une tour sur l'une", "ou l'autre des tours),",
              "puis remplir la silhouette :", "les cubes à appendice avant", "de passer en jeu, le cube et",
              "les escaliers après"}) {
            d.texte(LISTE, y, y == HAUT + 16 ? 17 : 15, "#000000", ligne);
            y += y == HAUT + 16 ? 26 : 22;
        }
    } else {
        d.texte(LISTE, HAUT + 16, 17, "#000000", "Remplir la silhouette");
        d.texte(LISTE, HAUT + 42, 15, "#000000", "avec le cube et les escaliers");
    }
    legende(d);
    d.mettre("</svg>\n");
}
