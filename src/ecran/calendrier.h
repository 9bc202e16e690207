// The player's calendar day, as the local clock and time zone give it.
#pragma once

#include "defis/defis.h"

// Today in the local calendar; 1970-01-01 where the clock cannot say.
t_date aujourd_hui_local();
