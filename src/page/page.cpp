// The page's front end, compiled to WebAssembly: the session's moves for the game, as functions
// that the page's script calls and that answer in JSON; and the console view's ends, which hand
// the dialogue's input and output to a terminal in the page.
#include "board/plateau.h"
#include "console/console.h"
#include "console/texte.h"
#include "images/apparence.h"
#include "images/images.h"
#include "session/session.h"
#include "state/jeu.h"
#include "statefile/fichier_xml.h"

#include <cstdint>
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define EXPORTEE extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define EXPORTEE extern "C"
#endif

namespace {

std::string reponse; // the last answer, valid until the next call

// A string as JSON has it: quoted, with quotes, backslashes and control bytes escaped. The texts
// here are the program's own (UTF-8) and the loader's reasons, which quote bytes as \x already.
void chaine(std::string &s, std::string_view t) {
    s += '"';
    for (const char c : t) {
        const auto o = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (o < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            s += "\\u00";
            s += hex[o >> 4];
            s += hex[o & 15];
        } else {
            s += c;
        }
    }
    s += '"';
}

void nombre(std::string &s, std::int64_t n) { s += std::to_string(n); }

void cle(std::string &s, std::string_view nom) {
    if (s.back() != '{' && s.back() != '[') {
        s += ',';
    }
    chaine(s, nom);
    s += ':';
}

void cellules_json(std::string &s, const t_cellules &c) {
    s += '[';
    for (std::int32_t k = 0; k < c.nombre; ++k) {
        if (k > 0) {
            s += ',';
        }
        s += '[';
        nombre(s, c.cases[k].ligne);
        s += ',';
        nombre(s, c.cases[k].colonne);
        s += ',';
        nombre(s, c.cases[k].code);
        s += ']';
    }
    s += ']';
}

const char *issue(bool fait, std::string_view message) {
    reponse = "{";
    cle(reponse, "fait");
    reponse += fait ? "true" : "false";
    cle(reponse, "message");
    chaine(reponse, message);
    reponse += '}';
    return reponse.c_str();
}

std::string nom_de(std::int32_t piece) {
    return piece >= 0 && piece < NOMBRE_PIECES ? std::string(jeu.piece[piece].nom) : "?";
}

std::string octets_recus; // bytes handed over by the page, before a call that reads them

} // namespace

// Room for `n` bytes that the page fills before it calls a function that takes them (a file to
// open); the pointer stays valid until the next call of this one.
EXPORTEE char *page_tampon(std::int32_t n) {
    octets_recus.assign(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    return octets_recus.data();
}

EXPORTEE void page_commencer() { session_commencer(); }

// What the page shows: the board's cells, the mode and the level, the ten pieces with their
// looks, which ones the mode offers, and whether there is something to undo, redo or save.
EXPORTEE const char *page_etat() {
    std::string &s = reponse;
    s = "{";
    cle(s, "mode");
    chaine(s, nom_du_mode(jeu.etat_jeu));
    cle(s, "en_jeu");
    s += jeu.etat_jeu == ETAT_JEU_EN_JEU ? "true" : "false";
    cle(s, "niveau");
    nombre(s, jeu.niveau);
    cle(s, "annuler");
    s += session_peut_annuler() ? "true" : "false";
    cle(s, "retablir");
    s += session_peut_retablir() ? "true" : "false";
    cle(s, "modifiee");
    s += session_modifiee() ? "true" : "false";
    cle(s, "cases");
    s += '[';
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        s += ligne > 0 ? ",[" : "[";
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            if (colonne > 0) {
                s += ',';
            }
            nombre(s, jeu.matrice_etat[ligne][colonne]);
        }
        s += ']';
    }
    s += ']';
    const auto ajout = session_pieces_offertes(true);
    const auto retrait = session_pieces_offertes(false);
    cle(s, "pieces");
    s += '[';
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = jeu.piece[k];
        const t_apparence &a = APPARENCES[k];
        s += k > 0 ? ",{" : "{";
        cle(s, "id");
        nombre(s, k);
        cle(s, "nom");
        chaine(s, p.nom);
        cle(s, "court");
        chaine(s, a.court);
        cle(s, "fond");
        chaine(s, a.fond);
        cle(s, "encre");
        chaine(s, a.encre);
        cle(s, "appel");
        chaine(s, a.appel);
        cle(s, "tourne");
        s += p.rotation_possible == OUI ? "true" : "false";
        cle(s, "rotation");
        nombre(s, p.rotation);
        cle(s, "sur_le_plateau");
        s += p.dans_le_jeu == OUI ? "true" : "false";
        cle(s, "a_poser");
        s += ajout[k] ? "true" : "false";
        cle(s, "a_retirer");
        s += retrait[k] ? "true" : "false";
        s += '}';
    }
    s += "]}";
    return s.c_str();
}

