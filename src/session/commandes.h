// What the front ends share, written once: the commands with their keys, what a click or a tap
// does, their labels and help lines, and the contexts that offer each; the messages that a move
// gives, with the pieces' everyday names; the rules' help. The screen draws its key lines and
// help from here, the page builds its buttons and keys from the same table (as JSON), and --help
// and the manual page list the same keys.
#pragma once

#include "board/board.h"
#include "session/session.h"
#include "state/state.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class t_commande : std::int32_t {
    aucune = -1,
    colonne_gauche,
    colonne_droite,
    piece_precedente,
    piece_suivante,
    choisir_piece, // the key's digit is the piece
    tourner,
    poser,
    retirer,
    mode_jeu,
    annuler,
    retablir,
    enregistrer,
    ouvrir,
    nouvelle,
    aide,
    quitter,
    indice,       // in a challenge: the next move towards the silhouette
    code,         // the challenge's code, to share it
    recommencer,  // the challenge from its start again
    defi_suivant, // the next challenge, solved or not
    liste,        // back to the list of challenges
    jeu_libre,    // out of the challenge, into free play
    partager_resultat, // after a win: the result as a player shares it
    ajouter_au_pack,   // the challenge played or made, into the player's own pack
    autre_solution,    // in the maker: a solution other than the board's, to see why
    // In the list of challenges: the cursor moves, a number typed, the one chosen played.
    liste_haut,
    liste_bas,
    liste_gauche,
    liste_droite,
    liste_numero, // the key's digit
    liste_jouer,
};

// Where the player is, which says what the commands are: free play, a challenge being played,
// a challenge solved (nothing drops until the player chooses what comes next), the list of
// challenges, and the maker of challenges (the workshop, where each move says how many
// solutions the board has for each kind).
enum class t_contexte : std::int32_t { jeu_libre, defi, defi_reussi, liste_des_defis, atelier };
inline constexpr std::int32_t NOMBRE_CONTEXTES = 5;
inline constexpr std::array<std::string_view, NOMBRE_CONTEXTES> NOMS_CONTEXTES = {
    "jeu_libre", "defi", "defi_reussi", "liste_des_defis", "atelier"};
constexpr std::uint8_t dans(t_contexte c) {
    return static_cast<std::uint8_t>(1U << static_cast<std::uint32_t>(c));
}

// Where a command is offered.
inline constexpr std::uint8_t A_L_ECRAN = 1;
inline constexpr std::uint8_t DANS_LA_PAGE = 2;

// Keys are named as the front ends name them to the table: a character as itself ("h", "?",
// "0"), the others by a word: Gauche, Droite, Haut, Bas, Entrée, Espace, Suppr, Échap, and
// Ctrl-R, Ctrl-C for a letter with Control.
struct t_ligne_commande {
    t_commande commande;
    std::string_view nom;                     // its name for scripts and tests: "poser"
    std::array<std::string_view, 10> touches; // the keys that run it
    std::string_view touches_lues;            // the keys as help lists them: "← ou h"
    std::string_view barre;                   // the keys on the screen's key line, "" for none
    std::string_view libelle;                 // the key line's word: "poser"
    std::string_view bouton;                  // the page's button for it, "" for none
    std::string_view clic;                    // what a click or a tap does for it, "" for none
    std::string_view aide;                    // what it does, in one line
    std::uint8_t ou;                          // A_L_ECRAN, DANS_LA_PAGE or both
    std::uint8_t contextes;                   // dans(...) of each context that offers it
};

extern const std::array<t_ligne_commande, 31> COMMANDES;

// The row of a command.
const t_ligne_commande &ligne_de(t_commande c);

// The command that `touche` runs where `ou` says (A_L_ECRAN or DANS_LA_PAGE), and for
// choisir_piece the piece in `piece`; t_commande::aucune for a key that runs nothing. Without a
// context, the first row that has the key, whatever its context.
t_commande commande_de_touche(std::string_view touche, std::uint8_t ou, std::int32_t &piece);
t_commande commande_de_touche(std::string_view touche, std::uint8_t ou, t_contexte contexte,
                              std::int32_t &piece);

// The label of a command's button where it is offered: "Partager comme défi" in free play.
std::string_view bouton_dans(const t_ligne_commande &l, t_contexte contexte);

// The rules, a sentence a line, as the help of every front end gives them.
extern const std::array<std::string_view, 5> REGLES;

// A piece as a sentence names it, by its everyday name with its article: "le grand escalier",
// "la tour 1"; `debut` for the first word of a sentence ("Le grand escalier").
std::string nom_courant(std::int32_t piece, bool debut = false);
// "posé" or "posée", as the piece is.
std::string accorde(std::int32_t piece, std::string_view participe);

// The messages of the moves (UTF-8), with the pieces' everyday names, agreeing with them: "Le
// chevalier est posé en colonne 0, ligne 0.", "La tour 1 est retirée du plateau."
std::string message_pose(const t_jeu &j, std::int32_t piece, std::int32_t colonne,
                         const t_pose &pose);
std::string message_retrait(const t_jeu &j, std::int32_t piece, t_refus_retrait refus);
// What a step of the history was, as undo and redo name it: "le chevalier posé en colonne 0,
// ligne 0".
std::string description_coup(const t_jeu &j, const t_coup &coup);
// "Annulé : ..." and "Rétabli : ...", or what to say when there was nothing to undo or redo.
std::string message_annuler(const t_jeu &apres, const t_coup &coup, bool fait);
std::string message_retablir(const t_jeu &apres, const t_coup &coup, bool fait);

inline constexpr std::string_view MESSAGE_MODE_JEU = "En jeu : le cube et les escaliers se posent.";
inline constexpr std::string_view MESSAGE_DEJA_EN_JEU = "La partie est déjà en jeu.";
inline constexpr std::string_view MESSAGE_NOUVELLE = "Nouvelle partie.";
inline constexpr std::string_view MESSAGE_CONTINUE = "La partie continue.";
inline constexpr std::string_view MESSAGE_SEULS_ESCALIERS = "Seuls les escaliers tournent.";
inline constexpr std::string_view QUESTION_NOUVELLE = "Recommencer ? (o/n)";

// The level typed before a save: a whole number of 32 bits, as the dialogue reads one ("", "1e3"
// and "1.5" are none). False, and the message to give, when it is not one.
bool niveau_saisi(std::string_view texte, std::int32_t &niveau);
inline constexpr std::string_view MESSAGE_NIVEAU =
    "Le niveau est un nombre entier : rien n'est enregistré.";

// A piece's size as the help gives it: "1 x 1", "3 x 2 debout, 2 x 3 couché".
std::string taille_de_piece(std::int32_t piece);

// The whole table, the pieces' names and looks, the rotations' names and the rules as JSON, for
// the page and for scripts.
std::string textes_json();

// A string as JSON has it: quoted, with quotes, backslashes and control bytes escaped.
void chaine_json(std::string &s, std::string_view t);
// A member's name and its colon, after a comma unless it is the object's or the list's first.
void cle_json(std::string &s, std::string_view nom);
void booleen_json(std::string &s, bool b);
