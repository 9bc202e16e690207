// The full-screen game: the board large, the chosen piece over it and its ghost where it would
// rest, a panel of the pieces, a message line that nothing scrolls away, every move by one key;
// and the challenges: the pack's list, the silhouette to fill, what the player did kept.
#include "ecran.h"

#include "board/board.h"
#include "console/console.h"
#include "defis/defis.h"
#include "images/apparence.h"
#include "images/images.h"
#include "progres.h"
#include "session/commandes.h"
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"
#include "statefile/statefile.h"
#include "texte/citation.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef PLATEAU_SANS_NCURSES
#include <clocale>
#include <cwchar>
#include <ncurses.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

void dire_sur_erreur(const std::string &texte) { ecrire_erreur(texte_local(texte)); }

} // namespace

#ifdef PLATEAU_SANS_NCURSES

int jouer_a_l_ecran(const char *) {
    dire_sur_erreur("plateau: --ecran n'existe pas dans cette version (sans ncurses) ; le "
                    "dialogue, sans option, reste le meme\n");
    return 2;
}

int jouer_un_defi_a_l_ecran(const char *) {
    dire_sur_erreur("plateau: --defi n'existe pas dans cette version (sans ncurses) ; les defis "
                    "se jouent dans la page\n");
    return 2;
}

#else

namespace {

constexpr std::string_view TROP_PETIT = "Agrandissez la fenêtre (80 x 24 au moins)";
constexpr int COLONNES_MIN = 80;
constexpr int LIGNES_MIN = 24;

// SIGTERM ends the game at once; SIGINT, which the terminal sends for Ctrl-C, is a key.
volatile std::sig_atomic_t fin_demandee = 0;
volatile std::sig_atomic_t interruption = 0;
void noter_fin(int s) { fin_demandee = s; }
void noter_interruption(int) { interruption = 1; }

// Keys apart from characters come after the characters' range; so do the program's own events.
constexpr wint_t code_de(int touche_ncurses) {
    return static_cast<wint_t>(0x110000 + touche_ncurses);
}
constexpr wint_t CTRL_C = 3;
constexpr wint_t ECHAP = 27;
constexpr wint_t CLIC = code_de(KEY_MOUSE);              // its cell in t_jeu_ecran::clic_*
constexpr wint_t TOUCHE_INCONNUE = code_de(KEY_MAX + 1); // a sequence that names no key

// How a piece looks at this terminal.
struct t_allure {
    attr_t fond = A_REVERSE;         // its cells' fill
    std::string_view motif = " ";    // the fill's character
    attr_t nom = A_REVERSE | A_BOLD; // its short name, and the lines where another piece touches
    attr_t trait = A_NORMAL;         // its colour alone: a staircase's slope
    attr_t fantome = A_DIM;          // its ghost
};

// Without colours each piece has a texture of its own in reverse video, so that two that touch
// never look alike, and none looks like a ghost's shading or the silhouette's hatching.
constexpr std::array<std::string_view, NOMBRE_PIECES> TEXTURES = {" ", "▒", "╳", "▚", "▞",
                                                                  "║", "═", "▀", "▌", "┼"};

// With eight colours there are fewer colours than pieces: each piece takes the one nearest its
// own, and the three that would share one with a piece they can touch mix two by a shade
// (orange from yellow over red, wine and olive over black), so that no two look alike.
struct t_huit {
    short encre, fond;
    std::string_view motif;
    short teinte; // the colour of its ghost and its slope
};
constexpr std::array<t_huit, NOMBRE_PIECES> HUIT = {{
    {COLOR_WHITE, COLOR_BLUE, " ", COLOR_BLUE},       // the knight
    {COLOR_BLACK, COLOR_MAGENTA, " ", COLOR_MAGENTA}, // the princess
    {COLOR_BLACK, COLOR_YELLOW, " ", COLOR_YELLOW},   // the cube
    {COLOR_YELLOW, COLOR_RED, "▒", COLOR_RED},        // cube with an appendage 1: orange
    {COLOR_BLACK, COLOR_CYAN, " ", COLOR_CYAN},       // cube with an appendage 2
    {COLOR_BLACK, COLOR_GREEN, " ", COLOR_GREEN},     // tower 1
    {COLOR_WHITE, COLOR_RED, " ", COLOR_RED},         // tower 2
    {COLOR_MAGENTA, COLOR_BLACK, "▒", COLOR_MAGENTA}, // small staircase 1: wine
    {COLOR_YELLOW, COLOR_BLACK, "▒", COLOR_YELLOW},   // small staircase 2: olive
    {COLOR_BLACK, COLOR_WHITE, " ", COLOR_WHITE},     // the large staircase
}};
// The silhouette's hatching with 256 colours: a violet of its own, light enough for dark
// terminals.
constexpr std::string_view COULEUR_SILHOUETTE = "#A070E0";
constexpr std::string_view HACHURE = "╱";

// Where everything goes, worked out from the terminal's size.
struct t_geometrie {
    int lc = 4, hc = 2; // a cell's width and height
    int x_plateau = 4;  // the board's left edge
    int y_main = 1;     // the top of the room for the chosen piece above the board
    int y_plateau = 7;  // the board's top row
    int x_panneau = 32; // the side panel
};

bool assez_grand() { return COLS >= COLONNES_MIN && LINES >= LIGNES_MIN; }

t_geometrie geometrie() {
    t_geometrie g;
    if (COLS >= 110 && LINES >= 36) {
        g.lc = 6;
        g.hc = 3; // more room: larger cells
    }
    g.y_main = 1;
    g.y_plateau = g.y_main + 3 * g.hc;
    g.x_panneau = g.x_plateau + TAILLE_PLATEAU * g.lc + 4;
    return g;
}
// The panel's row of piece 0; the others follow.
int y_liste_des_pieces(const t_geometrie &g) { return g.y_main + 5; }

enum class t_choix { oui, non, interrompu };
enum class t_reponse { donnee, annulee, interrompue };

struct t_jeu_ecran {
    t_pilote pilote;
    std::string message = "Bienvenue : ? affiche l'aide.";
    std::array<t_allure, NOMBRE_PIECES> allures{};
    attr_t silhouette = A_BOLD;
    bool aide = false;
    bool question = false;   // a question waits for o or n: shown even in too small a window
    bool saisie = false;     // a line is being typed on the message line
    bool interrompu = false; // Ctrl-C came during a prompt: quitting follows
    bool perdu = false;      // the terminal could not be written
    std::size_t debut_saisie = std::string::npos; // in a prompt with an answer offered: where
    std::size_t fin_saisie = 0;                   // the offer lies in the message, to show it
    std::string nom_fichier; // the file opened or last saved: what a save offers
    int clic_y = -1, clic_x = -1;
    // The challenges.
    t_progres progres;
    std::vector<std::string> codes_du_pack; // by number less one
    bool liste = false;                     // the pack's list is on the screen
    std::int32_t choisi = 1;                // the challenge under the list's cursor
    std::string chiffres;                   // a number being typed in the list
};

// Made when the game starts, not with the program: the dialogue never pays for its history.
t_jeu_ecran *ec = nullptr;

// The game as it is now.
const t_jeu &partie() { return ec->pilote.session.jeu(); }

std::string_view mot_difficulte(std::int32_t d) {
    return d <= 1 ? "facile" : d == 2 ? "moyen" : "difficile";
}
std::string en_coups(std::int32_t n) { return std::to_string(n) + (n > 1 ? " coups" : " coup"); }

// ---- Text at the terminal -------------------------------------------------------------------

// One character of UTF-8 text from `i`: its length in bytes and its width in columns. A byte that
// starts no character counts for one of each.
std::size_t caractere(std::string_view texte, std::size_t i, int &largeur) {
    std::mbstate_t etat{};
    wchar_t c = 0;
    const std::size_t n = std::mbrtowc(&c, texte.data() + i, texte.size() - i, &etat);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) {
        largeur = 1;
        return 1;
    }
    const int w = wcwidth(c);
    largeur = w < 0 ? 1 : w;
    return n;
}

