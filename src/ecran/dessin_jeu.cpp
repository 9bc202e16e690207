// The board, the piece over it, the panel and the help, drawn cell by cell.
#include "dessin_jeu.h"

#include "allures.h"
#include "board/board.h"
#include "defis/defis.h"
#include "images/apparence.h"
#include "images/images.h"
#include "session/commandes.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/atelier.h"
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"
#include "texte_ecran.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What one cell shows.
struct t_vue_case {
    std::int32_t code = M_VIDE;
    bool fantome = false;    // the chosen piece's ghost, where it would rest
    bool silhouette = false; // a cell of the challenge's silhouette
    bool bord_droit = false; // another piece touches it on the right
    bool bord_haut = false;  // another piece lies on it
    std::int32_t marque = -1; // in two stages: the piece whose mark the cell is
    std::uint8_t bords = 0;   // the mark's outline along this cell's sides (BORD_*)
};
constexpr std::uint8_t BORD_HAUT = 1, BORD_BAS = 2, BORD_GAUCHE = 4, BORD_DROIT = 8;

// The character of a mark's outline at row i, column k of a cell of `g`; "" inside it.
std::string_view trait_de_marque(const t_geometrie &g, std::uint8_t bords, int i, int k) {
    const bool gauche = k == 0 && (bords & BORD_GAUCHE) != 0;
    const bool droite = k == g.lc - 1 && (bords & BORD_DROIT) != 0;
    if (g.hc < 2) {
        return gauche ? "[" : droite ? "]" : "";
    }
    const bool haut = i == 0 && (bords & BORD_HAUT) != 0;
    const bool bas = i == g.hc - 1 && (bords & BORD_BAS) != 0;
    if (haut || bas) {
        return gauche ? (haut ? "┌" : "└") : droite ? (haut ? "┐" : "┘") : "─";
    }
    return gauche || droite ? "│" : "";
}

// For a staircase's end cell: 1 when its slope rises to the left (the codes whose second word is
// GAUCHE), 2 to the right; 0 for any other cell.
int pente(std::int32_t code) {
    const std::int32_t piece = piece_du_code(code);
    const std::int32_t plein = piece == ID_PETIT_ESCALIER_1   ? M_PETIT_ESCALIER_1_PLEIN
                               : piece == ID_PETIT_ESCALIER_2 ? M_PETIT_ESCALIER_2_PLEIN
                               : piece == ID_GRAND_ESCALIER   ? M_GRAND_ESCALIER_PLEIN
                                                              : -1;
    if (plein < 0 || code == plein) {
        return 0;
    }
    return (code - plein) % 2 == 1 ? 1 : 2;
}

