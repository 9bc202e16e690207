// The full-screen game: the board large, the chosen piece over it and its ghost where it would
// rest, a panel of the pieces, a message line that nothing scrolls away, every move by one key.
#include "ecran.h"

#include "board/plateau.h"
#include "console/texte.h"
#include "images/apparence.h"
#include "images/images.h"
#include "session/session.h"
#include "state/jeu.h"
#include "statefile/fichier_xml.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#ifndef PLATEAU_SANS_NCURSES
#include <clocale>
#include <cwchar>
#include <ncurses.h>
#include <unistd.h>
#endif

namespace {

void dire_sur_erreur(const std::string &texte) { std::fputs(texte.c_str(), stderr); }

} // namespace

#ifdef PLATEAU_SANS_NCURSES

int jouer_a_l_ecran(const char *) {
    dire_sur_erreur("plateau: --ecran n'existe pas dans cette version (sans ncurses) ; le "
                    "dialogue, sans option, reste le meme\n");
    return 2;
}

#else

namespace {

constexpr std::string_view TROP_PETIT = "Agrandissez la fenêtre (80 x 24 au moins)";
constexpr int COLONNES_MIN = 80;
constexpr int LIGNES_MIN = 24;

volatile std::sig_atomic_t signal_recu = 0;
void noter_signal(int s) { signal_recu = s; }

// Where everything goes, worked out from the terminal's size.
struct t_geometrie {
    int lc = 4, hc = 2; // a cell's width and height
    int x_plateau = 4;  // the board's left edge
    int y_main = 1;     // the top of the room for the chosen piece above the board
    int y_plateau = 7;  // the board's top row
    int x_panneau = 32; // the side panel
    bool assez = true;  // the terminal is large enough
};

t_geometrie geometrie() {
    t_geometrie g;
    g.assez = COLS >= COLONNES_MIN && LINES >= LIGNES_MIN;
    if (COLS >= 110 && LINES >= 36) {
        g.lc = 6;
        g.hc = 3; // more room: larger cells
    }
    g.y_main = 1;
    g.y_plateau = g.y_main + 3 * g.hc;
    g.x_panneau = g.x_plateau + TAILLE_PLATEAU * g.lc + 4;
    return g;
}

struct t_jeu_ecran {
    std::int32_t curseur = 0;
    std::int32_t piece = -1;
    std::int32_t rotation = R_HAUT_GAUCHE;
    std::string message = "Bienvenue : ? affiche l'aide.";
    bool couleurs = false;
    bool aide = false;
};

t_jeu_ecran e;

// Colour pairs: 1 to 10 each piece on its colour, 11 to 20 its ghost (its colour on the
// terminal's own background).
constexpr short PAIRE_PIECE = 1;
constexpr short PAIRE_FANTOME = 11;

short couleur_proche(std::string_view hex) {
    if (COLORS >= 256) {
        return static_cast<short>(couleur_256(hex));
    }
    // The eight colours every colour terminal has: the nearest by its components.
    const t_rvb c = rvb(hex);
    short meilleure = COLOR_BLACK;
    std::int32_t distance = 1 << 30;
    for (short k = 0; k < 8; ++k) {
        const t_rvb b = {(k & 1) ? 205 : 0, (k & 2) ? 205 : 0, (k & 4) ? 205 : 0};
        const std::int32_t d =
            (c.r - b.r) * (c.r - b.r) + (c.v - b.v) * (c.v - b.v) + (c.b - b.b) * (c.b - b.b);
        if (d < distance) {
            distance = d;
            meilleure = k;
        }
    }
    return meilleure;
}

void preparer_couleurs() {
    const char *sans = std::getenv("NO_COLOR");
    e.couleurs = has_colors() && (sans == nullptr || *sans == '\0');
    if (!e.couleurs) {
        return;
    }
    start_color();
    use_default_colors();
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_apparence &a = APPARENCES[k];
        init_pair(static_cast<short>(PAIRE_PIECE + k), couleur_proche(a.encre),
                  couleur_proche(a.fond));
        init_pair(static_cast<short>(PAIRE_FANTOME + k), couleur_proche(a.fond), -1);
    }
}