int colonnes(std::string_view texte) {
    int total = 0;
    for (std::size_t i = 0; i < texte.size();) {
        int w = 0;
        i += caractere(texte, i, w);
        total += w;
    }
    return total;
}

// `texte` in lines of at most `largeur` columns, broken at a space where there is one (unless
// `aux_espaces` is false: a typed answer fills its lines); at most `nombre` lines, the last cut
// short with "…" when the text goes on.
std::vector<std::string> couper(std::string_view texte, int largeur, std::size_t nombre,
                                bool aux_espaces = true) {
    std::vector<std::string> lignes;
    while (!texte.empty() && lignes.size() < nombre && largeur > 1) {
        std::size_t fin = 0;
        std::size_t espace = std::string_view::npos;
        std::size_t avant_dernier = 0; // where the last character that fits starts
        int w = 0;
        while (fin < texte.size()) {
            int wc = 0;
            const std::size_t n = caractere(texte, fin, wc);
            if (w + wc > largeur) {
                break;
            }
            if (texte[fin] == ' ') {
                espace = fin;
            }
            avant_dernier = fin;
            w += wc;
            fin += n;
        }
        if (fin >= texte.size()) {
            lignes.emplace_back(texte);
            break;
        }
        if (lignes.size() + 1 == nombre) {
            // The last line that there is room for: the ellipsis takes its last column.
            lignes.push_back(std::string(texte.substr(0, w < largeur ? fin : avant_dernier)) + "…");
            break;
        }
        std::size_t coupure = fin;
        if (aux_espaces && texte[fin] != ' ' && espace != std::string_view::npos && espace > 0) {
            coupure = espace;
        }
        lignes.emplace_back(texte.substr(0, coupure));
        texte.remove_prefix(coupure);
        if (!texte.empty() && texte.front() == ' ') {
            texte.remove_prefix(1);
        }
    }
    return lignes;
}

void ecrire_a(int y, int x, std::string_view texte, attr_t style = A_NORMAL) {
    attron(style);
    mvaddnstr(y, x, texte.data(), static_cast<int>(texte.size()));
    attroff(style);
}

// ---- Colours --------------------------------------------------------------------------------

void looks_sans_couleur() {
    for (std::size_t k = 0; k < ec->allures.size(); ++k) {
        t_allure &a = ec->allures[k];
        a.motif = TEXTURES[k];
        a.fond = A_REVERSE;
        a.nom = A_REVERSE | A_BOLD;
        a.trait = A_NORMAL;
        a.fantome = A_DIM;
    }
    ec->silhouette = A_BOLD;
}

// Colour pairs: 1 to 10 each piece's fill, 11 to 20 its colour on the terminal's background,
// 21 the silhouette's.
constexpr short PAIRE_PIECE = 1;
constexpr short PAIRE_TRAIT = 11;
constexpr short PAIRE_SILHOUETTE = 21;

void preparer_couleurs() {
    looks_sans_couleur();
    const char *sans = std::getenv("NO_COLOR");
    if (!has_colors() || (sans != nullptr && *sans != '\0') || start_color() == ERR || COLORS < 8 ||
        COLOR_PAIRS <= PAIRE_SILHOUETTE) {
        return;
    }
    const short defaut = use_default_colors() == OK ? -1 : COLOR_BLACK;
    const bool riche = COLORS >= 256;
    bool fait = true;
    std::array<t_allure, NOMBRE_PIECES> allures{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_apparence &a = APPARENCES[k];
        const t_huit &h = HUIT[k];
        const short encre = riche ? static_cast<short>(couleur_256(a.encre)) : h.encre;
        const short fond = riche ? static_cast<short>(couleur_256(a.fond)) : h.fond;
        const short teinte = riche ? fond : h.teinte;
        const auto p = static_cast<short>(PAIRE_PIECE + k);
        const auto t = static_cast<short>(PAIRE_TRAIT + k);
        fait = fait && init_pair(p, encre, fond) == OK && init_pair(t, teinte, defaut) == OK;
        allures[k] = {COLOR_PAIR(p), riche ? std::string_view(" ") : h.motif,
                      COLOR_PAIR(p) | A_BOLD, COLOR_PAIR(t), COLOR_PAIR(t) | A_BOLD};
    }
    const short hachure =
        riche ? static_cast<short>(couleur_256(COULEUR_SILHOUETTE)) : short{COLOR_WHITE};
    fait = fait && init_pair(PAIRE_SILHOUETTE, hachure, defaut) == OK;
    if (fait) {
        ec->allures = allures;
        ec->silhouette = COLOR_PAIR(PAIRE_SILHOUETTE) | (riche ? A_NORMAL : A_BOLD);
    }
}

