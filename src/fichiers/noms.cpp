// Folders and names: the path of a typed name, the names of a save's new files and what killed
// saves left, and the links that a name goes through.
#include "noms.h"

#include "cp1252.h"
#include "etapes.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>

namespace {

// The names that new files beside a target take: the process's number, so that a later save can
// tell one that a killed process left, then six signs.
constexpr std::string_view PREFIXE_TEMPORAIRE = ".plateau-";
constexpr std::size_t SIGNES_TEMPORAIRE = 6;

#ifndef _WIN32
bool meme_fichier(const t_description &a, const t_description &b) {
    return a.peripherique == b.peripherique && a.noeud == b.noeud;
}

// The descriptor of this process that `lien` stands for, when it lies in the process's own
// folder of descriptors (/proc/self/fd, where /dev/fd and /dev/stdout lead); else -1.
int descripteur_du_lien(const std::string &lien) {
    const std::size_t debut = etapes::debut_du_nom(lien);
    const std::string_view numero = std::string_view(lien).substr(debut);
    if (numero.empty() || numero.size() > 9 ||
        numero.find_first_not_of("0123456789") != std::string_view::npos) {
        return -1;
    }
    const std::string dossier = debut == 0 ? std::string(".") : lien.substr(0, debut);
    t_description d{};
    if (etapes::appels().decrire(dossier.c_str(), true, d) != 0) {
        return -1;
    }
    for (const char *propre : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        t_description p{};
        if (etapes::appels().decrire(propre, true, p) == 0 && meme_fichier(p, d)) {
            int n = 0;
            for (const char c : numero) {
                n = n * 10 + (c - '0');
            }
            return n;
        }
    }
    return -1;
}

// Whether the system, following `lien`, goes where the name it holds leads: not so for /proc's
// links to pipes, sockets, deleted files or another process's descriptors, whose text is no path
// to them.
bool lien_ordinaire(const std::string &lien, const std::string &cible) {
    t_description a{}, b{};
    const bool va = etapes::appels().decrire(lien.c_str(), true, a) == 0;
    const int ea = errno;
    const bool vb = etapes::appels().decrire(cible.c_str(), true, b) == 0;
    const int eb = errno;
    if (va != vb) {
        return false;
    }
    return va ? meme_fichier(a, b) : ea == eb;
}
#endif

} // namespace

