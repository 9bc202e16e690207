// What the player did of the challenges, kept between games: which ones were solved and in how
// few moves, in a file of the user's state folder, one line a challenge, keyed by its code.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct t_progres {
    std::string chemin;    // the file; empty when there is nowhere to keep it
    bool gardable = false; // false once it cannot be read or put aside: never written then
    // Each challenge solved, by its code: the fewest moves it was solved in.
    std::map<std::string, std::int32_t, std::less<>> meilleurs;
};

// The file: $XDG_STATE_HOME/plateau/defis, else $HOME/.local/state/plateau/defis; empty when
// there is neither (see dossier_d_etat: a relative path counts for none, and a HOME that does not
// exist is never made).
std::string chemin_du_progres(const char *xdg_state_home, const char *home);

// The file's text: a first line that says what it is, then each challenge solved, by its code,
// as "CODE MOVES", the codes in order.
std::string texte_du_progres(const t_progres &p);
// The text read back: false for anything but what texte_du_progres writes (a line out of its
// form, a code that is none or comes twice or out of order, a count out of 1..2^31-1, a last
// line without its end).
bool lire_progres(std::string_view texte, t_progres &p);

// Reads the file at `chemin`; the message for the player (empty when there is nothing to say).
// No file yet is an empty progress. A file that does not read as one is never trusted: it is
// renamed aside (FILE.illisible, or FILE.illisible-2... when that is taken) and the progress
// starts empty; when it cannot be read or put aside, the progress of this game is not kept.
std::string charger_progres(t_progres &p, std::string chemin);

// A challenge solved in `coups` moves: kept when it betters what is known, the file read again
// first (another game may have written it) and replaced by the atomic save, its folders made
// where they are missing. The message for the player when something went wrong, else empty.
std::string noter_reussite(t_progres &p, std::string_view code, std::int32_t coups);

// The fewest moves a challenge was solved in, if it was.
std::optional<std::int32_t> meilleur(const t_progres &p, std::string_view code);
