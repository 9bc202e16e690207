// The page's front end, compiled to WebAssembly: one player's game (the pilot that the screen
// drives too) behind functions that the page's script calls and that answer in JSON; and the
// console view's ends, which hand the dialogue's input and output to a terminal in the page.
// The script keeps only the browser's part: what to draw, events, files and storage.
#include "board/board.h"
#include "console/console.h"
#include "defis/defis.h"
#include "images/apparence.h"
#include "images/images.h"
#include "session/atelier.h"
#include "session/commandes.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/gardes.h"
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include "etat_page.h"
#include "mots.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// GCC 12 warns of an overlap inside std::string's assignment that cannot happen (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

t_page &la_page() {
    static t_page page;
    return page;
}

const char *repondre_json(std::string texte) {
    la_page().reponse = std::move(texte);
    return la_page().reponse.c_str();
}

void joindre_nombre(std::string &s, std::int64_t n) { s += std::to_string(n); }

namespace {

t_pilote &pilote = la_page().pilote;
std::string &reponse = la_page().reponse;
std::string &octets_recus = la_page().octets;

constexpr auto cle = cle_json;
constexpr auto booleen = booleen_json;

void cellules_json(std::string &s, const t_cellules &c) {
    s += '[';
    for (std::int32_t k = 0; k < c.nombre; ++k) {
        s += k > 0 ? ",[" : "[";
        joindre_nombre(s, c.cases[k].ligne);
        s += ',';
        joindre_nombre(s, c.cases[k].colonne);
        s += ',';
        joindre_nombre(s, c.cases[k].code);
        s += ']';
    }
    s += ']';
}

// A set of cells as [[ligne, colonne], ...].
void ensemble_json(std::string &s, t_cases cases) {
    s += '[';
    for (std::int32_t k = 0; k < TAILLE_PLATEAU * TAILLE_PLATEAU; ++k) {
        if ((cases >> k & 1U) != 0) {
            s += s.back() == '[' ? "[" : ",[";
            joindre_nombre(s, k / TAILLE_PLATEAU);
            s += ',';
            joindre_nombre(s, k % TAILLE_PLATEAU);
            s += ']';
        }
    }
    s += ']';
}

void question_json(std::string &s, const std::optional<t_question> &q) {
    if (!q) {
        s += "null";
        return;
    }
    const t_mots_question &m = mots_de(*q);
    s += '{';
    for (const auto &[nom, texte] : {std::pair{"nom", m.nom}, std::pair{"texte", m.texte},
                                     std::pair{"oui", m.oui}, std::pair{"non", m.non}}) {
        cle(s, nom);
        chaine_json(s, texte);
    }
    s += '}';
}

} // namespace

const char *effet_json(const t_effet &e) {
    reponse.assign(1, '{');
    cle(reponse, "suite");
    chaine_json(reponse, NOMS_SUITES[static_cast<std::size_t>(e.suite)]);
    cle(reponse, "change");
    booleen(reponse, e.change);
    cle(reponse, "reussi");
    booleen(reponse, e.reussi);
    cle(reponse, "message");
    chaine_json(reponse, e.message);
    cle(reponse, "sorte");
    chaine_json(reponse, NOMS_SORTES_EFFET[static_cast<std::size_t>(e.sorte)]);
    for (const auto &[nom, n] :
         {std::pair{"piece", e.piece}, std::pair{"colonne", e.colonne}, std::pair{"ligne", e.ligne},
          std::pair{"rotation", e.rotation}, std::pair{"nombre", e.nombre}}) {
        cle(reponse, nom);
        joindre_nombre(reponse, n);
    }
    cle(reponse, "raison");
    chaine_json(reponse, e.raison);
    cle(reponse, "question");
    question_json(reponse, e.question);
    reponse += '}';
    return reponse.c_str();
}

