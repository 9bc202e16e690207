// The page's front end, compiled to WebAssembly: one player's game (the pilot that the screen
// drives too) behind functions that the page's script calls and that answer in JSON; and the
// console view's ends, which hand the dialogue's input and output to a terminal in the page.
// The script keeps only the browser's part: what to draw, events, files and storage.
#include "board/board.h"
#include "console/console.h"
#include "defis/defis.h"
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
#include <vector>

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

constexpr auto cle = cle_json;
constexpr auto booleen = booleen_json;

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
    cle(reponse, "reussi");
    booleen(reponse, e.reussi);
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
    cle(s, "coups");
    nombre(s, pilote.session.coups_joues());
    std::string code;
    std::string message;
    cle(s, "partage");
    booleen(s, code_a_partager(pilote, code, message));
    cle(s, "defi");
    if (pilote.defi) {
        const t_defi_en_cours &d = *pilote.defi;
        s += '{';
        cle(s, "numero");
        nombre(s, d.defi.etat.niveau);
        cle(s, "pack");
        nombre(s, d.numero_du_pack);
        cle(s, "code");
        chaine_json(s, d.code);
        cle(s, "reussi");
        booleen(s, d.reussi);
        cle(s, "difficulte");
        nombre(s, d.difficulte);
        cle(s, "silhouette");
        s += '[';
        for (std::int32_t k = 0; k < TAILLE_PLATEAU * TAILLE_PLATEAU; ++k) {
            if ((d.defi.silhouette >> k & 1U) != 0) {
                s += s.back() == '[' ? "[" : ",[";
                nombre(s, k / TAILLE_PLATEAU);
                s += ',';
                nombre(s, k % TAILLE_PLATEAU);
                s += ']';
            }
        }
        s += "]}";
    } else {
        s += "null";
    }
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
        // A challenge taken up with its moves: solved or not as its board is, without a word.
        if (pilote.defi) {
            pilote.defi->reussi = defi_reussi(pilote.defi->defi, pilote.session.jeu());
        }
    }
    return effet_json({t_suite::rien, fait, false, fait ? std::string() : refus.raison});
}

// The board drawn by the picture module: the pieces' shapes in their colours.
EXPORTEE const char *page_image_plateau() {
    reponse.clear();
    image_svg_plateau(pilote.session.jeu(), reponse);
    return reponse.c_str();
}

// The pack of challenges for the gallery: each one's number, kind, tier (1 to 5), fewest drops
// and code.
EXPORTEE const char *page_pack() {
    const auto pack = pack_de_defis();
    const auto n = static_cast<std::int32_t>(pack.size());
    reponse = "[";
    for (std::int32_t numero = 1; numero <= n; ++numero) {
        t_defi d;
        if (!defi_du_pack(numero, d)) {
            continue;
        }
        reponse += reponse.back() == '[' ? "{" : ",{";
        cle(reponse, "numero");
        nombre(reponse, numero);
        cle(reponse, "sorte");
        chaine_json(reponse, ligne_de(d.sorte).nom);
        cle(reponse, "difficulte");
        nombre(reponse, difficulte_du_pack(numero, n));
        cle(reponse, "par");
        nombre(reponse, static_cast<std::int32_t>(resoudre(d).poses.size()));
        cle(reponse, "code");
        chaine_json(reponse, code_du_defi(d));
        reponse += '}';
    }
    reponse += ']';
    return reponse.c_str();
}

// The picture of the pack's challenge `numero`: its layout, its marks and its silhouette; ""
// when none.
EXPORTEE const char *page_image_defi(std::int32_t numero) {
    reponse.clear();
    t_defi d;
    if (defi_du_pack(numero, d)) {
        const t_but but = but_du_defi(d);
        std::vector<t_marque_image> marques;
        for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
            marques.push_back({but.marques[m].piece, but.marques[m].cases});
        }
        image_svg_defi(
            disposition(d), d.silhouette, marques, numero,
            difficulte_du_pack(numero, static_cast<std::int32_t>(pack_de_defis().size())), reponse);
    }
    return reponse.c_str();
}

namespace {

const char *jouer(const t_defi &d) { return effet_json(jouer_defi(pilote, d)); }

} // namespace

// Plays the pack's challenge `numero`.
EXPORTEE const char *page_jouer_pack(std::int32_t numero) {
    t_defi d;
    if (!defi_du_pack(numero, d)) {
        return effet_json({t_suite::rien, false, false, "Ce défi n'est pas dans la série."});
    }
    return jouer(d);
}

