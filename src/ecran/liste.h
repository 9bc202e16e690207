// The pack's list at the screen: its challenges one under the other, scrolled, chosen by the
// table's keys, by their number or by a click, the chosen one drawn beside.
#pragma once

#include "etat_ecran.h"

#include <cstdint>

// The list's cursor on the first challenge still to do, the list scrolled to the top.
void placer_le_curseur_de_la_liste(t_ecran &e);

// The list until a challenge is chosen, from where its cursor is: the number chosen, or 0 when
// the player goes.
std::int32_t choisir_un_defi(t_ecran &e);
