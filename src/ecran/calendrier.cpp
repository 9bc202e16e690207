// Today's date from the local clock.
#include "calendrier.h"

#include <ctime>

t_date aujourd_hui_local() {
    const std::time_t maintenant = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // One thread: the C library's own buffer is safe to copy at once.
    const std::tm *l = maintenant != static_cast<std::time_t>(-1) ? std::localtime(&maintenant)
                                                                   : nullptr;
    const bool lu = l != nullptr;
    if (lu) {
        local = *l;
    }
#else
    const bool lu = maintenant != static_cast<std::time_t>(-1) &&
                    localtime_r(&maintenant, &local) != nullptr;
#endif
    t_date d{1970, 1, 1};
    if (lu) {
        d = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    }
    return date_valide(d) ? d : t_date{1970, 1, 1};
}