// One cell of the board or of the piece above it, its top left corner at (y, x). A piece's cell
// is filled, its short name in the middle; a staircase's end cell is its slope, drawn with blocks
// and a triangle, the name low on its full part; the ghost is shaded; the silhouette hatched,
// and still seen between the ghost's shading.
void dessiner_case(const t_ecran &e, const t_geometrie &g, int y, int x, const t_vue_case &v) {
    const std::int32_t piece = piece_du_code(v.code);
    const attr_t style_marque =
        v.marque >= 0 ? e.allures[static_cast<std::size_t>(v.marque)].trait | A_BOLD : A_NORMAL;
    if (piece < 0) {
        for (int i = 0; i < g.hc; ++i) {
            for (int k = 0; k < g.lc; ++k) {
                const std::string_view trait =
                    v.marque >= 0 ? trait_de_marque(g, v.bords, i, k) : std::string_view();
                if (!trait.empty()) {
                    ecrire_a(y + i, x + k, trait, style_marque);
                } else {
                    ecrire_a(y + i, x + k, v.silhouette ? HACHURE : " ",
                             v.silhouette ? e.silhouette : A_NORMAL);
                }
            }
        }
        if (v.marque >= 0) {
            // The name of the piece that the mark waits for, in its colour.
            const std::string_view nom = APPARENCES[v.marque].court;
            ecrire_a(y + g.hc / 2, x + (g.lc - 2) / 2, nom, style_marque);
        } else if (!v.silhouette) {
            ecrire_a(y + g.hc / 2, x + g.lc / 2 - 1, " ·", A_DIM);
        }
        return;
    }
    const t_allure &a = e.allures[static_cast<std::size_t>(piece)];
    const std::string_view nom = APPARENCES[piece].court;
    const int sens = pente(v.code);
    const int x_nom = (g.lc - 2) / 2;
    for (int i = 0; i < g.hc; ++i) {
        for (int k = 0; k < g.lc; ++k) {
            std::string_view c = a.motif;
            attr_t style = a.fond;
            bool plein = true;
            if (sens != 0) {
                // The slope: on row i from the top, (i + 1) * lc / hc - 1 blocks, then the
                // triangle that the slope cuts.
                const int blocs = (i + 1) * g.lc / g.hc - 1;
                const int depuis = sens == 1 ? k : g.lc - 1 - k;
                plein = depuis < blocs;
                if (depuis == blocs) {
                    c = sens == 1 ? "◣" : "◢";
                    style = v.fantome ? a.fantome : a.trait;
                } else if (depuis > blocs) {
                    c = v.silhouette && v.fantome ? HACHURE : " ";
                    style = v.silhouette && v.fantome ? e.silhouette : A_NORMAL;
                }
            }
            const std::string_view trait = v.fantome && v.marque >= 0
                                               ? trait_de_marque(g, v.bords, i, k)
                                               : std::string_view();
            if (!trait.empty()) {
                c = trait; // the mark under the ghost still shows its outline
                style = style_marque;
            } else if (plein && v.fantome) {
                const bool hachure = v.silhouette && k % 2 == 1;
                c = hachure ? HACHURE : "░";
                style = hachure ? e.silhouette : a.fantome;
            } else if (plein && v.bord_droit && k == g.lc - 1) {
                c = "▕";
                style = a.nom;
            } else if (plein && v.bord_haut && i == 0 && g.hc > 1 && sens == 0) {
                c = "▔";
                style = a.nom;
            }
            ecrire_a(y + i, x + k, c, style);
        }
    }
    // The name: in the middle, or low on the full part of a slope, where there is room. A ghost
    // over a mark leaves the mark's name readable: whose mark it is matters more there than which
    // piece hovers, which the panel says.
    if (v.fantome && v.marque >= 0) {
        ecrire_a(y + g.hc / 2, x + (g.lc - 2) / 2, APPARENCES[v.marque].court, style_marque);
    } else if (sens == 0) {
        ecrire_a(y + g.hc / 2, x + x_nom, nom, v.fantome ? a.fantome : a.nom);
        if (nom.size() < 2) {
            ecrire_a(y + g.hc / 2, x + x_nom + 1, " ", v.fantome ? a.fantome : a.nom);
        }
    } else if (g.lc >= 4) {
        const std::string deux = std::string(nom) + (nom.size() < 2 ? " " : "");
        ecrire_a(y + g.hc - 1, x + x_nom, deux, v.fantome ? a.fantome : a.nom);
    }
}

// The marks of a challenge's goal, cell by cell: the piece whose mark each cell is, or -1.
std::array<std::int32_t, TAILLE_PLATEAU * TAILLE_PLATEAU> marques_du_but(const t_but &b) {
    std::array<std::int32_t, TAILLE_PLATEAU * TAILLE_PLATEAU> r{};
    r.fill(-1);
    for (std::int32_t m = 0; m < b.nombre_de_marques; ++m) {
        for (std::size_t c = 0; c < r.size(); ++c) {
            if ((b.marques[m].cases & (t_cases{1} << c)) != 0) {
                r[c] = b.marques[m].piece;
            }
        }
    }
    return r;
}

