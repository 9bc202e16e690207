// The page's front end, compiled to WebAssembly: one player's game (the pilot that the screen
// drives too) behind functions that the page's script calls and that answer in JSON; and the
// console view's ends, which hand the dialogue's input and output to a terminal in the page.
// The script keeps only the browser's part: what to draw, events, files and storage.
#include "board/board.h"
#include "console/console.h"
#include "images/apparence.h"
#include "images/images.h"
#include "session/commandes.h"
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <cstdint>
#include <string>
#include <string_view>

// GCC 12 warns of an overlap inside std::string's assignment that cannot happen (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define EXPORTEE extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define EXPORTEE extern "C"
#endif

namespace {

t_pilote pilote;

std::string reponse; // the last answer, valid until the next call

std::string octets_recus; // bytes handed over by the page, before a call that reads them

void nombre(std::string &s, std::int64_t n) { s += std::to_string(n); }

void cle(std::string &s, std::string_view nom) {
    if (s.back() != '{' && s.back() != '[') {
        s += ',';
    }
    chaine_json(s, nom);
    s += ':';
}

void booleen(std::string &s, bool b) { s += b ? "true" : "false"; }

void cellules_json(std::string &s, const t_cellules &c) {
    s += '[';
    for (std::int32_t k = 0; k < c.nombre; ++k) {
        s += k > 0 ? ",[" : "[";
        nombre(s, c.cases[k].ligne);
        s += ',';
        nombre(s, c.cases[k].colonne);
        s += ',';
        nombre(s, c.cases[k].code);
        s += ']';
    }
    s += ']';
}

constexpr std::string_view NOMS_SUITES[] = {"rien", "enregistrer", "ouvrir",      "nouvelle",
                                            "aide", "quitter",     "defi_suivant"};
static_assert(static_cast<std::int32_t>(t_suite::defi_suivant) == 6);

const char *effet_json(const t_effet &e) {
    reponse = "{";
    cle(reponse, "suite");
    chaine_json(reponse, NOMS_SUITES[static_cast<std::size_t>(e.suite)]);
    cle(reponse, "change");
    booleen(reponse, e.change);
    cle(reponse, "message");
    chaine_json(reponse, e.message);
    reponse += '}';
    return reponse.c_str();
}

void apercu_json(std::string &s, const t_pose &p) {
    s += '{';
    cle(s, "fait");
    booleen(s, p.refus == t_refus_pose::aucun);
    cle(s, "ligne");
    nombre(s, p.ligne);
    cle(s, "message");
    chaine_json(s, phrase(p.refus));
    cle(s, "cases");
    cellules_json(s, p.cellules);
    s += '}';
}

} // namespace

// Room for `n` bytes that the page fills before it calls a function that takes them (a file to
// open, a kept game); the pointer stays valid until the next call of this one.
EXPORTEE char *page_tampon(std::int32_t n) {
    octets_recus.assign(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    return octets_recus.data();
}

EXPORTEE void page_commencer() { commencer(pilote); }

// The commands, their keys and labels, the pieces' names and looks, the rotations, the rules.
EXPORTEE const char *page_textes() {
    reponse = textes_json();
    return reponse.c_str();
}

// What the page shows: the board's cells and whose they are, the mode and the level, the ten
// pieces, the chosen one with its rotation, the cursor, the preview there, and whether there is
// something to undo, redo or save.
EXPORTEE const char *page_etat() {
    const t_jeu &j = pilote.session.jeu();
    std::string &s = reponse;
    s = "{";
    cle(s, "mode");
    chaine_json(s, nom_du_mode(j.etat_jeu));
    cle(s, "en_jeu");
    booleen(s, j.etat_jeu == ETAT_JEU_EN_JEU);
    cle(s, "niveau");
    nombre(s, j.niveau);
    cle(s, "niveau_propose");
    chaine_json(s, niveau_propose(pilote));
    cle(s, "annuler");
    booleen(s, pilote.session.peut_annuler());
    cle(s, "retablir");
    booleen(s, pilote.session.peut_retablir());
    cle(s, "modifiee");
    booleen(s, pilote.session.modifiee());
    for (const bool codes : {true, false}) {
        cle(s, codes ? "cases" : "pieces_des_cases");
        s += '[';
        for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
            s += ligne > 0 ? ",[" : "[";
            for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
                if (colonne > 0) {
                    s += ',';
                }
                const std::int32_t code = j.matrice_etat[ligne][colonne];
                nombre(s, codes ? code : piece_du_code(code));
            }
            s += ']';
        }
        s += ']';
    }
    const auto ajout = pilote.session.pieces_offertes(true);
    const auto retrait = pilote.session.pieces_offertes(false);
    cle(s, "pieces");
    s += '[';
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = j.piece[k];
        s += k > 0 ? ",{" : "{";
        cle(s, "id");
        nombre(s, k);
        cle(s, "nom");
        chaine_json(s, nom_de(p));
        cle(s, "rotation");
        nombre(s, p.rotation);
        cle(s, "sur_le_plateau");
        booleen(s, p.dans_le_jeu == OUI);
        cle(s, "a_poser");
        booleen(s, ajout[k]);
        cle(s, "a_retirer");
        booleen(s, retrait[k]);
        s += '}';
    }
    s += ']';
    cle(s, "choisie");
    nombre(s, pilote.piece);
    cle(s, "tourne");
    booleen(s, pilote.piece >= 0 && j.piece[pilote.piece].rotation_possible == OUI);
    cle(s, "rotation");
    nombre(s, pilote.rotation);
    cle(s, "curseur");
    nombre(s, pilote.curseur);
    cle(s, "apercu");
    apercu_json(s, apercu(pilote));
    cle(s, "texte_apercu");
    chaine_json(s, texte_apercu(pilote));
    s += '}';
    return s.c_str();
}

