// The helpers of the tests of contested saves: three states, children, an ordinary user,
// counted calls that a kill may stop, what a kill may leave, and the ways a save goes in place.
#pragma once

#include "aide.h"
#include "console/console.h"
#include "dialogue/dialogue.h"
#include "fichiers/appels.h"
#include "fichiers/raisons.h"
#include "fichiers/sauvegarde.h"
#include "statefile/statefile.h"
#include "texte/citation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace disputes {

namespace fs = std::filesystem;

// Three states that a save could write, of three lengths: a file torn between two of them is
// refused by the reader.
struct t_etats {
    std::string a, b, c;
};
inline const t_etats &etats() {
    static const t_etats e = [] {
        t_etats t;
        for (const auto &[niveau, texte] :
             {std::pair{1, &t.a}, std::pair{22, &t.b}, std::pair{333, &t.c}}) {
            t_jeu j{};
            remettre_a_neuf(j);
            j.niveau = niveau;
            j.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
            *texte = std::string(texte_etat_xml(j));
        }
        return t;
    }();
    return e;
}

inline bool est_un_de(const std::string &octets, const std::vector<std::string> &admis) {
    return std::find(admis.begin(), admis.end(), octets) != admis.end();
}

// Runs `f` in a child, which exits with 0 when `f` says all went as it should; `f` may fork on
// its own. False when the child failed or did not end by itself.
inline bool dans_un_enfant(const std::function<bool()> &f) {
    std::fflush(nullptr);
    const pid_t p = fork();
    if (p == 0) {
        std::_Exit(f() ? 0 : 1);
    }
    int statut = 0;
    return p > 0 && waitpid(p, &statut, 0) == p && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

inline bool peut_faire_un_espace_prive() {
    return dans_un_enfant([] { return unshare(CLONE_NEWNS) == 0; });
}

// `f` in a child with a mount namespace of its own where /dev is read only, so that a fault can
// replace no device for the whole machine, and what `f` mounts is seen by nobody else.
inline bool dans_un_espace_prive(const std::function<bool()> &f) {
    return dans_un_enfant([&] {
        return unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("/dev", "/dev", nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
               mount(nullptr, "/dev", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0 &&
               f();
    });
}

// `f` in a child as the unprivileged user 65534 working in `dossier`: as root, a folder of mode
// 0555 takes new files all the same, as that user it truly does not.
inline bool en_utilisateur_ordinaire(const fs::path &dossier, const std::function<bool()> &f) {
    return dans_un_enfant([&] {
        return chdir(dossier.c_str()) == 0 && setgroups(0, nullptr) == 0 &&
               setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0 && f();
    });
}

// Every call of the layer is counted, and its kind noted; the one numbered `appel_fatal` kills
// the process before it is made. Writes go 1,000 bytes at a time, so that a kill can fall inside
// a file's text.
inline int appel_fatal = 0;
inline int appels_faits = 0;
inline std::string sortes_des_appels;
inline void compter(char sorte) {
    sortes_des_appels += sorte;
    if (++appels_faits == appel_fatal) {
        std::raise(SIGKILL);
    }
}
inline const t_appels_fichiers &natifs() { return appels_du_systeme(); }
inline t_appels_fichiers appels_comptes() {
    t_appels_fichiers a = natifs();
    a.ouvrir = [](const char *c, int d) { return compter('o'), natifs().ouvrir(c, d); };
    a.ecrire = [](int d, const char *o, std::size_t n) {
        return compter('e'), natifs().ecrire(d, o, n < 1000 ? n : 1000);
    };
    a.lire = [](int d, char *o, std::size_t n) { return compter('l'), natifs().lire(d, o, n); };
    a.synchroniser = [](int d) { return compter('s'), natifs().synchroniser(d); };
    a.fermer = [](int d) { return compter('f'), natifs().fermer(d); };
    a.renommer = [](const char *de, const char *vers) {
        return compter('r'), natifs().renommer(de, vers);
    };
    a.supprimer = [](const char *c) { return compter('x'), natifs().supprimer(c); };
    a.tronquer = [](int d, std::int64_t t) { return compter('t'), natifs().tronquer(d, t); };
    a.reserver = [](int d, std::int64_t t) { return compter('v'), natifs().reserver(d, t); };
    a.positionner = [](int d, std::int64_t p) { return compter('p'), natifs().positionner(d, p); };
    a.verrouiller = [](int d, bool x) { return compter('k'), natifs().verrouiller(d, x); };
    a.creer_anonyme = [](const char *c) { return compter('a'), natifs().creer_anonyme(c); };
    a.nommer = [](int d, const char *c) { return compter('n'), natifs().nommer(d, c); };
    return a;
}

// What a kill may leave: the file whole, as one of the states `admis`, or refused by the reader
// with the name of its copy (`copie`, when given, else the one it names), which is whole. Empty
// when it is so, else what is wrong.
inline std::string apres_un_coup_fatal(const std::string &fichier,
                                       const std::vector<std::string> &admis,
                                       const std::string &copie = {}) {
    if (est_un_de(aide::lire_fichier_entier(fichier), admis)) {
        return {};
    }
    t_refus refus;
    t_jeu j{};
    if (lecture_etat_xml(fichier, j, refus) == 1) {
        return "a torn file opens";
    }
    const std::string_view devant = "; l'état d'avant est gardé dans \"";
    const std::size_t ou = refus.raison.find(devant);
    if (ou == std::string::npos || !refus.raison.ends_with("\"")) {
        return "the reader names no copy: " + refus.raison;
    }
    const std::string nommee =
        refus.raison.substr(ou + devant.size(), refus.raison.size() - ou - devant.size() - 1);
    if (nommee != (copie.empty() ? fichier + "~" : copie)) {
        return "the reader names " + nommee;
    }
    if (!est_un_de(aide::lire_fichier_entier(nommee), admis)) {
        return "the copy is torn too";
    }
    return {};
}

class SauvegardeDisputee : public ::testing::Test {
  protected:
    void SetUp() override {
        dossier = fs::absolute("disputee");
        fs::create_directories(dossier);
        cible = dossier / "etat.xml";
        (void)etats();
    }
    void TearDown() override {
        fichiers_brancher(nullptr);
        chmod(dossier.c_str(), 0755);
        fs::remove_all(dossier);
    }

    std::int32_t sauver(const fs::path &nom) {
        std::int32_t resultat = 0;
        message =
            aide::executer("", [&] { resultat = generation_fichier_xml(nom.string()); }).texte;
        return resultat;
    }

    fs::path dossier, cible;
    std::string message;
};

// The ways a save is written in place, each prepared in an empty `dossier` with etat.xml holding
// state A; `ferme` ones run as an ordinary user in a folder closed to new files.
struct t_chemin_en_place {
    const char *commentaire;
    bool ferme;
    bool copie_existante; // etat.xml~ is there, empty, before the first save
    bool autre_nom;       // a second hard link, b.xml
};
constexpr t_chemin_en_place chemins_en_place[] = {
    {"two hard links", false, false, true},
    {"two hard links, an empty copy left there", false, true, true},
    {"a folder closed to new files, its copy there", true, true, false},
    {"two hard links in a closed folder, the copy there", true, true, true},
};

inline void preparer(const fs::path &dossier, const t_chemin_en_place &c, std::string_view etat) {
    chmod(dossier.c_str(), 0755);
    for (const auto &e : fs::directory_iterator(dossier)) {
        fs::remove(e.path());
    }
    // Files that the ordinary user may write, in a folder that it may not.
    aide::ecrire_fichier_entier(dossier / "etat.xml", etat);
    chmod((dossier / "etat.xml").c_str(), 0666);
    if (c.copie_existante) {
        aide::ecrire_fichier_entier(dossier / "etat.xml~", "");
        chmod((dossier / "etat.xml~").c_str(), 0666);
    }
    if (c.autre_nom) {
        fs::create_hard_link(dossier / "etat.xml", dossier / "b.xml");
    }
    if (c.ferme) {
        chmod(dossier.c_str(), 0555);
    }
}

// Runs `f` where the path `c` wants it: here, or as an ordinary user in the folder, with the
// names relative to it.
inline bool selon_le_chemin(const fs::path &dossier, const t_chemin_en_place &c,
                            const std::function<bool(const std::string &)> &f) {
    if (c.ferme) {
        return en_utilisateur_ordinaire(dossier, [&] { return f(""); });
    }
    return f(dossier.string() + "/");
}

} // namespace disputes