attr_t style_piece(std::int32_t piece) {
    return e.couleurs ? COLOR_PAIR(PAIRE_PIECE + piece) | A_BOLD : A_REVERSE | A_BOLD;
}
attr_t style_fantome(std::int32_t piece) {
    return e.couleurs ? COLOR_PAIR(PAIRE_FANTOME + piece) | A_BOLD : A_DIM;
}

void ecrire_a(int y, int x, std::string_view texte, attr_t style = A_NORMAL) {
    attron(style);
    mvaddnstr(y, x, texte.data(), static_cast<int>(texte.size()));
    attroff(style);
}

// The pieces of the current mode, in id order: those that the piece prompt offers to add or
// to take off.
std::array<bool, NOMBRE_PIECES> pieces_du_mode() {
    const auto ajout = session_pieces_offertes(true);
    const auto retrait = session_pieces_offertes(false);
    std::array<bool, NOMBRE_PIECES> r{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        r[k] = ajout[k] || retrait[k];
    }
    return r;
}

// The chosen piece stays one of the mode's.
void garder_un_choix() {
    const auto du_mode = pieces_du_mode();
    if (e.piece >= 0 && du_mode[e.piece]) {
        return;
    }
    e.piece = -1;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (du_mode[k]) {
            e.piece = k;
            break;
        }
    }
    if (e.piece >= 0 && jeu.piece[e.piece].rotation_possible == OUI) {
        e.rotation = jeu.piece[e.piece].rotation;
    }
}

void choisir(std::int32_t piece) {
    e.piece = piece;
    if (jeu.piece[piece].rotation_possible == OUI) {
        e.rotation = jeu.piece[piece].rotation;
    }
}

// One cell of the board or of the piece above it, its top left corner at (y, x).
void dessiner_case(const t_geometrie &g, int y, int x, std::int32_t code, bool fantome) {
    const std::int32_t piece = piece_du_code(code);
    const std::string_view nom = texte_de_case(code);
    for (int i = 0; i < g.hc; ++i) {
        if (piece < 0) {
            ecrire_a(y + i, x, std::string(static_cast<std::size_t>(g.lc), ' '));
            if (i == g.hc / 2) {
                ecrire_a(y + i, x + g.lc / 2 - 1, " ·", A_DIM);
            }
            continue;
        }
        const attr_t style = fantome ? style_fantome(piece) : style_piece(piece);
        std::string ligne;
        for (int k = 0; k < g.lc; ++k) {
            ligne += fantome ? "░" : " ";
        }
        ecrire_a(y + i, x, ligne, style);
        if (i == g.hc / 2) {
            ecrire_a(y + i, x + (g.lc - 2) / 2, nom, style);
        }
    }
}

int y_de_ligne(const t_geometrie &g, std::int32_t ligne) {
    return g.y_plateau + (TAILLE_PLATEAU - 1 - ligne) * g.hc;
}
int x_de_colonne(const t_geometrie &g, std::int32_t colonne) {
    return g.x_plateau + colonne * g.lc;
}

constexpr std::string_view NOMS_ROTATIONS[] = {"haut gauche",   "haut droite",   "droite gauche",
                                               "droite droite", "gauche gauche", "gauche droite"};

void dessiner_panneau(const t_geometrie &g) {
    int y = g.y_main;
    const int x = g.x_panneau;
    ecrire_a(y++, x, "Mode : " + std::string(nom_du_mode(jeu.etat_jeu)), A_BOLD);
    ecrire_a(y++, x, "Niveau : " + std::to_string(jeu.niveau));
    if (e.piece >= 0 && jeu.piece[e.piece].rotation_possible == OUI) {
        ecrire_a(y, x,
                 "Rotation : " + std::to_string(e.rotation) + " (" +
                     std::string(NOMS_ROTATIONS[e.rotation - 1]) + ")");
    }
    y += 2;
    ecrire_a(y++, x, "Pièces [touche] :", A_BOLD);
    const auto du_mode = pieces_du_mode();
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = jeu.piece[k];
        const std::string touche =
            du_mode[k] ? "[" + std::to_string(k) + "]" : " " + std::to_string(k) + " ";
        const attr_t style = du_mode[k] ? A_NORMAL : A_DIM;
        ecrire_a(y, x, k == e.piece ? ">" : " ", A_BOLD);
        ecrire_a(y, x + 1, touche, style);
        ecrire_a(y, x + 5, APPARENCES[k].court, style_piece(k));
        ecrire_a(y, x + 8, p.nom, style);
        ecrire_a(y, x + 29, p.dans_le_jeu == OUI ? "sur le plateau" : "hors du plateau", style);
        ++y;
    }
}

