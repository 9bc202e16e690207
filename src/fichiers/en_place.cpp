// Saves written in place, under the file's exclusive lock, and the copy of the old bytes that
// waits beside the file, or in the user's state folder, while it is written.
#include "sauvegarde.h"

#include "etapes.h"
#include "noms.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace etapes;

namespace {

// Written over from the start and cut to the text's length, then flushed.
bool ecrire_par_dessus(int f, std::string_view octets) {
    return appels().positionner(f, 0) == 0 && ecrire_tout(f, octets) &&
           appels().tronquer(f, static_cast<std::int64_t>(octets.size())) == 0 &&
           appels().synchroniser(f) == 0;
}

#ifndef _WIN32
// How keeping the old bytes at one place ended: kept there, nothing to keep, no copy possible
// there (another place may take one), or the save must stop, nothing changed.
enum class t_copie { gardee, rien_a_garder, ailleurs, arret };

// Keeps the old bytes, already read into `s.ancien`, at `copie` before the file is written in
// place, so that a kill halfway leaves them whole there: a copy made anew in one step where the
// folder takes new files, an existing one written over in place where it does not (a kill then
// tears at most one of the two). A copy that still holds something other than the file's
// beginning was left by a save that did not end, and may be the only whole one: it stays as it
// is, and is kept for this save.
t_copie garder_a(const std::string &copie, const t_description &avant, int &erreur,
                 t_sauvegardes &s) {
    const std::string &ancien = s.ancien;
    t_description d{};
    const bool existe = appels().decrire(copie.c_str(), false, d) == 0;
    if (!existe && errno != ENOENT) {
        return t_copie::ailleurs; // no copy can be there: its name is too long, say
    }
    if (existe) {
        if (d.sorte != t_description::regulier || d.liens != 1) {
            return t_copie::ailleurs; // not a copy that this layer made: left alone
        }
        const t_lecture_entiere l =
            lire_entier(copie.c_str(), s.octets_copie, TAILLE_MAX_EN_PLACE, erreur, false);
        if (l == t_lecture_entiere::trop_long) {
            return t_copie::ailleurs;
        }
        if (l != t_lecture_entiere::lu) {
            return t_copie::arret;
        }
        // A saved text is never the beginning of another one.
        if (!s.octets_copie.empty() && !std::string_view(ancien).starts_with(s.octets_copie)) {
            return t_copie::gardee;
        }
    }
    if (ancien.empty()) {
        return t_copie::rien_a_garder;
    }
    switch (remplacer_d_un_coup(copie, ancien, &avant, true, erreur, s)) {
    case t_remplacement::fait:
        return t_copie::gardee;
    case t_remplacement::echoue:
        // No copy can have that name.
        return erreur == ENAMETOOLONG ? t_copie::ailleurs : t_copie::arret;
    case t_remplacement::en_place:
        break; // the folder takes no new file
    }
    if (!existe) {
        return t_copie::ailleurs; // and there is no copy to write over
    }
    const int g = ouvrir(copie.c_str(), MODE_ECRITURE);
    if (g < 0) {
        erreur = errno;
        return erreur == EACCES || erreur == EPERM || erreur == EROFS ? t_copie::ailleurs
                                                                      : t_copie::arret;
    }
    // Cut short, it holds the file's beginning, which the next save takes as no copy at all.
    bool ecrit = appels().verrouiller(g, true) == 0 && ecrire_par_dessus(g, ancien);
    erreur = ecrit ? 0 : errno;
    if (appels().fermer(g) != 0 && ecrit) {
        ecrit = false;
        erreur = errno;
    }
    return ecrit ? t_copie::gardee : t_copie::arret;
}

// A name of one folder for the full path `absolu`: '%' as "%25" and '/' as "%2F", so that two
// paths never make one name; past what a name may hold, its beginning and a hash of the whole.
std::string nom_de_copie(std::string_view absolu) {
    constexpr std::size_t LONGUEUR_MAX = 200;
    std::string nom;
    for (const char o : absolu) {
        if (o == '%') {
            nom += "%25";
        } else if (o == '/') {
            nom += "%2F";
        } else {
            nom += o;
        }
    }
    if (nom.size() > LONGUEUR_MAX) {
        std::uint64_t h = 14695981039346656037u; // FNV-1a
        for (const char o : absolu) {
            h = (h ^ static_cast<unsigned char>(o)) * 1099511628211u;
        }
        constexpr char HEX[] = "0123456789abcdef";
        nom.resize(LONGUEUR_MAX - 17);
        nom += '-';
        for (int k = 60; k >= 0; k -= 4) {
            nom += HEX[(h >> k) & 15];
        }
    }
    return nom;
}

// Where the copy of `c` goes when none can be kept beside it: the user's state folder's
// copies/, under a name made of the file's full path (its folder's links resolved, so that each
// file has one). False when there is no state folder or no full path.
bool copie_dans_l_etat(const std::string &c, std::string &copie) {
    const std::string etat = dossier_d_etat(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    const std::size_t debut = debut_du_nom(c);
    std::string absolu;
    if (etat.empty() ||
        appels().absolu(debut == 0 ? "." : c.substr(0, debut).c_str(), absolu) != 0) {
        return false;
    }
    if (absolu.empty() || absolu.back() != '/') {
        absolu += '/';
    }
    absolu.append(c, debut);
    copie = etat + "/copies/" + nom_de_copie(absolu);
    return true;
}

// Keeps the old bytes of `c` in a copy while it is written in place: beside it as `c`~, else
// in the user's state folder (see copie_dans_l_etat), so that in a folder that takes no new file
// and holds no `c`~ a kill still leaves them whole somewhere. `gardee`, with the copy's path in
// `s.copie`, says whether there is a copy to take away once the file is whole; false, with
// `erreur`, when the save must stop, nothing changed. Where no copy can be kept at all, the save
// goes on without one, as it always could.
bool garder_copie(const std::string &c, const t_description &avant, bool &gardee, int &erreur,
                  t_sauvegardes &s) {
    gardee = false;
    s.copie.assign(c);
    s.copie += '~';
    switch (garder_a(s.copie, avant, erreur, s)) {
    case t_copie::gardee:
        gardee = true;
        return true;
    case t_copie::rien_a_garder:
        return true;
    case t_copie::arret:
        return false;
    case t_copie::ailleurs:
        break;
    }
    if (!copie_dans_l_etat(c, s.copie) || !creer_dossiers(s.copie.substr(0, s.copie.rfind('/')))) {
        return true;
    }
    // The state folder is the user's own: what fails there stops no save.
    gardee = garder_a(s.copie, avant, erreur, s) == t_copie::gardee;
    erreur = 0;
    return true;
}

// The file is whole again: its copy goes, or, in a folder that takes no new file, is emptied for
// the next save. Neither is checked: a copy left whole is what a kill just before this step
// leaves too, and the next save takes it as such.
void retirer_copie(const std::string &copie) {
    if (appels().supprimer(copie.c_str()) == 0) {
        return;
    }
    const int g = ouvrir(copie.c_str(), MODE_ECRITURE);
    if (g >= 0) {
        appels().tronquer(g, 0);
        appels().fermer(g);
    }
}
#else
// Saves there keep no copy, as they never did.
bool garder_copie(const std::string &, const t_description &, bool &gardee, int &,
                  t_sauvegardes &) {
    gardee = false;
    return true;
}
void retirer_copie(const std::string &) {}
#endif

} // namespace

namespace etapes {

// Nothing is cut before the end, so a failure part way leaves old bytes to put back over, not an
// empty file.
t_resultat_ecriture ecrire_en_place(const std::string &c, std::string_view contenu,
                                    const t_description &avant, bool avec_copie, t_sauvegardes &s) {
    std::string &ancien = s.ancien;
    const int f = ouvrir(c.c_str(), MODE_ECRITURE);
    if (f < 0) {
        return echouee(errno);
    }
    int erreur = 0;
    if (appels().verrouiller(f, true) != 0) {
        erreur = errno;
        appels().fermer(f);
        return echouee(erreur);
    }
    // Read once the lock is held: the bytes of the save before, whole.
    const t_lecture_entiere l = lire_entier(c.c_str(), ancien, TAILLE_MAX_EN_PLACE, erreur, false);
    if (l != t_lecture_entiere::lu) {
        appels().fermer(f);
        return echouee(l == t_lecture_entiere::trop_long ? EFBIG : erreur);
    }
    bool gardee = false;
    if (avec_copie && !garder_copie(c, avant, gardee, erreur, s)) {
        appels().fermer(f);
        return echouee(erreur);
    }
    // Where the system can, a full disk shows here, before any byte changes.
    if (contenu.size() > ancien.size() &&
        appels().reserver(f, static_cast<std::int64_t>(contenu.size())) != 0) {
        erreur = errno;
        if (gardee) {
            retirer_copie(s.copie);
        }
        appels().fermer(f);
        return echouee(erreur);
    }
    const bool ecrit = ecrire_par_dessus(f, contenu);
    erreur = ecrit ? 0 : errno;
    const bool remis = !ecrit && ecrire_par_dessus(f, ancien);
    // Once the file is whole, while the lock is held: the copy is then no other save's.
    if (gardee && (ecrit || remis)) {
        retirer_copie(s.copie);
    }
    if (!ecrit) {
        appels().fermer(f);
        return {remis ? t_issue_ecriture::echouee : t_issue_ecriture::ancien_perdu, erreur};
    }
    if (appels().fermer(f) == 0) {
        return faite();
    }
    // The descriptor is gone, and with it what the close did not write: start again.
    erreur = errno;
    const int g = ouvrir(c.c_str(), MODE_ECRITURE);
    const bool remis_apres =
        g >= 0 && appels().verrouiller(g, true) == 0 && ecrire_par_dessus(g, ancien);
    if (g >= 0) {
        appels().fermer(g);
    }
    return {remis_apres ? t_issue_ecriture::echouee : t_issue_ecriture::ancien_perdu, erreur};
}

} // namespace etapes

bool copie_gardee(std::string_view nom, std::string &chemin_copie) {
    std::string chemin;
    if (!chemin_pour(nom, chemin)) {
        return false;
    }
#ifdef _WIN32
    (void)chemin_copie;
    return false; // saves there keep no copy
#else
    int descripteur = -1;
    bool par_le_systeme = false;
    if (!suivre_les_liens(chemin, descripteur, par_le_systeme) || descripteur >= 0 ||
        par_le_systeme) {
        return false;
    }
    // Where garder_copie keeps it: beside the file when what holds that name is a copy of its
    // own, else in the user's state folder.
    chemin_copie.assign(chemin);
    chemin_copie += '~';
    t_description d{};
    if (appels().decrire(chemin_copie.c_str(), false, d) == 0 &&
        d.sorte == t_description::regulier && d.liens == 1) {
        return d.taille > 0;
    }
    return copie_dans_l_etat(chemin, chemin_copie) &&
           appels().decrire(chemin_copie.c_str(), false, d) == 0 &&
           d.sorte == t_description::regulier && d.taille > 0;
#endif
}
