// The full-screen game: the board large, the chosen piece over it and its ghost where it would
// rest, a panel of the pieces, a message line that nothing scrolls away, every move by one key;
// and the challenges: the pack's list, the silhouette to fill, what the player did kept. Here
// its two ways in: the state that they share made, the terminal taken and given back.
#include "ecran.h"

#include "boucle.h"
#include "texte/citation.h"
#include "defis/defis.h"
#include "etat_ecran.h"
#include "geometrie.h"
#include "liste.h"
#include "progres.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"
#include "session/session.h"
#include "statefile/statefile.h"
#include "terminal.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

int jouer_a_l_ecran(const char *fichier) {
    if (!terminal_plein_ecran("--ecran")) {
        return 2;
    }
    // Made when the game starts, not with the program: the dialogue never pays for its history.
    t_ecran e;
    commencer(e.pilote);
    if (fichier != nullptr) {
        t_refus refus;
        if (!e.pilote.session.ouvrir_fichier(fichier, refus)) {
            dire_sur_erreur("plateau: " + citer(fichier) + ": " +
                            (refus.ligne > 0 ? "ligne " + std::to_string(refus.ligne) + ": " : "") +
                            refus.raison + "\n");
            return 1;
        }
        e.nom_fichier = fichier;
    }
    // Letters with accents and the drawing's characters need the terminal's character set.
    std::setlocale(LC_ALL, "");
    if (!ouvrir_l_ecran(e)) {
        return 2;
    }
    garder_un_choix(e.pilote);
    jouer_la_partie(e);
    return fermer_l_ecran(e);
}

int jouer_un_defi_a_l_ecran(const char *argument) {
    if (!terminal_plein_ecran("--defi")) {
        return 2;
    }
    t_ecran e;
    commencer(e.pilote);
    t_defi d;
    if (argument != nullptr) {
        std::string raison;
        if (!lire_defi(argument, d, raison)) {
            dire_sur_erreur("plateau: " + citer(argument) + ": " + raison + "\n");
            return 1;
        }
    }
    for (std::int32_t k = 1; k <= taille_du_pack(); ++k) {
        t_defi du_pack;
        e.codes_du_pack.push_back(defi_du_pack(k, du_pack) ? code_du_defi(du_pack) : std::string());
    }
    std::setlocale(LC_ALL, "");
    const std::string note = charger_progres(
        e.progres, chemin_du_progres(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
    if (!ouvrir_l_ecran(e)) {
        return 2;
    }
    if (argument == nullptr) {
        e.message = note.empty() ? "Choisissez un défi, puis Entrée : il se joue avec le cube "
                                   "et les escaliers."
                                 : note;
        const std::int32_t numero = choisir_un_defi(e);
        if (numero == 0 || !defi_du_pack(numero, d)) {
            return fermer_l_ecran(e);
        }
    }
    commencer_defi(e, d);
    if (argument != nullptr && !note.empty()) {
        e.message = note; // what became of the progress matters more than the greeting
    }
    jouer_la_partie(e);
    return fermer_l_ecran(e);
}
