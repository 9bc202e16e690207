// The system's reasons for its errors, in the user's language.
#pragma once

#include <string>

// The system's reason for an error number, in French (UTF-8): the common ones from the project's
// own table, the others in the language of the user's LC_MESSAGES (as the C library has it),
// else as the C locale says it.
std::string raison_systeme(int erreur);
