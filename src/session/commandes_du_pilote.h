// The commands run on the pilot: what each command of the shared table does with the game in the
// player's context, the answers to the questions they ask, saving and opening.
#pragma once

#include "session/commandes.h"
#include "session/pilote.h"

#include <cstdint>
#include <string_view>

// Runs `commande` (for choisir_piece, on `piece`), if the context offers it.
t_effet executer(t_pilote &p, t_commande commande, std::int32_t piece = -1);

// The command that a key runs where `ou` says (see commandes.h), in the player's context, run;
// t_commande::aucune and an "unknown key" message for a key that runs nothing here.
t_effet executer_touche(t_pilote &p, std::string_view touche, std::uint8_t ou);

// The answer to a question that a command asked: yes does what it asked about (and may leave
// the front end a t_suite, such as the next challenge), no keeps things as they were.
t_effet repondre(t_pilote &p, t_question q, bool oui);

// The save, once the front end has its answers: the name as typed and, in piece-choice mode, the
// level as typed (checked by the same rule everywhere). `nom_montre` is the name to tell the
// player, when the file is written somewhere else than it says (the page's download).
t_effet enregistrer(t_pilote &p, std::string_view nom_fichier, std::string_view niveau,
                    std::string_view nom_montre);
// Opening a file, or bytes that the front end read itself (`nom` names them in messages).
t_effet ouvrir_fichier(t_pilote &p, std::string_view nom);
t_effet ouvrir_octets(t_pilote &p, std::string_view octets, std::string_view nom);
// A new game, once confirmed; in a challenge, the challenge from its start.
t_effet nouvelle_partie(t_pilote &p);
