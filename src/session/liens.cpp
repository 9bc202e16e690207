// The page's links, read to their last byte.
#include "liens.h"

#include "session/defis_du_pilote.h"
#include "session/pilote.h"

t_effet suivre_lien(t_pilote &p, std::string_view fragment) {
    constexpr std::string_view DEFI = "defi=";
    if (fragment.starts_with(DEFI)) {
        return jouer_code(p, fragment.substr(DEFI.size()));
    }
    return {};
}
