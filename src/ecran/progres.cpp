// The challenges' progress file: the pilot's record read strictly, put aside when damaged, written
// by the atomic save under the lock.
#include "progres.h"

#include "defis/defis.h"
#include "fichiers/lecture.h"
#include "fichiers/noms.h"
#include "fichiers/raisons.h"
#include "fichiers/sauvegarde.h"
#include "fichiers/verrou.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

constexpr std::size_t TAILLE_MAX = TAILLE_MAX_PALMARES;
// How many names beside it a damaged file may be put aside under before none is tried.
constexpr int NOMS_DE_COTE = 100;

enum class t_relu { lu, absent, mis_de_cote, impossible };

// A name beside the file that nothing holds yet.
bool nom_de_cote(const std::string &chemin, std::string &cote) {
    for (int k = 1; k <= NOMS_DE_COTE; ++k) {
        cote = chemin;
        cote += ".illisible";
        if (k > 1) {
            cote += '-';
            cote += std::to_string(k);
        }
        if (!nom_existe(cote)) {
            return true;
        }
    }
    return false;
}

// What the file holds, as read under the lock (`lu`, `erreur`, `octets`), in `lus`. A damaged
// file, a FIFO in its place or a link to anything but a file (a device, say) is renamed aside;
// a folder or a device itself there is left alone, and the progress not kept. `message` says
// what the player should know.
t_relu relire(const std::string &chemin, t_lecture_reguliere lu, int erreur,
              const std::string &octets, t_progres &lus, std::string &message) {
    switch (lu) {
    case t_lecture_reguliere::absent:
        return t_relu::absent;
    case t_lecture_reguliere::impossible:
        message = "Les progrès des défis n'ont pas pu être lus dans " + chemin + " : " +
                  raison_systeme(erreur) + " ; ils ne sont pas gardés pendant ce jeu.";
        return t_relu::impossible;
    case t_lecture_reguliere::autre:
        message = "Les progrès des défis n'ont pas pu être lus dans " + chemin +
                  " : ce n'est pas un fichier ordinaire ; ils ne sont pas gardés pendant ce jeu.";
        return t_relu::impossible;
    case t_lecture_reguliere::lu:
        if (t_refus_palmares refus; lire_palmares(octets, lus.palmares, refus)) {
            return t_relu::lu;
        }
        break;
    case t_lecture_reguliere::lien:
    case t_lecture_reguliere::tube:
    case t_lecture_reguliere::trop_long:
        break;
    }
    const bool ordinaire = lu != t_lecture_reguliere::lien && lu != t_lecture_reguliere::tube;
    const std::string_view quoi = ordinaire ? " est abîmé" : " n'est pas un fichier ordinaire";
    std::string cote;
    if (!nom_de_cote(chemin, cote)) {
        message = "Le fichier des progrès des défis " + chemin + std::string(quoi) +
                  ", et tous les noms pour le mettre de côté sont pris : les progrès ne sont pas "
                  "gardés pendant ce jeu.";
        return t_relu::impossible;
    }
    if (std::rename(chemin.c_str(), cote.c_str()) != 0) {
        message = "Le fichier des progrès des défis " + chemin + std::string(quoi) +
                  " et n'a pas pu être mis de côté (" + raison_systeme(errno) +
                  ") : les progrès ne sont pas gardés pendant ce jeu.";
        return t_relu::impossible;
    }
    // The name last: a long one is what the message line cuts, not what happened.
    message = std::string("Le fichier des progrès des défis ") +
              (ordinaire ? "était abîmé" : "n'était pas un fichier ordinaire") +
              " : les progrès repartent de zéro, et il est mis de côté dans " + cote + ".";
    return t_relu::mis_de_cote;
}

} // namespace

std::string chemin_du_progres(const char *xdg_state_home, const char *home) {
    const std::string dossier = dossier_d_etat(xdg_state_home, home);
    return dossier.empty() ? dossier : dossier + "/defis";
}

std::string charger_progres(t_progres &p, std::string chemin) {
    p.chemin = std::move(chemin);
    p.palmares = {};
    p.gardable = false;
    if (p.chemin.empty()) {
        return "Sans XDG_STATE_HOME ni HOME où les garder, les progrès des défis ne sont pas "
               "gardés.";
    }
    // Read under the lock that the saves take, so that a damaged file is never put aside just
    // after another game replaced it with a good one.
    std::string message;
    t_relu r = t_relu::impossible;
    const t_resultat_ecriture e = changer_sous_verrou(
        p.chemin, TAILLE_MAX, [&](t_lecture_reguliere lu, int erreur, std::string &texte) {
            r = relire(p.chemin, lu, erreur, texte, p, message);
            return false;
        });
    if (e.issue != t_issue_ecriture::faite) {
        return "Les progrès des défis n'ont pas pu être lus dans " + p.chemin + " : " +
               raison_systeme(e.erreur) + " ; ils ne sont pas gardés pendant ce jeu.";
    }
    p.gardable = r != t_relu::impossible;
    return message;
}

namespace {

// The record as this game holds it, saved: the file read again under the lock, what another game
// wrote meanwhile merged in, and the whole written back.
std::string enregistrer(t_progres &p, bool &garde) {
    garde = false;
    if (!p.gardable) {
        return {};
    }
    const std::string dossier = p.chemin.substr(0, p.chemin.rfind('/'));
    if (!dossier.empty() && dossier != p.chemin && !creer_dossiers(dossier)) {
        return "Le dossier des progrès des défis n'a pas pu être créé (" + dossier + " : " +
               raison_systeme(errno) + ").";
    }
    // Under the lock from the read to the save, so that another game's win between the two is
    // never lost.
    std::string message;
    const t_resultat_ecriture e = changer_sous_verrou(
        p.chemin, TAILLE_MAX, [&](t_lecture_reguliere lu, int erreur, std::string &texte) {
            t_progres disque;
            if (relire(p.chemin, lu, erreur, texte, disque, message) == t_relu::impossible) {
                p.gardable = false;
                return false;
            }
            fusionner(p.palmares, disque.palmares);
            texte = texte_du_palmares(p.palmares);
            return true;
        });
    if (!p.gardable) {
        return message;
    }
    if (e.issue != t_issue_ecriture::faite) {
        const std::string echec = "Les progrès des défis n'ont pas pu être enregistrés dans " +
                                  p.chemin + " : " + raison_systeme(e.erreur) + ".";
        return message.empty() ? echec : message + " " + echec;
    }
    garde = true;
    return message;
}

} // namespace

std::string noter_reussite(t_progres &p, const t_victoire &v) {
    bool garde = false;
    return noter(p.palmares, v) ? enregistrer(p, garde) : std::string();
}

std::string ajouter_au_progres(t_progres &p, const t_palmares &autre, bool &garde) {
    fusionner(p.palmares, autre);
    return enregistrer(p, garde);
}

const t_exploit *exploit_de(const t_progres &p, std::string_view code) {
    const auto i = p.palmares.defis.find(code);
    return i == p.palmares.defis.end() ? nullptr : &i->second;
}
