// The paths of a save that only the seams reach: the names of its new files and where they lie,
// what killed saves left, the errors of a device, a naming or a new file refused, an existing
// copy that cannot be written, links to descriptors and link texts that do not fit, a file that
// may not be written, and the names of the copies kept in the user's state folder.
#include "aide.h"
#include "fichiers/appels.h"
#include "fichiers/sauvegarde.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const t_appels_fichiers &natifs() { return appels_du_systeme(); }

// What the seams saw, and what they are to do, for the test running.
struct t_vu {
    std::vector<std::string> crees;     // names asked to be made (O_CREAT | O_EXCL) or named
    std::vector<std::string> supprimes; // names removed
    std::vector<std::string> renommes;  // names renamed to
    std::vector<std::string> decrits;   // names described
    std::string ferme;                  // a folder that takes no new file ("": none)
    int erreur_ferme = EACCES;          // what that folder answers
    std::string ecriture_refusee;       // a file that may not be opened for writing
    int erreur_ecriture = EACCES;       // and what it answers
    std::function<int(const char *, int)> ouvrir;
};
t_vu vu;

bool dans(const std::string &dossier, const char *c) {
    return !dossier.empty() && std::string_view(c).starts_with(dossier);
}

// The platform's calls, noted, and a folder closed to new files where the test wants one.
t_appels_fichiers appels_notes() {
    t_appels_fichiers a = natifs();
    a.ouvrir = [](const char *c, int d) {
        if ((d & O_CREAT) != 0 && (d & O_EXCL) != 0) {
            vu.crees.emplace_back(c);
            if (dans(vu.ferme, c)) {
                errno = vu.erreur_ferme;
                return -1;
            }
        }
        if (c == vu.ecriture_refusee && (d & O_ACCMODE) == O_WRONLY && (d & O_CREAT) == 0) {
            errno = vu.erreur_ecriture;
            return -1;
        }
        return vu.ouvrir ? vu.ouvrir(c, d) : natifs().ouvrir(c, d);
    };
    a.creer_anonyme = [](const char *c) {
        if (dans(vu.ferme, c) || dans(vu.ferme, (std::string(c) + "/").c_str())) {
            errno = vu.erreur_ferme;
            return -1;
        }
        return natifs().creer_anonyme(c);
    };
    a.nommer = [](int d, const char *c) {
        vu.crees.emplace_back(c);
        return natifs().nommer(d, c);
    };
    a.supprimer = [](const char *c) {
        vu.supprimes.emplace_back(c);
        return natifs().supprimer(c);
    };
    a.renommer = [](const char *de, const char *vers) {
        vu.renommes.emplace_back(vers);
        return natifs().renommer(de, vers);
    };
    a.decrire = [](const char *c, bool suivre, t_description &d) {
        vu.decrits.emplace_back(c);
        return natifs().decrire(c, suivre, d);
    };
    return a;
}

class Coutures : public ::testing::Test {
  protected:
    void SetUp() override {
        vu = {};
        dossier = fs::absolute("coutures");
        fs::create_directories(dossier);
        cible = (dossier / "etat.xml").string();
        aide::ecrire_fichier_entier(cible, "A");
    }
    void TearDown() override {
        fichiers_brancher(nullptr);
        vu = {};
        fs::remove_all(dossier);
    }
    // The save of `contenu` through `a`.
    t_resultat_ecriture sauver(const t_appels_fichiers &a, const std::string &nom,
                               std::string_view contenu = "C") {
        fichiers_brancher(&a);
        const t_resultat_ecriture r = remplacer_fichier(nom, contenu);
        fichiers_brancher(nullptr);
        return r;
    }
    fs::path dossier;
    std::string cible;
};

// A new file's name, in the save's folder: ".plateau-", the process's number, "-", six signs.
bool nom_temporaire_de(const std::string &nom, const fs::path &dossier) {
    const std::string debut = dossier.string() + "/.plateau-" + std::to_string(getpid()) + "-";
    return nom.starts_with(debut) && nom.size() == debut.size() + 6 &&
           std::all_of(nom.begin() + static_cast<std::ptrdiff_t>(debut.size()), nom.end(),
                       [](char o) { return std::isalnum(static_cast<unsigned char>(o)) != 0; });
}

