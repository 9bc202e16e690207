// Names as typed and what they lead to.
#pragma once

#include <string>
#include <string_view>

// Whether the name as typed leads to something that exists (through the plugged calls).
bool nom_existe(std::string_view nom);

// The program's folder in the user's state: $XDG_STATE_HOME/plateau, else
// $HOME/.local/state/plateau. Empty when neither is an absolute path (a relative one counts for
// none, as the convention has it) or when HOME is no folder that exists: the program never
// makes the user's home. XDG_STATE_HOME may not exist yet: creer_dossiers makes it.
std::string dossier_d_etat(const char *xdg_state_home, const char *home);

// Makes the folders down to `dossier` that are missing, each for the user alone; false, with
// errno, when one cannot be made or a name on the way is no folder.
bool creer_dossiers(const std::string &dossier);

// Whether every name along `chemin`, between its slashes, takes at most 255 bytes, as a real file
// system asks. The page's, held in memory, asks nothing: the layer asks it there itself.
bool noms_de_longueur_permise(std::string_view chemin);
