// Saves that hold against another saver, a reader, a kill at any call, the program's own
// descriptors, FIFOs, mount points and the files that killed saves leave.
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

namespace {

namespace fs = std::filesystem;

// Three states that a save could write, of three lengths: a file torn between two of them is
// refused by the reader.
struct t_etats {
    std::string a, b, c;
};
const t_etats &etats() {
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

bool est_un_de(const std::string &octets, const std::vector<std::string> &admis) {
    return std::find(admis.begin(), admis.end(), octets) != admis.end();
}

// Runs `f` in a child, which exits with 0 when `f` says all went as it should; `f` may fork on
// its own. False when the child failed or did not end by itself.
bool dans_un_enfant(const std::function<bool()> &f) {
    std::fflush(nullptr);
    const pid_t p = fork();
    if (p == 0) {
        std::_Exit(f() ? 0 : 1);
    }
    int statut = 0;
    return p > 0 && waitpid(p, &statut, 0) == p && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

bool peut_faire_un_espace_prive() {
    return dans_un_enfant([] { return unshare(CLONE_NEWNS) == 0; });
}

// `f` in a child with a mount namespace of its own where /dev is read only, so that a fault can
// replace no device for the whole machine, and what `f` mounts is seen by nobody else.
bool dans_un_espace_prive(const std::function<bool()> &f) {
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
bool en_utilisateur_ordinaire(const fs::path &dossier, const std::function<bool()> &f) {
    return dans_un_enfant([&] {
        return chdir(dossier.c_str()) == 0 && setgroups(0, nullptr) == 0 &&
               setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0 && f();
    });
}

// Every call of the layer is counted, and its kind noted; the one numbered `appel_fatal` kills
// the process before it is made. Writes go 1,000 bytes at a time, so that a kill can fall inside
// a file's text.
int appel_fatal = 0;
int appels_faits = 0;
std::string sortes_des_appels;
void compter(char sorte) {
    sortes_des_appels += sorte;
    if (++appels_faits == appel_fatal) {
        std::raise(SIGKILL);
    }
}
const t_appels_fichiers &natifs() { return appels_du_systeme(); }
t_appels_fichiers appels_comptes() {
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
// with the name of its copy, which is whole. Empty when it is so, else what is wrong.
std::string apres_un_coup_fatal(const std::string &fichier, const std::vector<std::string> &admis) {
    if (est_un_de(aide::lire_fichier_entier(fichier), admis)) {
        return {};
    }
    t_refus refus;
    t_jeu j{};
    if (lecture_etat_xml(fichier, j, refus) == 1) {
        return "a torn file opens";
    }
    const std::string nommee = "; l'état d'avant est gardé dans " + citer(fichier + "~");
    if (!refus.raison.ends_with(nommee)) {
        return "the reader names no copy: " + refus.raison;
    }
    if (!est_un_de(aide::lire_fichier_entier(fichier + "~"), admis)) {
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

void preparer(const fs::path &dossier, const t_chemin_en_place &c, std::string_view etat) {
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
bool selon_le_chemin(const fs::path &dossier, const t_chemin_en_place &c,
                     const std::function<bool(const std::string &)> &f) {
    if (c.ferme) {
        return en_utilisateur_ordinaire(dossier, [&] { return f(""); });
    }
    return f(dossier.string() + "/");
}

// Killed at every call of a save written in place, once from a whole file and once from a file
// that a kill tore, its copy holding the state before: afterwards the file is whole, or it is
// refused and names a copy that is; the next save then leaves the new state and nothing else.
TEST_F(SauvegardeDisputee, TueAChaqueAppelEnPlaceLeFichierOuSaCopieEstEntier) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to become an ordinary user for the closed folders";
    }
    const t_etats &e = etats();
    const t_appels_fichiers comptes = appels_comptes();
    const std::string dechire = e.b.substr(0, 2000) + e.a.substr(2000);
    for (const t_chemin_en_place &c : chemins_en_place) {
        for (const bool depuis_dechire : {false, true}) {
            const std::string contexte =
                std::string(c.commentaire) + (depuis_dechire ? ", from a torn file" : "");
            preparer(dossier, c, e.a);
            std::string fautes;
            int coups = 0;
            const bool fait = selon_le_chemin(dossier, c, [&](const std::string &ici) {
                const std::string fichier = ici + "etat.xml";
                for (appel_fatal = 1;; ++appel_fatal) {
                    // The folder as the path wants it: A whole, or torn with A in the copy.
                    aide::ecrire_fichier_entier(fichier, depuis_dechire ? dechire : e.a);
                    if (depuis_dechire || c.copie_existante) {
                        aide::ecrire_fichier_entier(fichier + "~", depuis_dechire ? e.a : "");
                    } else {
                        fs::remove(fichier + "~");
                    }
                    const bool fini = dans_un_enfant([&] {
                        fichiers_brancher(&comptes);
                        appels_faits = 0;
                        return remplacer_fichier(fichier, e.c).issue == t_issue_ecriture::faite;
                    });
                    if (fini) {
                        break; // the save ended before the call to kill
                    }
                    ++coups;
                    const std::string faute = apres_un_coup_fatal(fichier, {e.a, e.c});
                    if (!faute.empty()) {
                        fautes += "killed at call " + std::to_string(appel_fatal) + ": " + faute;
                        std::fprintf(stderr, "%s: %s\n", contexte.c_str(), fautes.c_str());
                        return false;
                    }
                    // Then a save to the end: the new state, and beside it only what the path
                    // had.
                    if (remplacer_fichier(fichier, e.b).issue != t_issue_ecriture::faite ||
                        aide::lire_fichier_entier(fichier) != e.b) {
                        fautes += "the save after the kill at " + std::to_string(appel_fatal);
                        std::fprintf(stderr, "%s: %s\n", contexte.c_str(), fautes.c_str());
                        return false;
                    }
                }
                // Fewer kills than calls of a save written in place: the seam is not used.
                return coups > 20 && aide::lire_fichier_entier(fichier) == e.c;
            });
            EXPECT_TRUE(fait) << contexte << ": " << fautes << " (" << coups << " kills)";
            std::vector<std::string> attendus{"etat.xml"};
            if (c.autre_nom) {
                attendus.insert(attendus.begin(), "b.xml");
            }
            // In a closed folder the copy stays, emptied; elsewhere it goes.
            if (c.ferme) {
                attendus.push_back("etat.xml~");
                EXPECT_EQ(fs::file_size(dossier / "etat.xml~"), 0u) << contexte;
            }
            EXPECT_EQ(aide::contenu_du_dossier(dossier), attendus) << contexte;
        }
    }
}

// In a closed folder with no copy there, nothing can keep the old bytes: a kill tears the file
// only between the pieces of the one write of its text, or before its cut, and nowhere else.
TEST_F(SauvegardeDisputee, DossierFermeSansCopieDechireSeulementPendantLEcriture) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to become an ordinary user";
    }
    const t_etats &e = etats();
    const t_appels_fichiers comptes = appels_comptes();
    const t_chemin_en_place c{"a closed folder, no copy", true, false, false};
    preparer(dossier, c, e.a);
    std::string fautes;
    int dechires = 0;
    const bool fait = selon_le_chemin(dossier, c, [&](const std::string &) {
        // Which call is which, from a save that nothing stops: the only writes are the file's.
        fichiers_brancher(&comptes);
        appel_fatal = 0;
        appels_faits = 0;
        sortes_des_appels.clear();
        if (remplacer_fichier("etat.xml", e.c).issue != t_issue_ecriture::faite) {
            return false;
        }
        fichiers_brancher(nullptr);
        const std::string sortes = sortes_des_appels;
        const std::size_t premiere = sortes.find('e'), coupe = sortes.find('t');
        if (premiere == std::string::npos || coupe == std::string::npos ||
            sortes.find('e', premiere + 1) == std::string::npos) {
            return false;
        }
        for (appel_fatal = 1; appel_fatal <= static_cast<int>(sortes.size()); ++appel_fatal) {
            aide::ecrire_fichier_entier("etat.xml", e.a);
            dans_un_enfant([&] {
                fichiers_brancher(&comptes);
                appels_faits = 0;
                return remplacer_fichier("etat.xml", e.c).issue == t_issue_ecriture::faite;
            });
            const std::string octets = aide::lire_fichier_entier("etat.xml");
            // Killed before call k (from 1): the calls before it were made.
            const auto k = static_cast<std::size_t>(appel_fatal - 1);
            const bool fenetre = k > premiere && k <= coupe;
            if (octets != e.a && octets != e.c) {
                ++dechires;
                if (!fenetre) {
                    fautes += "torn by a kill before call " + std::to_string(appel_fatal) + " of " +
                              sortes + "; ";
                }
            }
        }
        if (!fautes.empty() || dechires == 0) {
            std::fprintf(stderr, "%d torn; %s\n", dechires, fautes.c_str());
        }
        return fautes.empty() && dechires > 0;
    });
    EXPECT_TRUE(fait);
}

// Killed at every call of a save replaced in one step: the file is the old state or the new
// one; a file left beside it is the one named between its naming and the rename, and the next
// save removes it. Where the system makes files without a name, and where it does not.
TEST_F(SauvegardeDisputee, TueAChaqueAppelEnUnCoupRienNeReste) {
    const t_etats &e = etats();
    t_appels_fichiers sans_anonyme = appels_comptes();
    sans_anonyme.creer_anonyme = [](const char *) {
        compter('a');
        errno = EOPNOTSUPP;
        return -1;
    };
    const t_appels_fichiers avec = appels_comptes();
    // Whether the file system of the test's folder makes files without a name at all.
    const int essai = natifs().creer_anonyme(dossier.c_str());
    const bool anonymes = essai >= 0;
    if (anonymes) {
        close(essai);
    }
    struct {
        const char *commentaire;
        const t_appels_fichiers *appels;
        int restes_au_plus; // kills that may leave a file beside it
    } cas[] = {
        // at the close after the naming, and at the rename
        {"files without a name", &avec, anonymes ? 2 : 100},
        {"files of a name of their own", &sans_anonyme, 100},
    };
    for (const auto &c : cas) {
        int restes = 0;
        int coups = 0;
        for (appel_fatal = 1;; ++appel_fatal) {
            for (const auto &f : fs::directory_iterator(dossier)) {
                fs::remove(f.path());
            }
            aide::ecrire_fichier_entier(cible, e.a);
            const bool fini = dans_un_enfant([&] {
                fichiers_brancher(c.appels);
                appels_faits = 0;
                return remplacer_fichier(cible.string(), e.c).issue == t_issue_ecriture::faite;
            });
            if (fini) {
                break;
            }
            ++coups;
            const std::string octets = aide::lire_fichier_entier(cible);
            EXPECT_TRUE(octets == e.a || octets == e.c) << c.commentaire << ", " << appel_fatal;
            const std::size_t noms = aide::contenu_du_dossier(dossier).size();
            restes += noms > 1 ? 1 : 0;
            EXPECT_LE(noms, 2u) << c.commentaire << ", " << appel_fatal;
            // The killed process is gone: the next save into the folder removes what it left.
            EXPECT_EQ(remplacer_fichier(cible.string(), e.b).issue, t_issue_ecriture::faite);
            EXPECT_EQ(aide::contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"})
                << c.commentaire << ", killed at call " << appel_fatal;
        }
        EXPECT_GT(coups, 8) << c.commentaire;
        EXPECT_LE(restes, c.restes_au_plus) << c.commentaire;
        if (c.appels == &sans_anonyme) {
            EXPECT_GT(restes, 5) << "the named files were never seen: the seam is not used";
        }
    }
}

// Only the names that this layer gives, of a process that is gone, are removed, and only in the
// folder saved into.
TEST_F(SauvegardeDisputee, RestesDesSauvegardesTuees) {
    // A process that has ended and been waited for: its number names nothing now.
    const pid_t fini = fork();
    if (fini == 0) {
        std::_Exit(0);
    }
    waitpid(fini, nullptr, 0);
    const std::string mort = std::to_string(fini);
    const std::string vivant = std::to_string(getppid());
    const std::string moi = std::to_string(getpid());
    const struct {
        std::string nom;
        bool retire;
        const char *commentaire;
    } cas[] = {
        {".plateau-" + mort + "-aB3xYz", true, "of a process gone"},
        {".plateau-" + vivant + "-aB3xYz", false, "of a process still running"},
        {".plateau-" + moi + "-aB3xYz", false, "this process's own"},
        {".plateau-aB3xYz", false, "without a process's number"},
        {".plateau-" + mort + "-aB3xY", false, "five signs"},
        {".plateau-" + mort + "-aB3xYz~", false, "a byte more"},
        {".plateau-" + mort + "-aB-xYz", false, "a sign that is none"},
        {"x.plateau-" + mort + "-aB3xYz", false, "another name that holds it"},
        {".plateau-0-aB3xYz", false, "process 0"},
        {".plateau--1-aB3xYz", false, "a negative number"},
        {".plateau-99999999999-aB3xYz", false, "a number too long"},
    };
    fs::create_directories(dossier / "autre");
    for (const auto &c : cas) {
        aide::ecrire_fichier_entier(dossier / c.nom, "reste");
        aide::ecrire_fichier_entier(dossier / "autre" / c.nom, "reste");
    }
    ASSERT_EQ(remplacer_fichier((dossier / "autre" / "etat.xml").string(), etats().a).issue,
              t_issue_ecriture::faite);
    EXPECT_TRUE(fs::exists(dossier / cas[0].nom)) << "a save elsewhere removed it";
    ASSERT_EQ(remplacer_fichier(cible.string(), etats().a).issue, t_issue_ecriture::faite);
    for (const auto &c : cas) {
        EXPECT_EQ(fs::exists(dossier / c.nom), !c.retire) << c.commentaire;
    }
    // A bare name: the working folder.
    const fs::path ici = fs::current_path();
    fs::current_path(dossier);
    aide::ecrire_fichier_entier(cas[0].nom, "reste");
    EXPECT_EQ(remplacer_fichier("etat.xml", etats().b).issue, t_issue_ecriture::faite);
    EXPECT_FALSE(fs::exists(cas[0].nom));
    fs::current_path(ici);
}

// A name that cannot be renamed over is written in place, with its protections; another failure
// of the rename is a failure.
int erreur_du_renommage = 0;
int renommer_refuse(const char *de, const char *vers) {
    if (std::string_view(vers).ends_with("/etat.xml")) {
        errno = erreur_du_renommage;
        return -1;
    }
    return natifs().renommer(de, vers);
}

TEST_F(SauvegardeDisputee, CibleQuiNeSeRenommePasEcriteEnPlace) {
    t_appels_fichiers a = natifs();
    a.renommer = &renommer_refuse;
    const struct {
        int erreur;
        bool faite;
        const char *commentaire;
    } cas[] = {
        {EBUSY, true, "a mount point"},
        {EXDEV, true, "another file system mounted there"},
        {EIO, false, "a failing disk"},
    };
    for (const auto &c : cas) {
        aide::ecrire_fichier_entier(cible, etats().a);
        struct stat avant;
        ASSERT_EQ(stat(cible.c_str(), &avant), 0);
        erreur_du_renommage = c.erreur;
        fichiers_brancher(&a);
        const t_resultat_ecriture r = remplacer_fichier(cible.string(), etats().c);
        fichiers_brancher(nullptr);
        EXPECT_EQ(r.issue == t_issue_ecriture::faite, c.faite) << c.commentaire;
        EXPECT_EQ(r.erreur, c.faite ? 0 : c.erreur) << c.commentaire;
        struct stat apres;
        ASSERT_EQ(stat(cible.c_str(), &apres), 0);
        EXPECT_EQ(apres.st_ino, avant.st_ino) << c.commentaire;
        EXPECT_EQ(aide::lire_fichier_entier(cible), c.faite ? etats().c : etats().a)
            << c.commentaire;
        EXPECT_EQ(aide::contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"})
            << c.commentaire;
    }
}

// A file mounted on its own name, as a container mounts one: the rename cannot replace it, the
// save writes it in place, and the copy comes and goes beside it.
TEST_F(SauvegardeDisputee, FichierMonteSurLuiMeme) {
    if (geteuid() != 0 || !peut_faire_un_espace_prive()) {
        GTEST_SKIP() << "needs root and a mount namespace of its own";
    }
    aide::ecrire_fichier_entier(cible, etats().a);
    const fs::path source = dossier / "source.xml";
    aide::ecrire_fichier_entier(source, etats().a);
    EXPECT_TRUE(dans_un_espace_prive([&] {
        if (mount(source.c_str(), cible.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return false;
        }
        const bool fait =
            remplacer_fichier(cible.string(), etats().c).issue == t_issue_ecriture::faite;
        const bool vu = aide::lire_fichier_entier(source) == etats().c &&
                        aide::lire_fichier_entier(cible) == etats().c;
        const bool propre =
            aide::contenu_du_dossier(dossier) == std::vector<std::string>{"etat.xml", "source.xml"};
        umount(cible.c_str());
        return fait && vu && propre;
    }));
}

// Where a lock that the layer asks for is held by another, a byte down this pipe says so before
// the wait: a test then knows that the layer waits, without waiting a while to see.
int attente_signalee = -1;
int verrouiller_en_le_disant(int d, bool exclusif) {
    if (flock(d, (exclusif ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
        return 0;
    }
    if (errno == EWOULDBLOCK && write(attente_signalee, "!", 1) != 1) {
        return -1;
    }
    return natifs().verrouiller(d, exclusif);
}

// The lock of an in-place save: while another holds the file, a save waits and a reader waits,
// and neither ever sees the bytes that the holder has half written.
TEST_F(SauvegardeDisputee, VerrousDeLEcritureEnPlace) {
    const t_etats &e = etats();
    const std::string moitie = e.b.substr(0, 3000);
    const struct {
        const char *commentaire;
        int verrou; // what the test holds
        bool lire;  // the child reads, else it saves C
    } cas[] = {
        {"a save waits for another save", LOCK_EX, false},
        {"a save waits for a reader", LOCK_SH, false},
        {"a reader waits for a save", LOCK_EX, true},
    };
    for (const auto &c : cas) {
        for (const auto &f : fs::directory_iterator(dossier)) {
            fs::remove(f.path());
        }
        aide::ecrire_fichier_entier(cible, e.a);
        fs::create_hard_link(cible, dossier / "b.xml");
        const int f = open(cible.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(f, 0);
        ASSERT_EQ(flock(f, c.verrou), 0);
        // Under an exclusive lock the bytes change halfway, as a save's would.
        if (c.verrou == LOCK_EX) {
            ASSERT_EQ(pwrite(f, moitie.data(), moitie.size(), 0), static_cast<ssize_t>(3000));
        }
        int attente[2];
        ASSERT_EQ(pipe2(attente, O_CLOEXEC), 0);
        std::fflush(nullptr);
        const pid_t p = fork();
        if (p == 0) {
            close(f); // the lock is the open file's: a copy of it here would hold it too
            close(attente[0]);
            attente_signalee = attente[1];
            t_appels_fichiers a = natifs();
            a.verrouiller = &verrouiller_en_le_disant;
            fichiers_brancher(&a);
            if (c.lire) {
                t_refus refus;
                t_jeu j{};
                std::_Exit(lecture_etat_xml(cible.string(), j, refus) == 1 &&
                                   texte_etat_xml(j) == e.b
                               ? 0
                               : 1);
            }
            std::_Exit(remplacer_fichier(cible.string(), e.c).issue == t_issue_ecriture::faite ? 0
                                                                                               : 1);
        }
        // The child's word that it waits for the lock; the end of the pipe, when it ended
        // without.
        close(attente[1]);
        char mot = 0;
        EXPECT_EQ(read(attente[0], &mot, 1), 1) << c.commentaire << ": it did not wait";
        close(attente[0]);
        int statut = 0;
        if (c.verrou == LOCK_EX) {
            // The holder's save ends: B whole, written through the lock it holds.
            ASSERT_EQ(pwrite(f, e.b.data(), e.b.size(), 0), static_cast<ssize_t>(e.b.size()));
            ASSERT_EQ(ftruncate(f, static_cast<off_t>(e.b.size())), 0);
        }
        close(f);
        ASSERT_EQ(waitpid(p, &statut, 0), p);
        EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << c.commentaire;
        if (!c.lire) {
            EXPECT_EQ(aide::lire_fichier_entier(dossier / "b.xml"), e.c) << c.commentaire;
        }
    }
}

// The room reserved before writing in place does not grow the file: killed just after, it holds
// the old bytes, and no NUL byte after them.
TEST_F(SauvegardeDisputee, RienNeGranditAvantLEcriture) {
    t_appels_fichiers a = natifs();
    a.reserver = [](int d, std::int64_t t) {
        const int r = natifs().reserver(d, t);
        std::raise(SIGKILL);
        return r;
    };
    a.creer_anonyme = [](const char *) { // no copy beside it either
        errno = EACCES;
        return -1;
    };
    aide::ecrire_fichier_entier(cible, etats().a);
    fs::create_hard_link(cible, dossier / "b.xml");
    EXPECT_FALSE(dans_un_enfant([&] {
        fichiers_brancher(&a);
        remplacer_fichier(cible.string(), etats().c);
        return true;
    }));
    EXPECT_EQ(aide::lire_fichier_entier(cible), etats().a);
}

// Where a name leads to one of this process's descriptors, the text goes where it stands, after
// what the caller printed, and it stays open; nothing is made or replaced on the way.
TEST_F(SauvegardeDisputee, DescripteursDuProcessus) {
    if (geteuid() == 0 && !peut_faire_un_espace_prive()) {
        GTEST_SKIP() << "root without a mount namespace: /dev would be unprotected";
    }
    fs::create_symlink("/dev/stdout", dossier / "vers_la_sortie");
    fs::create_symlink("vers_la_sortie", dossier / "lien_de_lien");
    const std::string fichier = (dossier / "sortie.txt").string();
    const struct {
        const char *nom;
        bool tube; // the output is a pipe, else a file
    } cas[] = {
        {"/dev/stdout", false},    {"/dev/stdout", true},     {"/dev/fd/1", false},
        {"/proc/self/fd/1", true}, {"vers_la_sortie", false}, {"lien_de_lien", true},
    };
    const auto essai = [&] {
        bool tout = true;
        for (const auto &c : cas) {
            aide::ecrire_fichier_entier(fichier, "");
            int tube[2] = {-1, -1};
            if (c.tube && pipe(tube) != 0) {
                return false;
            }
            const int sortie = c.tube ? tube[1] : open(fichier.c_str(), O_WRONLY | O_CLOEXEC);
            struct stat avant;
            fstat(sortie, &avant);
            const bool fait = dans_un_enfant([&] {
                // The console writes to standard output, as the program's does.
                if (dup2(sortie, 1) != 1 || chdir(dossier.c_str()) != 0) {
                    return false;
                }
                console_brancher(nullptr, nullptr);
                ecrire("avant\n");
                // What the caller printed goes first, as the dialogue has it.
                t_sauvegardes s;
                s.avant_flux = &vider_sortie;
                const bool r = remplacer_fichier(c.nom, "ETAT", s).issue == t_issue_ecriture::faite;
                ecrire("apres\n");
                vider_sortie();
                return r && fcntl(1, F_GETFD) != -1;
            });
            close(sortie);
            std::string recu;
            if (c.tube) {
                char octets[256];
                ssize_t n;
                while ((n = read(tube[0], octets, sizeof octets)) > 0) {
                    recu.append(octets, static_cast<std::size_t>(n));
                }
                close(tube[0]);
            } else {
                recu = aide::lire_fichier_entier(fichier);
                struct stat apres;
                stat(fichier.c_str(), &apres);
                tout = tout && apres.st_ino == avant.st_ino;
            }
            const bool bien = fait && recu == "avant\nETATapres\n";
            if (!bien) {
                std::fprintf(stderr, "%s, %s: %d, \"%s\"\n", c.nom, c.tube ? "pipe" : "file", fait,
                             recu.c_str());
            }
            tout = tout && bien;
        }
        tout = tout && fs::is_symlink("/dev/stdout") &&
               aide::contenu_du_dossier(dossier) ==
                   std::vector<std::string>{"lien_de_lien", "sortie.txt", "vers_la_sortie"};
        return tout;
    };
    EXPECT_TRUE(geteuid() == 0 ? dans_un_espace_prive(essai) : essai());
}

// Another process's descriptor reads "pipe:[...]", which is no path: the system follows it, and
// the text reaches that pipe.
TEST_F(SauvegardeDisputee, DescripteurDUnAutreProcessus) {
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    std::fflush(nullptr);
    const pid_t autre = fork();
    if (autre == 0) {
        // Its standard output the pipe, then a byte through it to say so.
        dup2(tube[1], 1);
        close(tube[0]);
        if (write(1, "!", 1) == 1) {
            pause();
        }
        std::_Exit(0);
    }
    close(tube[1]);
    char pret = 0;
    ASSERT_EQ(read(tube[0], &pret, 1), 1);
    const std::string nom = "/proc/" + std::to_string(autre) + "/fd/1";
    ASSERT_EQ(fs::read_symlink(nom).string().rfind("pipe:", 0), 0u);
    const t_resultat_ecriture r = remplacer_fichier(nom, "ETAT");
    kill(autre, SIGKILL);
    waitpid(autre, nullptr, 0);
    char octets[16] = {};
    EXPECT_EQ(r.issue, t_issue_ecriture::faite) << raison_systeme(r.erreur);
    EXPECT_EQ(read(tube[0], octets, sizeof octets - 1), 4);
    EXPECT_STREQ(octets, "ETAT");
    close(tube[0]);
}

// A FIFO: with nobody reading it the save fails at once, the caller's output out before; with a
// reader, it gets the text.
std::string sorti_a_l_ouverture;
int ouvrir_note(const char *c, int d) {
    sorti_a_l_ouverture = aide::texte_sorti;
    return natifs().ouvrir(c, d);
}

TEST_F(SauvegardeDisputee, TubeNomme) {
    const fs::path tube = dossier / "tube";
    ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
    t_appels_fichiers a = natifs();
    a.ouvrir = &ouvrir_note;
    // A generous deadline against a hang, in a child that an alarm would end.
    EXPECT_TRUE(dans_un_enfant([&] {
        alarm(10);
        fichiers_brancher(&a);
        t_resultat_ecriture r{};
        aide::executer("", [&] {
            ecrire("Niveau : ");
            t_sauvegardes s;
            s.avant_flux = &vider_sortie;
            r = remplacer_fichier(tube.string(), etats().a, s);
        });
        return r.issue == t_issue_ecriture::echouee && r.erreur == ENXIO &&
               sorti_a_l_ouverture == "Niveau : ";
    }));
    const int lecteur = open(tube.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(lecteur, 0);
    EXPECT_EQ(remplacer_fichier(tube.string(), "ETAT").issue, t_issue_ecriture::faite);
    char octets[16] = {};
    EXPECT_EQ(read(lecteur, octets, sizeof octets - 1), 4);
    EXPECT_STREQ(octets, "ETAT");
    close(lecteur);
    EXPECT_TRUE(fs::is_fifo(tube));
}

// After any failure of a save, written in place or in one step, every descriptor that it opened
// is closed again.
int ouverts = 0;
int faute_a = 0;
int appels_vus = 0;
bool en_faute() {
    if (++appels_vus == faute_a) {
        errno = EIO;
        return true;
    }
    return false;
}
t_appels_fichiers appels_qui_comptent_les_descripteurs() {
    t_appels_fichiers a = natifs();
    a.ouvrir = [](const char *c, int d) {
        const int f = en_faute() ? -1 : natifs().ouvrir(c, d);
        ouverts += f >= 0;
        return f;
    };
    a.creer_anonyme = [](const char *c) {
        const int f = en_faute() ? -1 : natifs().creer_anonyme(c);
        ouverts += f >= 0;
        return f;
    };
    a.fermer = [](int d) {
        --ouverts; // gone whatever the close says
        const int r = natifs().fermer(d);
        return en_faute() ? -1 : r;
    };
    a.ecrire = [](int d, const char *o, std::size_t n) -> std::int64_t {
        return en_faute() ? -1 : natifs().ecrire(d, o, n < 1000 ? n : 1000);
    };
    a.lire = [](int d, char *o, std::size_t n) -> std::int64_t {
        return en_faute() ? -1 : natifs().lire(d, o, n);
    };
    a.synchroniser = [](int d) { return en_faute() ? -1 : natifs().synchroniser(d); };
    a.tronquer = [](int d, std::int64_t t) { return en_faute() ? -1 : natifs().tronquer(d, t); };
    a.reserver = [](int d, std::int64_t t) { return en_faute() ? -1 : natifs().reserver(d, t); };
    a.positionner = [](int d, std::int64_t p) {
        return en_faute() ? -1 : natifs().positionner(d, p);
    };
    a.verrouiller = [](int d, bool x) { return en_faute() ? -1 : natifs().verrouiller(d, x); };
    a.nommer = [](int d, const char *c) { return en_faute() ? -1 : natifs().nommer(d, c); };
    a.renommer = [](const char *de, const char *vers) {
        return en_faute() ? -1 : natifs().renommer(de, vers);
    };
    return a;
}

TEST_F(SauvegardeDisputee, AucunDescripteurNeResteApresUnEchec) {
    const t_appels_fichiers a = appels_qui_comptent_les_descripteurs();
    const struct {
        const char *commentaire;
        bool deux_noms;
    } cibles[] = {{"replaced in one step", false}, {"written in place", true}};
    for (const auto &c : cibles) {
        int echecs = 0;
        for (faute_a = 1;; ++faute_a) {
            for (const auto &f : fs::directory_iterator(dossier)) {
                fs::remove(f.path());
            }
            aide::ecrire_fichier_entier(cible, etats().a);
            if (c.deux_noms) {
                fs::create_hard_link(cible, dossier / "b.xml");
            }
            ouverts = 0;
            appels_vus = 0;
            fichiers_brancher(&a);
            const t_resultat_ecriture r = remplacer_fichier(cible.string(), etats().c);
            fichiers_brancher(nullptr);
            EXPECT_EQ(ouverts, 0) << c.commentaire << ", a failure at call " << faute_a;
            if (appels_vus < faute_a) {
                EXPECT_EQ(r.issue, t_issue_ecriture::faite);
                break;
            }
            echecs += r.issue != t_issue_ecriture::faite;
        }
        EXPECT_GT(echecs, 10) << c.commentaire;
    }
}

// The reason that a failed read reports is the read's own, whatever the close after it leaves
// in errno.
int lire_en_panne(int, char *, std::size_t) {
    errno = EIO;
    return -1;
}
int fermer_qui_salit_errno(int d) {
    const int r = natifs().fermer(d);
    errno = EBADF;
    return r;
}

TEST_F(SauvegardeDisputee, LaRaisonDUneLectureRateeEstLaSienne) {
    t_appels_fichiers a = natifs();
    a.lire = [](int d, char *o, std::size_t n) -> std::int64_t { return lire_en_panne(d, o, n); };
    a.fermer = &fermer_qui_salit_errno;
    aide::ecrire_fichier_entier(cible, etats().a);
    fs::create_hard_link(cible, dossier / "b.xml");
    fichiers_brancher(&a);
    t_refus refus;
    t_jeu j{};
    const std::int32_t lu = lecture_etat_xml(cible.string(), j, refus);
    const t_resultat_ecriture r = remplacer_fichier(cible.string(), etats().c);
    fichiers_brancher(nullptr);
    EXPECT_EQ(lu, -1);
    EXPECT_EQ(refus.raison, "lecture impossible: " + raison_systeme(EIO));
    EXPECT_EQ(r.issue, t_issue_ecriture::echouee); // the old bytes could not be kept first
    EXPECT_EQ(r.erreur, EIO);
    EXPECT_EQ(aide::lire_fichier_entier(cible), etats().a);
}

// The reader names the copy only when there is one that holds something, beside the file that
// a link leads to; the dialogue does too when the old file could not be put back.
TEST_F(SauvegardeDisputee, LaCopieEstNommee) {
    const std::string dechire = etats().b.substr(0, 2000) + etats().a.substr(2000);
    fs::create_directories(dossier / "sous");
    fs::create_symlink("sous/etat.xml", dossier / "lien.xml");
    const fs::path vrai = dossier / "sous" / "etat.xml";
    const std::string nommee = "; l'état d'avant est gardé dans " + citer(vrai.string() + "~");
    const struct {
        const char *commentaire;
        const char *copie; // nullptr: none
        bool nommee;
    } cas[] = {
        {"no copy", nullptr, false},
        {"an empty copy", "", false},
        {"a copy that holds the state before", "A", true},
    };
    for (const auto &c : cas) {
        aide::ecrire_fichier_entier(vrai, dechire);
        fs::remove(vrai.string() + "~");
        if (c.copie != nullptr) {
            aide::ecrire_fichier_entier(vrai.string() + "~", *c.copie ? etats().a : "");
        }
        for (const fs::path &nom : {vrai, dossier / "lien.xml"}) {
            t_refus refus;
            t_jeu j{};
            EXPECT_EQ(lecture_etat_xml(nom.string(), j, refus), -1);
            EXPECT_EQ(refus.raison.ends_with(nommee), c.nommee) << c.commentaire << ": " << nom;
            EXPECT_EQ(refus.raison.find("gardé dans") == std::string::npos, !c.nommee)
                << c.commentaire << ": " << refus.raison;
        }
    }
}

// A save in place that fails and cannot put the old bytes back says on standard error that the
// state before is in the copy.
int ecritures_avant_panne = 0;
TEST_F(SauvegardeDisputee, AncienPerduMaisGardeDansLaCopie) {
    aide::ecrire_fichier_entier(cible, etats().a);
    fs::create_hard_link(cible, dossier / "b.xml");
    t_appels_fichiers a = natifs();
    a.ecrire = [](int d, const char *o, std::size_t n) -> std::int64_t {
        if (--ecritures_avant_panne < 0) {
            errno = EIO;
            return -1;
        }
        return natifs().ecrire(d, o, n < 1000 ? n : 1000);
    };
    // The copy (five writes), two pieces of the new state, then no write at all.
    ecritures_avant_panne = 7;
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    const int erreur = dup(2);
    dup2(tube[1], 2);
    fichiers_brancher(&a);
    EXPECT_EQ(sauver(cible), -1);
    fichiers_brancher(nullptr);
    dup2(erreur, 2);
    close(erreur);
    close(tube[1]);
    char lu[1024] = {};
    EXPECT_GT(read(tube[0], lu, sizeof lu - 1), 0);
    close(tube[0]);
    EXPECT_EQ(message, "Erreur lors de la generation fichier " + cible.string() + "\n\n");
    // Standard error takes the reason as the output would: its letters as single bytes here.
    EXPECT_NE(std::string(lu).find("n'a pas pu etre remis: " + texte_local(raison_systeme(EIO)) +
                                   "; l'etat d'avant est garde dans " +
                                   citer(cible.string() + "~") + "\n"),
              std::string::npos)
        << lu;
    EXPECT_EQ(aide::lire_fichier_entier(cible.string() + "~"), etats().a);
}

} // namespace