// Along which sides of cell (ligne, colonne) its mark's outline runs: where the next cell is not
// of the same mark.
std::uint8_t bords_de_marque(const std::array<std::int32_t, 36> &marques, std::int32_t ligne,
                             std::int32_t colonne) {
    auto marque_en = [&](std::int32_t l, std::int32_t c) {
        const bool dedans = l >= 0 && l < TAILLE_PLATEAU && c >= 0 && c < TAILLE_PLATEAU;
        return dedans ? marques[static_cast<std::size_t>(6 * l + c)] : -2;
    };
    const std::int32_t ici = marque_en(ligne, colonne);
    return static_cast<std::uint8_t>((marque_en(ligne + 1, colonne) != ici ? BORD_HAUT : 0) |
                                     (marque_en(ligne - 1, colonne) != ici ? BORD_BAS : 0) |
                                     (marque_en(ligne, colonne - 1) != ici ? BORD_GAUCHE : 0) |
                                     (marque_en(ligne, colonne + 1) != ici ? BORD_DROIT : 0));
}

// The board `m` drawn by `g` at (y, x) for its top left cell, the challenge's silhouette hatched
// and its marks outlined where nothing lies on them.
void dessiner_plateau(const t_ecran &e, const t_geometrie &g, int y, int x, const t_matrice &m,
                      t_cases a_remplir, const std::array<std::int32_t, 36> &marques) {
    auto piece_en = [&](std::int32_t ligne, std::int32_t colonne) {
        return ligne < TAILLE_PLATEAU && colonne < TAILLE_PLATEAU ? piece_du_code(m[ligne][colonne])
                                                                  : -1;
    };
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            const std::int32_t ici = piece_en(ligne, colonne);
            const std::int32_t droite = piece_en(ligne, colonne + 1);
            const std::int32_t dessus = piece_en(ligne + 1, colonne);
            t_vue_case v;
            v.code = m[ligne][colonne];
            v.silhouette = (a_remplir & case_seule(ligne, colonne)) != 0;
            v.bord_droit = ici >= 0 && droite >= 0 && droite != ici;
            v.bord_haut = ici >= 0 && dessus >= 0 && dessus != ici;
            v.marque = marques[static_cast<std::size_t>(6 * ligne + colonne)];
            v.bords = bords_de_marque(marques, ligne, colonne);
            dessiner_case(e, g, y + (TAILLE_PLATEAU - 1 - ligne) * g.hc, x + colonne * g.lc, v);
        }
    }
}

// The board of the other solution that the workshop shows (p.autre_solution), into `m`: its
// drops laid on the record that the first kind with several solutions plays from, as the
// workshop's command picks that kind; false when there is none to show.
bool autre_solution_montree(const t_pilote &p, t_matrice &m) {
    if (p.autre_solution.empty()) {
        return false;
    }
    for (const t_avis &a : avis_de_l_atelier(p).sortes) {
        t_defi d;
        std::string raison;
        if (a.solutions <= 1 || !defi_de_l_etat(p.session.jeu(), d, raison, a.sorte)) {
            continue;
        }
        t_matrice autre = disposition(d).matrice_etat;
        for (const t_placement &x : p.autre_solution) {
            ecrire_cellules(autre, x.piece, x.rotation, x.colonne, x.ligne);
        }
        m = autre;
        return true;
    }
    return false;
}

// The everyday name with a capital: "Petit escalier 1".
std::string avec_majuscule(std::string_view nom) {
    std::string s(nom);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') {
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    }
    return s;
}

