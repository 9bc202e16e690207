// Saves that replace a file in one step: a failure or a kill at any step leaves the old file.
#include "aide.h"
#include "dialogue/dialogue.h"
#include "fichiers/appels.h"
#include "fichiers/sauvegarde.h"
#include "statefile/statefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ANCIEN = "l'ancien contenu, qu'une sauvegarde manquee doit garder\n";

// The step at which the injected failure, or the kill, comes: each system call of a save is
// counted, and the one numbered `a_l_appel` of the kind `sorte` fails (or kills the process).
enum t_etape { ECRITURE, SYNCHRONISATION, FERMETURE, RENOMMAGE };
t_etape sorte = ECRITURE;
int a_l_appel = 0;
bool tuer = false;
int comptes[4];

bool frapper(t_etape e) {
    if (e != sorte || ++comptes[e] != a_l_appel) {
        return false;
    }
    if (tuer) {
        std::raise(SIGKILL);
    }
    errno = EIO;
    return true;
}

// Writes go 1,000 bytes at a time, so that a save makes several of them.
std::int64_t ecrire_injecte(int d, const char *o, std::size_t n) {
    return frapper(ECRITURE) ? -1 : appels_du_systeme().ecrire(d, o, n < 1000 ? n : 1000);
}
int synchroniser_injecte(int d) {
    return frapper(SYNCHRONISATION) ? -1 : appels_du_systeme().synchroniser(d);
}
int fermer_injecte(int d) {
    const int r = appels_du_systeme().fermer(d); // the descriptor is gone either way
    return frapper(FERMETURE) ? -1 : r;
}
int renommer_injecte(const char *de, const char *vers) {
    return frapper(RENOMMAGE) ? -1 : appels_du_systeme().renommer(de, vers);
}

t_appels_fichiers appels_injectes() {
    t_appels_fichiers a = appels_du_systeme();
    a.ecrire = &ecrire_injecte;
    a.synchroniser = &synchroniser_injecte;
    a.fermer = &fermer_injecte;
    a.renommer = &renommer_injecte;
    return a;
}

class SauvegardeSure : public ::testing::Test {
  protected:
    void SetUp() override {
        dossier = fs::absolute("dossier");
        fs::create_directories(dossier);
        cible = dossier / "etat.xml";
        init();
        jeu.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
        nouveau = texte_etat_xml(jeu);
    }
    void TearDown() override {
        fichiers_brancher(nullptr);
        fs::remove_all(dossier);
    }

    std::int32_t sauver(const fs::path &nom) {
        std::int32_t resultat = 0;
        const auto s = aide::executer("", [&] { resultat = generation_fichier_xml(nom.string()); });
        message = s.texte;
        return resultat;
    }

    fs::path dossier, cible;
    std::string nouveau, message;
};