void dessiner_jeu(const t_geometrie &g) {
    ecrire_a(0, 0,
             "plateau — " + std::string(nom_du_mode(jeu.etat_jeu)) + " — niveau " +
                 std::to_string(jeu.niveau) + (session_modifiee() ? " — modifié" : ""),
             A_BOLD);
    // The board, top row first, its numbers beside and under it.
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            dessiner_case(g, y_de_ligne(g, ligne), x_de_colonne(g, colonne),
                          jeu.matrice_etat[ligne][colonne], false);
        }
        ecrire_a(y_de_ligne(g, ligne) + g.hc / 2, g.x_plateau - 3, std::to_string(ligne));
    }
    const int y_numeros = g.y_plateau + TAILLE_PLATEAU * g.hc;
    for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
        ecrire_a(y_numeros, x_de_colonne(g, colonne) + g.lc / 2 - 1, " " + std::to_string(colonne),
                 colonne == e.curseur ? A_REVERSE : A_NORMAL);
    }
    // The chosen piece above the cursor, as it would lie, and its ghost where it would rest.
    std::string apercu;
    if (e.piece >= 0 && jeu.piece[e.piece].dans_le_jeu == NON &&
        session_pieces_offertes(true)[e.piece]) {
        const std::int32_t rotation =
            jeu.piece[e.piece].rotation_possible == OUI ? e.rotation : R_AUCUNE;
        const t_cellules main = cellules(e.piece, rotation, e.curseur, 0);
        for (std::int32_t k = 0; k < main.nombre; ++k) {
            const t_case &c = main.cases[k];
            if (c.colonne < TAILLE_PLATEAU) {
                dessiner_case(g, g.y_plateau - (c.ligne + 1) * g.hc, x_de_colonne(g, c.colonne),
                              c.code, false);
            }
        }
        const t_pose pose = session_apercu(e.piece, e.rotation, e.curseur);
        if (pose.refus == t_refus_pose::aucun) {
            for (std::int32_t k = 0; k < pose.cellules.nombre; ++k) {
                const t_case &c = pose.cellules.cases[k];
                dessiner_case(g, y_de_ligne(g, c.ligne), x_de_colonne(g, c.colonne), c.code, true);
            }
            apercu = "Ici, elle reposerait en ligne " + std::to_string(pose.ligne) + ".";
        } else {
            apercu = "Ici : " + std::string(phrase(pose.refus));
        }
    } else if (e.piece >= 0 && jeu.piece[e.piece].dans_le_jeu == OUI) {
        apercu = std::string(jeu.piece[e.piece].nom) + " est sur le plateau : x la retire.";
    }
    ecrire_a(y_numeros + 1, g.x_plateau - 3, apercu);
    dessiner_panneau(g);
}

