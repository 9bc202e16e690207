// One player's game as the screen and the page drive it: a session, the column under the cursor,
// the chosen piece and its rotation, the challenge being played. The pilot decides everything
// that a player meets: which commands the context offers, what a key does there
// (commandes_du_pilote.h), what restarting or leaving asks, when a challenge is solved and what
// its win records, which challenge comes next (defis_du_pilote.h). The front ends only turn their
// keys, clicks and forms into commands and show what comes back. This header holds the pilot's
// state, its results and what it says of the state.
#pragma once

#include "defis/defis.h"
#include "session/commandes.h"
#include "session/palmares.h"
#include "session/partage.h"
#include "session/session.h"
#include "state/state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A challenge being played: what it is, where it comes from, its code, whether it is solved, and
// what the player did on the way (for the marks of a win).
struct t_defi_en_cours {
    t_defi defi;
    std::int32_t numero_du_pack = 0; // 1.. for a challenge of the pack, else 0
    std::int32_t numero_du_lien = 0; // 1.. when opened from a link's pack: its place, its name
    std::int32_t difficulte = 0;     // the search's tier (1..5)
    std::string code;                // to share it, and to keep what the player did of it
    bool reussi = false;
    std::optional<std::uint64_t> graine; // the generator's, for a challenge made here: its name
    std::int32_t par = 0;                // the fewest drops that solve it (the search's)
    std::int32_t palier = 0;             // its tier, 1..5 (the search's)
    // Since it started or restarted: hints given, undos, pieces taken off, drops refused.
    std::int32_t indices = 0;
    std::int32_t annulations = 0;
    std::int32_t retraits = 0;
    std::int32_t refus = 0;
    // The board and mode of the last hint counted: the same hint asked again is not another.
    std::optional<std::pair<t_matrice, std::int32_t>> plateau_de_l_indice;
};

// What the front end's list of challenges is to the challenge being played: none (a challenge
// played alone: there is no list to go back to), one that keeps the challenge behind it (the page:
// going there loses nothing), or one that drops it (the screen: going there, by the list's command
// or by quitting, asks first when the challenge is started and not solved).
enum class t_retour_liste : std::int32_t { sans_liste, gardant_le_defi, sans_le_defi };

struct t_pilote {
    t_session session;
    std::int32_t curseur = 0; // the column, 0..5
    std::int32_t piece = -1;  // the chosen piece, one of the mode's, or -1 when none is
    std::int32_t rotation = R_HAUT_GAUCHE; // the chosen staircase's rotation
    std::optional<t_defi_en_cours> defi;   // none in free play
    // Each staircase's rotation as the player last had it, so that choosing it again keeps it;
    // 0 until then (the record's own is taken).
    std::array<std::int32_t, NOMBRE_PIECES> rotations{};
    // The piece of the last drop while that drop is the last move, which x takes off when the
    // chosen piece is not on the board; -1 otherwise.
    std::int32_t derniere_posee = -1;
    // Where leaving a challenge goes (see t_retour_liste); the page's list keeps it behind.
    t_retour_liste retour = t_retour_liste::gardant_le_defi;
    // In the workshop (the maker of challenges): a game of free play whose every move says how
    // many solutions the board has for each kind; and the drops of another solution when the
    // player asked to see one, until the next change.
    bool atelier = false;
    std::vector<t_placement> autre_solution;
    // The player's own pack: the codes of the challenges added to it, kept by the front end.
    std::vector<std::string> mon_pack;
    // Today, on the player's local calendar, as the front end reads its clock: which day's
    // challenge a win counts toward the streak. {} while unknown.
    t_date aujourd_hui{};
    // The pack played from, by which a challenge is known as one of it and the next one follows:
    // the one that comes with the game, made at the first challenge played, unless the front end
    // gives another (a folder of challenges, a pack file).
    std::optional<t_pack> pack;
};

// What a command leaves to the front end itself: asking for a file name and a level, choosing
// a file, confirming a new game, showing or hiding the help, quitting, the next challenge, a
// question to ask (t_effet::question), the list of challenges.
enum class t_suite : std::int32_t {
    rien,
    demander_enregistrement,
    demander_ouverture,
    confirmer_nouvelle, // as confirmer, for the question nouvelle_partie
    basculer_aide,
    quitter,
    defi_suivant, // the next challenge: jouer_le_suivant
    confirmer,    // ask t_effet::question, then give the answer to repondre
    liste_des_defis,
    partager_resultat, // the result of the win, from resultat_a_partager and the record
    garder_mon_pack,   // the player's pack changed (t_pilote::mon_pack): the front end keeps it
};
inline constexpr std::array<std::string_view, 11> NOMS_SUITES = {
    "rien",    "enregistrer",  "ouvrir",    "nouvelle", "aide",    "quitter",
    "defi_suivant", "confirmer", "liste", "partager_resultat", "garder_mon_pack"};

