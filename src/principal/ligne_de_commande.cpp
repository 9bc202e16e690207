// The command line: help, version, the drawing and the picture, the full-screen game, a saved
// state to start from, and which tool of the challenges runs.
#include "principal.h"

#include "commande.h"
#include "dialogue_du_programme.h"

#include "console/console.h"
#include "defis/defis.h"
#include "dialogue/dialogue.h"
#include "ecran/calendrier.h"
#include "ecran/ecran.h"
#include "fichiers/raisons.h"
#include "images/images.h"
#include "session/commandes.h"
#include "session/session.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <string>
#include <string_view>

namespace {

// The help after the forms of the line (FORMES_DE_LA_LIGNE).
constexpr std::string_view USAGE =
    "Jeu de pièces à empiler sur un plateau de 6 x 6, en dialogue sur l'entrée et la sortie\n"
    "standard. Sans FICHIER, la partie part de l'état de départ ; avec FICHIER, de l'état\n"
    "qu'une sauvegarde (choix 4 du menu) y a écrit.\n"
    "\n"
    "Une pièce tombe dans les colonnes qu'elle couvre jusqu'à reposer sur ce qui s'y trouve.\n"
    "Un petit escalier couché repose sur sa case pleine : la colonne sous elle est au moins\n"
    "aussi haute que celle sous son bout, qui peut rester au-dessus du vide. Le grand escalier\n"
    "couché repose sur sa case du milieu, ou sur ses deux bords s'ils sont à la même hauteur,\n"
    "jamais sur un seul bord.\n"
    "\n"
    "      --ecran    le jeu en plein écran dans un terminal (80 x 24 au moins) ; ses\n"
    "                 touches sont plus bas\n"
    "      --dessin   dessine le plateau au-dessus de chaque menu (en couleur dans un\n"
    "                 terminal, sauf si NO_COLOR est défini)\n"
    "      --image    écrit une image SVG de l'état de FICHIER sur la sortie standard, sans\n"
    "                 dialogue : plateau --image niveau.xml > niveau.svg\n"
    "      --commandes  écrit en JSON les commandes de --ecran et de la page, leurs touches,\n"
    "                 les noms des pièces et les règles, sans dialogue\n"
    "\n"
    "Les défis (DEFI : un état enregistré en jeu avec des pièces de jeu posées, son code, ou\n"
    "le numéro d'un défi livré avec le jeu ; un fichier de ce nom passe avant le numéro) :\n"
    "      --defi [DEFI]  joue DEFI en plein écran, ou la liste des défis livrés avec le jeu\n"
    "                 (leur palier, leur par, le record et sa mention ; q ou Échap y\n"
    "                 ramène) ; DEFI peut aussi être un pack (un fichier d'un code par\n"
    "                 ligne, # pour un commentaire) ou un dossier de défis (son pack.txt,\n"
    "                 sinon ses defi-N.xml), joués avec leur liste\n"
    "      --jour [AAAA-MM-JJ]  avec --defi, --code, --resoudre ou --partager : le défi\n"
    "                 du jour, le même pour tous (sans date, celui d'aujourd'hui) ; le\n"
    "                 réussir le jour même compte pour la série\n"
    "      --creer [FICHIER]  l'atelier en plein écran, depuis FICHIER ou un plateau vide :\n"
    "                 après chaque coup, le nombre de solutions de chaque sorte, le palier\n"
    "                 et le code quand il n'y en a qu'une ; v une autre solution\n"
    "      --progres [FICHIER]  écrit le palmarès (défis réussis, jours du défi du jour)\n"
    "                 sur la sortie standard, ou ajoute celui de FICHIER, lu strictement\n"
    "      --partager DEFI  écrit le résultat du meilleur succès de DEFI, à partager\n"
    "      --resoudre DEFI  écrit le nombre de solutions, le palier (1 à 5), sa mesure et les\n"
    "                 poses d'une solution la plus courte (pièce, rotation, colonne)\n"
    "      --code DEFI  écrit le code du défi, le même pour toutes ses sauvegardes, qui se\n"
    "                 partage et se donne partout à la place du fichier\n"
    "      --image --defi DEFI  écrit l'image SVG du défi : la disposition et la silhouette\n"
    "      --generer N DOSSIER [--difficulte D] [--graine S]  écrit N défis à solution unique\n"
    "                 dans DOSSIER (defi-01.xml... et pack.txt, leurs codes), de difficulté D\n"
    "                 (sinon autant de chaque), les mêmes pour la même graine ; n'écrase\n"
    "                 jamais un fichier\n"
    "      --sorte SORTE  la sorte des défis que prennent ces options : simple, ou\n"
    "                 deux-temps (le chevalier, la princesse et les tours à leurs marques,\n"
    "                 les cubes avec appendice puis les pièces de jeu dans une seule\n"
    "                 silhouette) ; sans elle, un code garde sa sorte, un fichier est simple\n"
    "\n"
    "  -h, --help     affiche cette aide et termine\n"
    "      --version  affiche la version et termine\n"
    "  --             la suite est le nom du fichier, même s'il commence par -\n"
    "Le mot qui suit une option à argument est son argument, même s'il commence par - ;\n"
    "--option=ARGUMENT le donne aussi.\n"
    "\n"
    "État de sortie : 0 à la fin de l'entrée (ou l'image écrite), 1 si FICHIER ou DEFI est\n"
    "refusé ou si la sortie standard n'a pas pu être écrite, 2 si la ligne de commande est\n"
    "fausse.\n";

// The keys of the full-screen game and of the page, from the table they both use: one line a
// command, its keys by name, then what it does.
std::string touches_de_l_ecran() {
    // The leading line break leaves an empty line after USAGE, whose last line already ends with
    // its own.
    std::string s = "\nTouches de --ecran (et de la page) :\n";
    for (const t_ligne_commande &c : COMMANDES) {
        if ((c.ou & A_L_ECRAN) == 0) {
            continue; // the page's alone: its own help lists it
        }
        std::string touches;
        // Counts the keys in use, which an empty entry ends. The bound is tested first, so a row
        // whose keys fill the whole array is not read past its end.
        std::size_t n = 0;
        while (n < c.touches.size() && !c.touches[n].empty()) {
            ++n;
        }
        // More than three keys are shortened to the first and the last: nine keys "1" to "9" would
        // give "1 à 9", while three are listed as "a, b, c". A row of four keys or more must
        // therefore hold a run in order, or the help would hide the ones between.
        if (n > 3) {
            touches.append(c.touches[0]).append(" à ").append(c.touches[n - 1]);
        } else {
            for (std::size_t k = 0; k < n; ++k) {
                touches.append(k > 0 ? ", " : "").append(c.touches[k]);
            }
        }
        // The width is counted in characters, not bytes: a UTF-8 continuation byte has 10 as its
        // top bits and adds nothing, so "à" takes two bytes and counts for one. With the byte
        // length, rows holding accents would get too few spaces and fall out of line.
        std::size_t largeur = 0;
        for (const char o : touches) {
            largeur += (static_cast<unsigned char>(o) & 0xC0) != 0x80;
        }
        // Pads so that the description starts 18 columns in, counting the two spaces of the
        // margin: keys 5 wide get 11 spaces, keys 14 wide get 2. Longer ones keep a gap of 2 and
        // push their description to the right.
        s.append("  ").append(touches).append(largeur < 14 ? 16 - largeur : 2, ' ');
        s.append(c.aide).append((c.ou & DANS_LA_PAGE) == 0 ? " (écran seul)" : "").append("\n");
    }
    return s;
}

void ecrire_usage() {
    // The three parts are joined before the conversion to the output's character set, which is
    // thus applied once to the whole text.
    ecrire(texte_du_programme(std::string(FORMES_DE_LA_LIGNE) + std::string(USAGE) +
                              touches_de_l_ecran()));
}

// The options, and how many words each takes after it; --defi's is optional.
struct t_option {
    // The full spelling, dashes included, compared with the part of the word before any "=".
    std::string_view nom;
    // The most words it can take. It is also the exact number needed, unless `facultatif` is set.
    std::int32_t arguments;
    // When true the argument may be missing, and a next word that is itself a known option is left
    // to be read as one.
    bool facultatif = false;
};
// --resoudre's, --code's and --partager's are too, so that --jour can take their place; a DEFI that
// looks like an option (a code may start with -) is still its argument.
constexpr t_option OPTIONS[] = {
    {"-h", 0},           {"--help", 0},           {"--version", 0},
    {"--commandes", 0},  {"--ecran", 0},          {"--dessin", 0},
    {"--image", 0},      {"--resoudre", 1, true}, {"--code", 1, true},
    {"--defi", 1, true}, {"--generer", 2},        {"--difficulte", 1},
    {"--graine", 1},     {"--sorte", 1},          {"--jour", 1, true},
    {"--creer", 0},      {"--progres", 1, true},  {"--partager", 1, true},
};

// Exact match only, so an abbreviation such as "--vers" is unknown. The pointer leads into the
// constant table and stays valid for the whole run; nullptr means no such option.
const t_option *option_nommee(std::string_view nom) {
    for (const t_option &o : OPTIONS) {
        if (o.nom == nom) {
            return &o;
        }
    }
    return nullptr;
}

// Whether a word is an option of the line (and not an optional argument before it).
bool est_une_option(std::string_view mot) {
    // "--" is tested apart because OPTIONS does not hold it. The cut at "=" makes "--sorte=simple"
    // count as an option, while a code that starts with "-" but matches no name does not, and can
    // still be taken as a DEFI.
    return mot == "--" || option_nommee(mot.substr(0, mot.find('='))) != nullptr;
}

// Reads the line into `c`, as getopt does: the word after an option that takes an argument is
// that argument, whatever it starts with; "--option=ARGUMENT" gives it too. Nothing when the
// line is read, else the status to end with (the help and the version end there, with 0).
std::optional<int> lire_la_ligne(int argc, const char *const *argv, t_commande_lue &c) {
    // Records the one mode of the line and returns false when it clashes with an earlier one.
    // `dialogue` doubles as "nothing chosen yet", which is why no option asks for it.
    auto choisir = [&](t_mode m) {
        // The one pair that combines: --image and --defi, in either order, become the mode `defi`
        // with `image` set, so later code has a single case to test.
        const bool image_du_defi = (c.mode == t_mode::image && m == t_mode::defi) ||
                                   (c.mode == t_mode::defi && m == t_mode::image);
        if (image_du_defi) {
            c.mode = t_mode::defi;
            c.image = true;
            return true;
        }
        // The same mode given twice passes.
        if (c.mode != t_mode::dialogue && c.mode != m) {
            return false;
        }
        c.mode = m;
        return true;
    };
    bool options_finies = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view mot = argv[i];
        // The size test must precede front(), which an empty word does not allow. It also makes a
        // lone "-" a name rather than an option.
        if (options_finies || mot.size() < 2 || mot.front() != '-') {
            c.noms.push_back(argv[i]);
            continue;
        }
        // Reached by the first "--" alone; a second one is caught by the test above and kept as a
        // file name.
        if (mot == "--") {
            options_finies = true;
            continue;
        }
        // "=" splits long options only: "-h=x" is looked up whole and refused as unknown. Without
        // "=", npos makes substr keep the entire word.
        const std::size_t egal = mot.starts_with("--") ? mot.find('=') : std::string_view::npos;
        const std::string_view nom = mot.substr(0, egal);
        const t_option *o = option_nommee(nom);
        if (o == nullptr) {
            return erreur_de_commande("option inconnue : " + cite(mot));
        }
        // Even an empty argument is refused here, as in "--ecran=".
        if (egal != std::string_view::npos && o->arguments == 0) {
            return erreur_de_commande(std::string(nom) + " ne prend pas d'argument");
        }
        // Its arguments: after "=", then the words that follow.
        std::vector<const char *> arguments;
        // Points inside the word of argv itself, so it outlives this function as the other stored
        // arguments do. "--sorte=" gives an empty argument, which counts as given.
        if (egal != std::string_view::npos) {
            arguments.push_back(argv[i] + egal + 1);
        }
        // Advancing `i` uses up the word, so the outer loop does not read it again. "--generer=3
        // dossier" gets 3 from the "=" and the folder from here. "--defi --jour" stops at once and
        // leaves --jour for the next turn, whereas a required argument takes even a word that
        // names an option.
        while (static_cast<std::int32_t>(arguments.size()) < o->arguments && i + 1 < argc &&
               !(o->facultatif && est_une_option(argv[i + 1]))) {
            arguments.push_back(argv[++i]);
        }
        // Past this test, arguments[0] exists for each option whose argument is required, and
        // arguments[1] for --generer. The optional ones must still check empty() before reading
        // it.
        if (static_cast<std::int32_t>(arguments.size()) < o->arguments && !o->facultatif) {
            return erreur_de_commande(nom == "--generer"
                                          ? std::string("--generer prend N et DOSSIER")
                                      : nom == "--resoudre" || nom == "--code"
                                          ? std::string(nom) + " demande un DEFI"
                                          : std::string(nom) + " demande un argument");
        }
        // These two flags gather over the whole line and are judged in programme(), since an
        // option that does not fit may come before or after.
        c.autres_qu_ecran = c.autres_qu_ecran || nom != "--ecran";
        c.autres_qu_creer = c.autres_qu_creer || (nom != "--creer" && nom != "--progres");
        // Stays empty for options that only adjust a mode, such as --sorte or --jour; these are
        // matched with the mode once the line is complete.
        std::optional<t_mode> mode;
        if (nom == "-h" || nom == "--help") {
            ecrire_usage();
            // Ends the reading at once: a mistake earlier on the line has already been refused,
            // one further on is never seen. statut_final turns the 0 into 1 if the text could not
            // be written.
            return statut_final(0);
        } else if (nom == "--version") {
            ecrire("plateau " PLATEAU_VERSION "\n");
            return statut_final(0);
        } else if (nom == "--commandes") {
            ecrire(textes_json());
            ecrire("\n");
            return statut_final(0);
        } else if (nom == "--ecran") {
            // Calls choisir itself, leaving `mode` empty, so that a clash gets this message
            // instead of the general one at the end of the loop.
            if (!choisir(t_mode::ecran)) {
                return erreur_de_commande("--ecran se donne seul, avec au plus un FICHIER");
            }
        } else if (nom == "--creer") {
            mode = t_mode::creer;
        } else if (nom == "--progres") {
            mode = t_mode::progres;
            // nullptr asks for the record to be written out; a name asks for that file to be
            // merged in.
            c.progres = arguments.empty() ? nullptr : arguments[0];
        } else if (nom == "--partager") {
            mode = t_mode::partager;
            if (!arguments.empty()) {
                // The field is shared by --partager, --resoudre, --code and --defi, so a second
                // DEFI is refused whichever of them brought the first.
                if (c.defi != nullptr) {
                    return erreur_de_commande("un seul DEFI à la fois");
                }
                c.defi = arguments[0];
            }
        } else if (nom == "--jour") {
            c.jour = true;
            // Today is set first and stays when no date follows; a date that is read replaces it.
            c.date = aujourd_hui_local();
            if (!arguments.empty()) {
                std::string raison;
                if (!lire_date(arguments[0], c.date, raison)) {
                    // One line: the usage would bury it.
                    dire_erreur("plateau: --jour " + cite(arguments[0]) + " : " + raison);
                    return 2;
                }
            }
        } else if (nom == "--dessin") {
            dessin_actif = true;
        } else if (nom == "--image") {
            mode = t_mode::image;
        } else if (nom == "--resoudre" || nom == "--code" || nom == "--defi") {
            mode = nom == "--resoudre" ? t_mode::resoudre
                   : nom == "--code"   ? t_mode::code
                                       : t_mode::defi;
            if (!arguments.empty()) {
                if (c.defi != nullptr) {
                    return erreur_de_commande("un seul DEFI à la fois");
                }
                c.defi = arguments[0];
            }
        } else if (nom == "--generer") {
            mode = t_mode::generer;
            // N is kept as text here; generer_des_defis turns it into a number and checks its
            // range.
            c.nombre = arguments[0];
            c.dossier = arguments[1];
        } else if (nom == "--sorte") {
            const std::string_view sorte = arguments[0];
            t_sorte lue = t_sorte::simple;
            if (!sorte_du_nom(sorte, lue)) {
                // One line: the usage would bury it.
                dire_erreur("plateau: --sorte prend simple ou deux-temps, pas " + cite(sorte));
                return 2;
            }
            c.sorte = lue;
        } else {
            // What remains is --difficulte and --graine. A new entry in OPTIONS needs its own
            // branch above: without one it would land here, be read as a seed, and reach for
            // arguments[0] even if it takes none.
            std::uint64_t valeur = 0;
            const bool difficulte = nom == "--difficulte";
            // Refusing 0 as a difficulty lets 0 in `difficulte` mean "not given". The seed has no
            // value set aside for that, hence its optional.
            if (!entier(arguments[0], valeur) || (difficulte && (valeur < 1 || valeur > NIVEAUX))) {
                return erreur_de_commande(std::string(nom) +
                                          (difficulte ? " demande 1, 2, 3, 4 ou 5"
                                                      : " demande un nombre entier positif"));
            }
            if (difficulte) {
                c.difficulte = static_cast<std::int32_t>(valeur);
            } else {
                c.graine = valeur;
            }
        }
        // Done after the arguments are stored, which is harmless: a clash ends the run, so the
        // partly filled `c` is not used.
        if (mode && !choisir(*mode)) {
            return erreur_de_commande(std::string(nom) + " ne se donne pas avec l'option d'avant");
        }
    }
    return std::nullopt;
}

} // namespace

