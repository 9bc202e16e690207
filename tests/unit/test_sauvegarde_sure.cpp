// Saves that replace a file in one step: a failure or a kill at any step leaves the old file.
#include "aide.h"
#include "dialogue/dialogue.h"
#include "statefile/fichier_xml.h"
#include "statefile/systeme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ANCIEN = "l'ancien contenu, qu'une sauvegarde manquee doit garder\n";

std::vector<std::string> contenu_du_dossier(const fs::path &d) {
    std::vector<std::string> noms;
    for (const auto &e : fs::directory_iterator(d)) {
        noms.push_back(e.path().filename().string());
    }
    std::sort(noms.begin(), noms.end());
    return noms;
}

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
        nouveau = texte_etat_xml();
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
        EXPECT_EQ(contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"})
            << c.commentaire;
    }
    // With no failure the same seam gives the whole new file, written in several pieces.
    a_l_appel = 0;
    fichiers_brancher(&injectes);
    EXPECT_EQ(sauver(cible), 1);
    fichiers_brancher(nullptr);
    EXPECT_EQ(aide::lire_fichier_entier(cible), nouveau);
    EXPECT_EQ(contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"});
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
        for (const auto &nom : contenu_du_dossier(dossier)) {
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
    EXPECT_EQ(contenu_du_dossier(dossier),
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

    // Devices are written in place: /dev/null takes it, /dev/full says it is full.
    EXPECT_EQ(sauver("/dev/null"), 1);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(sauver("/dev/full"), -1);
    EXPECT_EQ(message, "Erreur lors de la generation fichier /dev/full\n\n");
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

TEST_F(SauvegardeSure, DossierSansPlacePourUnNouveauFichier) {
    t_appels_fichiers a = appels_du_systeme();
    a.ouvrir = &ouvrir_sans_nouveau;
    aide::ecrire_fichier_entier(cible, ANCIEN);
    fichiers_brancher(&a);
    EXPECT_EQ(sauver(cible), 1);
    EXPECT_EQ(sauver(dossier / "absent" / "e.xml"), -1);
    fichiers_brancher(nullptr);
    EXPECT_EQ(aide::lire_fichier_entier(cible), nouveau);
    EXPECT_EQ(contenu_du_dossier(dossier), std::vector<std::string>{"etat.xml"});
}

} // namespace
