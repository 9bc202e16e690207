// What the page's exports share (page.cpp, page_defis.cpp): the one player's game and what the
// page keeps of it in the module, the answer handed back to the script, the bytes handed in, and
// the JSON of a result.
#pragma once

#include "session/palmares.h"
#include "session/pilote.h"

#include "defis/defis.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define EXPORTEE extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define EXPORTEE extern "C"
#endif

// The page's whole state in the module: the script can hold no C++ value, so the module holds
// them for it, one of each, from page_commencer on.
struct t_page {
    t_pilote pilote;
    t_palmares palmares; // the record, as last read from the storage and added to
    std::optional<t_pack> pack_du_lien; // the pack of the last pack's link followed
    std::string reponse; // the last answer, valid until the next call
    std::string octets;  // bytes handed over by the script, before a call that reads them
};
t_page &la_page();

// The answer `texte` handed back: valid until the next call.
const char *repondre_json(std::string texte);
// A result: what it leaves to the page, its kind and values, and its words.
const char *effet_json(const t_effet &e);
void joindre_nombre(std::string &s, std::int64_t n);