namespace etapes {

bool chemin_pour(std::string_view nom, std::string &chemin) {
    // The system would stop at the NUL and open a shorter name than the one typed.
    if (nom.find('\0') != std::string_view::npos) {
        errno = EINVAL;
        return false;
    }
    if (const t_traduction_nom t = traduction(); t != nullptr) {
        t(nom, chemin);
    } else {
        chemin.assign(nom);
    }
#ifdef __EMSCRIPTEN__
    // The runtime hands a path to the file system as UTF-8 text, and reads past the end of one
    // that stops inside a character: a name that is no UTF-8 is read as Windows-1252, as the
    // Windows build's system reads every name, so that it always names the same file.
    if (!est_utf8(chemin)) {
        depuis_1252(chemin);
    }
    // The page's file system in memory takes any length; a real one refuses a name over 255
    // bytes, and so does the page, rather than keep a name that no disk would.
    if (!noms_de_longueur_permise(chemin)) {
        errno = ENAMETOOLONG;
        return false;
    }
#endif
    return true;
}

std::size_t debut_du_nom(const std::string &c) {
    const std::size_t barre = c.find_last_of(
#ifdef _WIN32
        "/\\"
#else
        "/"
#endif
    );
    return barre == std::string::npos ? 0 : barre + 1;
}

void nom_temporaire(const std::string &c, std::string &nom, unsigned &compteur) {
    constexpr char SIGNES[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t graine =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
            6364136223846793005u +
        ++compteur;
    nom.assign(c, 0, debut_du_nom(c));
    nom += PREFIXE_TEMPORAIRE;
    nom += std::to_string(numero_de_processus());
    nom += '-';
    for (std::size_t k = 0; k < SIGNES_TEMPORAIRE; ++k) {
        nom += SIGNES[graine % (sizeof(SIGNES) - 1)];
        graine /= sizeof(SIGNES) - 1;
    }
}

std::int64_t auteur_du_temporaire(std::string_view nom) {
    if (!nom.starts_with(PREFIXE_TEMPORAIRE)) {
        return 0;
    }
    nom.remove_prefix(PREFIXE_TEMPORAIRE.size());
    const std::size_t tiret = nom.find('-');
    if (tiret == std::string_view::npos || tiret == 0 || tiret > 10 ||
        nom.size() != tiret + 1 + SIGNES_TEMPORAIRE) {
        return 0;
    }
    std::int64_t numero = 0;
    for (const char c : nom.substr(0, tiret)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        numero = numero * 10 + (c - '0');
    }
    for (const char c : nom.substr(tiret + 1)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return 0;
        }
    }
    return numero;
}

void retirer_les_restes(const std::string &c, t_sauvegardes &s) {
    std::string &noms = s.noms;
    std::string &reste = s.reste;
    const std::size_t debut = debut_du_nom(c);
    reste.assign(c, 0, debut);
    noms.reserve(std::size_t{1} << 12); // once: a save then allocates nothing, whatever the folder
    if (appels().lister(debut == 0 ? "." : reste.c_str(), noms) != 0) {
        return; // nothing can be proven of a folder that cannot be read
    }
    const auto moi = static_cast<std::int64_t>(numero_de_processus());
    for (std::size_t i = 0; i < noms.size();) {
        const std::size_t fin = noms.find('\0', i);
        if (fin == std::string::npos) {
            break;
        }
        const std::int64_t auteur = auteur_du_temporaire({noms.data() + i, fin - i});
        if (auteur > 0 && auteur != moi && !appels().processus_existe(auteur)) {
            reste.resize(debut);
            reste.append(noms, i, fin - i);
            appels().supprimer(reste.c_str()); // another save may have removed it first
        }
        i = fin + 1;
    }
}

#ifndef _WIN32
bool suivre_les_liens(std::string &c, int &descripteur, bool &par_le_systeme) {
    constexpr int SAUTS_MAX = 40;
    descripteur = -1;
    par_le_systeme = false;
    for (int sauts = 0;; ++sauts) {
        t_description d;
        if (appels().decrire(c.c_str(), false, d) != 0 || d.sorte != t_description::lien) {
            return true; // the end of the chain, which may not exist yet
        }
        if (sauts == SAUTS_MAX) {
            errno = ELOOP;
            return false;
        }
        descripteur = descripteur_du_lien(c);
        if (descripteur >= 0) {
            return true;
        }
        std::string cible(static_cast<std::size_t>(d.taille > 0 ? d.taille : 255) + 1, '\0');
        const std::int64_t n = appels().lire_lien(c.c_str(), cible.data(), cible.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= cible.size()) {
            return true; // changed under us: open the name itself, as the system would
        }
        cible.resize(static_cast<std::size_t>(n));
        const std::size_t barre = c.rfind('/');
        if (cible.front() != '/' && barre != std::string::npos) {
            cible.insert(0, c, 0, barre + 1);
        }
        if (!lien_ordinaire(c, cible)) {
            par_le_systeme = true;
            return true;
        }
        c = std::move(cible);
    }
}
#endif

} // namespace etapes

std::string dossier_d_etat(const char *xdg_state_home, const char *home) {
    if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
        return std::string(xdg_state_home) + "/plateau";
    }
    t_description d{};
    if (home == nullptr || home[0] != '/' || etapes::appels().decrire(home, true, d) != 0 ||
        d.sorte != t_description::dossier) {
        return {};
    }
    return std::string(home) + "/.local/state/plateau";
}

bool creer_dossiers(const std::string &dossier) {
    t_description d{};
    if (etapes::appels().decrire(dossier.c_str(), true, d) == 0) {
        if (d.sorte == t_description::dossier) {
            return true;
        }
        errno = ENOTDIR;
        return false;
    }
    if (errno != ENOENT) {
        return false;
    }
    // The folder above first; "/" and the working folder are always there.
    const std::size_t barre = dossier.find_last_not_of('/') == std::string::npos
                                  ? std::string::npos
                                  : dossier.rfind('/', dossier.find_last_not_of('/'));
    if (barre != std::string::npos && barre > 0 && !creer_dossiers(dossier.substr(0, barre))) {
        return false;
    }
    if (etapes::appels().creer_dossier(dossier.c_str()) == 0) {
        return true;
    }
    // Another program may have made it meanwhile.
    const int erreur = errno;
    if (erreur == EEXIST && etapes::appels().decrire(dossier.c_str(), true, d) == 0 &&
        d.sorte == t_description::dossier) {
        return true;
    }
    errno = erreur;
    return false;
}

bool noms_de_longueur_permise(std::string_view chemin) {
    std::size_t debut = 0;
    for (std::size_t barre = chemin.find('/');; barre = chemin.find('/', debut)) {
        const std::size_t fin = barre == std::string_view::npos ? chemin.size() : barre;
        if (fin - debut > 255) {
            return false;
        }
        if (barre == std::string_view::npos) {
            return true;
        }
        debut = barre + 1;
    }
}

bool nom_existe(std::string_view nom) {
    std::string chemin;
    t_description d{};
    return etapes::chemin_pour(nom, chemin) &&
           etapes::appels().decrire(chemin.c_str(), true, d) == 0;
}