void dessiner_panneau(const t_ecran &e, const t_geometrie &g) {
    const t_pilote &pl = e.pilote;
    const t_jeu &jeu = jeu_affiche(e);
    int y = g.y_main;
    const int x = g.x_panneau;
    const t_avis_atelier avis = pl.atelier ? avis_de_l_atelier(pl) : t_avis_atelier{};
    if (pl.defi) {
        const std::string_view palier = mot_difficulte(pl.defi->palier);
        ecrire_a(y++, x, nom_du_defi(*pl.defi) + (palier.empty() ? "" : " — ") + std::string(palier),
                 A_BOLD);
        ecrire_a(y++, x, "Coups : " + std::to_string(pl.session.coups_joues()) + " (par " +
                             std::to_string(pl.defi->par) + ")");
    } else if (pl.atelier) {
        // The code of each kind that has one solution, to share it (c gives the simple one).
        for (const t_avis &a : avis.sortes) {
            if (!a.code.empty()) {
                ecrire_a(y++, x,
                         std::string(a.sorte == t_sorte::simple ? "Code (simple) : "
                                                                : "Code (en deux temps) : ") +
                             a.code,
                         A_BOLD);
            }
        }
        y = g.y_main + 2;
    } else {
        ecrire_a(y++, x, "Mode : " + std::string(nom_du_mode(jeu.etat_jeu)), A_BOLD);
        ecrire_a(y++, x, "Niveau : " + std::to_string(jeu.niveau));
    }
    if (pl.piece >= 0 && jeu.piece[pl.piece].rotation_possible == OUI) {
        ecrire_a(y, x,
                 "Rotation : " + std::to_string(pl.rotation) + " (" +
                     std::string(NOMS_ROTATIONS[static_cast<std::size_t>(pl.rotation - 1)]) + ")");
    }
    y = y_liste_des_pieces(g) - 1;
    ecrire_a(y++, x, "Pièces [touche] :", A_BOLD);
    const auto du_mode = pieces_du_mode(pl);
    for (const std::int32_t k : pieces_du_panneau(pl)) {
        const t_piece &p = jeu.piece[k];
        const std::string touche =
            du_mode[k] ? "[" + std::to_string(k) + "]" : " " + std::to_string(k) + " ";
        const attr_t style = du_mode[k] ? A_NORMAL : A_DIM;
        const t_allure &a = e.allures[static_cast<std::size_t>(k)];
        ecrire_a(y, x, k == pl.piece ? ">" : " ", A_BOLD);
        ecrire_a(y, x + 1, touche, style);
        ecrire_a(y, x + 5, std::string(APPARENCES[k].court) + (k == ID_GRAND_ESCALIER ? " " : ""),
                 a.nom);
        ecrire_a(y, x + 8, avec_majuscule(APPARENCES[k].familier), style);
        ecrire_a(y, x + 27, p.dans_le_jeu == OUI ? "sur le plateau" : "hors du plateau", style);
        ++y;
    }
    if (pl.atelier) {
        // After every move, what the board is worth as a challenge of each kind, down to the
        // message's lines.
        const int largeur = COLS - x - 1;
        std::vector<std::string> lignes;
        if (!avis.defi) {
            lignes = couper(avis.raison, largeur, 3);
        }
        for (const t_avis &a : avis.sortes) {
            for (std::string &l : couper(a.texte, largeur, 2)) {
                lignes.push_back(std::move(l));
            }
        }
        for (const std::string &l : lignes) {
            if (y < LINES - 4) {
                ecrire_a(y++, x, l);
            }
        }
    }
    if (pl.defi) {
        ++y;
        if (!pl.defi->reussi) {
            ecrire_a(y, x, std::string(HACHURE) + std::string(HACHURE), e.silhouette);
            ecrire_a(y++, x + 3, "la silhouette à remplir");
            if (but_du_defi(pl.defi->defi).nombre_de_marques > 0) {
                ecrire_a(y, x, "┌┐", A_BOLD);
                ecrire_a(y++, x + 3, "une marque : sa pièce seule y va");
            }
        }
        const t_exploit *record = exploit_de(e.progres, pl.defi->code);
        ecrire_a(y++, x,
                 record ? texte_de_l_exploit(*record)
                        : "Pas encore réussi (par " + std::to_string(pl.defi->par) + ").");
        if (pl.defi->reussi) {
            // On the win, the whole record: the streak, the wins by tier, those at the par.
            const std::string bilan_du_joueur = texte_du_bilan(
                bilan(e.progres.palmares), serie(e.progres.palmares, pl.aujourd_hui));
            for (const std::string &l : couper(bilan_du_joueur, COLS - x - 1, 3)) {
                if (y < LINES - 4) {
                    ecrire_a(y++, x, l);
                }
            }
        }
    }
}

} // namespace