// Which sentence a result is, so that a front end that must act on it reads its kind and values,
// never its words.
enum class t_sorte_effet : std::int32_t {
    aucun,          // nothing to say
    pose,           // piece, colonne, ligne
    pose_refusee,   // piece, colonne, raison
    retrait,        // piece, colonne, ligne
    retrait_refuse, // piece, raison
    annule,         // what was undone: piece, colonne, ligne when it was a move
    retabli,        // the same for redo
    rien_a_annuler,
    rien_a_retablir,
    passage_en_jeu,
    deja_en_jeu,
    hors_du_mode,        // piece: the mode does not play it
    aucune_piece,        // none of the mode's to drop or take off
    deja_sur_le_plateau, // piece
    seuls_les_escaliers,
    indice_pose,    // piece, rotation, colonne
    indice_retrait, // piece
    indice_aucun,   // nothing leads to the silhouette from this board
    indice_passer_en_jeu, // in two stages: the starting pieces are laid, game mode next
    indice_sans_issue,    // piece: in two stages, game mode came too early; undo goes back
    code,           // texte: the code (of the challenge, or of the game as one)
    rien_a_partager,
    touche_inconnue,
    hors_du_contexte, // the command exists, but not here
    question,         // question: what to ask
    partie_continue,  // a question answered no
    nouvelle_partie,
    partie_libre,
    defi_commence, // numero (the pack's, or 0)
    defi_repris,   // the challenge in progress taken up where it was
    defi_recommence,
    defi_deja_au_debut,
    defi_reussi,  // nombre: the moves; par
    defi_refuse,  // raison: a code or a number that is no challenge
    tous_reussis, // after the pack's last: every challenge of it is solved
    enregistre,
    enregistrement_echoue,
    enregistrement_annule,
    niveau_refuse,
    ouvert,
    ouverture_refusee, // raison, ligne
    partie_reprise,    // the game kept between visits taken up
    atelier,           // the workshop opened
    autre_solution,    // the maker shown another solution (t_pilote::autre_solution)
    rien_d_autre,      // the board has no other solution to show
    ajoute_au_pack,    // texte: the code added
    deja_dans_le_pack,
    pack_plein,
    rien_a_ajouter,    // nothing to add: no challenge, or the workshop's board has not one solution
    resultat,          // the result to share follows (t_suite::partager_resultat)
};
inline constexpr std::int32_t NOMBRE_SORTES_EFFET = 50;
extern const std::array<std::string_view, NOMBRE_SORTES_EFFET> NOMS_SORTES_EFFET;

// What the pilot asks before it loses something, with its own words and answers.
enum class t_question : std::int32_t {
    nouvelle_partie,          // free play: the start state again
    recommencer_defi,         // a challenge started and not solved, from its start again
    passer_le_defi,           // the same, left for the next one
    laisser_le_defi,          // the same, left for free play
    quitter_le_defi,          // the same, left by quitting
    quitter_sans_enregistrer, // free play changed since it was saved, left by quitting
    revenir_a_la_liste,       // a challenge started and not solved, left for a list that drops it
};
inline constexpr std::int32_t NOMBRE_QUESTIONS = 7;
struct t_mots_question {
    std::string_view nom;   // for scripts: "recommencer_defi"
    std::string_view texte; // "Recommencer ce défi ?"
    std::string_view oui;   // the answer that goes on: "Recommencer"
    std::string_view non;   // the one that keeps things as they are: "Continuer ce défi"
};
const t_mots_question &mots_de(t_question q);

struct t_effet {
    t_suite suite = t_suite::rien;
    bool change = false; // the game changed: a move, an undo, an open...
    bool reussi = false; // this move solved the challenge being played
    std::string message; // what to tell the player, empty for nothing new
    t_sorte_effet sorte = t_sorte_effet::aucun;
    // The values of the sentence, where its kind has them (see t_sorte_effet); -1 for none.
    std::int32_t piece = -1;
    std::int32_t colonne = -1;
    std::int32_t ligne = -1;
    std::int32_t rotation = -1;
    std::int32_t nombre = -1;
    std::string raison; // a refusal's reason, a sentence of its own; a code for t_sorte_effet::code
    std::optional<t_question> question; // for t_suite::confirmer and confirmer_nouvelle
};

// Starts a game: the start state, the cursor in column 0, the mode's first piece chosen.
void commencer(t_pilote &p);

// Where the player is: free play, or the challenge being played, solved or not. The list of
// challenges is a context that the front end is in by itself.
t_contexte contexte_de(const t_pilote &p);
// Whether the player's context offers `c`: its row's contexts, and what the challenge's kind
// plays (a challenge in two stages goes into game mode from its first).
bool commande_offerte(const t_pilote &p, t_commande c);
// The rows of the table that the context offers where `ou` says (A_L_ECRAN, DANS_LA_PAGE), in
// the table's order.
std::vector<const t_ligne_commande *> commandes_du_contexte(const t_pilote &p, std::uint8_t ou);
std::vector<const t_ligne_commande *> commandes_du_contexte(t_contexte contexte, std::uint8_t ou);

// The pieces of the mode: those that the piece prompt offers to add or to take off.
std::array<bool, NOMBRE_PIECES> pieces_du_mode(const t_pilote &p);
// The pieces that the player's context shows: all ten in free play, and in a challenge those it
// plays (in one stage, the pieces of play).
std::array<bool, NOMBRE_PIECES> pieces_du_contexte(const t_pilote &p);

