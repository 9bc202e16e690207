// Names as typed and what they lead to.
#pragma once

#include <string_view>

// Whether the name as typed leads to something that exists (through the plugged calls).
bool nom_existe(std::string_view nom);

// Whether every name along `chemin`, between its slashes, takes at most 255 bytes, as a real file
// system asks. The page's, held in memory, asks nothing: the layer asks it there itself.
bool noms_de_longueur_permise(std::string_view chemin);
