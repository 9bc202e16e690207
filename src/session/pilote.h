// One player's game as the screen and the page drive it: a session, the column under the cursor,
// the chosen piece and its rotation, and what each command of the shared table does with them.
// The front ends only turn their keys, clicks and forms into commands and show what comes back.
#pragma once

#include "defis/defis.h"
#include "session/commandes.h"
#include "session/session.h"
#include "state/state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A challenge being played: what it is, where it comes from, its code, whether it is solved.
struct t_defi_en_cours {
    t_defi defi;
    std::int32_t numero_du_pack = 0; // 1.. for a challenge of the pack, else 0
    std::int32_t difficulte = 0;     // the pack's, or the search's (1..3)
    std::string code;                // to share it, and to keep what the player did of it
    bool reussi = false;
};

struct t_pilote {
    t_session session;
    std::int32_t curseur = 0; // the column, 0..5
    std::int32_t piece = -1;  // the chosen piece, one of the mode's, or -1 when none is
    std::int32_t rotation = R_HAUT_GAUCHE; // the chosen staircase's rotation
    std::optional<t_defi_en_cours> defi;   // none in free play
    // The pack that comes with the game, by which a challenge is known as one of it; made at the
    // first challenge played.
    std::optional<t_pack> pack;
};

// What a command leaves to the front end itself: asking for a file name and a level, choosing
// a file, confirming a new game, showing or hiding the help, quitting.
enum class t_suite : std::int32_t {
    rien,
    demander_enregistrement,
    demander_ouverture,
    confirmer_nouvelle,
    basculer_aide,
    quitter,
    defi_suivant, // after a challenge of the pack solved: the next one
};

struct t_effet {
    t_suite suite = t_suite::rien;
    bool change = false; // the game changed: a move, an undo, an open...
    bool reussi = false; // this move solved the challenge being played
    std::string message; // what to tell the player, empty for nothing new
};

// Starts a game: the start state, the cursor in column 0, the mode's first piece chosen.
void commencer(t_pilote &p);

// The pieces of the mode: those that the piece prompt offers to add or to take off.
std::array<bool, NOMBRE_PIECES> pieces_du_mode(const t_pilote &p);

// The chosen piece stays one of the mode's: after a change it is the first of them, or none.
void garder_un_choix(t_pilote &p);

// Chooses `piece`, if the mode plays it; its rotation comes with it.
t_effet choisir(t_pilote &p, std::int32_t piece);

// Runs `commande` (for choisir_piece, on `piece`).
t_effet executer(t_pilote &p, t_commande commande, std::int32_t piece = -1);

// The command that a key runs where `ou` says (see commandes.h), run; t_commande::aucune and an
// "unknown key" message for a key that runs nothing.
t_effet executer_touche(t_pilote &p, std::string_view touche, std::uint8_t ou);

// A click or a tap on the board: on a piece of the mode, chooses it; elsewhere, the cursor goes
// to the column. True when it chose a piece.
bool cliquer_case(t_pilote &p, std::int32_t ligne, std::int32_t colonne);

// What the chosen piece would do at the cursor: the preview of the drop, or why it cannot be.
t_pose apercu(const t_pilote &p);
// The same in words: "Ici, elle reposerait en ligne 2.", the reason, or how to take it off.
std::string texte_apercu(const t_pilote &p);

// The save, once the front end has its answers: the name as typed and, in piece-choice mode, the
// level as typed (checked by the same rule everywhere). `nom_montre` is the name to tell the
// player, when the file is written somewhere else than it says (the page's download).
t_effet enregistrer(t_pilote &p, std::string_view nom_fichier, std::string_view niveau,
                    std::string_view nom_montre);
// Opening a file, or bytes that the front end read itself (`nom` names them in messages).
t_effet ouvrir_fichier(t_pilote &p, std::string_view nom);
t_effet ouvrir_octets(t_pilote &p, std::string_view octets, std::string_view nom);
// A new game, once confirmed.
t_effet nouvelle_partie(t_pilote &p);

// The level that the save's form offers: the current one.
std::string niveau_propose(const t_pilote &p);

// Plays a challenge: its layout in game mode, no piece of play on the board, nothing to undo.
// A challenge of the pack is known as such however it came, so that the next one follows it.
t_effet jouer_defi(t_pilote &p, const t_defi &d);
// Back to free play from the start state.
void quitter_defi(t_pilote &p);
// The challenge being played, or the game as one (in game mode, pieces of play on the board):
// its code; false with what to say when there is none.
bool code_a_partager(const t_pilote &p, std::string &code, std::string &message);
// The cells that the challenge being played asks for; 0 in free play.
t_cases silhouette(const t_pilote &p);
