// The full-screen game: the board large, the chosen piece over it and its ghost where it would
// rest, a panel of the pieces, a message line that nothing scrolls away, every move by one key;
// and the challenges: the pack's list, the silhouette to fill, what the player did kept. Here
// its two ways in: the state that they share made, the terminal taken and given back.
#include "ecran.h"

#include "boucle.h"
#include "calendrier.h"
#include "texte/citation.h"
#include "defis/defis.h"
#include "etat_ecran.h"
#include "geometrie.h"
#include "liste.h"
#include "mon_pack.h"
#include "progres.h"
#include "session/atelier.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"
#include "session/session.h"
#include "statefile/statefile.h"
#include "terminal.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The saved state that a game starts from, if any, opened into `e`; false, said on standard error,
// when it is refused.
bool ouvrir_le_depart(t_ecran &e, const char *fichier) {
    if (fichier == nullptr) {
        return true;
    }
    t_refus refus;
    if (!e.pilote.session.ouvrir_fichier(fichier, refus)) {
        dire_sur_erreur("plateau: " + citer(fichier) + ": " +
                        (refus.ligne > 0 ? "ligne " + std::to_string(refus.ligne) + ": " : "") +
                        refus.raison + "\n");
        return false;
    }
    e.nom_fichier = fichier;
    return true;
}

} // namespace

int jouer_a_l_ecran(const char *fichier) {
    if (!terminal_plein_ecran("--ecran")) {
        return 2;
    }
    // Made when the game starts, not with the program: the dialogue never pays for its history.
    t_ecran e;
    commencer(e.pilote);
    if (!ouvrir_le_depart(e, fichier)) {
        return 1;
    }
    // Letters with accents and the drawing's characters need the terminal's character set.
    std::setlocale(LC_ALL, "");
    e.pilote.retour = t_retour_liste::sans_liste;
    if (!ouvrir_l_ecran(e)) {
        return 2;
    }
    garder_un_choix(e.pilote);
    jouer_la_partie(e);
    return fermer_l_ecran(e);
}

namespace {

// What the list shows of each of the pack's challenges: the search's tier and par.
std::vector<t_fiche> fiches_du_pack(const t_pack &pack) {
    std::vector<t_fiche> fiches;
    for (const t_defi &d : pack.defis) {
        const t_resolution r = resoudre(d);
        fiches.push_back({r.difficulte, static_cast<std::int32_t>(r.poses.size())});
    }
    return fiches;
}

// What every way into the challenges shares once the terminal is known to be one: the locale,
// today, the progress and the player's pack read (what became of them, for the message line).
std::string preparer_les_defis(t_ecran &e) {
    // Letters with accents and the drawing's characters need the terminal's character set.
    std::setlocale(LC_ALL, "");
    e.pilote.aujourd_hui = aujourd_hui_local();
    const char *xdg = std::getenv("XDG_STATE_HOME");
    const char *home = std::getenv("HOME");
    std::string note = charger_progres(e.progres, chemin_du_progres(xdg, home));
    const std::string pack = charger_mon_pack(e.pilote, e.mon_pack, chemin_de_mon_pack(xdg, home));
    if (!pack.empty()) {
        note += (note.empty() ? "" : " ") + pack;
    }
    return note;
}

// A challenge played alone, from `commencer` on the pilot, until the player goes.
int jouer_seul(t_ecran &e, const std::function<t_effet(t_pilote &)> &commencer_le_defi) {
    e.pilote.retour = t_retour_liste::sans_liste;
    const std::string note = preparer_les_defis(e);
    if (!ouvrir_l_ecran(e)) {
        return 2;
    }
    e.message = commencer_le_defi(e.pilote).message;
    if (!note.empty()) {
        e.message = note; // what became of the progress matters more than the greeting
    }
    jouer_la_partie(e);
    return fermer_l_ecran(e);
}

// The pack's list, and each challenge chosen there played, until the player goes; `premier`, when
// not 0, is played first, as if chosen.
void jouer_le_pack(t_ecran &e, std::int32_t premier, std::string accueil) {
    placer_le_curseur_de_la_liste(e);
    e.message = std::move(accueil);
    for (;;) {
        std::int32_t numero = premier;
        premier = 0;
        if (numero == 0) {
            numero = choisir_un_defi(e);
            if (numero == 0) {
                return;
            }
        }
        e.message = jouer_defi_du_pack(e.pilote, numero).message;
        if (jouer_la_partie(e) == t_fin_de_partie::partir) {
            return;
        }
    }
}

} // namespace

int jouer_des_defis_a_l_ecran(const t_defis_choisis &choix) {
    if (!terminal_plein_ecran("--defi")) {
        return 2;
    }
    t_ecran e;
    commencer(e.pilote);
    using t_quoi = t_defis_choisis::t_quoi;
    e.pack = choix.quoi == t_quoi::defi_du_pack ? pack_livre() : choix.pack.pack;
    // A number of the pack taken in another kind (--sorte) is that pack's no more: played alone.
    const bool seul =
        choix.quoi == t_quoi::un_defi ||
        (choix.quoi == t_quoi::defi_du_pack &&
         code_du_defi(choix.defi) != e.pack.codes[static_cast<std::size_t>(choix.numero - 1)]);
    if (seul) {
        e.pack = {};
        return jouer_seul(e, [&](t_pilote &p) { return jouer_defi(p, choix.defi); });
    }
    e.pilote.pack = e.pack;
    e.pilote.retour = t_retour_liste::sans_le_defi;
    e.fiches = fiches_du_pack(e.pack);
    const std::string note = preparer_les_defis(e);
    if (!ouvrir_l_ecran(e)) {
        return 2;
    }
    // What the list says first: the progress's trouble, else the entries of the pack refused.
    std::string accueil = note;
    if (accueil.empty()) {
        accueil = texte_des_entrees_refusees(choix.pack.refusees);
    }
    jouer_le_pack(e, choix.quoi == t_quoi::defi_du_pack ? choix.numero : 0,
                  accueil.empty() ? std::string(MESSAGE_LISTE) : accueil);
    return fermer_l_ecran(e);
}

int jouer_le_defi_du_jour_a_l_ecran(const t_date &jour) {
    if (!terminal_plein_ecran("--defi --jour")) {
        return 2;
    }
    t_ecran e;
    commencer(e.pilote);
    return jouer_seul(e, [&](t_pilote &p) { return jouer_defi_du_jour(p, jour); });
}

int creer_a_l_ecran(const char *fichier) {
    if (!terminal_plein_ecran("--creer")) {
        return 2;
    }
    t_ecran e;
    commencer(e.pilote);
    if (!ouvrir_le_depart(e, fichier)) {
        return 1;
    }
    e.pilote.retour = t_retour_liste::sans_liste;
    const std::string note = preparer_les_defis(e);
    if (!ouvrir_l_ecran(e)) {
        return 2;
    }
    e.message = ouvrir_l_atelier(e.pilote).message;
    if (!note.empty()) {
        e.message = note;
    }
    jouer_la_partie(e);
    return fermer_l_ecran(e);
}