namespace {

t_effet sans_effet(std::string message) {
    t_effet e;
    e.message = std::move(message);
    return e;
}

// The chosen piece at the cursor: a drop that the rules allow but the challenge refuses (a piece
// in two stages off its mark) is refused too, so that its ghost is drawn as refused.
void apercu_json(std::string &s, const t_pilote &pl) {
    const t_pose p = apercu(pl);
    s += '{';
    cle(s, "fait");
    booleen(s, p.refus == t_refus_pose::aucun && raison_du_defi(pl, pl.piece).empty());
    cle(s, "ligne");
    joindre_nombre(s, p.ligne);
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

// The commands, their keys and labels, the pieces' names and looks, the rotations, the rules,
// and the page's own words.
EXPORTEE const char *page_textes() {
    reponse = textes_de_la_page();
    return reponse.c_str();
}

// What the page shows: the board's cells and whose they are, what the context offers (its
// commands with their buttons' labels, the pieces it plays), the line of the mode, the ten
// pieces, the chosen one with its rotation, the cursor, the preview there, the challenge with its
// count and its fewest, and its win once solved.
EXPORTEE const char *page_etat() {
    const t_jeu &j = pilote.session.jeu();
    const t_contexte contexte = contexte_de(pilote);
    std::string &s = reponse;
    s = "{";
    cle(s, "contexte");
    chaine_json(s, NOMS_CONTEXTES[static_cast<std::size_t>(contexte)]);
    cle(s, "commandes");
    s += '{';
    for (const t_ligne_commande *l : commandes_du_contexte(pilote, DANS_LA_PAGE)) {
        cle(s, l->nom);
        chaine_json(s, bouton_dans(*l, contexte));
    }
    s += '}';
    cle(s, "ligne_du_mode");
    chaine_json(s, ligne_du_mode(pilote));
    cle(s, "en_jeu");
    booleen(s, j.etat_jeu == ETAT_JEU_EN_JEU);
    cle(s, "niveau");
    joindre_nombre(s, j.niveau);
    cle(s, "niveau_propose");
    chaine_json(s, niveau_propose(pilote));
    cle(s, "annuler");
    booleen(s, pilote.session.peut_annuler());
    cle(s, "retablir");
    booleen(s, pilote.session.peut_retablir());
    cle(s, "modifiee");
    booleen(s, pilote.session.modifiee());
    for (const bool codes : {true, false}) {
        cle(s, codes ? "cases" : "noms_des_cases");
        s += '[';
        for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
            s += ligne > 0 ? ",[" : "[";
            for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
                if (colonne > 0) {
                    s += ',';
                }
                if (codes) {
                    joindre_nombre(s, j.matrice_etat[ligne][colonne]);
                } else {
                    chaine_json(s, nom_de_case(pilote, ligne, colonne));
                }
            }
            s += ']';
        }
        s += ']';
    }
    const auto ajout = pilote.session.pieces_offertes(true);
    const auto retrait = pilote.session.pieces_offertes(false);
    const auto montrees = pieces_du_contexte(pilote);
    const bool choix = commande_offerte(pilote, t_commande::choisir_piece);
    cle(s, "pieces");
    s += '[';
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = j.piece[k];
        s += k > 0 ? ",{" : "{";
        cle(s, "id");
        joindre_nombre(s, k);
        cle(s, "libelle");
        chaine_json(s, libelle_de_piece(pilote, k));
        cle(s, "rotation");
        joindre_nombre(s, p.rotation);
        cle(s, "sur_le_plateau");
        booleen(s, p.dans_le_jeu == OUI);
        cle(s, "a_poser");
        booleen(s, choix && ajout[k]);
        cle(s, "a_retirer");
        booleen(s, choix && retrait[k]);
        cle(s, "montree");
        booleen(s, montrees[k]);
        s += '}';
    }
    s += ']';
    cle(s, "choisie");
    joindre_nombre(s, pilote.piece);
    // Whether x would take a piece off: the chosen one, or the one just dropped.
    const std::int32_t a_retirer = piece_a_retirer(pilote);
    cle(s, "peut_retirer");
    booleen(s, choix && a_retirer >= 0 && retrait[a_retirer]);
    cle(s, "tourne");
    booleen(s, pilote.piece >= 0 && j.piece[pilote.piece].rotation_possible == OUI);
    cle(s, "rotation");
    joindre_nombre(s, pilote.rotation);
    cle(s, "curseur");
    joindre_nombre(s, pilote.curseur);
    cle(s, "apercu");
    apercu_json(s, pilote);
    cle(s, "texte_apercu");
    chaine_json(s, texte_apercu(pilote));
    cle(s, "coups");
    joindre_nombre(s, pilote.session.coups_joues());
    cle(s, "mon_pack");
    joindre_nombre(s, static_cast<std::int64_t>(pilote.mon_pack.size()));
    std::string code;
    std::string message;
    cle(s, "partage");
    booleen(s, code_a_partager(pilote, code, message));
    cle(s, "defi");
    if (pilote.defi) {
        const t_defi_en_cours &d = *pilote.defi;
        s += '{';
        cle(s, "titre");
        chaine_json(s, titre_de_defi(d));
        cle(s, "texte_coups");
        chaine_json(s, coups_de_defi(pilote));
        cle(s, "pack");
        joindre_nombre(s, d.numero_du_pack);
        cle(s, "code");
        chaine_json(s, d.code);
        cle(s, "reussi");
        booleen(s, d.reussi);
        cle(s, "difficulte");
        joindre_nombre(s, d.difficulte);
        cle(s, "sorte");
        chaine_json(s, ligne_de(d.defi.sorte).nom);
        cle(s, "par");
        joindre_nombre(s, d.par);
        cle(s, "palier");
        joindre_nombre(s, d.palier);
        cle(s, "silhouette");
        ensemble_json(s, d.defi.silhouette);
        // Each mark's cells, with the piece whose outline marks them.
        cle(s, "marques");
        s += '[';
        const t_but but = but_du_defi(d.defi);
        for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
            s += m > 0 ? ",{" : "{";
            cle(s, "piece");
            joindre_nombre(s, but.marques[m].piece);
            cle(s, "cases");
            ensemble_json(s, but.marques[m].cases);
            s += '}';
        }
        s += ']';
        const auto v = victoire(pilote);
        cle(s, "victoire");
        if (v) {
            s += '{';
            for (const auto &[nom, n] :
                 {std::pair{"coups", v->coups}, std::pair{"par", v->par},
                  std::pair{"indices", v->indices}, std::pair{"annulations", v->annulations},
                  std::pair{"retraits", v->retraits}, std::pair{"refus", v->refus}}) {
                cle(s, nom);
                joindre_nombre(s, n);
            }
            cle(s, "texte");
            chaine_json(s, texte_de_victoire(*v));
            s += '}';
        } else {
            s += "null";
        }
        s += '}';
    } else {
        s += "null";
    }
    s += '}';
    return s.c_str();
}