// ---- The board's cells ----------------------------------------------------------------------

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
void dessiner_case(const t_geometrie &g, int y, int x, const t_vue_case &v) {
    const std::int32_t piece = piece_du_code(v.code);
    if (piece < 0) {
        for (int i = 0; i < g.hc; ++i) {
            for (int k = 0; k < g.lc; ++k) {
                ecrire_a(y + i, x + k, v.silhouette ? HACHURE : " ",
                         v.silhouette ? ec->silhouette : A_NORMAL);
            }
        }
        if (!v.silhouette) {
            ecrire_a(y + g.hc / 2, x + g.lc / 2 - 1, " ·", A_DIM);
        }
        return;
    }
    const t_allure &a = ec->allures[static_cast<std::size_t>(piece)];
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
                    style = v.silhouette && v.fantome ? ec->silhouette : A_NORMAL;
                }
            }
            if (plein && v.fantome) {
                const bool hachure = v.silhouette && k % 2 == 1;
                c = hachure ? HACHURE : "░";
                style = hachure ? ec->silhouette : a.fantome;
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

int y_de_ligne(const t_geometrie &g, std::int32_t ligne) {
    return g.y_plateau + (TAILLE_PLATEAU - 1 - ligne) * g.hc;
}
int x_de_colonne(const t_geometrie &g, std::int32_t colonne) {
    return g.x_plateau + colonne * g.lc;
}

// ---- The game's screen ----------------------------------------------------------------------

void dessiner_panneau(const t_geometrie &g) {
    const t_pilote &pl = ec->pilote;
    int y = g.y_main;
    const int x = g.x_panneau;
    if (pl.defi) {
        ecrire_a(y++, x,
                 "Défi " + std::to_string(pl.defi->defi.etat.niveau) + " — " +
                     std::string(mot_difficulte(pl.defi->difficulte)),
                 A_BOLD);
        ecrire_a(y++, x, "Coups : " + std::to_string(pl.session.coups_joues()));
    } else {
        ecrire_a(y++, x, "Mode : " + std::string(nom_du_mode(partie().etat_jeu)), A_BOLD);
        ecrire_a(y++, x, "Niveau : " + std::to_string(partie().niveau));
    }
    if (pl.piece >= 0 && partie().piece[pl.piece].rotation_possible == OUI) {
        ecrire_a(y, x,
                 "Rotation : " + std::to_string(pl.rotation) + " (" +
                     std::string(NOMS_ROTATIONS[static_cast<std::size_t>(pl.rotation - 1)]) + ")");
    }
    y = y_liste_des_pieces(g) - 1;
    ecrire_a(y++, x, "Pièces [touche] :", A_BOLD);
    const auto du_mode = pieces_du_mode(pl);
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = partie().piece[k];
        const std::string touche =
            du_mode[k] ? "[" + std::to_string(k) + "]" : " " + std::to_string(k) + " ";
        const attr_t style = du_mode[k] ? A_NORMAL : A_DIM;
        const t_allure &a = ec->allures[static_cast<std::size_t>(k)];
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
        ecrire_a(y, x, std::string(HACHURE) + std::string(HACHURE), ec->silhouette);
        ecrire_a(y++, x + 3, "la silhouette à remplir");
        const auto record = meilleur(ec->progres, pl.defi->code);
        ecrire_a(y++, x,
                 record ? "Réussi, au mieux en " + en_coups(*record) + "."
                        : std::string("Pas encore réussi."));
    }
}

void dessiner_jeu(const t_geometrie &g, bool apercu_visible) {
    const t_pilote &pl = ec->pilote;
    std::string titre = "plateau — ";
    if (pl.defi) {
        titre += "défi " + std::to_string(pl.defi->defi.etat.niveau) + " — " +
                 en_coups(pl.session.coups_joues()) + (pl.defi->reussi ? " — réussi !" : "");
    } else {
        titre += std::string(nom_du_mode(partie().etat_jeu)) + " — niveau " +
                 std::to_string(partie().niveau) + (pl.session.modifiee() ? " — modifié" : "");
    }
    ecrire_a(0, 0, titre, A_BOLD);
    // The board, top row first, its numbers beside and under it.
    const t_matrice &m = partie().matrice_etat;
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
            dessiner_case(g, y_de_ligne(g, ligne), x_de_colonne(g, colonne), v);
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
            partie().piece[pl.piece].rotation_possible == OUI ? pl.rotation : R_AUCUNE;
        const t_cellules main = cellules(pl.piece, rotation, pl.curseur, 0);
        for (std::int32_t k = 0; k < main.nombre; ++k) {
            const t_case &c = main.cases[k];
            if (c.colonne < TAILLE_PLATEAU) {
                t_vue_case v;
                v.code = c.code;
                dessiner_case(g, g.y_plateau - (c.ligne + 1) * g.hc, x_de_colonne(g, c.colonne), v);
            }
        }
        const t_pose pose = apercu(pl);
        for (std::int32_t k = 0; k < pose.cellules.nombre; ++k) {
            const t_case &c = pose.cellules.cases[k];
            t_vue_case v;
            v.code = c.code;
            v.fantome = true;
            v.silhouette = (a_remplir & case_seule(c.ligne, c.colonne)) != 0;
            dessiner_case(g, y_de_ligne(g, c.ligne), x_de_colonne(g, c.colonne), v);
        }
    }
    if (apercu_visible) {
        ecrire_a(y_numeros + 1, g.x_plateau - 3, texte_apercu(pl));
    }
    dessiner_panneau(g);
}

