// What the player did of the challenges, kept between games: the pilot's record (palmares.h) in
// a file of the user's state folder, read strictly, put aside when damaged, merged with what
// other games wrote meanwhile.
#pragma once

#include "session/palmares.h"

#include <string>
#include <string_view>

struct t_progres {
    std::string chemin;    // the file; empty when there is nowhere to keep it
    bool gardable = false; // false once it cannot be read or put aside: never written then
    t_palmares palmares;
};

// The file: $XDG_STATE_HOME/plateau/defis, else $HOME/.local/state/plateau/defis; empty when
// there is neither (see dossier_d_etat: a relative path counts for none, and a HOME that does not
// exist is never made).
std::string chemin_du_progres(const char *xdg_state_home, const char *home);

// Reads the file at `chemin`; the message for the player (empty when there is nothing to say).
// No file yet is an empty record; the first form of the file ("plateau-defis 1") is carried
// over. A file that does not read as one is never trusted: it is renamed aside (FILE.illisible,
// or FILE.illisible-2... when that is taken) and the record starts empty; when it cannot be read
// or put aside, the record of this game is not kept.
std::string charger_progres(t_progres &p, std::string chemin);

// A win: kept when it betters what is known (noter), the file read again first (another game may
// have written it) and replaced by the atomic save under the lock, its folders made where they
// are missing. The message for the player when something went wrong, else empty.
std::string noter_reussite(t_progres &p, const t_victoire &v);

// Another record taken in (one carried from the page, say), merged as noter_reussite keeps a win;
// `garde` says whether it went into the file.
std::string ajouter_au_progres(t_progres &p, const t_palmares &autre, bool &garde);

// The best of a challenge's wins, or nullptr when it was never won.
const t_exploit *exploit_de(const t_progres &p, std::string_view code);
