// The command line: help, version, the drawing and the picture, the full-screen game, a saved
// state to start from.
#include "principal.h"

#include "console/citation.h"
#include "console/console.h"
#include "console/raisons.h"
#include "dialogue/dialogue.h"
#include "ecran/ecran.h"
#include "session/commandes.h"
#include "session/session.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view USAGE =
    "Usage : plateau [OPTION]... [FICHIER]\n"
    "        plateau --ecran [FICHIER]\n"
    "Jeu de pieces a empiler sur un plateau de 6 x 6, en dialogue sur l'entree et la sortie\n"
    "standard. Sans FICHIER, la partie part de l'etat de depart ; avec FICHIER, de l'etat\n"
    "qu'une sauvegarde (choix 4 du menu) y a ecrit.\n"
    "\n"
    "      --ecran    le jeu en plein ecran dans un terminal (80 x 24 au moins) ; ses\n"
    "                 touches sont plus bas\n"
    "      --dessin   dessine le plateau au-dessus de chaque menu (en couleur dans un\n"
    "                 terminal, sauf si NO_COLOR est defini)\n"
    "      --image    ecrit une image SVG de l'etat de FICHIER sur la sortie standard, sans\n"
    "                 dialogue : plateau --image niveau.xml > niveau.svg\n"
    "      --commandes  ecrit en JSON les commandes de --ecran et de la page, leurs touches,\n"
    "                 les noms des pieces et les regles, sans dialogue\n"
    "  -h, --help     affiche cette aide et termine\n"
    "      --version  affiche la version et termine\n"
    "  --             la suite est le nom du fichier, meme s'il commence par -\n"
    "\n"
    "Etat de sortie : 0 a la fin de l'entree (ou l'image ecrite), 1 si FICHIER est refuse ou\n"
    "si la sortie standard n'a pas pu etre ecrite, 2 si la ligne de commande est fausse.\n";

// The keys of the full-screen game and of the page, from the table they both use: one line a
// command, its keys by name, then what it does.
std::string touches_de_l_ecran() {
    std::string s = "\nTouches de --ecran (et de la page) :\n";
    for (const t_ligne_commande &c : COMMANDES) {
        std::string touches;
        std::size_t n = 0;
        while (n < c.touches.size() && !c.touches[n].empty()) {
            ++n;
        }
        if (n > 3) {
            touches.append(c.touches[0]).append(" à ").append(c.touches[n - 1]);
        } else {
            for (std::size_t k = 0; k < n; ++k) {
                touches.append(k > 0 ? ", " : "").append(c.touches[k]);
            }
        }
        std::size_t largeur = 0;
        for (const char o : touches) {
            largeur += (static_cast<unsigned char>(o) & 0xC0) != 0x80;
        }
        s.append("  ").append(touches).append(largeur < 14 ? 16 - largeur : 2, ' ');
        s.append(c.aide).append((c.ou & DANS_LA_PAGE) == 0 ? " (écran seul)" : "").append("\n");
    }
    return s;
}

void ecrire_usage(bool erreur) {
    const std::string touches = touches_de_l_ecran();
    if (erreur) {
        ecrire_erreur(USAGE);
        ecrire_erreur(texte_local(touches));
    } else {
        ecrire(USAGE);
        ecrire(texte_local(touches));
    }
}

void refuser(std::string_view nom_fichier, std::int32_t ligne, std::string_view raison) {
    std::string message = "plateau: " + citer(nom_fichier) + ": ";
    if (ligne > 0) {
        message += "ligne " + std::to_string(ligne) + ": ";
    }
    message.append(raison);
    message += "\n";
    ecrire_erreur(message);
}

// Output that could not be written is a failure of the whole run, told on standard error.
int statut_final(int statut) {
    int erreur = 0;
    if (!sortie_perdue_definitivement(erreur)) {
        return statut;
    }
    std::string message = "plateau: la sortie standard n'a pas pu etre ecrite";
    if (erreur != 0) {
        message += ": ";
        message += raison_systeme(erreur);
    }
    message += "\n";
    ecrire_erreur(message);
    return 1;
}

// A command line that is wrong: the reason, a blank line and the usage on standard error; the
// exit status, 2.
int erreur_de_commande(std::string_view pourquoi) {
    std::string message = "plateau: ";
    message.append(pourquoi);
    message += "\n\n";
    ecrire_erreur(message);
    ecrire_usage(true);
    return 2;
}

} // namespace

int programme(int argc, const char *const *argv) {
    console_preparer();
    const char *fichier = nullptr;
    bool image = false;
    bool ecran = false;
    bool options_finies = false;
    int autres_qu_ecran = 0; // what --ecran does not take: the other options
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!options_finies && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--") {
                options_finies = true;
                continue;
            }
            if (argument == "--ecran") {
                ecran = true;
                continue;
            }
            ++autres_qu_ecran;
            if (argument == "-h" || argument == "--help") {
                ecrire_usage(false);
                return statut_final(0);
            } else if (argument == "--dessin") {
                dessin_actif = true;
            } else if (argument == "--image") {
                image = true;
            } else if (argument == "--commandes") {
                ecrire(textes_json());
                ecrire("\n");
                return statut_final(0);
            } else if (argument == "--version") {
                ecrire("plateau " PLATEAU_VERSION "\n");
                return statut_final(0);
            } else {
                return erreur_de_commande("option inconnue : " + std::string(argument));
            }
            continue;
        }
        if (fichier != nullptr) {
            return erreur_de_commande("un seul FICHIER a la fois");
        }
        fichier = argv[i];
    }
    if (ecran) {
        if (autres_qu_ecran > 0) {
            return erreur_de_commande("--ecran se donne seul, avec au plus un FICHIER");
        }
        return jouer_a_l_ecran(fichier);
    }
    if (image && fichier == nullptr) {
        return erreur_de_commande("--image demande un FICHIER");
    }
    if (fichier == nullptr) {
        partie();
    } else {
        init();
        t_refus refus;
        if (ouvrir_etat(fichier, refus) != 1) {
            refuser(fichier, refus.ligne, refus.raison);
            return 1;
        }
        if (image) {
            affich_image_svg();
            return statut_final(0);
        }
        jouer();
    }
    terminer_sortie();
    return statut_final(0);
}