// A save into another folder makes its new files there, never in the working folder, each of a
// name of the layer's own, a second one after a first that was taken: with files that have no
// name until they are whole, and without.
int premiers_pris = 0;
TEST_F(Coutures, LesFichiersNeufsSontDansLeDossierDeLaCible) {
    const fs::path sous = dossier / "sous";
    fs::create_directories(sous);
    const std::string nom = (sous / "etat.xml").string();
    for (const bool anonyme : {true, false}) {
        vu = {};
        t_appels_fichiers a = appels_notes();
        if (!anonyme) {
            a.creer_anonyme = [](const char *) {
                errno = EOPNOTSUPP;
                return -1;
            };
        }
        // The first name tried is taken.
        premiers_pris = 1;
        vu.ouvrir = [](const char *c, int d) {
            if ((d & O_EXCL) != 0 && premiers_pris-- > 0) {
                errno = EEXIST;
                return -1;
            }
            return natifs().ouvrir(c, d);
        };
        a.nommer = [](int d, const char *c) {
            vu.crees.emplace_back(c);
            if (premiers_pris-- > 0) {
                errno = EEXIST;
                return -1;
            }
            return natifs().nommer(d, c);
        };
        const std::vector<std::string> ici = aide::contenu_du_dossier(fs::current_path());
        ASSERT_EQ(sauver(a, nom).issue, t_issue_ecriture::faite) << anonyme;
        EXPECT_EQ(aide::lire_fichier_entier(nom), "C");
        EXPECT_EQ(vu.crees.size(), 2u) << anonyme;
        for (const std::string &c : vu.crees) {
            EXPECT_TRUE(nom_temporaire_de(c, sous)) << c;
        }
        EXPECT_NE(vu.crees.front(), vu.crees.back());
        EXPECT_EQ(aide::contenu_du_dossier(fs::current_path()), ici);
        EXPECT_EQ(aide::contenu_du_dossier(sous), std::vector<std::string>{"etat.xml"});
    }
}

// What killed saves left: only the names of the layer's own, of a process that is gone, and of
// the folder saved into, wherever they come in its listing.
TEST_F(Coutures, LesRestesDesProcessusFinisSontRetires) {
    const std::string moi = std::to_string(getpid());
    const struct {
        std::string nom;
        bool retire;
    } noms[] = {
        {".plateau-101-abcdef", true}, // first, as the listing gives it
        {"etat.xml", false},
        {".plateau-102-ABC123", true},
        {".plateau-103-abcdef", false}, // its process still runs
        {".plateau-" + moi + "-abcdef", false},
        {".plateau-104-abcde", false},          // five signs
        {".plateau-105-abcdefg", false},        // seven
        {".plateau-106-abc-ef", false},         // a sign that none of its names holds
        {".plateau--abcdef", false},            // no number
        {".plateau-1x7-abcdef", false},         // a number that is none
        {".plateau-99999999999-abcdef", false}, // longer than any process's number
        {"plateau-107-abcdef", false},
        {".plateau-9999999999-zzzzzz", true}, // ten digits still are one
        {".plateau-108-abcdef", true},        // last
    };
    static std::string liste;
    liste.clear();
    for (const auto &n : noms) {
        liste += n.nom;
        liste += '\0';
    }
    t_appels_fichiers a = appels_notes();
    a.lister = [](const char *, std::string &l) {
        l = liste;
        return 0;
    };
    a.processus_existe = [](std::int64_t n) { return n == 103; };
    vu.supprimes.clear();
    ASSERT_EQ(sauver(a, cible).issue, t_issue_ecriture::faite);
    std::vector<std::string> attendus;
    for (const auto &n : noms) {
        if (n.retire) {
            attendus.push_back((dossier / n.nom).string());
        }
    }
    // What the save removed, but for its own new file's names.
    std::vector<std::string> retires;
    for (const std::string &s : vu.supprimes) {
        if (std::find(vu.crees.begin(), vu.crees.end(), s) == vu.crees.end()) {
            retires.push_back(s);
        }
    }
    EXPECT_EQ(retires, attendus);
}