// The codes' two-character names, for the cells.
EXPORTEE const char *page_noms_des_cases() {
    std::string &s = reponse;
    s = "[";
    for (std::int32_t code = 0; code <= M_GRAND_ESCALIER_DROITE_DROITE; ++code) {
        if (code > 0) {
            s += ',';
        }
        chaine(s, texte_de_case(code));
    }
    s += ']';
    return s.c_str();
}

// Where a drop would rest, and its cells, or why it cannot.
EXPORTEE const char *page_apercu(std::int32_t piece, std::int32_t rotation, std::int32_t colonne) {
    const t_pose p = session_apercu(piece, rotation, colonne);
    std::string &s = reponse;
    s = "{";
    cle(s, "fait");
    s += p.refus == t_refus_pose::aucun ? "true" : "false";
    cle(s, "ligne");
    nombre(s, p.ligne);
    cle(s, "message");
    chaine(s, phrase(p.refus));
    cle(s, "cases");
    cellules_json(s, p.cellules);
    s += '}';
    return s.c_str();
}

EXPORTEE const char *page_poser(std::int32_t piece, std::int32_t rotation, std::int32_t colonne) {
    const t_pose p = session_poser(piece, rotation, colonne);
    if (p.refus != t_refus_pose::aucun) {
        return issue(false, phrase(p.refus));
    }
    return issue(true, nom_de(piece) + " posée en colonne " + std::to_string(colonne) + ", ligne " +
                           std::to_string(p.ligne) + ".");
}

EXPORTEE const char *page_retirer(std::int32_t piece) {
    const t_refus_retrait r = session_retirer(piece);
    if (r != t_refus_retrait::aucun) {
        return issue(false, phrase(r));
    }
    return issue(true, nom_de(piece) + " retirée du plateau.");
}

EXPORTEE const char *page_mode_jeu() {
    const bool fait = session_mode_jeu();
    return issue(fait, fait ? "En jeu : le cube et les escaliers se posent."
                            : "La partie est déjà en jeu.");
}

EXPORTEE const char *page_reinitialiser() {
    session_reinitialiser();
    return issue(true, "Nouvelle partie.");
}

EXPORTEE const char *page_annuler() {
    const bool fait = session_annuler();
    return issue(fait, fait ? "Annulé." : "Rien à annuler.");
}

EXPORTEE const char *page_retablir() {
    const bool fait = session_retablir();
    return issue(fait, fait ? "Rétabli." : "Rien à rétablir.");
}

// The menu's 4 into a file of the page's own, whose bytes the page then offers for download
// under the name typed.
EXPORTEE const char *page_enregistrer(const char *chemin, std::int32_t niveau) {
    const t_resultat_ecriture r = session_enregistrer(chemin, niveau);
    if (r.issue != t_issue_ecriture::faite) {
        return issue(false, "La sauvegarde a échoué : " + raison_systeme(r.erreur));
    }
    return issue(true, "Partie enregistrée.");
}

// Opens the bytes handed over with page_tampon through the strict loader.
EXPORTEE const char *page_ouvrir(const char *nom) {
    t_refus refus;
    if (!session_ouvrir_octets(octets_recus, refus)) {
        return issue(false, std::string(nom) +
                                (refus.ligne > 0 ? ", ligne " + std::to_string(refus.ligne) : "") +
                                " : " + refus.raison + " ; rien n'a changé.");
    }
    return issue(true, "Partie ouverte depuis " + std::string(nom) + ".");
}

// What the page keeps between visits: the record as a save would write it, with the mode and
// the menu's last answer beside it; and taking it back.
EXPORTEE const char *page_memoire() {
    const t_jeu garde = jeu;
    jeu.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
    std::string texte(texte_etat_xml());
    jeu = garde;
    reponse = std::to_string(jeu.etat_jeu) + " " + std::to_string(jeu.action.choix_mode_de_jeu) +
              "\n" + texte;
    return reponse.c_str();
}

EXPORTEE std::int32_t page_reprendre() {
    const std::size_t fin = octets_recus.find('\n');
    if (fin == std::string::npos) {
        return 0;
    }
    std::int32_t etat = 0;
    std::int32_t menu = 0;
    const std::string entete = octets_recus.substr(0, fin);
    const std::size_t blanc = entete.find(' ');
    if (blanc == std::string::npos || !nombre_du_mot(entete.substr(0, blanc), etat) ||
        !nombre_du_mot(entete.substr(blanc + 1), menu)) {
        return 0;
    }
    t_refus refus;
    return session_reprendre(std::string_view(octets_recus).substr(fin + 1), etat, menu, refus) ? 1
                                                                                                : 0;
}

// The board drawn by the picture module: the pieces' shapes in their colours, for the page's
// board.
EXPORTEE const char *page_image_plateau() {
    reponse.clear();
    image_svg_plateau(jeu, reponse);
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