void dessiner_aide() {
    int y = 0;
    ecrire_a(y++, 0, "Aide — une touche pour revenir au jeu", A_BOLD);
    for (std::int32_t k = 0; k < NOMBRE_PIECES && y < LINES; ++k) {
        const t_empreinte a = empreinte(k, R_HAUT_GAUCHE);
        const t_empreinte b = empreinte(k, R_DROITE_GAUCHE);
        std::string ligne = std::string(APPARENCES[k].appel) + " : " + std::to_string(a.largeur) +
                            " x " + std::to_string(a.hauteur);
        if (a.largeur != b.largeur) {
            ligne += " debout, " + std::to_string(b.largeur) + " x " + std::to_string(b.hauteur) +
                     " couché";
        }
        ligne += jeu.piece[k].piece_de_depart == OUI ? ", choix de pièce" : ", en jeu";
        ecrire_a(y, 0, APPARENCES[k].court, style_piece(k));
        ecrire_a(y++, 3, ligne);
    }
    const std::string_view regles[] = {
        "Une pièce tombe dans ses colonnes et repose sur ce qu'elle y trouve.",
        "Rien ne se pose sur le chevalier ni sur la princesse ; rien ne dépasse le haut.",
        "Un escalier couché doit être en équilibre, le grand pas sur un seul bord.",
        "Une pièce ne se retire que si rien n'est posé dessus ; en jeu, les pièces de",
        "départ restent. m passe en jeu : le cube et les escaliers se posent alors.",
    };
    ++y;
    for (std::string_view r : regles) {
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
            dessiner_case(petite, base - c.cases[k].ligne, x + 2 * c.cases[k].colonne,
                          c.cases[k].code, false);
        }
        ecrire_a(base + 1, x, std::to_string(r));
    }
    // The names apart from the drawings, which stand too close for them.
    for (std::int32_t r = R_HAUT_GAUCHE; r <= R_GAUCHE_DROITE; ++r) {
        ecrire_a(base + 2 + (r - 1) / 3, 2 + ((r - 1) % 3) * 20,
                 std::to_string(r) + " " + std::string(NOMS_ROTATIONS[r - 1]));
    }
}

void dessiner() {
    erase();
    const t_geometrie g = geometrie();
    if (!g.assez) {
        ecrire_a(LINES / 2, 0, TROP_PETIT, A_BOLD);
        refresh();
        return;
    }
    if (e.aide) {
        dessiner_aide();
        refresh();
        return;
    }
    dessiner_jeu(g);
    ecrire_a(LINES - 3, 0, e.message, A_BOLD);
    ecrire_a(LINES - 2, 0,
             "←→ colonne  ↑↓ pièce  0-9 choisir  r tourner  Entrée poser  x retirer  m en jeu");
    ecrire_a(LINES - 1, 0,
             "u annuler  U rétablir  s enregistrer  o ouvrir  n nouvelle  ? aide  q quitter");
    refresh();
}

// The next key, or ERR once a signal asks to stop. Redraws on a resize.
bool touche(wint_t &t) {
    for (;;) {
        if (signal_recu != 0) {
            return false;
        }
        const int r = get_wch(&t);
        if (r == ERR) {
            continue; // the wait timed out, or a signal cut it: look at the flag again
        }
        if (r == KEY_CODE_YES && t == KEY_RESIZE) {
            // What the terminal kept of the old screen is not known: everything is drawn again.
            clearok(curscr, TRUE);
            dessiner();
            continue;
        }
        if (r == KEY_CODE_YES) {
            t = static_cast<wint_t>(0x110000 + t); // keys apart from characters
        }
        return true;
    }
}
constexpr wint_t code_de(int touche_ncurses) {
    return static_cast<wint_t>(0x110000 + touche_ncurses);
}

// A line typed on the message line; false when Escape cancels it (or a signal stops all).
bool demander(std::string_view question, std::string &reponse) {
    reponse.clear();
    for (;;) {
        e.message = std::string(question) + reponse + "▏";
        dessiner();
        wint_t t = 0;
        if (!touche(t)) {
            return false;
        }
        if (t == 27) {
            return false;
        }
        if (t == '\n' || t == '\r' || t == code_de(KEY_ENTER)) {
            return true;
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
            continue;
        }
        if (t < 0x20 || t >= 0x110000 || reponse.size() > 4000) {
            continue; // no control character goes into a name
        }
        char octets[8];
        std::mbstate_t etat{};
        const std::size_t n = std::wcrtomb(octets, static_cast<wchar_t>(t), &etat);
        if (n != static_cast<std::size_t>(-1)) {
            reponse.append(octets, n);
        }
    }
}

bool confirmer(std::string_view question) {
    e.message = std::string(question);
    dessiner();
    for (;;) {
        wint_t t = 0;
        if (!touche(t)) {
            return false;
        }
        if (t == 'o' || t == 'O') {
            return true;
        }
        if (t == 'n' || t == 'N' || t == 27) {
            return false;
        }
    }
}