// A key, named as the table names it (see commandes.h).
EXPORTEE const char *page_touche(const char *touche) {
    return effet_json(executer_touche(pilote, touche, DANS_LA_PAGE));
}

// A button: the command of the table by its name, and for choisir_piece the piece.
EXPORTEE const char *page_commande(const char *nom, std::int32_t piece) {
    for (const t_ligne_commande &l : COMMANDES) {
        if (l.nom == std::string_view(nom) && (l.ou & DANS_LA_PAGE) != 0) {
            return effet_json(executer(pilote, l.commande, piece));
        }
    }
    return effet_json({t_suite::rien, false, false, "Commande inconnue."});
}

// A click or a tap on a cell: 1 when it chose the piece there, else 0 (the cursor is there now).
EXPORTEE std::int32_t page_cliquer(std::int32_t ligne, std::int32_t colonne) {
    return cliquer_case(pilote, ligne, colonne) ? 1 : 0;
}

// The cursor to a column (a column's button has the focus, a tap on it).
EXPORTEE void page_colonne(std::int32_t colonne) {
    if (colonne >= 0 && colonne < TAILLE_PLATEAU) {
        pilote.curseur = colonne;
    }
}

// Where the chosen piece would rest in a column that the pointer is over, the cursor staying.
EXPORTEE const char *page_apercu_colonne(std::int32_t colonne) {
    const std::int32_t garde = pilote.curseur;
    page_colonne(colonne);
    reponse.clear();
    reponse += '{';
    cle(reponse, "apercu");
    apercu_json(reponse, apercu(pilote));
    cle(reponse, "texte_apercu");
    chaine_json(reponse, texte_apercu(pilote));
    reponse += '}';
    pilote.curseur = garde;
    return reponse.c_str();
}

// The menu's 4 into a file of the page's own (`chemin`), whose bytes the page then offers for
// download under `nom_montre`; the level as typed, checked by the same rule as the screen's.
EXPORTEE const char *page_enregistrer(const char *chemin, const char *niveau,
                                      const char *nom_montre) {
    return effet_json(enregistrer(pilote, chemin, niveau, nom_montre));
}

// Opens the bytes handed over with page_tampon through the strict loader.
EXPORTEE const char *page_ouvrir(const char *nom) {
    return effet_json(ouvrir_octets(pilote, octets_recus, nom));
}

EXPORTEE const char *page_nouvelle() { return effet_json(nouvelle_partie(pilote)); }

// What the page keeps between visits: the game with its history.
EXPORTEE const char *page_journal() {
    reponse = pilote.session.journal();
    return reponse.c_str();
}

// Takes up the game kept, handed over with page_tampon: {"fait":..., "message": why not}.
EXPORTEE const char *page_reprendre() {
    t_refus refus;
    const bool fait = pilote.session.reprendre(octets_recus, refus);
    if (fait) {
        pilote.piece = -1;
        garder_un_choix(pilote);
    }
    return effet_json({t_suite::rien, fait, false, fait ? std::string() : refus.raison});
}

// The board drawn by the picture module: the pieces' shapes in their colours.
EXPORTEE const char *page_image_plateau() {
    reponse.clear();
    image_svg_plateau(pilote.session.jeu(), reponse);
    return reponse.c_str();
}

#ifdef __EMSCRIPTEN__

// The console view's ends: a line typed in the page's terminal, or the end of input (0); and
// the output, handed over as it is flushed.
// clang-format off
EM_ASYNC_JS(int, lire_depuis_la_page, (char *octets, int n), {
    return await Module.lireConsole(octets, n);
});
EM_JS(void, ecrire_vers_la_page, (const char *octets, int n), {
    Module.ecrireConsole(HEAPU8.slice(octets, octets + n));
});
// clang-format on

namespace {

std::int64_t source_page(char *octets, std::size_t n) {
    return lire_depuis_la_page(octets, static_cast<int>(n));
}

std::int64_t puits_page(const char *octets, std::size_t n) {
    ecrire_vers_la_page(octets, static_cast<int>(n));
    return static_cast<std::int64_t>(n);
}

} // namespace

// Before main runs in the console view's instance: the dialogue reads and writes the page's
// terminal, a UTF-8 one.
EXPORTEE void page_brancher_console() {
    console_brancher(&source_page, &puits_page);
    console_declarer_terminal(true);
}

#endif
