// The pack's list at the screen: the challenges in two columns, chosen by the arrows, by their
// number or by a click.
#pragma once

#include "etat_ecran.h"

#include <cstdint>

// The list until a challenge is chosen, its cursor first on the first one still to do: the
// number chosen, or 0 when the player goes.
std::int32_t choisir_un_defi(t_ecran &e);