std::vector<std::int32_t> pieces_du_panneau(const t_pilote &p) {
    std::vector<std::int32_t> r;
    const auto montrees = pieces_du_contexte(p);
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (montrees[k]) {
            r.push_back(k);
        }
    }
    return r;
}

void dessiner_defi_en_petit(const t_ecran &e, const t_defi &d, int y, int x) {
    t_geometrie petite;
    petite.lc = 4;
    petite.hc = 2;
    const t_jeu depart = disposition(d);
    dessiner_plateau(e, petite, y, x, depart.matrice_etat, d.silhouette,
                     marques_du_but(but_du_defi(d)));
}

void dessiner_jeu(const t_ecran &e, const t_geometrie &g, bool apercu_visible) {
    const t_pilote &pl = e.pilote;
    const t_jeu &jeu = jeu_affiche(e);
    std::string titre = "plateau — ";
    if (pl.defi) {
        std::string nom = nom_du_defi(*pl.defi);
        if (nom.starts_with("D")) {
            nom[0] = 'd'; // in the title's run of words: "plateau — défi 7"
        }
        titre += nom + " — " + en_coups(pl.session.coups_joues()) +
                 (pl.defi->reussi ? " — réussi !" : "");
    } else if (pl.atelier) {
        titre += "atelier — " + std::string(nom_du_mode(jeu.etat_jeu));
    } else {
        titre += std::string(nom_du_mode(jeu.etat_jeu)) + " — niveau " +
                 std::to_string(jeu.niveau) + (pl.session.modifiee() ? " — modifié" : "");
    }
    // The board, top row first, its numbers beside and under it; in the workshop, another
    // solution that the maker asked to see, until the next change.
    const t_cases a_remplir = silhouette(pl);
    std::array<std::int32_t, 36> marques{};
    marques.fill(-1);
    if (pl.defi) {
        marques = marques_du_but(but_du_defi(pl.defi->defi));
    }
    t_matrice montree = jeu.matrice_etat;
    if (pl.atelier && autre_solution_montree(pl, montree)) {
        titre = "plateau — atelier — une autre solution (elle reste jusqu'au coup suivant)";
    }
    ecrire_a(0, 0, titre, A_BOLD);
    dessiner_plateau(e, g, y_de_ligne(g, TAILLE_PLATEAU - 1), g.x_plateau, montree, a_remplir,
                     marques);
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        ecrire_a(y_de_ligne(g, ligne) + g.hc / 2, g.x_plateau - 3, std::to_string(ligne));
    }
    const int y_numeros = g.y_plateau + TAILLE_PLATEAU * g.hc;
    for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
        ecrire_a(y_numeros, x_de_colonne(g, colonne) + g.lc / 2 - 1, " " + std::to_string(colonne),
                 colonne == pl.curseur ? A_REVERSE : A_NORMAL);
    }
    // The chosen piece above the cursor, as it would lie, and its ghost where it would rest.
    if (pl.piece >= 0 && pl.session.pieces_offertes(true)[pl.piece]) {
        const std::int32_t rotation =
            jeu.piece[pl.piece].rotation_possible == OUI ? pl.rotation : R_AUCUNE;
        const t_cellules main = cellules(pl.piece, rotation, pl.curseur, 0);
        for (std::int32_t k = 0; k < main.nombre; ++k) {
            const t_case &c = main.cases[k];
            if (c.colonne < TAILLE_PLATEAU) {
                t_vue_case v;
                v.code = c.code;
                dessiner_case(e, g, g.y_plateau - (c.ligne + 1) * g.hc, x_de_colonne(g, c.colonne),
                              v);
            }
        }
        // No ghost where the drop is refused, by the rules or by the challenge (a mark that is
        // another piece's): the line under the board says why.
        t_pose pose = apercu(pl);
        if (pl.piece >= 0 && !raison_du_defi(pl, pl.piece).empty()) {
            pose.cellules.nombre = 0;
        }
        for (std::int32_t k = 0; k < pose.cellules.nombre; ++k) {
            const t_case &c = pose.cellules.cases[k];
            t_vue_case v;
            v.code = c.code;
            v.fantome = true;
            v.silhouette = (a_remplir & case_seule(c.ligne, c.colonne)) != 0;
            v.marque = marques[static_cast<std::size_t>(6 * c.ligne + c.colonne)];
            v.bords = bords_de_marque(marques, c.ligne, c.colonne);
            dessiner_case(e, g, y_de_ligne(g, c.ligne), x_de_colonne(g, c.colonne), v);
        }
    }
    if (apercu_visible) {
        ecrire_a(y_numeros + 1, g.x_plateau - 3, texte_apercu(pl));
    }
    dessiner_panneau(e, g);
}

