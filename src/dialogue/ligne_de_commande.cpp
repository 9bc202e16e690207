// The command line: help, version, the drawing and the picture, a saved state to start from.
#include "dialogue.h"

#include "console/console.h"
#include "session/session.h"
#include "state/jeu.h"
#include "statefile/fichier_xml.h"

#include <string>
#include <string_view>

namespace {

// Turns the arguments into one run and its exit status. programme reads the options, then plays
// from the starting state, or opens the named file in a new session and either plays on or writes
// its picture. A refused file goes through refuser and gives 1, a wrong command line goes through
// erreur_de_commande and gives 2, and the other ends pass through statut_final, which turns lost
// output into 1.
constexpr std::string_view USAGE =
    "Usage : plateau [OPTION]... [FICHIER]\n"
    "        plateau --ecran [FICHIER]\n"
    "Jeu de pieces a empiler sur un plateau de 6 x 6, en dialogue sur l'entree et la sortie\n"
    "standard. Sans FICHIER, la partie part de l'etat de depart ; avec FICHIER, de l'etat\n"
    "qu'une sauvegarde (choix 4 du menu) y a ecrit.\n"
    "\n"
    "      --ecran    le jeu en plein ecran dans un terminal (80 x 24 au moins) : fleches ou\n"
    "                 h l pour la colonne, fleches ou k j et 0 a 9 pour la piece, r tourne,\n"
    "                 Entree pose, x retire, m passe en jeu, u annule, U retablit,\n"
    "                 s enregistre, o ouvre, n recommence, ? aide, q quitte\n"
    "      --dessin   dessine le plateau au-dessus de chaque menu (en couleur dans un\n"
    "                 terminal, sauf si NO_COLOR est defini)\n"
    "      --image    ecrit une image SVG de l'etat de FICHIER sur la sortie standard, sans\n"
    "                 dialogue : plateau --image niveau.xml > niveau.svg\n"
    "  -h, --help     affiche cette aide et termine\n"
    "      --version  affiche la version et termine\n"
    "  --             la suite est le nom du fichier, meme s'il commence par -\n"
    "\n"
    "Etat de sortie : 0 a la fin de l'entree (ou l'image ecrite), 1 si FICHIER est refuse ou\n"
    "si la sortie standard n'a pas pu etre ecrite, 2 si la ligne de commande est fausse.\n";

void refuser(std::string_view nom_fichier, std::int32_t ligne, std::string_view raison) {
    std::string message = "plateau: " + citer(nom_fichier) + ": ";
    // A ligne of 0 or less leaves the line part out: the message goes from the file's name to the
    // reason.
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
    // An error number of 0 means that there is no system reason to add.
    if (erreur != 0) {
        message += ": ";
        message += raison_systeme(erreur);
    }
    message += "\n";
    ecrire_erreur(message);
    return 1;
}

} // namespace

// Returns 2 so that programme can return the call itself. The usage goes to standard error here,
// while --help puts it on standard output.
int erreur_de_commande(std::string_view pourquoi) {
    std::string message = "plateau: ";
    message.append(pourquoi);
    message += "\n\n";
    ecrire_erreur(message);
    ecrire_erreur(USAGE);
    return 2;
}

std::int32_t ouvrir_etat(std::string_view nom_fichier, t_refus &refus) {
    return session_ouvrir_fichier(nom_fichier, refus) ? 1 : -1;
}

int programme(int argc, const char *const *argv) {
    console_preparer();
    const char *fichier = nullptr;
    bool image = false;
    bool options_finies = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The size test keeps front() off an empty argument and lets a lone - through as a file
        // name. After -- this branch is closed, so "-- -x" opens a file called -x.
        if (!options_finies && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--") {
                options_finies = true;
            } else if (argument == "-h" || argument == "--help") {
                // Ends the run at once, so arguments after --help are not looked at, while a wrong
                // one before it has already been refused.
                ecrire(USAGE);
                return statut_final(0);
            } else if (argument == "--dessin") {
                dessin_actif = true;
            } else if (argument == "--image") {
                image = true;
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
    // Tested after the loop, because --image may stand before or after the file's name.
    if (image && fichier == nullptr) {
        return erreur_de_commande("--image demande un FICHIER");
    }
    if (fichier == nullptr) {
        partie();
    } else {
        // partie calls init itself; this branch starts the session, puts the file's state in it
        // and calls jouer, which resets nothing.
        session_commencer();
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