// A key, named as the table names it (see commandes.h), in the player's context.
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
    return effet_json(sans_effet("Commande inconnue."));
}

// The answer to the question that a command asked, by the question's name: 1 for yes.
EXPORTEE const char *page_repondre(const char *question, std::int32_t oui) {
    for (std::int32_t q = 0; q < NOMBRE_QUESTIONS; ++q) {
        if (mots_de(static_cast<t_question>(q)).nom == std::string_view(question)) {
            return effet_json(repondre(pilote, static_cast<t_question>(q), oui != 0));
        }
    }
    return effet_json(sans_effet("Question inconnue."));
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
    apercu_json(reponse, pilote);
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

// What the page keeps between visits: the game with its history, and the challenge it plays.
EXPORTEE const char *page_journal() {
    reponse = texte_de_la_partie(pilote);
    return reponse.c_str();
}

// Takes up the game kept, handed over with page_tampon; refused, free play from the start and
// the message says why, and that the page sets it aside.
EXPORTEE const char *page_reprendre() {
    return effet_json(reprendre_la_partie_gardee(pilote, octets_recus));
}

// A kept file's name for the console's folder (handed over with page_tampon, NULs and all): ""
// when it can be one, else the sentence that drops it.
EXPORTEE const char *page_nom_garde() {
    std::string message;
    nom_de_fichier_garde(octets_recus, message);
    return repondre_json(std::move(message));
}

// What the page says of what it keeps and cannot read: `sorte` "fichier" for a console's file
// (its name handed over with page_tampon) whose bytes do not read, "console" for the console's
// files, "palmares_ancien" for the record's first form, when the whole kept text does not read.
EXPORTEE const char *page_garde_illisible(const char *sorte) {
    const std::string_view s = sorte;
    return repondre_json(s == "fichier"   ? fichier_garde_illisible(octets_recus)
                         : s == "console" ? garde_mise_de_cote("les fichiers de la console")
                                          : garde_mise_de_cote("les défis réussis"));
}

// The page's sentences that carry a value of the browser's (see mots.h).
EXPORTEE const char *page_phrase(const char *sorte, const char *texte, std::int32_t a,
                                 std::int32_t b) {
    reponse = phrase_de_la_page(sorte, texte, a, b);
    return reponse.c_str();
}

// The board drawn by the picture module: the pieces' shapes in their colours.
EXPORTEE const char *page_image_plateau() {
    reponse.clear();
    image_svg_plateau(pilote.session.jeu(), reponse);
    return reponse.c_str();
}

// The marks of the challenge being played that are still to fill, each its piece's outline, to
// lay over the board; "" when there is none.
EXPORTEE const char *page_image_marques() {
    reponse.clear();
    if (pilote.defi) {
        const t_but but = but_du_defi(pilote.defi->defi);
        std::vector<t_marque_image> marques;
        const t_jeu &j = pilote.session.jeu();
        for (std::int32_t k = 0; k < but.nombre_de_marques; ++k) {
            // A mark that its piece fills is that piece, drawn already.
            bool remplie = true;
            for (std::int32_t c = 0; c < TAILLE_PLATEAU * TAILLE_PLATEAU; ++c) {
                remplie = remplie && ((but.marques[k].cases >> c & 1U) == 0 ||
                                      j.matrice_etat[c / TAILLE_PLATEAU][c % TAILLE_PLATEAU] != 0);
            }
            if (!remplie) {
                marques.push_back({but.marques[k].piece, but.marques[k].cases});
            }
        }
        if (!marques.empty()) {
            image_svg_marques(marques, reponse);
        }
    }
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

