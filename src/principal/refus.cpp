// What the command line's parts share to refuse and to read a word: quoting, one line on
// standard error, a wrong line, a whole number.
#include "commande.h"

#include "console/console.h"
#include "texte/citation.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

std::string cite(std::string_view argument) { return citer(argument, 100); }

void dire_erreur(const std::string &ligne) { ecrire_erreur(texte_du_programme(ligne + "\n")); }

// What went wrong, the forms of the line and where the rest is: the whole help, a hundred lines,
// would bury the one that matters.
int erreur_de_commande(std::string_view pourquoi) {
    ecrire_erreur(texte_du_programme("plateau: " + std::string(pourquoi) + "\n\n" +
                                     std::string(FORMES_DE_LA_LIGNE) +
                                     "« plateau --help » donne les options et les touches.\n"));
    return 2;
}

bool entier(std::string_view texte, std::uint64_t &valeur) {
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return erreur == std::errc{} && fin == texte.data() + texte.size() && !texte.empty();
}