// A FIFO with a reader takes the text as a device does; a failure says the failing call's error.
TEST_F(Coutures, UnPeripheriqueDitSonErreur) {
    const fs::path tube = dossier / "tube";
    ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
    const int lecteur = open(tube.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(lecteur, 0);
    const struct {
        const char *commentaire;
        void (*panne)(t_appels_fichiers &a);
        t_issue_ecriture issue;
        int erreur;
    } cas[] = {
        {"no failure", [](t_appels_fichiers &) {}, t_issue_ecriture::faite, 0},
        {"the write",
         [](t_appels_fichiers &a) {
             a.ecrire = [](int, const char *, std::size_t) -> std::int64_t {
                 errno = EIO;
                 return -1;
             };
         },
         t_issue_ecriture::echouee, EIO},
        {"the close after a good write",
         [](t_appels_fichiers &a) {
             a.fermer = [](int d) {
                 natifs().fermer(d);
                 errno = ENOSPC;
                 return -1;
             };
         },
         t_issue_ecriture::echouee, ENOSPC},
        {"waiting again",
         [](t_appels_fichiers &a) {
             a.rendre_bloquant = [](int) {
                 errno = EPERM;
                 return -1;
             };
         },
         t_issue_ecriture::echouee, EPERM},
    };
    for (const auto &c : cas) {
        t_appels_fichiers a = appels_notes();
        c.panne(a);
        const t_resultat_ecriture r = sauver(a, tube.string(), "ETAT");
        EXPECT_EQ(r.issue, c.issue) << c.commentaire;
        EXPECT_EQ(r.erreur, c.erreur) << c.commentaire;
        char octets[16] = {};
        while (read(lecteur, octets, sizeof octets) > 0) {
        }
    }
    close(lecteur);
}

// A file without a name takes another name when the first is taken, and no other when naming
// fails otherwise: the save then fails with that error, leaving nothing.
int nommages = 0;
int erreur_du_nommage = 0;
TEST_F(Coutures, UnNomPrisEstRemplaceUneAutrePanneNon) {
    for (const int erreur : {EEXIST, EIO}) {
        t_appels_fichiers a = appels_notes();
        nommages = 0;
        erreur_du_nommage = erreur;
        a.nommer = [](int d, const char *c) {
            if (nommages++ == 0) {
                errno = erreur_du_nommage;
                return -1;
            }
            return natifs().nommer(d, c);
        };
        const t_resultat_ecriture r = sauver(a, cible);
        if (nommages == 0) {
            GTEST_SKIP() << "the file system makes no file without a name";
        }
        EXPECT_EQ(r.issue, erreur == EEXIST ? t_issue_ecriture::faite : t_issue_ecriture::echouee);
        EXPECT_EQ(r.erreur, erreur == EEXIST ? 0 : EIO);
        EXPECT_EQ(nommages, erreur == EEXIST ? 2 : 1);
        EXPECT_EQ(aide::lire_fichier_entier(cible), erreur == EEXIST ? "C" : "A");
        EXPECT_EQ(aide::contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"});
        aide::ecrire_fichier_entier(cible, "A");
    }
}

// A folder that takes no new file lets a file there be written in place, whatever the system
// says of it (no right, no permission, a disk read only); any other refusal, or a name that is
// not there yet, fails the save, nothing changed.
TEST_F(Coutures, UnDossierQuiNePrendRienDeNeuf) {
    const struct {
        int erreur;
        bool existe;
        t_issue_ecriture issue;
    } cas[] = {
        {EACCES, true, t_issue_ecriture::faite},   {EPERM, true, t_issue_ecriture::faite},
        {EROFS, true, t_issue_ecriture::faite},    {ENOSPC, true, t_issue_ecriture::echouee},
        {EDQUOT, true, t_issue_ecriture::echouee}, {EACCES, false, t_issue_ecriture::echouee},
    };
    for (const auto &c : cas) {
        fs::remove(cible);
        if (c.existe) {
            aide::ecrire_fichier_entier(cible, "A");
        }
        struct stat avant {};
        stat(cible.c_str(), &avant);
        vu.ferme = dossier.string() + "/";
        vu.erreur_ferme = c.erreur;
        const t_resultat_ecriture r = sauver(appels_notes(), cible);
        EXPECT_EQ(r.issue, c.issue) << c.erreur << " " << c.existe;
        EXPECT_EQ(r.erreur, c.issue == t_issue_ecriture::faite ? 0 : c.erreur) << c.erreur;
        if (c.existe) {
            struct stat apres {};
            stat(cible.c_str(), &apres);
            EXPECT_EQ(apres.st_ino, avant.st_ino) << c.erreur << ": not written in place";
            EXPECT_EQ(aide::lire_fichier_entier(cible),
                      c.issue == t_issue_ecriture::faite ? "C" : "A")
                << c.erreur;
        } else {
            EXPECT_FALSE(fs::exists(cible)) << c.erreur;
        }
    }
}

// In such a folder a copy that is there but cannot be written is left as it is: for want of the
// right, the old bytes go to the user's state folder instead; any other failure stops the save.
TEST_F(Coutures, UneCopieQuiNeSEcritPas) {
    const std::string copie_refusee = cible + "~";
    const std::string etat = (fs::path(std::getenv("XDG_STATE_HOME")) / "plateau").string();
    for (const int erreur : {EACCES, EPERM, EROFS, EIO}) {
        aide::ecrire_fichier_entier(cible, "A");
        aide::ecrire_fichier_entier(copie_refusee, "");
        vu = {};
        vu.ferme = dossier.string() + "/";
        vu.ecriture_refusee = copie_refusee;
        vu.erreur_ecriture = erreur;
        const t_resultat_ecriture r = sauver(appels_notes(), cible);
        const bool ailleurs = erreur != EIO;
        EXPECT_EQ(r.issue, ailleurs ? t_issue_ecriture::faite : t_issue_ecriture::echouee)
            << erreur;
        EXPECT_EQ(r.erreur, ailleurs ? 0 : EIO);
        EXPECT_EQ(aide::lire_fichier_entier(cible), ailleurs ? "C" : "A") << erreur;
        EXPECT_EQ(std::any_of(vu.renommes.begin(), vu.renommes.end(),
                              [&](const std::string &n) { return n.starts_with(etat); }),
                  ailleurs)
            << erreur << ": the copy in the state folder";
        EXPECT_EQ(aide::lire_fichier_entier(copie_refusee), "") << erreur;
    }
}

// A link in this process's folder of descriptors stands for the descriptor of its number: up to
// nine digits, the most that a descriptor can have; any other name there is a link as others.
std::string dossier_des_descripteurs;
std::int64_t descripteur_ecrit = -2;
TEST_F(Coutures, UnLienVersUnDescripteur) {
    dossier_des_descripteurs = (dossier / "fd").string();
    fs::create_directories(dossier_des_descripteurs);
    const struct {
        const char *nom;
        std::int64_t descripteur; // -1: followed to cible.xml
    } cas[] = {
        {"7", 7}, {"123456789", 123456789}, {"1234567890", -1}, {"12a", -1}, {"-1", -1},
    };
    for (const auto &c : cas) {
        fs::remove(dossier / "fd" / "cible.xml");
        static std::string lien;
        lien = dossier_des_descripteurs + "/" + c.nom;
        t_appels_fichiers a = appels_notes();
        // The folder is this process's own folder of descriptors, `lien` one of its links.
        a.decrire = [](const char *ch, bool suivre, t_description &d) {
            std::string_view n(ch);
            if (n == lien) {
                if (suivre) {
                    errno = ENOENT;
                    return -1;
                }
                d = {t_description::lien, 1, 0777, 0, 0, 9, 1, 1};
                return 0;
            }
            if (n.size() > 1 && n.back() == '/') {
                n.remove_suffix(1);
            }
            if ((n == dossier_des_descripteurs || n == "/proc/self/fd" ||
                 n == "/proc/thread-self/fd") &&
                suivre) {
                d = {t_description::dossier, 2, 0700, 0, 0, 0, 77, 77};
                return 0;
            }
            if (n == lien) {
                if (suivre) {
                    errno = ENOENT;
                    return -1;
                }
                d = {t_description::lien, 1, 0777, 0, 0, 9, 1, 1};
                return 0;
            }
            return natifs().decrire(ch, suivre, d);
        };
        a.lire_lien = [](const char *ch, char *cible_lue, std::size_t n) -> std::int64_t {
            if (std::string_view(ch) != lien || n < 10) {
                return natifs().lire_lien(ch, cible_lue, n);
            }
            std::copy_n("cible.xml", 9, cible_lue);
            return 9;
        };
        descripteur_ecrit = -2;
        a.ecrire = [](int d, const char *o, std::size_t n) -> std::int64_t {
            if (d == 7 || d == 123456789) {
                descripteur_ecrit = d;
                return static_cast<std::int64_t>(n);
            }
            return natifs().ecrire(d, o, n);
        };
        ASSERT_EQ(sauver(a, lien, "ETAT").issue, t_issue_ecriture::faite) << c.nom;
        EXPECT_EQ(descripteur_ecrit, c.descripteur == -1 ? -2 : c.descripteur) << c.nom;
        EXPECT_EQ(fs::exists(dossier / "fd" / "cible.xml"), c.descripteur == -1) << c.nom;
    }
}

// A link whose text cannot be read whole (it grew since its size was asked, or reads as nothing)
// is never taken as a name cut short: the name itself is saved to, as the system would have it.
bool texte_vide = false;
TEST_F(Coutures, UnLienQuiNeSeLitPasEntierNestPasSuivi) {
    static std::string lien;
    lien = cible;
    for (const bool vide : {false, true}) {
        fs::remove(cible);
        aide::ecrire_fichier_entier(dossier / "cible_longue.xml", "A");
        fs::create_symlink("cible_longue.xml", cible);
        texte_vide = vide;
        vu = {};
        t_appels_fichiers a = appels_notes();
        a.decrire = [](const char *c, bool suivre, t_description &d) {
            vu.decrits.emplace_back(c);
            const int r = natifs().decrire(c, suivre, d);
            if (r == 0 && !suivre && c == lien) {
                d.taille = 3; // shorter than its text: what it holds grew since
            }
            return r;
        };
        a.lire_lien = [](const char *c, char *texte, std::size_t n) -> std::int64_t {
            return texte_vide ? 0 : natifs().lire_lien(c, texte, n);
        };
        EXPECT_EQ(sauver(a, cible).issue, t_issue_ecriture::faite) << vide;
        for (const std::string &n : vu.decrits) {
            EXPECT_FALSE(n.ends_with("/cibl")) << n << " was looked at";
        }
        EXPECT_EQ(aide::lire_fichier_entier(cible), "C") << vide;
        EXPECT_EQ(aide::lire_fichier_entier(dossier / "cible_longue.xml"), "A") << vide;
    }
}

// Only a user who may write the file replaces it: refused, nothing changes, nothing is made.
TEST_F(Coutures, QuiNePeutEcrireLeFichierNeLeRemplacePas) {
    vu.ecriture_refusee = cible;
    const t_resultat_ecriture r = sauver(appels_notes(), cible);
    EXPECT_EQ(r.issue, t_issue_ecriture::echouee);
    EXPECT_EQ(r.erreur, EACCES);
    EXPECT_EQ(aide::lire_fichier_entier(cible), "A");
    EXPECT_TRUE(vu.crees.empty());
    EXPECT_EQ(aide::contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"});
}

// The copies kept in the user's state folder: one name for each file, which a path of any
// length keeps within what a name may hold.
std::vector<std::string> copies_vues;
std::string dossier_des_copies;
TEST_F(Coutures, LesNomsDesCopiesDansLEtat) {
    dossier_des_copies =
        (fs::path(std::getenv("XDG_STATE_HOME")) / "plateau" / "copies").string() + "/";
    const std::string long_nom(120, 'd');
    const std::vector<fs::path> fichiers = {
        dossier / "a.xml",
        dossier / "b.xml",
        dossier / "%2Fa.xml",
        dossier / long_nom / long_nom / "a.xml",
        dossier / long_nom / long_nom / "b.xml",
    };
    copies_vues.clear();
    for (const fs::path &f : fichiers) {
        fs::create_directories(f.parent_path());
        aide::ecrire_fichier_entier(f, "A");
        vu = {};
        vu.ferme = dossier.string() + "/";
        t_appels_fichiers a = appels_notes();
        a.renommer = [](const char *de, const char *vers) {
            if (std::string_view(vers).starts_with(dossier_des_copies)) {
                copies_vues.emplace_back(vers + dossier_des_copies.size());
            }
            return natifs().renommer(de, vers);
        };
        ASSERT_EQ(sauver(a, f.string()).issue, t_issue_ecriture::faite) << f;
    }
    ASSERT_EQ(copies_vues.size(), fichiers.size());
    for (std::size_t k = 0; k < copies_vues.size(); ++k) {
        EXPECT_LE(copies_vues[k].size(), 200u) << copies_vues[k];
        EXPECT_EQ(copies_vues[k].find('/'), std::string::npos) << copies_vues[k];
        for (std::size_t l = 0; l < k; ++l) {
            EXPECT_NE(copies_vues[k], copies_vues[l]);
        }
    }
    EXPECT_TRUE(copies_vues[0].ends_with("%2Fcoutures%2Fa.xml")) << copies_vues[0];
    EXPECT_TRUE(copies_vues[2].ends_with("%2Fcoutures%2F%252Fa.xml")) << copies_vues[2];
}

} // namespace