void enregistrer() {
    std::string nom;
    if (!demander("Nom du fichier : ", nom) || nom.empty()) {
        e.message = "Sauvegarde annulée.";
        return;
    }
    std::int32_t niveau = jeu.niveau;
    if (jeu.etat_jeu != ETAT_JEU_EN_JEU) {
        std::string texte;
        if (!demander("Niveau : ", texte)) {
            e.message = "Sauvegarde annulée.";
            return;
        }
        if (!nombre_du_mot(texte, niveau)) {
            e.message = "Le niveau est un nombre entier : rien n'est enregistré.";
            return;
        }
    }
    const t_resultat_ecriture r = session_enregistrer(nom, niveau);
    if (r.issue == t_issue_ecriture::faite) {
        e.message = "Partie enregistrée dans " + nom;
    } else {
        std::string copie;
        e.message =
            "La sauvegarde dans " + nom + " a échoué : " + raison_systeme(r.erreur) +
            (r.issue != t_issue_ecriture::ancien_perdu ? " ; l'ancien fichier est intact."
             : copie_gardee(nom, copie)
                 ? " ; l'ancien fichier n'a pas pu être remis, l'état d'avant est gardé dans " +
                       copie + "."
                 : " ; l'ancien fichier n'a pas pu être remis.");
    }
}

void ouvrir() {
    std::string nom;
    if (!demander("Ouvrir le fichier : ", nom) || nom.empty()) {
        e.message = "Ouverture annulée.";
        return;
    }
    t_refus refus;
    if (session_ouvrir_fichier(nom, refus)) {
        e.message = "Partie ouverte depuis " + nom;
        e.piece = -1;
        garder_un_choix();
    } else {
        e.message = nom + (refus.ligne > 0 ? ", ligne " + std::to_string(refus.ligne) : "") +
                    " : " + refus.raison + " ; rien n'a changé.";
    }
}

std::string nom_de(std::int32_t piece) { return std::string(jeu.piece[piece].nom); }

void poser() {
    if (e.piece < 0) {
        e.message = "Aucune pièce à poser dans ce mode.";
        return;
    }
    if (jeu.piece[e.piece].dans_le_jeu == OUI) {
        e.message = nom_de(e.piece) + " est déjà sur le plateau : x la retire.";
        return;
    }
    const t_pose p = session_poser(e.piece, e.rotation, e.curseur);
    e.message = p.refus == t_refus_pose::aucun
                    ? nom_de(e.piece) + " posée en colonne " + std::to_string(e.curseur) +
                          ", ligne " + std::to_string(p.ligne) + "."
                    : std::string(phrase(p.refus));
}

void retirer() {
    if (e.piece < 0) {
        e.message = "Aucune pièce à retirer dans ce mode.";
        return;
    }
    const t_refus_retrait r = session_retirer(e.piece);
    e.message = r == t_refus_retrait::aucun ? nom_de(e.piece) + " retirée du plateau."
                                            : std::string(phrase(r));
}

// A click: on a column, the cursor goes there; on a piece of the board, it is chosen.
void cliquer() {
    MEVENT m;
    if (getmouse(&m) != OK) {
        return;
    }
    const t_geometrie g = geometrie();
    const int colonne = (m.x - g.x_plateau) / g.lc;
    if (m.x < g.x_plateau || colonne >= TAILLE_PLATEAU || m.y < g.y_main ||
        m.y > g.y_plateau + TAILLE_PLATEAU * g.hc) {
        return;
    }
    e.curseur = colonne;
    const int rang = (m.y - g.y_plateau) / g.hc;
    if (m.y >= g.y_plateau && rang < TAILLE_PLATEAU) {
        const std::int32_t piece =
            piece_du_code(jeu.matrice_etat[TAILLE_PLATEAU - 1 - rang][colonne]);
        if (piece >= 0 && pieces_du_mode()[piece]) {
            choisir(piece);
        }
    }
}

