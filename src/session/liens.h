// The links that lead into a front end's game (the page's fragments: #defi=CODE...), read as input
// from outside: the whole fragment, every byte of it, or a refusal that says why.
#pragma once

#include "session/pilote.h"

#include <string_view>

// Plays what the fragment `fragment` (after its "#", decoded from the URL's escapes, with its
// length: a NUL is a byte like another) names: "defi=CODE" that challenge, read strictly (a NUL
// or anything after the code is a refusal, which changes nothing and says why). Anything that
// names nothing of the page is nothing (t_sorte_effet::aucun, no message).
t_effet suivre_lien(t_pilote &p, std::string_view fragment);
