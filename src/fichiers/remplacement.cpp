// Saves replaced in one step: a new file beside the old one, written whole, flushed and renamed
// over it.
#include "sauvegarde.h"

#include "etapes.h"
#include "interruption.h"

#include <cerrno>
#include <cstdint>
#include <string>

using namespace etapes;

namespace {

// A new file in the folder of `c`: one without a name where the system makes such files, so that
// a kill leaves nothing (`anonyme`), else one of a short name of its own, in `nom`. -1, with
// errno, when none can be made there.
int creer_a_cote(const std::string &c, std::string &nom, unsigned &compteur, bool &anonyme) {
    const std::size_t debut = debut_du_nom(c);
    nom.assign(c, 0, debut);
    const int f =
        sans_interruption([&] { return appels().creer_anonyme(debut == 0 ? "." : nom.c_str()); });
    anonyme = f >= 0;
    if (f >= 0 || errno != EOPNOTSUPP) {
        return f;
    }
    for (int essai = 0; essai < 100; ++essai) {
        nom_temporaire(c, nom, compteur);
        const int g = ouvrir(nom.c_str(), MODE_NOUVEAU);
        if (g >= 0 || errno != EEXIST) {
            return g;
        }
    }
    errno = EEXIST;
    return -1;
}

// Closes a new file given up, and leaves nothing of it.
void abandonner(int f, bool anonyme, const std::string &nom) {
    appels().fermer(f);
    if (!anonyme) {
        appels().supprimer(nom.c_str());
    }
}

// Gives the new file `f`, written whole, the name `vers` in one step, and closes it. False, with
// errno, when a step failed; nothing of it is left then.
bool installer(int f, bool anonyme, std::string &nom, unsigned &compteur, const std::string &vers) {
    if (anonyme) {
        // The system gives a file without a name a new name only: a short one first, which a
        // kill before the rename leaves for the next save to remove.
        int r = -1;
        for (int essai = 0; essai < 100 && r != 0; ++essai) {
            nom_temporaire(vers, nom, compteur);
            r = appels().nommer(f, nom.c_str());
            if (r != 0 && errno != EEXIST) {
                break;
            }
        }
        if (r != 0) {
            const int erreur = errno;
            appels().fermer(f);
            errno = erreur;
            return false;
        }
    }
    if (appels().fermer(f) != 0 || appels().renommer(nom.c_str(), vers.c_str()) != 0) {
        const int erreur = errno;
        appels().supprimer(nom.c_str());
        errno = erreur;
        return false;
    }
    return true;
}

} // namespace

namespace etapes {

bool ecrire_tout(int descripteur, std::string_view octets) {
    while (!octets.empty()) {
        const std::int64_t ecrits = sans_interruption([&] {
            return appels().ecrire(descripteur, octets.data(),
                                   octets.size() < MORCEAU_MAX ? octets.size() : MORCEAU_MAX);
        });
        if (ecrits <= 0) {
            if (ecrits == 0) {
                errno = ENOSPC; // a write that takes nothing will take nothing more
            }
            return false;
        }
        octets.remove_prefix(static_cast<std::size_t>(ecrits));
    }
    return true;
}

t_remplacement remplacer_d_un_coup(const std::string &c, std::string_view contenu,
                                   const t_description *avant, bool pour_copie, int &erreur,
                                   t_sauvegardes &s) {
    std::string &temporaire = s.temporaire;
    retirer_les_restes(c, s);
    bool anonyme = false;
    const int f = creer_a_cote(c, temporaire, s.compteur, anonyme);
    if (f < 0) {
        // A folder where no new file can be made still lets the file itself be written. A
        // full disk, a quota or a name too long are failures like any other.
        erreur = errno;
        return avant != nullptr && (erreur == EACCES || erreur == EPERM || erreur == EROFS)
                   ? t_remplacement::en_place
                   : t_remplacement::echoue;
    }
    bool reussi = true;
    if (avant != nullptr) {
        std::uint32_t mode = pour_copie ? avant->mode & 0777 : avant->mode;
        // The owner first: giving a file away clears its set-id bits, which the mode then
        // puts back. Where the owner cannot be kept, the file is written in place.
        if ((avant->proprietaire != appels().utilisateur() ||
             avant->groupe != appels().groupe_utilisateur()) &&
            appels().changer_proprietaire(f, avant->proprietaire, avant->groupe) != 0) {
            if (!pour_copie) {
                abandonner(f, anonyme, temporaire);
                return t_remplacement::en_place;
            }
            mode &= 0600;
        }
        reussi = appels().changer_droits(f, mode) == 0;
    }
    reussi = reussi && appels().reserver(f, static_cast<std::int64_t>(contenu.size())) == 0 &&
             ecrire_tout(f, contenu) && appels().synchroniser(f) == 0;
    if (!reussi) {
        erreur = errno;
        abandonner(f, anonyme, temporaire);
        return t_remplacement::echoue;
    }
    if (!installer(f, anonyme, temporaire, s.compteur, c)) {
        // A mount point cannot be renamed over (a file mounted on its own, say).
        erreur = errno;
        return avant != nullptr && !pour_copie && (erreur == EBUSY || erreur == EXDEV)
                   ? t_remplacement::en_place
                   : t_remplacement::echoue;
    }
    return t_remplacement::fait;
}

} // namespace etapes
