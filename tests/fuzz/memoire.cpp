// The file layer in memory: a few files by path, descriptors onto them, POSIX results.
#include "memoire.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <map>
#include <vector>

namespace {

// Backs the table of file calls with a map from path to bytes, so opening, saving and renaming
// touch no disk. Opening a path takes a slot in a fixed table and returns it as a descriptor;
// calls given a descriptor turn it back into its slot, and reads and writes then find the bytes by
// the stored path. One counted call per run can be made to fail. This state is global and outlives
// a run, so memoire_vider has to come first in each run, and memoire_deposer after it.
struct t_ouvert {
    bool pris = false;
    std::string chemin;
    std::size_t position = 0;
    bool ecriture = false;
};

// Looked up by the name as given, without making a string of it: every call of a save does.
std::map<std::string, std::string, std::less<>> fichiers;

// The bytes of files gone, kept for the next ones: every run saves a few, and room taken afresh
// each time would come from memory the sanitizer has not yet handed back.
std::vector<std::string> libres;

// Clearing a recycled string drops its bytes but in practice keeps its capacity, which is what
// makes the pool worthwhile.
std::string nouveau_contenu() {
    if (libres.empty()) {
        return {};
    }
    std::string octets = std::move(libres.back());
    libres.pop_back();
    octets.clear();
    return octets;
}

// The bytes are moved out before the erase destroys their node; the caller's iterator is dead
// afterwards.
void oublier(std::map<std::string, std::string, std::less<>>::iterator f) {
    libres.push_back(std::move(f->second));
    fichiers.erase(f);
}

// Creates an empty file when the path is absent, so callers that must report ENOENT look in the
// map themselves first. The reference survives later insertions, as map nodes do not move.
std::string &fichier(std::string_view chemin) {
    const auto f = fichiers.find(chemin);
    return f != fichiers.end() ? f->second
                               : fichiers.emplace(chemin, nouveau_contenu()).first->second;
}
std::array<t_ouvert, 16> ouverts;
// Rank of the counted call that fails, from 1; 0 means none does.
std::uint32_t panne_a = 0;
std::uint32_t appels_comptes = 0;

// Descriptors from 3 up, as a process's first files get.
constexpr int PREMIER = 3;

// Descriptor 3 is slot 0 and 18 is slot 15; anything else, or a closed slot, sets EBADF.
t_ouvert *ouvert(int d) {
    const int k = d - PREMIER;
    if (k < 0 || k >= static_cast<int>(ouverts.size()) || !ouverts[k].pris) {
        errno = EBADF;
        return nullptr;
    }
    return &ouverts[k];
}

// True when this call is the one that must fail.
bool en_panne() {
    // Only writes, syncs, closes and renames on valid arguments are counted. With panne_a at 3, a
    // write, a sync and a close make the close fail; the next rename is call 4 and succeeds, since
    // the equality holds once.
    if (panne_a != 0 && ++appels_comptes == panne_a) {
        errno = ENOSPC;
        return true;
    }
    return false;
}

int ouvrir(const char *chemin, int drapeaux) {
    const auto f = fichiers.find(chemin);
    if ((drapeaux & O_CREAT) != 0 && (drapeaux & O_EXCL) != 0 && f != fichiers.end()) {
        errno = EEXIST;
        return -1;
    }
    if ((drapeaux & O_CREAT) == 0 && f == fichiers.end()) {
        errno = ENOENT;
        return -1;
    }
    // The lowest free slot is taken, and a missing file is created only once a slot is found, so
    // EMFILE leaves no empty file behind.
    for (std::size_t k = 0; k < ouverts.size(); ++k) {
        if (!ouverts[k].pris) {
            std::string &octets = f != fichiers.end() ? f->second : fichier(chemin);
            if ((drapeaux & O_TRUNC) != 0) {
                octets.clear();
            }
            // The access mode is a field to be masked out, not a single bit: both O_WRONLY and
            // O_RDWR allow writing.
            ouverts[k] = {true, chemin, 0, (drapeaux & O_ACCMODE) != O_RDONLY};
            return PREMIER + static_cast<int>(k);
        }
    }
    errno = EMFILE;
    return -1;
}

std::int64_t ecrire(int d, const char *o, std::size_t n) {
    t_ouvert *f = ouvert(d);
    if (f == nullptr || en_panne()) {
        return -1;
    }
    if (!f->ecriture) {
        errno = EBADF;
        return -1;
    }
    std::string &octets = fichier(f->chemin);
    if (octets.size() == f->position) {
        octets.append(o, n); // as a save writes: at the end
    } else {
        if (octets.size() < f->position) {
            octets.resize(f->position, '\0');
        }
        // Overwrites what exists and extends past the end. In a 10-byte file at position 4, 3
        // bytes leave the size at 10, while 9 bytes replace the last 6 and make it 13.
        octets.replace(f->position, std::min(n, octets.size() - f->position), o, n);
    }
    f->position += n;
    return static_cast<std::int64_t>(n);
}

std::int64_t lire(int d, char *o, std::size_t n) {
    t_ouvert *f = ouvert(d);
    if (f == nullptr) {
        return -1;
    }
    const std::string &octets = fichier(f->chemin);
    const std::size_t k =
        f->position < octets.size() ? std::min(n, octets.size() - f->position) : 0;
    octets.copy(o, k, f->position);
    f->position += k;
    return static_cast<std::int64_t>(k);
}

int synchroniser(int d) { return ouvert(d) == nullptr || en_panne() ? -1 : 0; }

int fermer(int d) {
    t_ouvert *f = ouvert(d);
    if (f == nullptr) {
        return -1;
    }
    f->pris = false; // gone whatever the close says, as the system's are
    return en_panne() ? -1 : 0;
}

int renommer(const char *de, const char *vers) {
    const auto f = fichiers.find(de);
    if (f == fichiers.end()) {
        errno = ENOENT;
        return -1;
    }
    // Tested before the map is touched, so a failed rename leaves both names as they were.
    if (en_panne()) {
        return -1;
    }
    // The node itself moves to its new name, bytes and all.
    auto noeud = fichiers.extract(f);
    // The old target must go first: inserting a node whose key is present fails, and the moved
    // bytes would be lost. Renaming a file to itself finds nothing here, since its node is already
    // out.
    const auto ancien = fichiers.find(std::string_view(vers));
    if (ancien != fichiers.end()) {
        oublier(ancien);
    }
    noeud.key() = vers;
    fichiers.insert(std::move(noeud));
    return 0;
}

int supprimer(const char *chemin) {
    const auto f = fichiers.find(std::string_view(chemin));
    if (f == fichiers.end()) {
        errno = ENOENT;
        return -1;
    }
    oublier(f);
    return 0;
}

// Shortens or pads with zeros, without moving the descriptor's position.
int tronquer(int d, std::int64_t taille) {
    t_ouvert *f = ouvert(d);
    if (f == nullptr) {
        return -1;
    }
    fichier(f->chemin).resize(static_cast<std::size_t>(taille), '\0');
    return 0;
}

int reserver(int d, std::int64_t) { return ouvert(d) == nullptr ? -1 : 0; }

std::int64_t positionner(int d, std::int64_t p) {
    t_ouvert *f = ouvert(d);
    if (f == nullptr) {
        return -1;
    }
    f->position = static_cast<std::size_t>(p);
    return p;
}

int decrire(const char *chemin, bool, t_description &d) {
    const auto f = fichiers.find(chemin);
    if (f == fichiers.end()) {
        errno = ENOENT;
        return -1;
    }
    d = {t_description::regulier, 1, 0644, 0, 0, static_cast<std::int64_t>(f->second.size()), 0, 0};
    return 0;
}

int decrire_ouvert(int d, t_description &description) {
    const t_ouvert *const o = ouvert(d);
    return o == nullptr ? -1 : decrire(o->chemin.c_str(), true, description);
}

std::int64_t lire_lien(const char *, char *, std::size_t) {
    errno = EINVAL;
    return -1;
}

int changer_droits(int d, std::uint32_t) { return ouvert(d) == nullptr ? -1 : 0; }
int changer_proprietaire(int d, std::int64_t, std::int64_t) {
    return ouvert(d) == nullptr ? -1 : 0;
}
std::int64_t personne() { return 0; }

// One program alone with its files: a lock is always free.
int verrouiller(int d, bool) { return ouvert(d) == nullptr ? -1 : 0; }

// No files without a name here: the layer makes them with names of their own.
int creer_anonyme(const char *) {
    errno = EOPNOTSUPP;
    return -1;
}
int nommer(int, const char *) {
    errno = EOPNOTSUPP;
    return -1;
}

// The files directly in `dossier` ("." for those without one).
int lister(const char *dossier, std::string &noms) {
    const std::string_view d(dossier);
    const std::string_view prefixe = d == "." ? std::string_view() : d;
    noms.clear();
    for (const auto &f : fichiers) {
        const std::string_view chemin(f.first);
        if (chemin.starts_with(prefixe) &&
            chemin.find('/', prefixe.size()) == std::string_view::npos) {
            noms.append(chemin.substr(prefixe.size()));
            noms += '\0';
        }
    }
    return 0;
}

// Folders are only the start of names here: any can be made.
int creer_dossier(const char *) { return 0; }
int absolu(const char *dossier, std::string &chemin) {
    chemin = dossier;
    return 0;
}

// No other process: none of the files left was left by one that is gone.
bool processus_existe(std::int64_t) { return true; }

int rendre_bloquant(int d) { return ouvert(d) == nullptr ? -1 : 0; }

constexpr t_appels_fichiers appels = {
    &ouvrir,   &ecrire,         &lire,        &synchroniser,     &fermer,
    &renommer, &supprimer,      &tronquer,    &reserver,         &positionner,
    &decrire,  &decrire_ouvert, &lire_lien,   &changer_droits,   &changer_proprietaire,
    &personne, &personne,       &verrouiller, &creer_anonyme,    &nommer,
    &lister,   &creer_dossier,  &absolu,      &processus_existe, &rendre_bloquant};

} // namespace

const t_appels_fichiers &appels_en_memoire() { return appels; }

void memoire_vider(std::uint32_t panne) {
    // Emptied through oublier rather than clear(), so the strings go back to the pool.
    while (!fichiers.empty()) {
        oublier(fichiers.begin());
    }
    for (t_ouvert &o : ouverts) {
        o.pris = false;
    }
    panne_a = panne;
    appels_comptes = 0;
}

// Bypasses descriptors and the failure count, and replaces any bytes already at that path.
void memoire_deposer(const std::string &chemin, std::string_view octets) {
    fichier(chemin).assign(octets);
}