void dessiner_aide() {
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
        ecrire_a(y, 0, APPARENCES[k].court, ec->allures[static_cast<std::size_t>(k)].nom);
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
            dessiner_case(petite, base - c.cases[k].ligne, x + 2 * c.cases[k].colonne, v);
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

// ---- The pack's list ------------------------------------------------------------------------

constexpr int LARGEUR_ENTREE = 40;
constexpr int Y_LISTE = 2;

std::int32_t taille_du_pack() { return static_cast<std::int32_t>(pack_de_defis().size()); }
// The list's rows: two columns.
std::int32_t rangs_de_la_liste() { return (taille_du_pack() + 1) / 2; }

std::string entree_de_la_liste(std::int32_t n) {
    std::string s = (n < 10 ? " " : "") + std::to_string(n) + "  ";
    std::string d(mot_difficulte(difficulte_du_pack(n, taille_du_pack())));
    d.resize(9, ' ');
    s += d + "  ";
    const auto record = meilleur(ec->progres, ec->codes_du_pack[static_cast<std::size_t>(n - 1)]);
    s += record ? "réussi en " + en_coups(*record) : std::string("à faire");
    return s;
}

void dessiner_liste() {
    const std::int32_t n = taille_du_pack();
    std::int32_t reussis = 0;
    for (const std::string &code : ec->codes_du_pack) {
        reussis += meilleur(ec->progres, code).has_value() ? 1 : 0;
    }
    ecrire_a(0, 0,
             "plateau — les défis — " + std::to_string(reussis) + " réussi" +
                 (reussis > 1 ? "s" : "") + " sur " + std::to_string(n),
             A_BOLD);
    for (int x = 0; x < 2 * LARGEUR_ENTREE; x += LARGEUR_ENTREE) {
        ecrire_a(Y_LISTE - 1, x, "  N°  difficulté  fait", A_DIM);
    }
    for (std::int32_t k = 1; k <= n; ++k) {
        const int y = Y_LISTE + (k - 1) % rangs_de_la_liste();
        const int x = (k - 1) / rangs_de_la_liste() * LARGEUR_ENTREE;
        std::string e = entree_de_la_liste(k);
        e.append(static_cast<std::size_t>(std::max(0, LARGEUR_ENTREE - 2 - colonnes(e))), ' ');
        ecrire_a(y, x, k == ec->choisi ? ">" : " ", A_BOLD);
        ecrire_a(y, x + 1, e, k == ec->choisi ? A_REVERSE : A_NORMAL);
    }
}

// ---- Drawing it all -------------------------------------------------------------------------

// Whether the message takes the preview's line: a long one, at the smallest sizes.
bool message_sur_l_apercu() {
    const t_geometrie g = geometrie();
    return g.y_plateau + TAILLE_PLATEAU * g.hc + 1 >= LINES - 4 &&
           couper(ec->message, COLS, 2, !ec->saisie).size() > 1;
}

// The key lines at the bottom, from the table of commands: its keys and words, as many on the
// first line as fit, the rest on the second; what does not fit is left to the help. In free
// play there is no hint; in a challenge no game mode to go into, and saving and opening, which
// belong to free play, give their room to the hint and the code.
std::array<std::string, 2> lignes_des_touches() {
    if (ec->liste) {
        return {"↑↓←→ choisir  0-9 numéro  Entrée jouer  q quitter", ""};
    }
    std::array<std::string, 2> l;
    std::array<int, 2> largeurs{};
    std::size_t n = 0;
    for (const t_ligne_commande &c : COMMANDES) {
        const bool ici = ec->pilote.defi ? c.commande != t_commande::mode_jeu &&
                                               c.commande != t_commande::enregistrer &&
                                               c.commande != t_commande::ouvrir
                                         : c.commande != t_commande::indice;
        if (c.barre.empty() || (c.ou & A_L_ECRAN) == 0 || !ici) {
            continue;
        }
        const std::string morceau = std::string(c.barre) + " " + std::string(c.libelle);
        const int largeur = colonnes(morceau);
        for (; n < l.size(); ++n) {
            const int avec = largeurs[n] + (l[n].empty() ? 0 : 2) + largeur;
            if (avec <= COLS - 1) {
                l[n] += (l[n].empty() ? "" : "  ") + morceau;
                largeurs[n] = avec;
                break;
            }
            if (n + 1 == l.size()) {
                break; // no room left: the help has it
            }
        }
    }
    return l;
}

void dessiner() {
    erase();
    if (!assez_grand()) {
        int y = LINES / 2;
        for (const std::string &l : couper(TROP_PETIT, COLS, 2)) {
            ecrire_a(y++, 0, l, A_BOLD);
        }
        ecrire_a(y++, 0, "q : quitter");
        // A question still waits for its answer: it stays in sight.
        if (ec->question) {
            for (const std::string &l : couper(ec->message, COLS, 2)) {
                ecrire_a(++y, 0, l, A_BOLD);
            }
        }
    } else if (ec->aide) {
        dessiner_aide();
    } else {
        // The message on its line; a long one starts on the line above, the preview's at the
        // smallest size, which gives it up then.
        const std::vector<std::string> message = couper(ec->message, COLS, 2, !ec->saisie);
        const int y_message = LINES - 2 - static_cast<int>(message.size());
        if (ec->liste) {
            dessiner_liste();
        } else {
            dessiner_jeu(geometrie(), !message_sur_l_apercu());
        }
        for (std::size_t k = 0; k < message.size(); ++k) {
            ecrire_a(y_message + static_cast<int>(k), 0, message[k], A_BOLD);
        }
        // An answer offered in a prompt shows as such: typing replaces it.
        if (ec->debut_saisie != std::string::npos && message.size() == 1) {
            const std::string_view m = ec->message;
            ecrire_a(y_message, colonnes(m.substr(0, ec->debut_saisie)),
                     m.substr(ec->debut_saisie, ec->fin_saisie - ec->debut_saisie),
                     A_BOLD | A_REVERSE);
        }
        const auto lignes = lignes_des_touches();
        ecrire_a(LINES - 2, 0, lignes[0]);
        ecrire_a(LINES - 1, 0, lignes[1]);
    }
    if (refresh() == ERR) {
        ec->perdu = true;
    }
}

// ---- Keys and clicks ------------------------------------------------------------------------

// A click as ncurses decoded it: a press of the first button.
bool clic_de_ncurses() {
    MEVENT m;
    if (getmouse(&m) != OK || (m.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) == 0) {
        return false;
    }
    ec->clic_y = m.y;
    ec->clic_x = m.x;
    return true;
}

// A mouse report's button byte: a press of the first button, no motion, no wheel.
bool appui_premier_bouton(int b) { return (b & 0x63) == 0; }

// After ESC [ <: a report in the SGR encoding, "b;x;y" then M for a press or m for a release.
// False for what is passed over (a release, another button, a motion).
bool souris_sgr(wint_t &t) {
    std::array<int, 3> v{};
    std::size_t k = 0;
    for (int n = 0; n < 24; ++n) {
        wint_t c = 0;
        if (get_wch(&c) != OK) {
            break;
        }
        if (c >= '0' && c <= '9') {
            v[k] = v[k] < 100000 ? v[k] * 10 + static_cast<int>(c - '0') : v[k];
        } else if (c == ';' && k < 2) {
            ++k;
        } else if ((c == 'M' || c == 'm') && k == 2) {
            if (c == 'm' || !appui_premier_bouton(v[0])) {
                return false;
            }
            ec->clic_x = v[1] - 1;
            ec->clic_y = v[2] - 1;
            t = CLIC;
            return true;
        } else {
            break;
        }
    }
    t = TOUCHE_INCONNUE;
    return true;
}

// After ESC [ M: a report in the older encoding, three bytes of the button and the cell, each
// plus 32.
bool souris_x10(wint_t &t) {
    std::array<wint_t, 3> v{};
    for (wint_t &c : v) {
        if (get_wch(&c) != OK || c < 32 || c > 255) {
            t = TOUCHE_INCONNUE;
            return true;
        }
    }
    if (!appui_premier_bouton(static_cast<int>(v[0]) - 32)) {
        return false;
    }
    ec->clic_x = static_cast<int>(v[1]) - 33;
    ec->clic_y = static_cast<int>(v[2]) - 33;
    t = CLIC;
    return true;
}

// After Escape, what ncurses left to read: a mouse report in the encoding that the terminal's
// description does not name (where it names the older one, a terminal that reports in SGR's
// anyway must not have its report taken for keys), another sequence that no key of it matches,
// or Escape itself. False for what is passed over.
bool apres_echap(wint_t &t) {
    struct t_delai {
        t_delai() { timeout(50); } // the rest of a sequence comes with it
        ~t_delai() { timeout(200); }
    } delai;
    wint_t c = 0;
    const int r = get_wch(&c);
    if (r == ERR) {
        t = ECHAP;
        return true;
    }
    if (r == KEY_CODE_YES) {
        ungetch(static_cast<int>(c));
        t = ECHAP;
        return true;
    }
    if (c == '[') {
        if (get_wch(&c) != OK) {
            t = TOUCHE_INCONNUE;
            return true;
        }
        if (c == '<') {
            return souris_sgr(t);
        }
        if (c == 'M') {
            return souris_x10(t);
        }
        // Another sequence: its parameters up to its final byte.
        for (int n = 0; n < 32 && (c < 0x40 || c > 0x7E); ++n) {
            if (get_wch(&c) != OK) {
                break;
            }
        }
        t = TOUCHE_INCONNUE;
        return true;
    }
    if (c == 'O') {
        // A keypad key that the description does not name, and its last byte; or Alt-O alone.
        if (get_wch(&c) == KEY_CODE_YES) {
            ungetch(static_cast<int>(c)); // Alt-O, then a key of its own
        }
        t = TOUCHE_INCONNUE;
        return true;
    }
    unget_wch(static_cast<wchar_t>(c));
    t = ECHAP;
    return true;
}

// Whether the terminal hung up: a read would then fail at once, every time.
bool entree_perdue() {
    pollfd p{0, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The next key; false once SIGTERM asks to stop or the terminal is lost. Ctrl-C comes as the key
// CTRL_C, whether the terminal sends it as a signal or as its byte; a click as CLIC, its cell in
// ec->clic_*. A resize redraws.
bool touche(wint_t &t) {
    for (;;) {
        if (fin_demandee != 0 || ec->perdu) {
            return false;
        }
        if (interruption != 0) {
            interruption = 0;
            t = CTRL_C;
            return true;
        }
        const int r = get_wch(&t);
        if (r == ERR) {
            if (entree_perdue()) {
                ec->perdu = true; // the terminal is gone: no key will ever come
                return false;
            }
            continue; // the wait timed out, or a signal cut it: look at the flags again
        }
        if (r == KEY_CODE_YES) {
            if (t == KEY_RESIZE) {
                // What the terminal kept of the old screen is not known: everything is drawn
                // again.
                clearok(curscr, TRUE);
                dessiner();
                continue;
            }
            if (t == KEY_MOUSE) {
                if (clic_de_ncurses()) {
                    t = CLIC;
                    return true;
                }
                continue;
            }
            t = code_de(static_cast<int>(t));
            return true;
        }
        if (t == ECHAP && !apres_echap(t)) {
            continue;
        }
        return true;
    }
}

bool est_entree(wint_t t) { return t == '\n' || t == '\r' || t == code_de(KEY_ENTER); }

// A line typed on the message line, starting from `reponse`, which is offered: Enter keeps it,
// typing replaces it, Backspace or → edits it. Escape cancels; Ctrl-C cancels and asks to quit.
t_reponse demander(std::string_view question, std::string &reponse) {
    bool offerte = !reponse.empty();
    t_reponse fin = t_reponse::annulee;
    ec->saisie = true;
    for (;;) {
        // An answer longer than the two lines shows its end, where it is typed.
        std::size_t debut = 0;
        while (debut < reponse.size() &&
               colonnes(question) + colonnes(std::string_view(reponse).substr(debut)) + 2 >
                   2 * COLS - 1) {
            int w = 0;
            debut += caractere(reponse, debut, w);
        }
        ec->message = std::string(question) + (debut > 0 ? "…" : "") + reponse.substr(debut) + "▏";
        ec->debut_saisie = offerte && debut == 0 ? question.size() : std::string::npos;
        ec->fin_saisie = question.size() + reponse.size();
        dessiner();
        wint_t t = 0;
        if (!touche(t)) {
            break;
        }
        if (t == CTRL_C) {
            ec->interrompu = true;
            fin = t_reponse::interrompue;
            break;
        }
        if (!assez_grand()) {
            continue; // the prompt is out of sight: only quitting acts
        }
        if (t == ECHAP) {
            break;
        }
        if (est_entree(t)) {
            fin = t_reponse::donnee;
            break;
        }
        if (t == code_de(KEY_BACKSPACE) || t == 127 || t == 8) {
            // Back over one character, whatever its length in UTF-8.
            while (!reponse.empty() &&
                   (static_cast<unsigned char>(reponse.back()) & 0xC0) == 0x80) {
                reponse.pop_back();
            }
            if (!reponse.empty()) {
                reponse.pop_back();
            }
            offerte = false;
            continue;
        }
        if (t == code_de(KEY_RIGHT) || t == code_de(KEY_END)) {
            offerte = false;
            continue;
        }
        if (t < 0x20 || t >= 0x110000 || reponse.size() > 4000) {
            continue; // no control character goes into a name
        }
        char octets[8];
        std::mbstate_t etat{};
        const std::size_t n = std::wcrtomb(octets, static_cast<wchar_t>(t), &etat);
        if (n != static_cast<std::size_t>(-1)) {
            if (offerte) {
                reponse.clear();
                offerte = false;
            }
            reponse.append(octets, n);
        }
    }
    ec->debut_saisie = std::string::npos;
    ec->saisie = false;
    return fin;
}

// A question answered by o or n (or Escape); Ctrl-C, which asks to quit, answers too.
t_choix confirmer(std::string_view question) {
    ec->message = std::string(question);
    ec->question = true;
    t_choix choix = t_choix::non;
    for (;;) {
        dessiner();
        wint_t t = 0;
        if (!touche(t)) {
            break;
        }
        if (t == CTRL_C) {
            choix = t_choix::interrompu;
            break;
        }
        if (t == 'o' || t == 'O') {
            choix = t_choix::oui;
            break;
        }
        if (t == 'n' || t == 'N' || t == ECHAP) {
            break;
        }
    }
    ec->question = false;
    return choix;
}

// Whether the player may go now: at once when nothing would be lost, else once confirmed, by o
// or by a second Ctrl-C.
bool partir() {
    const t_pilote &p = ec->pilote;
    const bool a_perdre = p.session.modifiee() && !(p.defi && p.defi->reussi);
    if (!a_perdre) {
        return true;
    }
    if (confirmer(p.defi ? "Le défi n'est pas réussi : quitter ? (o/n)"
                         : "La partie n'est pas enregistrée : quitter ? (o/n)") == t_choix::non) {
        ec->message = MESSAGE_CONTINUE;
        return false;
    }
    return true;
}

void enregistrer() {
    // A challenge's own file is never offered: saving a game in progress over it would lose it.
    std::string nom = ec->pilote.defi ? std::string() : ec->nom_fichier;
    if (demander("Nom du fichier : ", nom) != t_reponse::donnee || nom.empty()) {
        ec->message = "Sauvegarde annulée.";
        return;
    }
    std::string niveau = niveau_propose(ec->pilote);
    if (partie().etat_jeu != ETAT_JEU_EN_JEU &&
        demander("Niveau : ", niveau) != t_reponse::donnee) {
        ec->message = "Sauvegarde annulée.";
        return;
    }
    ec->message = enregistrer(ec->pilote, nom, niveau, nom).message;
    if (ec->message.starts_with("Partie enregistrée")) {
        ec->nom_fichier = nom;
    }
}

void ouvrir() {
    std::string nom;
    if (demander("Ouvrir le fichier : ", nom) != t_reponse::donnee || nom.empty()) {
        ec->message = "Ouverture annulée.";
        return;
    }
    const t_effet e = ouvrir_fichier(ec->pilote, nom);
    ec->message = e.message;
    if (e.change) {
        ec->nom_fichier = nom;
    }
}

// A click: on the panel's list, its piece is chosen; on a column, the cursor goes there; on a
// piece of the board, it is chosen.
void cliquer() {
    const t_geometrie g = geometrie();
    const int y = ec->clic_y;
    const int x = ec->clic_x;
    const int premiere = y_liste_des_pieces(g);
    if (x >= g.x_panneau && y >= premiere && y < premiere + NOMBRE_PIECES) {
        const t_effet e = choisir(ec->pilote, y - premiere);
        if (!e.message.empty()) {
            ec->message = e.message;
        }
        return;
    }
    const int colonne = (x - g.x_plateau) / g.lc;
    if (x < g.x_plateau || colonne >= TAILLE_PLATEAU || y < g.y_main ||
        y > g.y_plateau + TAILLE_PLATEAU * g.hc) {
        return;
    }
    const int rang = (y - g.y_plateau) / g.hc;
    const bool sur_le_plateau = y >= g.y_plateau && rang < TAILLE_PLATEAU;
    cliquer_case(ec->pilote, sur_le_plateau ? TAILLE_PLATEAU - 1 - rang : -1, colonne);
    ec->pilote.curseur = colonne;
}

// A key as the table of commands names it; empty for one that it has no name for.
std::string nom_de_touche(wint_t t) {
    switch (t) {
    case code_de(KEY_LEFT):
        return "Gauche";
    case code_de(KEY_RIGHT):
        return "Droite";
    case code_de(KEY_UP):
        return "Haut";
    case code_de(KEY_DOWN):
        return "Bas";
    case '\n':
    case '\r':
    case code_de(KEY_ENTER):
        return "Entrée";
    case ' ':
        return "Espace";
    case code_de(KEY_DC):
        return "Suppr";
    case ECHAP:
        return "Échap";
    case 0x12:
        return "Ctrl-R";
    case CTRL_C:
        return "Ctrl-C";
    default:
        break;
    }
    if (t < 0x20 || t >= 0x110000) {
        return {};
    }
    char octets[8];
    std::mbstate_t etat{};
    const std::size_t n = std::wcrtomb(octets, static_cast<wchar_t>(t), &etat);
    return n == static_cast<std::size_t>(-1) ? std::string() : std::string(octets, n);
}

// ---- The challenges -------------------------------------------------------------------------

void commencer_defi(const t_defi &d) { ec->message = jouer_defi(ec->pilote, d).message; }

// The move that solved the challenge: its count kept when it betters the record, and what comes
// next.
void apres_reussite() {
    const t_pilote &p = ec->pilote;
    if (!p.defi) {
        return;
    }
    const std::int32_t coups = p.session.coups_joues();
    const auto avant = meilleur(ec->progres, p.defi->code);
    const std::string probleme = noter_reussite(ec->progres, p.defi->code, coups);
    std::string s = ec->message;
    if (avant && *avant < coups) {
        s += " Le record reste " + en_coups(*avant) + ".";
    } else if (avant && *avant > coups) {
        s += " Record battu : " + en_coups(*avant) + " avant.";
    }
    const std::int32_t n = p.defi->numero_du_pack;
    if (n > 0 && n < taille_du_pack()) {
        s += " n : le défi suivant.";
    } else if (n == taille_du_pack()) {
        s += " C'était le dernier défi du pack.";
    }
    if (!probleme.empty()) {
        s += " " + probleme;
    }
    ec->message = s;
}

// ---- The game's loop ------------------------------------------------------------------------

// Runs one key; false when the player goes.
bool jouer_touche(wint_t t) {
    const bool petit = !assez_grand();
    if (petit && t != 'q' && t != CTRL_C) {
        return true; // behind the notice nothing is seen: only quitting acts
    }
    if (ec->aide && !petit && t != CTRL_C) {
        ec->aide = false;
        return true;
    }
    ec->aide = false;
    if (t == CLIC) {
        cliquer();
        return true;
    }
    const t_effet effet = executer_touche(ec->pilote, nom_de_touche(t), A_L_ECRAN);
    if (!effet.message.empty()) {
        ec->message = effet.message;
    } else if (message_sur_l_apercu()) {
        ec->message.clear(); // read by now: the preview of the move being made comes back
    }
    if (effet.reussi) {
        apres_reussite();
    }
    switch (effet.suite) {
    case t_suite::rien:
        break;
    case t_suite::demander_enregistrement:
        enregistrer();
        break;
    case t_suite::demander_ouverture:
        ouvrir();
        break;
    case t_suite::confirmer_nouvelle:
        switch (confirmer(QUESTION_NOUVELLE)) {
        case t_choix::oui:
            ec->message = nouvelle_partie(ec->pilote).message;
            break;
        case t_choix::interrompu:
            ec->interrompu = true;
            [[fallthrough]];
        case t_choix::non:
            ec->message = MESSAGE_CONTINUE;
            break;
        }
        break;
    case t_suite::basculer_aide:
        ec->aide = true;
        break;
    case t_suite::defi_suivant: {
        t_defi d;
        const std::int32_t n = ec->pilote.defi ? ec->pilote.defi->numero_du_pack + 1 : 0;
        if (defi_du_pack(n, d)) {
            commencer_defi(d);
        }
        break;
    }
    case t_suite::quitter:
        return !partir();
    }
    if (ec->interrompu) {
        ec->interrompu = false;
        return !partir();
    }
    return true;
}

// The pack's list until a challenge is chosen: its number, or 0 when the player goes.
std::int32_t choisir_un_defi() {
    const std::int32_t n = taille_du_pack();
    const std::int32_t rangs = rangs_de_la_liste();
    ec->liste = true;
    ec->choisi = 1;
    for (std::int32_t k = 1; k <= n; ++k) {
        if (!meilleur(ec->progres, ec->codes_du_pack[static_cast<std::size_t>(k - 1)])) {
            ec->choisi = k; // the first one still to do
            break;
        }
    }
    std::int32_t choix = 0;
    while (choix == 0) {
        dessiner();
        wint_t t = 0;
        if (!touche(t) || t == 'q' || t == CTRL_C) {
            break;
        }
        if (!assez_grand()) {
            continue;
        }
        const std::string chiffres = std::move(ec->chiffres);
        ec->chiffres.clear();
        if (t == CLIC) {
            const int rang = ec->clic_y - Y_LISTE;
            const int k = ec->clic_x / LARGEUR_ENTREE * rangs + rang + 1;
            if (rang >= 0 && rang < rangs && ec->clic_x >= 0 && k <= n) {
                choix = k;
            }
        } else if (t == code_de(KEY_UP) || t == 'k') {
            ec->choisi = std::max(1, ec->choisi - 1);
        } else if (t == code_de(KEY_DOWN) || t == 'j') {
            ec->choisi = std::min(n, ec->choisi + 1);
        } else if (t == code_de(KEY_LEFT) || t == 'h') {
            ec->choisi = ec->choisi > rangs ? ec->choisi - rangs : ec->choisi;
        } else if (t == code_de(KEY_RIGHT) || t == 'l') {
            ec->choisi = ec->choisi + rangs <= n ? ec->choisi + rangs : ec->choisi;
        } else if (est_entree(t) || t == ' ') {
            choix = ec->choisi;
        } else if (t >= '0' && t <= '9') {
            // Digits typed one after the other make a number: 1 then 2 is the twelfth.
            const std::int32_t chiffre = static_cast<std::int32_t>(t - '0');
            const std::int32_t suite = chiffres.empty() ? -1 : (chiffres[0] - '0') * 10 + chiffre;
            if (suite >= 1 && suite <= n) {
                ec->choisi = suite;
            } else if (chiffre >= 1 && chiffre <= n) {
                ec->choisi = chiffre;
                ec->chiffres = std::string(1, static_cast<char>(t));
            }
        } else {
            ec->message = "Touche inconnue : les flèches ou un numéro choisissent, Entrée joue, "
                          "q quitte.";
        }
    }
    ec->liste = false;
    return choix;
}

void jouer() {
    for (;;) {
        dessiner();
        wint_t t = 0;
        if (!touche(t) || !jouer_touche(t)) {
            break;
        }
    }
}

bool terminal_plein_ecran() {
    const char *sorte = std::getenv("TERM");
    return isatty(0) == 1 && isatty(1) == 1 && sorte != nullptr && *sorte != '\0' &&
           std::string_view(sorte) != "dumb";
}

// A sequence for the terminal that ncurses has no call for, written at once: putp goes through
// the C library's buffer, which ncurses does not flush.
bool envoyer(const char *sequence) { return putp(sequence) != ERR && std::fflush(stdout) == 0; }

// Ctrl-C read as its byte, in its place among the keys: as a signal it may be seen only after
// the keys typed behind it (a quick Ctrl-C then o would open a file, then ask to quit), and the
// terminal throws away what was typed before it. Ctrl-Z and the quit key keep their signals.
// Saved as the program's mode, so that coming back from a suspension keeps it; endwin gives back
// the user's own. Where it cannot be done, the signal still comes as the key.
void sans_signal_pour_ctrl_c() {
    termios modes{};
    if (tcgetattr(0, &modes) != 0) {
        return;
    }
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    if (tcsetattr(0, TCSANOW, &modes) == 0) {
        def_prog_mode();
    }
}

// The terminal taken full screen; false, said on standard error, when it cannot be.
bool ouvrir_l_ecran() {
    struct sigaction fin {};
    fin.sa_handler = &noter_fin;
    sigemptyset(&fin.sa_mask);
    struct sigaction interrompre = fin;
    interrompre.sa_handler = &noter_interruption;
    if (sigaction(SIGTERM, &fin, nullptr) != 0 || sigaction(SIGINT, &interrompre, nullptr) != 0 ||
        initscr() == nullptr) {
        dire_sur_erreur("plateau: le terminal ne permet pas le plein ecran\n");
        return false;
    }
    cbreak();
    noecho();
    nonl();
    sans_signal_pour_ctrl_c();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    timeout(200);
    curs_set(0);
    // Every button's events, those passed over too: ncurses would otherwise wait on, reading,
    // after one it was not asked for.
    if (mousemask(ALL_MOUSE_EVENTS, nullptr) != 0) {
        mouseinterval(0); // a press is a click at once: no wait to tell it from a double click
        // Reports in SGR's encoding, which every column can be told in, whatever the terminal's
        // description asks for; both encodings are read.
        if (!envoyer("\033[?1006h")) {
            ec->message = "La souris ne pourra peut-être pas servir.";
        }
    }
    preparer_couleurs();
    return true;
}

// The terminal given back as it was; the exit status.
int fermer_l_ecran() {
    const bool souris_rendue = envoyer("\033[?1006l");
    const bool rendu = endwin() != ERR && souris_rendue;
    if (fin_demandee != 0) {
        return 128 + fin_demandee;
    }
    if (!rendu || ec->perdu) {
        dire_sur_erreur("plateau: le terminal n'a pas pu etre ecrit jusqu'au bout\n");
        return 1;
    }
    return 0;
}

bool preparer(std::string_view option) {
    if (!terminal_plein_ecran()) {
        dire_sur_erreur("plateau: " + std::string(option) +
                        " demande un terminal plein ecran sur l'entree et la sortie standard "
                        "(TERM ni vide ni dumb)\n");
        return false;
    }
    return true;
}

} // namespace

int jouer_a_l_ecran(const char *fichier) {
    if (!preparer("--ecran")) {
        return 2;
    }
    t_jeu_ecran jeu_ecran;
    ec = &jeu_ecran;
    commencer(ec->pilote);
    if (fichier != nullptr) {
        t_refus refus;
        if (!ec->pilote.session.ouvrir_fichier(fichier, refus)) {
            dire_sur_erreur("plateau: " + citer(fichier) + ": " +
                            (refus.ligne > 0 ? "ligne " + std::to_string(refus.ligne) + ": " : "") +
                            refus.raison + "\n");
            return 1;
        }
        ec->nom_fichier = fichier;
    }
    // Letters with accents and the drawing's characters need the terminal's character set.
    std::setlocale(LC_ALL, "");
    if (!ouvrir_l_ecran()) {
        return 2;
    }
    garder_un_choix(ec->pilote);
    jouer();
    return fermer_l_ecran();
}

int jouer_un_defi_a_l_ecran(const char *argument) {
    if (!preparer("--defi")) {
        return 2;
    }
    t_jeu_ecran jeu_ecran;
    ec = &jeu_ecran;
    commencer(ec->pilote);
    t_defi d;
    if (argument != nullptr) {
        std::string raison;
        if (!lire_defi(argument, d, raison)) {
            dire_sur_erreur("plateau: " + citer(argument) + ": " + raison + "\n");
            return 1;
        }
    }
    for (std::int32_t k = 1; k <= taille_du_pack(); ++k) {
        t_defi du_pack;
        ec->codes_du_pack.push_back(defi_du_pack(k, du_pack) ? code_du_defi(du_pack)
                                                             : std::string());
    }
    std::setlocale(LC_ALL, "");
    const std::string note = charger_progres(
        ec->progres, chemin_du_progres(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
    if (!ouvrir_l_ecran()) {
        return 2;
    }
    if (argument == nullptr) {
        ec->message = note.empty() ? "Choisissez un défi, puis Entrée : il se joue avec le cube "
                                     "et les escaliers."
                                   : note;
        const std::int32_t numero = choisir_un_defi();
        if (numero == 0 || !defi_du_pack(numero, d)) {
            return fermer_l_ecran();
        }
    }
    commencer_defi(d);
    if (argument != nullptr && !note.empty()) {
        ec->message = note; // what became of the progress matters more than the greeting
    }
    jouer();
    return fermer_l_ecran();
}

#endif