// The chosen piece stays one of the mode's: after a change it is the first of them, or none
// (none once the challenge is solved).
void garder_un_choix(t_pilote &p);

// Chooses `piece`, if the mode plays it; its rotation comes with it.
t_effet choisir(t_pilote &p, std::int32_t piece);

// What a command that exists elsewhere says where the player's context does not offer it.
t_effet hors_du_contexte(const t_pilote &p, t_commande c);

// The piece that taking off would take: the chosen one, or right after a drop, when the chosen
// one is not on the board, the piece just dropped; -1 when there is none to try.
std::int32_t piece_a_retirer(const t_pilote &p);

// What leaving asks first, if anything: a challenge started and not solved, or a game changed
// since it was last saved.
std::optional<t_question> question_pour_partir(const t_pilote &p);

// A click or a tap on the board: on a piece of the mode, chooses it; elsewhere, the cursor goes
// to the column. True when it chose a piece.
bool cliquer_case(t_pilote &p, std::int32_t ligne, std::int32_t colonne);

// What the chosen piece would do at the cursor: the preview of the drop, or why it cannot be.
t_pose apercu(const t_pilote &p);
// The same in words: "En colonne 2, le cube reposerait en ligne 2.", the reason, or how to take
// it off.
std::string texte_apercu(const t_pilote &p);

// The level that the save's form offers: the current one.
std::string niveau_propose(const t_pilote &p);

// How a challenge is named: "Défi 7" in the pack, "Défi du jour 2027-01-02"; outside them, by
// the seed it was made from or by its code, never by a number that looks like the pack's.
std::string nom_du_defi(const t_defi_en_cours &d);

// What a win records (t_victoire), for the progress that the front ends keep: the day's
// challenge won on its day counts toward the streak.
// The win of the challenge being played, once it is solved.
std::optional<t_victoire> victoire(const t_pilote &p);
// Whether `nouvelle` betters `ancienne`: fewer moves, or as many with fewer hints.
bool vaut_mieux(const t_victoire &nouvelle, const t_victoire &ancienne);
// The result of the win of the challenge being played, as a player shares it (partage.h), with
// the streak that `palmares` holds once it is noted there; none before the win.
std::optional<t_resultat> resultat_a_partager(const t_pilote &p, const t_palmares &palmares);
// The result of the best win that `palmares` keeps of challenge `d`, as `plateau --partager`
// gives it: its moves, tier and par, whether without a hint, and for the challenge of a day the
// streak on `aujourd_hui`; none when it was never won.
std::optional<t_resultat> resultat_du_palmares(const t_palmares &palmares, const t_defi &d,
                                               const t_date &aujourd_hui);
// The success's words: "Défi réussi en 3 coups : le moins possible !", with the hints used.
std::string texte_de_victoire(const t_victoire &v);
// "3 coups", "1 coup".
std::string texte_des_coups(std::int32_t n);

// A win's mark in words: "réussi", "au par", "sans faute".
std::string_view mot_de_la_mention(t_mention m);
// The best of a challenge's wins against its par, with its mark: "Record : 7 coups (par 5),
// réussi avec indice.", "Record : 5 coups (par 5), sans faute."
std::string texte_de_l_exploit(const t_exploit &e);
// The record in one sentence: the streak (and the longest when longer), the challenges solved by
// tier, how many at the par and without fault: "Série : 2 (au plus 4) · réussis : facile 3,
// moyen 1 · au par : 2, dont 1 sans faute".
std::string texte_du_bilan(const t_bilan &b, const t_serie &s);

// Why the challenge being played refuses to drop `piece` at the cursor in the chosen rotation,
// beyond the rules (in two stages: a marked piece elsewhere than at its mark, another piece on a
// mark); "" when it does not.
std::string raison_du_defi(const t_pilote &p, std::int32_t piece);
// The cells that the challenge being played asks for; 0 in free play.
t_cases silhouette(const t_pilote &p);
// The test of success, the one both front ends go by: the challenge's kind says (in one stage,
// the pieces of play cover exactly the silhouette); false in free play.
bool silhouette_remplie(const t_pilote &p);

// ---- The list of challenges ----

// The list's cursor as the front end draws it: the challenge chosen (1..nombre), the digit typed
// just before, and the rows of a column.
struct t_liste {
    std::int32_t nombre = 0;
    std::int32_t rangs = 1;
    std::int32_t choisi = 1;
    std::int32_t chiffre = -1;
};
// What the list says when it opens, and for a key that runs nothing there.
inline constexpr std::string_view MESSAGE_LISTE = "Choisissez un défi, puis Entrée.";
inline constexpr std::string_view MESSAGE_TOUCHE_DE_LA_LISTE =
    "Touche inconnue : les flèches ou un numéro choisissent, Entrée joue, q quitte.";
// A command of the list's context; true when it plays the chosen challenge (then `l.choisi`).
bool executer_dans_la_liste(t_liste &l, t_commande c, std::int32_t chiffre = -1);