// Works in three steps: read the line, check the combinations that need the whole of it, then
// start what the mode asks for. The console is prepared first because reading may already print
// the help or a refusal. The checks build on one another, so their order matters.
int programme(int argc, const char *const *argv) {
    console_preparer();
    t_commande_lue c;
    if (const std::optional<int> fin = lire_la_ligne(argc, argv, c)) {
        return *fin;
    }
    // A DEFI comes after its option, or as the one FICHIER of --defi.
    if ((c.mode == t_mode::defi || c.mode == t_mode::code || c.mode == t_mode::partager ||
         c.mode == t_mode::resoudre) &&
        c.defi == nullptr && !c.noms.empty()) {
        // In "--defi --sorte simple X", --defi stops before the next option and X arrives as a
        // plain name; it is moved here. Removing it from `noms` lets the next check treat whatever
        // is left as surplus.
        c.defi = c.noms.front();
        c.noms.erase(c.noms.begin());
    }
    if (!c.noms.empty() &&
        (c.mode == t_mode::resoudre || c.mode == t_mode::code || c.mode == t_mode::defi ||
         c.mode == t_mode::generer || c.mode == t_mode::partager)) {
        return erreur_de_commande(c.mode == t_mode::generer ? "--generer prend N et DOSSIER"
                                                            : "un seul DEFI à la fois");
    }
    // Concerns the modes that take a FICHIER, the previous check having dealt with the others.
    if (c.noms.size() > 1) {
        return erreur_de_commande("un seul FICHIER à la fois");
    }
    // The seed is tested for being there, not for its value, so a seed of 0 also needs --generer.
    if ((c.difficulte != 0 || c.graine) && c.mode != t_mode::generer) {
        return erreur_de_commande("--difficulte et --graine vont avec --generer");
    }
    if (c.sorte && c.mode != t_mode::resoudre && c.mode != t_mode::code && c.mode != t_mode::defi &&
        c.mode != t_mode::generer && c.mode != t_mode::partager) {
        return erreur_de_commande(
            "--sorte va avec --resoudre, --code, --defi, --partager ou --generer");
    }
    // Also refuses the picture of the day's challenge, because image_du_defi reads its challenge
    // from a DEFI and does not look at the date.
    if (c.jour && ((c.mode != t_mode::defi && c.mode != t_mode::code &&
                    c.mode != t_mode::partager && c.mode != t_mode::resoudre) ||
                   c.image)) {
        return erreur_de_commande("--jour va avec --defi, --code, --resoudre ou --partager");
    }
    // Must follow the move of a plain name into `defi`: in "--defi --jour -- X", X becomes the
    // DEFI only there, and is refused here.
    if (c.jour && (c.defi != nullptr || c.sorte)) {
        return erreur_de_commande("--jour donne le défi du jour : ni DEFI ni --sorte avec lui");
    }
    // --defi is left out because it may come without a DEFI. For the other three, this ensures
    // that defi_nomme gets a name and not nullptr.
    if ((c.mode == t_mode::code || c.mode == t_mode::partager || c.mode == t_mode::resoudre) &&
        c.defi == nullptr && !c.jour) {
        return erreur_de_commande(std::string(c.mode == t_mode::code       ? "--code"
                                              : c.mode == t_mode::resoudre ? "--resoudre"
                                                                           : "--partager") +
                                  " demande un DEFI, ou --jour");
    }
    if ((c.mode == t_mode::creer || c.mode == t_mode::progres) && c.autres_qu_creer) {
        return erreur_de_commande(c.mode == t_mode::creer
                                      ? "--creer se donne seul, avec au plus un FICHIER"
                                      : "--progres se donne seul, avec au plus un FICHIER");
    }
    // The file of --progres is its argument, so a plain name is a second one, as b in "--progres a
    // b".
    if (c.mode == t_mode::progres && !c.noms.empty()) {
        return erreur_de_commande("--progres prend au plus un FICHIER");
    }
    // `dessin_actif` is set while reading, when the mode may not be known yet, so the match waits
    // until here.
    if (dessin_actif && c.mode != t_mode::dialogue) {
        return erreur_de_commande("--dessin va avec le dialogue");
    }
    const char *fichier = c.noms.empty() ? nullptr : c.noms[0];
    switch (c.mode) {
    case t_mode::ecran:
        if (c.autres_qu_ecran) {
            return erreur_de_commande("--ecran se donne seul, avec au plus un FICHIER");
        }
        return jouer_a_l_ecran(fichier);
    case t_mode::creer:
        return creer_a_l_ecran(fichier);
    case t_mode::progres:
    case t_mode::partager:
        return outil_des_defis(c);
    case t_mode::defi:
        if (c.image) {
            if (c.defi == nullptr) {
                return erreur_de_commande("--image --defi demande un DEFI");
            }
            return outil_des_defis(c);
        }
        // Comes before jouer_les_defis, which does not look at `jour` and, with `defi` null as it
        // is here, would open its choice without a DEFI.
        if (c.jour) {
            return jouer_le_defi_du_jour_a_l_ecran(c.date);
        }
        return jouer_les_defis(c);
    case t_mode::resoudre:
    case t_mode::code:
    case t_mode::generer:
        return outil_des_defis(c);
    case t_mode::image:
        // Needed because lancer_le_dialogue looks at its `image` argument only when it has a file:
        // with nullptr it would start the dialogue instead of drawing.
        if (fichier == nullptr) {
            return erreur_de_commande("--image demande un FICHIER");
        }
        break;
    case t_mode::dialogue:
        break;
    }
    return lancer_le_dialogue(fichier, c.mode == t_mode::image);
}