// Plays the challenge of a code, as a link carries it: outside input, read strictly. A refused
// code changes nothing, and its one line says why.
EXPORTEE const char *page_jouer_code(const char *code) {
    t_defi d;
    std::string raison;
    if (!defi_du_code(code, d, raison)) {
        return effet_json({t_suite::rien, false, false,
                           "Ce lien ne porte pas un défi : " + raison + " ; rien n'a changé."});
    }
    return jouer(d);
}

// A new challenge of difficulty `difficulte` (1 to 5, of the tier's own kind), made here by the
// generator, and played.
EXPORTEE const char *page_nouveau_defi(std::int32_t difficulte, std::uint32_t graine) {
    if (difficulte < 1 || difficulte > NIVEAUX) {
        return effet_json({t_suite::rien, false, false, "La difficulté va de 1 à 5."});
    }
    // Numbered past the pack, by the seed, so that two new ones seldom share a number.
    const auto numero = static_cast<std::int32_t>(100 + graine % 900);
    const std::vector<t_defi> nouveaux = generer_defis(1, difficulte, graine, numero);
    if (nouveaux.empty()) {
        return effet_json(
            {t_suite::rien, false, false, "Aucun défi n'a pu être fait cette fois ; réessayez."});
    }
    return jouer(nouveaux.front());
}

// The link's code: the challenge being played, or the game as one.
EXPORTEE const char *page_partager() {
    std::string code;
    std::string message;
    const bool fait = code_a_partager(pilote, code, message);
    reponse = "{";
    cle(reponse, "fait");
    booleen(reponse, fait);
    cle(reponse, "code");
    chaine_json(reponse, code);
    cle(reponse, "message");
    chaine_json(reponse, message);
    reponse += '}';
    return reponse.c_str();
}

// Back to free play, from the start state.
EXPORTEE void page_quitter_defi() { quitter_defi(pilote); }

// The maker's count for the board of the code `code`, or of the game as it is when `code` is
// empty: for each kind its solutions, and with one its tier and par, with several another
// solution's drops (piece, rotation, column). {"raison": why} when it is no challenge.
EXPORTEE const char *page_compter(const char *code) {
    t_jeu j = pilote.session.jeu();
    std::string raison;
    if (code != nullptr && *code != '\0') {
        t_defi d;
        if (!defi_du_code(code, d, raison)) {
            j = {};
        } else {
            j = d.etat;
        }
    }
    std::vector<t_compte_sorte> comptes;
    if (!raison.empty() || !compter_les_solutions(j, comptes, raison)) {
        reponse = "{";
        cle(reponse, "raison");
        chaine_json(reponse, raison);
        reponse += '}';
        return reponse.c_str();
    }
    reponse = "[";
    for (const t_compte_sorte &c : comptes) {
        reponse += reponse.back() == '[' ? "{" : ",{";
        cle(reponse, "sorte");
        chaine_json(reponse, ligne_de(c.sorte).nom);
        cle(reponse, "solutions");
        nombre(reponse, c.solutions);
        cle(reponse, "difficulte");
        nombre(reponse, c.difficulte);
        cle(reponse, "poses");
        nombre(reponse, c.poses);
        cle(reponse, "autre");
        reponse += '[';
        for (const t_placement &p : c.autre) {
            reponse += reponse.back() == '[' ? "[" : ",[";
            nombre(reponse, p.piece);
            reponse += ',';
            nombre(reponse, p.rotation);
            reponse += ',';
            nombre(reponse, p.colonne);
            reponse += ']';
        }
        reponse += "]}";
    }
    reponse += ']';
    return reponse.c_str();
}

// The search on the challenge being played, as the hints make it: its solutions, difficulty
// and the boards it went through (the page's benchmark times it).
EXPORTEE const char *page_resoudre() {
    reponse = "{";
    if (pilote.defi) {
        const t_resolution r = resoudre(pilote.defi->defi);
        cle(reponse, "solutions");
        nombre(reponse, r.solutions);
        cle(reponse, "difficulte");
        nombre(reponse, r.difficulte);
        cle(reponse, "par");
        nombre(reponse, static_cast<std::int32_t>(r.poses.size()));
        cle(reponse, "etats");
        nombre(reponse, r.etats);
    }
    reponse += '}';
    return reponse.c_str();
}

#ifdef __EMSCRIPTEN__

// The console view's ends: a line typed in the page's terminal, or the end of input (0); and
// the output, handed over as it is flushed.
// clang-format off
EM_ASYNC_JS(int, lire_depuis_la_page, (char *octets, int n), {
    return await Module["lireConsole"](octets, n);
});
EM_JS(void, ecrire_vers_la_page, (const char *octets, int n), {
    Module["ecrireConsole"](HEAPU8.slice(octets, octets + n));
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
