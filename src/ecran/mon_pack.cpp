// The player's pack file: read strictly, merged with another game's additions, saved under the
// lock by the atomic save.
#include "mon_pack.h"

#include "defis/defis.h"
#include "fichiers/lecture.h"
#include "fichiers/noms.h"
#include "fichiers/raisons.h"
#include "fichiers/sauvegarde.h"
#include "fichiers/verrou.h"
#include "session/atelier.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

// What the file holds, as read under the lock, in `codes`; false with the message when it is no
// pack to build on.
bool relire(const t_fichier_mon_pack &f, t_lecture_reguliere lu, int erreur,
            const std::string &octets, std::vector<std::string> &codes, std::string &message) {
    codes.clear();
    switch (lu) {
    // No file yet counts as an empty pack that can be kept, so the first save is free to create
    // it.
    case t_lecture_reguliere::absent:
        return true;
    case t_lecture_reguliere::lu:
        break;
    case t_lecture_reguliere::impossible:
        message = "Mon pack n'a pas pu être lu dans " + f.chemin + " : " + raison_systeme(erreur) +
                  " ; il n'est pas gardé pendant ce jeu.";
        return false;
    case t_lecture_reguliere::lien:
    case t_lecture_reguliere::tube:
    case t_lecture_reguliere::autre:
    case t_lecture_reguliere::trop_long:
        message = "Mon pack n'est pas gardé pendant ce jeu : " + f.chemin +
                  " n'est pas un fichier de pack ordinaire, et il reste tel quel.";
        return false;
    }
    // The text is read into a pilot of its own, so a file that fails to parse leaves the game's
    // pilot as it was.
    t_pilote lecteur;
    std::string raison;
    if (!lire_mon_pack(lecteur, octets, raison)) {
        message = "Mon pack n'est pas gardé pendant ce jeu : " + f.chemin + " ne se lit pas (" +
                  raison + "), et il reste tel quel.";
        return false;
    }
    // Copied before the refused lines are looked at: charger_mon_pack thus gets the good codes to
    // play even though the false below forbids saving.
    codes = lecteur.mon_pack;
    if (!raison.empty()) {
        // Its good lines play; written over, the others would be lost.
        message = "Mon pack, dans " + f.chemin + ", a des lignes refusées (" + raison +
                  ") : il reste tel quel et n'est pas gardé pendant ce jeu.";
        return false;
    }
    return true;
}

} // namespace

std::string chemin_de_mon_pack(const char *xdg_state_home, const char *home) {
    const std::string dossier = dossier_d_etat(xdg_state_home, home);
    // An empty folder stays an empty path; joined to the name, it would point at the root of the
    // file system.
    return dossier.empty() ? dossier : dossier + "/" + std::string(NOM_DU_PACK);
}

std::string charger_mon_pack(t_pilote &p, t_fichier_mon_pack &f, std::string chemin) {
    f.chemin = std::move(chemin);
    // Stays false through each early return below, and only a clean read turns it on.
    f.gardable = false;
    p.mon_pack.clear();
    if (f.chemin.empty()) {
        return {}; // the progress says already that nothing is kept
    }
    std::string message;
    bool lu = false;
    const t_resultat_ecriture r = changer_sous_verrou(
        f.chemin, TAILLE_MAX_PACK, [&](t_lecture_reguliere l, int erreur, std::string &texte) {
            lu = relire(f, l, erreur, texte, p.mon_pack, message);
            // False asks for no write: the lock is taken here just to read.
            return false;
        });
    if (r.issue != t_issue_ecriture::faite) {
        return "Mon pack n'a pas pu être lu dans " + f.chemin + " : " + raison_systeme(r.erreur) +
               " ; il n'est pas gardé pendant ce jeu.";
    }
    f.gardable = lu;
    return message;
}

std::string garder_mon_pack(t_pilote &p, t_fichier_mon_pack &f) {
    if (!f.gardable) {
        return "Mon pack n'est pas gardé pendant ce jeu.";
    }
    // The path up to its last slash: "/a/b/pack.txt" gives "/a/b". "/pack.txt" gives an empty
    // string, and a name without a slash gives itself back, since rfind finds nothing; neither has
    // a folder to make.
    const std::string dossier = f.chemin.substr(0, f.chemin.rfind('/'));
    if (!dossier.empty() && dossier != f.chemin && !creer_dossiers(dossier)) {
        return "Le dossier de mon pack n'a pas pu être créé (" + dossier + " : " +
               raison_systeme(errno) + ").";
    }
    std::string message;
    const t_resultat_ecriture r = changer_sous_verrou(
        f.chemin, TAILLE_MAX_PACK, [&](t_lecture_reguliere lu, int erreur, std::string &texte) {
            std::vector<std::string> disque;
            if (!relire(f, lu, erreur, texte, disque, message)) {
                // Refused for the rest of the game, until charger_mon_pack runs again; p.mon_pack
                // keeps its codes in memory.
                f.gardable = false;
                return false;
            }
            // Another game's additions first, as they came; then this game's that it lacks.
            for (const std::string &code : p.mon_pack) {
                // With A, B on disk and B, C in this game, the result is A, B, C. Nothing is added
                // once the list holds MON_PACK_MAX codes.
                if (std::find(disque.begin(), disque.end(), code) == disque.end() &&
                    disque.size() < MON_PACK_MAX) {
                    disque.push_back(code);
                }
            }
            // Set before the text is built, since both the text and the link are made from
            // p.mon_pack. If the write then fails, the merged list stays in memory, and a later
            // save adds no code twice.
            p.mon_pack = disque;
            texte = texte_de_mon_pack(p) + "# son lien, après l'adresse de la page : #pack=" +
                    lien_du_pack(p.mon_pack) + "\n";
            return true;
        });
    // Looked at before the issue, which can be a success even when the callback declined to write:
    // the player would otherwise be told that the pack was kept.
    if (!f.gardable) {
        return message;
    }
    if (r.issue != t_issue_ecriture::faite) {
        return "Mon pack n'a pas pu être enregistré dans " + f.chemin + " : " +
               raison_systeme(r.erreur) + ".";
    }
    return "Gardé dans " + f.chemin + " : plateau --defi " + f.chemin + " le joue.";
}
