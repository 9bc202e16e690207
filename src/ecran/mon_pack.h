// The player's own pack at the screen: the challenges added to it kept in a pack file of the
// user's state folder, merged with what other games added meanwhile, and its link written in it.
#pragma once

#include "session/pilote.h"

#include <string>

struct t_fichier_mon_pack {
    std::string chemin;    // empty when there is nowhere to keep it
    bool gardable = false; // false once it cannot be read as a pack: never written over then
};

// The file: $XDG_STATE_HOME/plateau/pack.txt, else $HOME/.local/state/plateau/pack.txt; empty
// when there is neither (as for the progress).
std::string chemin_de_mon_pack(const char *xdg_state_home, const char *home);

// The pack read from `chemin` into p.mon_pack; the message for the player, empty when there is
// nothing to say. No file is an empty pack. A file that is no pack (or no regular file), or one
// with a line that holds no code, is left as it is and never written over (its good codes are
// read), the line at fault named.
std::string charger_mon_pack(t_pilote &p, t_fichier_mon_pack &f, std::string chemin);

// p.mon_pack saved, under the lock from the read to the save: the codes that another game added
// meanwhile kept first, then this game's; a comment line gives the pack's link. The message for
// the player: where it is kept, or what went wrong.
std::string garder_mon_pack(t_pilote &p, t_fichier_mon_pack &f);