TEST_F(SauvegardeSure, UnEchecAChaqueEtapeGardeLAncienFichier) {
    const t_appels_fichiers injectes = appels_injectes();
    struct {
        const char *commentaire;
        t_etape sorte;
        int appel;
    } cas[] = {
        {"the first write", ECRITURE, 1},
        {"a later write", ECRITURE, 3},
        {"the last write", ECRITURE, 5},
        {"the flush to the disk", SYNCHRONISATION, 1},
        {"the close (the first is the check that the file may be written)", FERMETURE, 2},
        {"the rename", RENOMMAGE, 1},
    };
    ASSERT_GT(nouveau.size(), 4000u); // five writes of 1,000 bytes at most
    for (const auto &c : cas) {
        aide::ecrire_fichier_entier(cible, ANCIEN);
        sorte = c.sorte;
        a_l_appel = c.appel;
        std::fill(std::begin(comptes), std::end(comptes), 0);
        fichiers_brancher(&injectes);
        EXPECT_EQ(sauver(cible), -1) << c.commentaire;
        fichiers_brancher(nullptr);
        EXPECT_EQ(message, "Erreur lors de la generation fichier " + cible.string() + "\n\n")
            << c.commentaire;
        EXPECT_EQ(aide::lire_fichier_entier(cible), ANCIEN) << c.commentaire;
        EXPECT_EQ(aide::contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"})
            << c.commentaire;
    }
    // With no failure the same seam gives the whole new file, written in several pieces.
    a_l_appel = 0;
    fichiers_brancher(&injectes);
    EXPECT_EQ(sauver(cible), 1);
    fichiers_brancher(nullptr);
    EXPECT_EQ(aide::lire_fichier_entier(cible), nouveau);
    EXPECT_EQ(aide::contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"});
}

TEST_F(SauvegardeSure, TueAChaqueEtapeLeFichierEstLAncienOuLeNouveau) {
    // Forked without a new start, so that the killed child makes no working folder of its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    const t_appels_fichiers injectes = appels_injectes();
    for (const t_etape e : {ECRITURE, SYNCHRONISATION, FERMETURE, RENOMMAGE}) {
        aide::ecrire_fichier_entier(cible, ANCIEN);
        sorte = e;
        a_l_appel = 1;
        tuer = true;
        std::fill(std::begin(comptes), std::end(comptes), 0);
        EXPECT_EXIT(
            {
                fichiers_brancher(&injectes);
                sauver(cible);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        tuer = false;
        // Killed before the rename: the old file whole; a file left beside it is the only trace.
        EXPECT_EQ(aide::lire_fichier_entier(cible), ANCIEN) << e;
        for (const auto &nom : aide::contenu_du_dossier(dossier)) {
            if (nom != "etat.xml") {
                fs::remove(dossier / nom);
            }
        }
    }
}

TEST_F(SauvegardeSure, DroitsGardesOuDonnesParLaCreation) {
    const mode_t masque = umask(022);
    EXPECT_EQ(sauver(cible), 1);
    struct stat s;
    ASSERT_EQ(stat(cible.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0644u); // 0666 less the umask, as creating it gives

    ASSERT_EQ(chmod(cible.c_str(), 0640), 0);
    aide::ecrire_fichier_entier(cible, ANCIEN);
    EXPECT_EQ(sauver(cible), 1);
    ASSERT_EQ(stat(cible.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0640u); // a replaced file keeps its own
    EXPECT_EQ(aide::lire_fichier_entier(cible), nouveau);
    umask(masque);
}

TEST_F(SauvegardeSure, LiensEtFichiersSpeciaux) {
    // A symbolic link stays, and the file it names is replaced.
    aide::ecrire_fichier_entier(cible, ANCIEN);
    fs::create_directories(dossier / "sous");
    fs::create_symlink("etat.xml", dossier / "lien.xml");
    fs::create_symlink("../lien.xml", dossier / "sous" / "lien_de_lien.xml");
    EXPECT_EQ(sauver(dossier / "sous" / "lien_de_lien.xml"), 1);
    EXPECT_TRUE(fs::is_symlink(dossier / "lien.xml"));
    EXPECT_TRUE(fs::is_symlink(dossier / "sous" / "lien_de_lien.xml"));
    EXPECT_EQ(aide::lire_fichier_entier(cible), nouveau);
    EXPECT_EQ(aide::contenu_du_dossier(dossier),
              (std::vector<std::string>{"etat.xml", "lien.xml", "sous"}));

    // A link to a name that does not exist yet: the file is made there.
    fs::create_symlink("cree.xml", dossier / "vers_rien.xml");
    EXPECT_EQ(sauver(dossier / "vers_rien.xml"), 1);
    EXPECT_EQ(aide::lire_fichier_entier(dossier / "cree.xml"), nouveau);
    EXPECT_TRUE(fs::is_symlink(dossier / "vers_rien.xml"));

    // A file with two names is written in place, so that both see the save.
    aide::ecrire_fichier_entier(cible, ANCIEN);
    fs::create_hard_link(cible, dossier / "autre_nom.xml");
    EXPECT_EQ(sauver(cible), 1);
    EXPECT_EQ(aide::lire_fichier_entier(dossier / "autre_nom.xml"), nouveau);
    EXPECT_EQ(fs::hard_link_count(cible), 2u);
}

// Runs `f` in a child with a mount namespace of its own, so that what it mounts (or makes read
// only) is seen by nobody else; its exit status says whether all went as it should. Without the
// right to make one, `sans_espace` says what to do: skip, or run `f` here.
template <class F> void dans_un_espace_prive(F f, bool dev_en_lecture_seule) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                std::_Exit(77);
            }
            // A save gone wrong can then not replace a device for the whole machine.
            if (dev_en_lecture_seule &&
                (mount("/dev", "/dev", nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
                 mount(nullptr, "/dev", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)) {
                std::_Exit(77);
            }
            std::_Exit(f() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

bool peut_faire_un_espace_prive() {
    const pid_t p = fork();
    if (p == 0) {
        std::_Exit(unshare(CLONE_NEWNS) == 0 ? 0 : 1);
    }
    int statut = 0;
    waitpid(p, &statut, 0);
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

// Devices are written as they are: /dev/null takes it, /dev/full says it is full. As root the
// saves run where /dev is read only, so that a fault cannot replace a device.
TEST_F(SauvegardeSure, PeripheriquesEcritsTelsQuels) {
    auto essai = [this] {
        const bool nul = sauver("/dev/null") == 1 && fs::is_character_file("/dev/null");
        const bool plein = sauver("/dev/full") == -1 &&
                           message == "Erreur lors de la generation fichier /dev/full\n\n" &&
                           fs::is_character_file("/dev/full");
        return nul && plein;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(essai()); // an ordinary user cannot replace what lies in /dev
        return;
    }
    if (!peut_faire_un_espace_prive()) {
        GTEST_SKIP() << "root without the right to make a mount namespace: /dev unprotected";
    }
    dans_un_espace_prive(essai, true);
}

// A file system too small for the new state: the save fails before any byte of the old file
// changes, replaced in one step or written in place.
TEST_F(SauvegardeSure, SystemeDeFichiersPlein) {
    if (geteuid() != 0 || !peut_faire_un_espace_prive()) {
        GTEST_SKIP() << "needs root and a mount namespace of its own, to mount a small tmpfs";
    }
    dans_un_espace_prive(
        [this] {
            const fs::path petit = dossier / "petit";
            fs::create_directories(petit);
            if (mount("tmpfs", petit.c_str(), "tmpfs", 0, "size=16k") != 0) {
                return false;
            }
            const fs::path seul = petit / "seul.xml", lie = petit / "lie.xml";
            aide::ecrire_fichier_entier(seul, ANCIEN);
            aide::ecrire_fichier_entier(lie, ANCIEN);
            fs::create_hard_link(lie, petit / "autre.xml");
            // What is left once the two old files have their page each: not a new state's.
            std::ofstream bourre(petit / "bourre", std::ios::binary);
            const std::string page(4096, 'b');
            while (bourre.write(page.data(), static_cast<std::streamsize>(page.size())) &&
                   bourre.flush()) {
            }
            bourre.close();
            fs::resize_file(petit / "bourre", fs::file_size(petit / "bourre") - 2048);
            const bool echecs = sauver(seul) == -1 && sauver(lie) == -1;
            return echecs && aide::lire_fichier_entier(seul) == ANCIEN &&
                   aide::lire_fichier_entier(lie) == ANCIEN &&
                   aide::lire_fichier_entier(petit / "autre.xml") == ANCIEN &&
                   aide::contenu_du_dossier(petit) ==
                       std::vector<std::string>{"autre.xml", "bourre", "lie.xml", "seul.xml"};
        },
        false);
}

// No file can be made beside the name: as root, a folder without the right to write still takes
// files, so the seam refuses them.
int ouvrir_sans_nouveau(const char *chemin, int drapeaux) {
    if ((drapeaux & O_EXCL) != 0) {
        errno = EACCES;
        return -1;
    }
    return appels_du_systeme().ouvrir(chemin, drapeaux);
}
int creer_anonyme_refuse(const char *) {
    errno = EACCES;
    return -1;
}

TEST_F(SauvegardeSure, DossierSansPlacePourUnNouveauFichier) {
    t_appels_fichiers a = appels_du_systeme();
    a.ouvrir = &ouvrir_sans_nouveau;
    a.creer_anonyme = &creer_anonyme_refuse;
    aide::ecrire_fichier_entier(cible, ANCIEN);
    struct stat avant;
    ASSERT_EQ(stat(cible.c_str(), &avant), 0);
    fichiers_brancher(&a);
    EXPECT_EQ(sauver(cible), 1);
    EXPECT_EQ(sauver(dossier / "absent" / "e.xml"), -1);
    fichiers_brancher(nullptr);
    struct stat apres;
    ASSERT_EQ(stat(cible.c_str(), &apres), 0);
    EXPECT_EQ(apres.st_ino, avant.st_ino); // written in place
    EXPECT_EQ(aide::lire_fichier_entier(cible), nouveau);
    EXPECT_EQ(aide::contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"});
}

} // namespace

namespace {

// The cut to length, counted as the other steps are.
int compte_tronquer = 0;
int tronquer_a = 0;
int tronquer_injecte(int d, std::int64_t taille) {
    if (++compte_tronquer == tronquer_a) {
        errno = EIO;
        return -1;
    }
    return appels_du_systeme().tronquer(d, taille);
}

// Every name that a file goes by, with the bytes found there.
std::vector<std::string> octets_de(const std::vector<fs::path> &noms) {
    std::vector<std::string> v;
    for (const auto &n : noms) {
        v.push_back(aide::lire_fichier_entier(n));
    }
    return v;
}

struct t_faute {
    const char *commentaire;
    t_etape sorte;
    int appel;
    bool tronquer; // the cut rather than `sorte`
};

// At the first, a middle and the last write, the flush and the cut.
constexpr t_faute fautes[] = {
    {"the first write", ECRITURE, 1, false}, {"a middle write", ECRITURE, 3, false},
    {"the last write", ECRITURE, 5, false},  {"the flush", SYNCHRONISATION, 1, false},
    {"the cut", ECRITURE, 0, true},
};

} // namespace

// Awkward targets, each with a fault at every step: afterwards every name of the file holds the
// old bytes, and nothing else lies beside it.
TEST_F(SauvegardeSure, CiblesDifficilesGardentLAncien) {
    struct t_cible {
        const char *commentaire;
        std::function<std::vector<fs::path>()> preparer; // the name saved first, then the others
    };
    const std::string long_nom(250, 'L');
    const t_cible cibles[] = {
        {"a 250-byte name, which leaves no room for a suffix",
         [&] {
             aide::ecrire_fichier_entier(dossier / long_nom, ANCIEN);
             return std::vector<fs::path>{dossier / long_nom};
         }},
        {"two hard links",
         [&] {
             aide::ecrire_fichier_entier(cible, ANCIEN);
             fs::create_hard_link(cible, dossier / "b.xml");
             return std::vector<fs::path>{cible, dossier / "b.xml"};
         }},
    };
    t_appels_fichiers injectes = appels_injectes();
    injectes.tronquer = &tronquer_injecte;
    for (const auto &c : cibles) {
        for (const t_faute &f : fautes) {
            for (const auto &e : fs::directory_iterator(dossier)) {
                fs::remove(e.path());
            }
            const std::vector<fs::path> noms = c.preparer();
            sorte = f.sorte;
            a_l_appel = f.tronquer ? 0 : f.appel;
            tronquer_a = f.tronquer ? 1 : 0;
            compte_tronquer = 0;
            std::fill(std::begin(comptes), std::end(comptes), 0);
            fichiers_brancher(&injectes);
            const std::int32_t r = sauver(noms.front());
            fichiers_brancher(nullptr);
            // The long name is replaced in one step and never cut: its cut cannot fail.
            const bool sans_coupe = f.tronquer && noms.size() == 1;
            EXPECT_EQ(r, sans_coupe ? 1 : -1) << c.commentaire << ", " << f.commentaire;
            const std::string attendu(sans_coupe ? nouveau : std::string(ANCIEN));
            EXPECT_EQ(octets_de(noms), std::vector<std::string>(noms.size(), attendu))
                << c.commentaire << ", " << f.commentaire;
            EXPECT_EQ(aide::contenu_du_dossier(dossier).size(), noms.size()) << c.commentaire;
        }
    }
    tronquer_a = 0;
}

// The old bytes are kept before writing in place; a file too long to keep is left alone.
TEST_F(SauvegardeSure, EnPlaceAuPlusUnMebioctetGarde) {
    aide::ecrire_fichier_entier(cible, std::string(TAILLE_MAX_EN_PLACE + 1, 'x'));
    fs::create_hard_link(cible, dossier / "b.xml");
    EXPECT_EQ(sauver(cible), -1);
    EXPECT_EQ(fs::file_size(dossier / "b.xml"), TAILLE_MAX_EN_PLACE + 1);
    aide::ecrire_fichier_entier(cible, std::string(TAILLE_MAX_EN_PLACE, 'x'));
    EXPECT_EQ(sauver(cible), 1);
    EXPECT_EQ(aide::lire_fichier_entier(dossier / "b.xml"), nouveau);
}

// When the old bytes cannot be put back either, the message says so on standard error.
int ecritures_avant_panne = 0;
std::int64_t ecrire_puis_plus_rien(int d, const char *o, std::size_t n) {
    if (--ecritures_avant_panne < 0) {
        errno = EIO;
        return -1;
    }
    return appels_du_systeme().ecrire(d, o, n < 1000 ? n : 1000);
}

TEST_F(SauvegardeSure, AncienPerduEstDit) {
    aide::ecrire_fichier_entier(cible, ANCIEN);
    fs::create_hard_link(cible, dossier / "b.xml");
    t_appels_fichiers a = appels_du_systeme();
    a.ecrire = &ecrire_puis_plus_rien;
    ecritures_avant_panne = 2; // two pieces of the new state, then no write at all
    fichiers_brancher(&a);
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    const int erreur = dup(2);
    dup2(tube[1], 2);
    EXPECT_EQ(sauver(cible), -1);
    dup2(erreur, 2);
    close(erreur);
    close(tube[1]);
    fichiers_brancher(nullptr);
    char lu[512] = {};
    const auto n = read(tube[0], lu, sizeof(lu) - 1);
    close(tube[0]);
    EXPECT_EQ(message, "Erreur lors de la generation fichier " + cible.string() + "\n\n");
    EXPECT_GT(n, 0);
    EXPECT_NE(std::string(lu).find("l'ancien fichier n'a pas pu etre remis"), std::string::npos)
        << lu;
}

// Runs `f` in a child as the unprivileged user 65534, when this test runs as root, working in
// `dossier`: the folders above it may be closed to that user (a test run's temporary folder is
// root's own), and names relative to it need no way through them. Its exit status says whether
// all went as it should.
template <class F> void en_utilisateur_ordinaire(const fs::path &dossier, F f) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to become an ordinary user";
    }
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            if (chdir(dossier.c_str()) != 0 || setgroups(0, nullptr) != 0 ||
                setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) {
                std::fprintf(stderr, "cannot become user 65534\n");
                std::_Exit(3);
            }
            std::_Exit(f() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SauvegardeSure, DossierFermeEcritEnPlaceSansPerte) {
    aide::ecrire_fichier_entier(cible, ANCIEN);
    ASSERT_EQ(chmod(cible.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dossier.c_str(), 0555), 0);
    const t_appels_fichiers injectes = appels_injectes();
    for (const t_faute &f : fautes) {
        if (f.tronquer) {
            continue; // the cut's injection is counted in the child; the writes cover it
        }
        en_utilisateur_ordinaire(dossier, [&] {
            sorte = f.sorte;
            a_l_appel = f.appel;
            std::fill(std::begin(comptes), std::end(comptes), 0);
            fichiers_brancher(&injectes);
            const bool refuse = sauver("etat.xml") == -1;
            fichiers_brancher(nullptr);
            return refuse && aide::lire_fichier_entier("etat.xml") == ANCIEN;
        });
    }
    en_utilisateur_ordinaire(dossier, [&] {
        return sauver("etat.xml") == 1 && aide::lire_fichier_entier("etat.xml") == nouveau &&
               aide::contenu_du_dossier(".") == std::vector<std::string>{"etat.xml"};
    });
    chmod(dossier.c_str(), 0755);
}

TEST_F(SauvegardeSure, DroitsEtProprietaires) {
    // A file that the user may not write is refused and left alone, as `echo > file` is.
    aide::ecrire_fichier_entier(cible, ANCIEN);
    ASSERT_EQ(chmod(cible.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dossier.c_str(), 0777), 0);
    en_utilisateur_ordinaire(dossier, [&] {
        return sauver("etat.xml") == -1 && aide::lire_fichier_entier("etat.xml") == ANCIEN;
    });
    if (geteuid() != 0) {
        return;
    }
    // Root saving over another user's file: the new file is still theirs, with its mode.
    ASSERT_EQ(chown(cible.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(cible.c_str(), 0604), 0);
    EXPECT_EQ(sauver(cible), 1);
    struct stat s;
    ASSERT_EQ(stat(cible.c_str(), &s), 0);
    EXPECT_EQ(s.st_uid, 65534u);
    EXPECT_EQ(s.st_gid, 65534u);
    EXPECT_EQ(s.st_mode & 07777, 0604u);
    EXPECT_EQ(aide::lire_fichier_entier(cible), nouveau);
}

// Where the owner cannot be given back, the file is written in place and stays the user's.
int refuser_proprietaire(int, std::int64_t, std::int64_t) {
    errno = EPERM;
    return -1;
}
std::int64_t un_autre() { return 4242; }

TEST_F(SauvegardeSure, ProprietaireImpossibleAGarderEnPlace) {
    aide::ecrire_fichier_entier(cible, ANCIEN);
    struct stat avant;
    ASSERT_EQ(stat(cible.c_str(), &avant), 0);
    t_appels_fichiers a = appels_du_systeme();
    a.utilisateur = &un_autre;
    a.changer_proprietaire = &refuser_proprietaire;
    fichiers_brancher(&a);
    EXPECT_EQ(sauver(cible), 1);
    fichiers_brancher(nullptr);
    struct stat apres;
    ASSERT_EQ(stat(cible.c_str(), &apres), 0);
    EXPECT_EQ(apres.st_ino, avant.st_ino); // the same file, written over
    EXPECT_EQ(aide::lire_fichier_entier(cible), nouveau);
    EXPECT_EQ(aide::contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"});
}

TEST_F(SauvegardeSure, ChainesEtBouclesDeLiens) {
    // A loop fails as opening it would, and the links stay links.
    fs::create_symlink("l2", dossier / "l1");
    fs::create_symlink("l1", dossier / "l2");
    EXPECT_EQ(sauver(dossier / "l1"), -1);
    EXPECT_TRUE(fs::is_symlink(dossier / "l1"));
    EXPECT_TRUE(fs::is_symlink(dossier / "l2"));
    // A target one character long, and an absolute target under a folder name.
    fs::create_symlink("c", dossier / "court");
    EXPECT_EQ(sauver(dossier / "court"), 1);
    EXPECT_EQ(aide::lire_fichier_entier(dossier / "c"), nouveau);
    fs::create_directories(dossier / "sous");
    fs::create_symlink(dossier / "sous" / "absolu.xml", dossier / "vers_absolu");
    EXPECT_EQ(sauver(dossier / "vers_absolu"), 1);
    EXPECT_EQ(aide::lire_fichier_entier(dossier / "sous" / "absolu.xml"), nouveau);
    // A chain of exactly 40 links is followed to its end, as the system follows it; 41 is a
    // loop.
    for (const int longueur : {40, 41}) {
        const std::string chaine = "chaine" + std::to_string(longueur) + "-";
        for (int k = 0; k < longueur; ++k) {
            const std::string suivant =
                k + 1 < longueur ? chaine + std::to_string(k + 1) : chaine + "fin.xml";
            fs::create_symlink(suivant, dossier / (chaine + std::to_string(k)));
        }
        EXPECT_EQ(sauver(dossier / (chaine + "0")), longueur == 40 ? 1 : -1) << longueur;
        EXPECT_EQ(fs::exists(dossier / (chaine + "fin.xml")), longueur == 40) << longueur;
    }
}

// The new file is made beside the target, so that the rename stays on its file system.
TEST_F(SauvegardeSure, TemporaireACoteDeLaCible) {
    if (!fs::is_directory("/dev/shm")) {
        GTEST_SKIP() << "no /dev/shm";
    }
    const fs::path ailleurs =
        fs::path("/dev/shm") / ("plateau-" + std::to_string(getpid()) + ".xml");
    EXPECT_EQ(sauver(ailleurs), 1);
    EXPECT_EQ(aide::lire_fichier_entier(ailleurs), nouveau);
    fs::remove(ailleurs);
}