void dessiner_aide(const t_ecran &e) {
    int y = 0;
    ecrire_a(y++, 0, "Aide — une touche pour revenir au jeu", A_BOLD);
    for (std::int32_t k = 0; k < NOMBRE_PIECES && y < LINES; ++k) {
        const t_empreinte a = empreinte(k, R_HAUT_GAUCHE);
        const t_empreinte b = empreinte(k, R_DROITE_GAUCHE);
        std::string ligne = std::string(APPARENCES[k].familier) + " : " +
                            std::to_string(a.largeur) + " x " + std::to_string(a.hauteur);
        if (a.largeur != b.largeur) {
            ligne += " debout, " + std::to_string(b.largeur) + " x " + std::to_string(b.hauteur) +
                     " couché";
        }
        ligne += est_piece_de_depart(k) ? ", choix de pièce" : ", en jeu";
        ecrire_a(y, 0, APPARENCES[k].court, e.allures[static_cast<std::size_t>(k)].nom);
        ecrire_a(y++, 3, ligne);
    }
    ++y;
    for (const std::string_view r : REGLES) {
        ecrire_a(y++, 0, r);
    }
    // The six rotations of a small staircase, drawn with their numbers.
    ecrire_a(y++, 0, "Les six rotations d'un escalier (r pour tourner) :");
    const int base = y + 2;
    t_geometrie petite;
    petite.lc = 2;
    petite.hc = 1;
    for (std::int32_t r = R_HAUT_GAUCHE; r <= R_GAUCHE_DROITE; ++r) {
        const int x = 2 + (r - 1) * 13;
        const t_cellules c = cellules(ID_PETIT_ESCALIER_1, r, 0, 0);
        for (std::int32_t k = 0; k < c.nombre; ++k) {
            t_vue_case v;
            v.code = c.cases[k].code;
            dessiner_case(e, petite, base - c.cases[k].ligne, x + 2 * c.cases[k].colonne, v);
        }
        ecrire_a(base + 1, x, std::to_string(r));
    }
    // The names apart from the drawings, which stand too close for them.
    for (std::int32_t r = R_HAUT_GAUCHE; r <= R_GAUCHE_DROITE; ++r) {
        ecrire_a(base + 2 + (r - 1) / 3, 2 + ((r - 1) % 3) * 20,
                 std::to_string(r) + " " +
                     std::string(NOMS_ROTATIONS[static_cast<std::size_t>(r - 1)]));
    }
}
