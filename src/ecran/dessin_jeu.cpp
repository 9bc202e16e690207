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
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"
#include "texte_ecran.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// What one cell shows.
struct t_vue_case {
    std::int32_t code = M_VIDE;
    bool fantome = false;    // the chosen piece's ghost, where it would rest
    bool silhouette = false; // a cell of the challenge's silhouette
    bool bord_droit = false; // another piece touches it on the right
    bool bord_haut = false;  // another piece lies on it
};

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
    if (piece < 0) {
        for (int i = 0; i < g.hc; ++i) {
            for (int k = 0; k < g.lc; ++k) {
                ecrire_a(y + i, x + k, v.silhouette ? HACHURE : " ",
                         v.silhouette ? e.silhouette : A_NORMAL);
            }
        }
        if (!v.silhouette) {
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
            if (plein && v.fantome) {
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
    // The name: in the middle, or low on the full part of a slope, where there is room.
    if (sens == 0) {
        ecrire_a(y + g.hc / 2, x + x_nom, nom, v.fantome ? a.fantome : a.nom);
        if (nom.size() < 2) {
            ecrire_a(y + g.hc / 2, x + x_nom + 1, " ", v.fantome ? a.fantome : a.nom);
        }
    } else if (g.lc >= 4) {
        const std::string deux = std::string(nom) + (nom.size() < 2 ? " " : "");
        ecrire_a(y + g.hc - 1, x + x_nom, deux, v.fantome ? a.fantome : a.nom);
    }
}

void dessiner_panneau(const t_ecran &e, const t_geometrie &g) {
    const t_pilote &pl = e.pilote;
    const t_jeu &jeu = jeu_affiche(e);
    int y = g.y_main;
    const int x = g.x_panneau;
    if (pl.defi) {
        ecrire_a(y++, x,
                 "Défi " + std::to_string(pl.defi->defi.etat.niveau) + " — " +
                     std::string(mot_difficulte(pl.defi->difficulte)),
                 A_BOLD);
        ecrire_a(y++, x, "Coups : " + std::to_string(pl.session.coups_joues()));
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
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = jeu.piece[k];
        const std::string touche =
            du_mode[k] ? "[" + std::to_string(k) + "]" : " " + std::to_string(k) + " ";
        const attr_t style = du_mode[k] ? A_NORMAL : A_DIM;
        const t_allure &a = e.allures[static_cast<std::size_t>(k)];
        ecrire_a(y, x, k == pl.piece ? ">" : " ", A_BOLD);
        ecrire_a(y, x + 1, touche, style);
        ecrire_a(y, x + 5, std::string(APPARENCES[k].court) + (k == ID_GRAND_ESCALIER ? " " : ""),
                 a.nom);
        ecrire_a(y, x + 8, nom_de(p), style);
        ecrire_a(y, x + 29, p.dans_le_jeu == OUI ? "sur le plateau" : "hors du plateau", style);
        ++y;
    }
    if (pl.defi) {
        ++y;
        ecrire_a(y, x, std::string(HACHURE) + std::string(HACHURE), e.silhouette);
        ecrire_a(y++, x + 3, "la silhouette à remplir");
        const auto record = meilleur(e.progres, pl.defi->code);
        ecrire_a(y++, x,
                 record ? "Réussi, au mieux en " + en_coups(*record) + "."
                        : std::string("Pas encore réussi."));
    }
}

} // namespace

void dessiner_jeu(const t_ecran &e, const t_geometrie &g, bool apercu_visible) {
    const t_pilote &pl = e.pilote;
    const t_jeu &jeu = jeu_affiche(e);
    std::string titre = "plateau — ";
    if (pl.defi) {
        titre += "défi " + std::to_string(pl.defi->defi.etat.niveau) + " — " +
                 en_coups(pl.session.coups_joues()) + (pl.defi->reussi ? " — réussi !" : "");
    } else {
        titre += std::string(nom_du_mode(jeu.etat_jeu)) + " — niveau " +
                 std::to_string(jeu.niveau) + (pl.session.modifiee() ? " — modifié" : "");
    }
    ecrire_a(0, 0, titre, A_BOLD);
    // The board, top row first, its numbers beside and under it.
    const t_matrice &m = jeu.matrice_etat;
    const t_cases a_remplir = silhouette(pl);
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
            dessiner_case(e, g, y_de_ligne(g, ligne), x_de_colonne(g, colonne), v);
        }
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
        const t_pose pose = apercu(pl);
        for (std::int32_t k = 0; k < pose.cellules.nombre; ++k) {
            const t_case &c = pose.cellules.cases[k];
            t_vue_case v;
            v.code = c.code;
            v.fantome = true;
            v.silhouette = (a_remplir & case_seule(c.ligne, c.colonne)) != 0;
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
