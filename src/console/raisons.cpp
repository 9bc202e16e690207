// The system's reasons for its errors, in the user's language.
#include "console/raisons.h"

#include <cstring>

#ifndef _WIN32
#include <locale.h>
#endif

std::string raison_systeme(int erreur) {
#ifndef _WIN32
    // Made once from the environment, so that a French LC_MESSAGES gives French reasons; the
    // program's own locale stays C, where numbers and words read the same everywhere.
    static const locale_t langue = newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(nullptr));
    if (langue != static_cast<locale_t>(nullptr)) {
        return strerror_l(erreur, langue);
    }
#endif
    return std::strerror(erreur);
}
