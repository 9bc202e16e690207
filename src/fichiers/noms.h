// Names as typed and what they lead to.
#pragma once

#include <string_view>

// Whether the name as typed leads to something that exists (through the plugged calls).
bool nom_existe(std::string_view nom);
