// The command line as read, and what its parts share: the refusals and the final status. The
// tools that print and end (the challenges' search, code, picture and generator) are apart, so
// that the page, whose console view runs the dialogue alone, goes without them.
#pragma once

#include "defis/defis.h"
#include "dialogue_du_programme.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the command line asks for, one at a time.
enum class t_mode { dialogue, ecran, image, resoudre, code, generer, defi, creer, progres, partager };

struct t_commande_lue {
    t_mode mode = t_mode::dialogue;
    bool image = false;             // with --defi: its picture
    const char *defi = nullptr;     // the argument of --resoudre, --code or --defi
    std::vector<const char *> noms; // the words that are no option's: FICHIER
    const char *nombre = nullptr;   // --generer's N
    const char *dossier = nullptr;  // and DOSSIER
    std::int32_t difficulte = 0;
    std::optional<std::uint64_t> graine;
    std::optional<t_sorte> sorte;
    bool autres_qu_ecran = false; // an option that --ecran does not take
    bool autres_qu_creer = false; // one besides --creer and --progres, which come alone
    bool jour = false;              // --jour: the challenge of a day
    t_date date{};                  // its day: DATE, or today on the local calendar
    const char *progres = nullptr;  // --progres FICHIER: the record to take in
};

// --resoudre, --code, --image --defi, --generer, --progres and --partager, as `c` asks; the exit
// status.
int outil_des_defis(const t_commande_lue &c);

// `--defi [DEFI]` at the screen: DEFI read once (a FIFO gives its bytes a single time) as one
// challenge or a pack, then played; the exit status. With the tools: what it reads (folders,
// packs) is none of the page's console.
int jouer_les_defis(const t_commande_lue &c);

// The forms of the command line, which the help and a refusal of the line begin with.
inline constexpr std::string_view FORMES_DE_LA_LIGNE =
    "Usage : plateau [OPTION]... [FICHIER]\n"
    "        plateau --ecran [FICHIER]\n"
    "        plateau --defi [DEFI] [--sorte SORTE]\n"
    "        plateau --defi --jour [AAAA-MM-JJ]\n"
    "        plateau --creer [FICHIER]\n";

// An argument quoted in a refusal: whole when short, else its start, so that a code of 100,000
// characters does not come back whole.
std::string cite(std::string_view argument);
// A line on standard error, in the locale's character set.
void dire_erreur(const std::string &ligne);
// A command line that is wrong: the reason, a blank line, the forms of the line and where the
// help is, on standard error; the exit status, 2.
int erreur_de_commande(std::string_view pourquoi);
// A whole decimal number, nothing else.
bool entier(std::string_view texte, std::uint64_t &valeur);