// Runs one key; false when the player quits.
bool jouer_touche(wint_t t) {
    if (e.aide) {
        e.aide = false;
        return true;
    }
    const auto du_mode = pieces_du_mode();
    auto suivante = [&](int pas) {
        for (int k = 1; k <= NOMBRE_PIECES; ++k) {
            const std::int32_t p = (e.piece + pas * k + 2 * NOMBRE_PIECES) % NOMBRE_PIECES;
            if (du_mode[p]) {
                choisir(p);
                return;
            }
        }
    };
    if (t == code_de(KEY_LEFT) || t == 'h') {
        e.curseur = e.curseur > 0 ? e.curseur - 1 : 0;
    } else if (t == code_de(KEY_RIGHT) || t == 'l') {
        e.curseur = e.curseur < TAILLE_PLATEAU - 1 ? e.curseur + 1 : TAILLE_PLATEAU - 1;
    } else if (t == code_de(KEY_UP) || t == 'k') {
        suivante(-1);
    } else if (t == code_de(KEY_DOWN) || t == 'j') {
        suivante(1);
    } else if (t >= '0' && t <= '9') {
        const std::int32_t p = static_cast<std::int32_t>(t - '0');
        if (du_mode[p]) {
            choisir(p);
        } else {
            e.message = nom_de(p) + " ne se joue pas dans ce mode.";
        }
    } else if (t == 'r') {
        if (e.piece >= 0 && jeu.piece[e.piece].rotation_possible == OUI) {
            e.rotation = e.rotation % R_GAUCHE_DROITE + 1;
        } else {
            e.message = "Seuls les escaliers tournent.";
        }
    } else if (t == '\n' || t == '\r' || t == ' ' || t == code_de(KEY_ENTER)) {
        poser();
    } else if (t == 'x' || t == code_de(KEY_DC)) {
        retirer();
    } else if (t == code_de(KEY_MOUSE)) {
        cliquer();
    } else if (t == 'm') {
        e.message = session_mode_jeu() ? "En jeu : le cube et les escaliers se posent."
                                       : "La partie est déjà en jeu.";
    } else if (t == 'u') {
        e.message = session_annuler() ? "Annulé." : "Rien à annuler.";
    } else if (t == 'U' || t == 0x12) {
        e.message = session_retablir() ? "Rétabli." : "Rien à rétablir.";
    } else if (t == 's') {
        enregistrer();
    } else if (t == 'o') {
        ouvrir();
    } else if (t == 'n') {
        if (confirmer("Recommencer ? (o/n)")) {
            session_reinitialiser();
            e.message = "Nouvelle partie.";
        } else {
            e.message = "La partie continue.";
        }
    } else if (t == '?') {
        e.aide = true;
    } else if (t == 'q') {
        if (!session_modifiee() || confirmer("La partie n'est pas enregistrée : quitter ? (o/n)")) {
            return false;
        }
        e.message = "La partie continue.";
    }
    garder_un_choix();
    return true;
}

bool terminal_plein_ecran() {
    const char *sorte = std::getenv("TERM");
    return isatty(0) == 1 && isatty(1) == 1 && sorte != nullptr && *sorte != '\0' &&
           std::string_view(sorte) != "dumb";
}

} // namespace

int jouer_a_l_ecran(const char *fichier) {
    if (!terminal_plein_ecran()) {
        dire_sur_erreur("plateau: --ecran demande un terminal plein ecran sur l'entree et la "
                        "sortie standard (TERM ni vide ni dumb)\n");
        return 2;
    }
    session_commencer();
    if (fichier != nullptr) {
        t_refus refus;
        if (!session_ouvrir_fichier(fichier, refus)) {
            dire_sur_erreur("plateau: " + citer(fichier) + ": " +
                            (refus.ligne > 0 ? "ligne " + std::to_string(refus.ligne) + ": " : "") +
                            refus.raison + "\n");
            return 1;
        }
    }
    // Letters with accents and the drawing's characters need the terminal's character set.
    std::setlocale(LC_ALL, "");
    struct sigaction action {};
    action.sa_handler = &noter_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    if (initscr() == nullptr) {
        dire_sur_erreur("plateau: le terminal ne permet pas le plein ecran\n");
        return 2;
    }
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    timeout(200);
    curs_set(0);
    mousemask(BUTTON1_CLICKED | BUTTON1_PRESSED, nullptr);
    mouseinterval(0); // a press is a click at once: no wait to tell it from a double click
    preparer_couleurs();
    garder_un_choix();
    for (;;) {
        dessiner();
        wint_t t = 0;
        if (!touche(t) || !jouer_touche(t)) {
            break;
        }
    }
    endwin();
    return signal_recu == 0 ? 0 : 128 + signal_recu;
}

#endif
