// The state file: its exact bytes, reading back, and every way a file operation can fail.
#include "aide.h"
#include "dialogue/dialogue.h"
#include "fichiers/appels.h"
#include "statefile/statefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each test works on the global game `jeu` and on a folder of its own. SetUp gives it a fresh
// folder, a game put back by init and level 0, and TearDown removes the folder. The tests run
// saves and loads inside aide::executer, which feeds them an input text and hands back what they
// printed, then compare return values (1 done, -1 failed), that text and the bytes on disk, some
// against reference files in PLATEAU_DONNEES.
class FichierXml : public ::testing::Test {
  protected:
    void SetUp() override {
        dossier =
            fs::temp_directory_path() /
            ("plateau-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run stopped before TearDown leaves its folder behind, and the same seed and test name
        // give the same path again. Removing a path that does not exist is no error, so the first
        // run passes here too.
        fs::remove_all(dossier);
        fs::create_directories(dossier);
        init();
        jeu.niveau = 0; // init keeps the level, which an earlier test may have set
    }
    void TearDown() override { fs::remove_all(dossier); }

    std::string chemin(std::string_view nom) const { return (dossier / nom).string(); }

    fs::path dossier;
};

TEST_F(FichierXml, EtatDeDepartOctetPourOctet) {
    jeu.niveau = 0;
    jeu.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER; // as the menu leaves it
    const auto s =
        aide::executer("", [&] { EXPECT_EQ(generation_fichier_xml(chemin("e.xml")), 1); });
    EXPECT_EQ(s.texte, "");
    const std::string attendu = aide::lire_fichier_entier(PLATEAU_DONNEES "/etat_depart.xml");
    const std::string obtenu = aide::lire_fichier_entier(dossier / "e.xml");
    EXPECT_EQ(obtenu, attendu);
    // The last line has no line end: 158 line feeds make 159 lines, and the next check wants the
    // file to stop right at `</jeu>`.
    EXPECT_EQ(std::count(obtenu.begin(), obtenu.end(), '\n'), 158);
    EXPECT_TRUE(obtenu.ends_with("</action>\n</jeu>"));
}

TEST_F(FichierXml, ApresQuelquesToursOctetPourOctet) {
    // Start-up level 0; a tower and a cube laid, a refused large staircase, a refused rotation,
    // a lying small staircase, then the save in game.
    jeu.niveau = 0;
    const std::string entree =
        "0 1 5 2\n0 1 3 2\n1 1 9 3 2\n1 1 7 9\n1 1 8 5 4\n4 " + chemin("apres.xml") + "\n";
    const auto s = aide::executer(entree, [] {
        // The turns go on while they return 1; the script is expected to end by running out of
        // input, which fin_entree tells.
        while (tour_de_jeu() == 1) {
        }
    });
    EXPECT_TRUE(s.fin_entree);
    EXPECT_EQ(aide::lire_fichier_entier(dossier / "apres.xml"),
              aide::lire_fichier_entier(PLATEAU_DONNEES "/apres_quelques_tours.xml"));
}

TEST_F(FichierXml, SauvegardeRelue) {
    jeu.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
    aide::executer("", [&] { generation_fichier_xml(chemin("e.xml")); });
    const auto avant = aide::executer("", affich_etat_jeu).texte;
    std::int32_t resultat = 0;
    const auto s = aide::executer("", [&] { resultat = chargement_fichier_xml(chemin("e.xml")); });
    EXPECT_EQ(resultat, 1);
    // Each line of the file, without its tabs, on a line of its own.
    std::string attendu;
    // The reader prints one word per line, so dropping the tabs gives its output only because no
    // line of this file holds a blank between words. The file ends without a line feed while the
    // reader ends each word with one, hence the "\n" added in the comparison.
    for (char c : aide::lire_fichier_entier(PLATEAU_DONNEES "/etat_depart.xml")) {
        if (c != '\t') {
            attendu += c;
        }
    }
    EXPECT_EQ(s.texte, attendu + "\n");
    EXPECT_EQ(aide::executer("", affich_etat_jeu).texte, avant); // nothing in the game changed
}

TEST_F(FichierXml, EcrireDeuxFoisGardeLeSecondContenu) {
    // Old bytes left past the end of a save would show as a tail of x after `</jeu>`, which the
    // ends_with check below refuses.
    aide::ecrire_fichier_entier(dossier / "e.xml", std::string(20000, 'x'));
    jeu.niveau = 5;
    aide::executer("", [&] { generation_fichier_xml(chemin("e.xml")); });
    // The lowest 32-bit value, written as a subtraction because 2147483648 does not fit an int.
    jeu.niveau = -2147483647 - 1;
    aide::executer("", [&] { generation_fichier_xml(chemin("e.xml")); });
    const std::string contenu = aide::lire_fichier_entier(dossier / "e.xml");
    EXPECT_TRUE(contenu.starts_with("<jeu>\n\t<niveau>-2147483648</niveau>\n\t<piece0>\n"));
    EXPECT_TRUE(contenu.ends_with("</jeu>"));
}

// A write that takes at most seven bytes at a time, as a slow device may.
std::int64_t ecrire_par_morceaux(int descripteur, const char *octets, std::size_t n) {
    // The count returned may be less than n, so the caller has to come back with the rest: 20
    // bytes go as 7, 7 and 6.
    return appels_du_systeme().ecrire(descripteur, octets, n < 7 ? n : 7);
}

TEST_F(FichierXml, EcritureEnPlusieursFois) {
    t_appels_fichiers lents = appels_du_systeme();
    lents.ecrire = &ecrire_par_morceaux;
    fichiers_brancher(&lents);
    jeu.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
    std::int32_t resultat = 0;
    aide::executer("", [&] { resultat = generation_fichier_xml(chemin("e.xml")); });
    // The replaced calls are not passed to the save but hold for the whole process, so they must
    // be taken back before the test ends, or later tests would write through them.
    fichiers_brancher(nullptr);
    EXPECT_EQ(resultat, 1);
    EXPECT_EQ(aide::lire_fichier_entier(dossier / "e.xml"),
              aide::lire_fichier_entier(PLATEAU_DONNEES "/etat_depart.xml"));
}

struct t_cas_lecture {
    const char *commentaire;
    std::string contenu;
    std::string sortie;
};

// The s suffix keeps the NUL inside a text, where a plain literal would be cut at it. In the last
// case the word starts at byte 65537, so a reader that stopped after 65536 bytes would print
// nothing.
const t_cas_lecture cas_lectures[] = {
    {"empty file", "", ""},
    {"white space only", " \t\r\n\v\f\n", ""},
    {"last word without a line end", "a\nb", "a\nb\n"},
    {"two words on one line, tabs and blank lines", "\tun deux\n\n\t\ttrois\n",
     "un\ndeux\ntrois\n"},
    {"CR LF line ends", "<jeu>\r\n\t<niveau>0</niveau>\r\n</jeu>",
     "<jeu>\n<niveau>0</niveau>\n</jeu>\n"},
    {"bytes echoed as they are", "\xE9t\xE9 \x01\0z\n"s, "\xE9t\xE9\n\x01\0z\n"s},
    {"a word far longer than 199 bytes, whole on its line", std::string(70000, 'L') + " fin",
     std::string(70000, 'L') + "\nfin\n"},
    {"a one-byte file: its only read gives one byte", "x", "x\n"},
    {"one byte past a full read buffer", std::string(65536, ' ') + "y", "y\n"},
};

TEST_F(FichierXml, LectureMotParMot) {
    for (const auto &c : cas_lectures) {
        aide::ecrire_fichier_entier(dossier / "f.txt", c.contenu);
        std::int32_t resultat = 0;
        const auto s =
            aide::executer("", [&] { resultat = chargement_fichier_xml(chemin("f.txt")); });
        // A file without a single word still counts as read: the result is 1 and the output empty.
        EXPECT_EQ(resultat, 1) << c.commentaire;
        EXPECT_EQ(s.texte, c.sortie) << c.commentaire;
    }
}

TEST_F(FichierXml, EchecsDeLaSauvegarde) {
    const std::string absent = chemin("absent/e.xml");
    const std::string nul = chemin("a") + "\0b"s;
    aide::ecrire_fichier_entier(dossier / "a", "garde");
    // Four ways to fail: a folder that is missing, a name that is itself a folder, a device that
    // opens but refuses each write as full, and a name holding a NUL.
    for (const std::string &nom : {absent, dossier.string(), "/dev/full"s, nul}) {
        std::int32_t resultat = 0;
        const auto s = aide::executer("", [&] { resultat = generation_fichier_xml(nom); });
        EXPECT_EQ(resultat, -1) << nom;
        EXPECT_EQ(s.texte, "Erreur lors de la generation fichier " + nom + "\n\n");
    }
    // A save does not make the folders missing from its path.
    EXPECT_FALSE(fs::exists(dossier / "absent"));
    EXPECT_EQ(aide::lire_fichier_entier(dossier / "a"),
              "garde"); // the name cut at its NUL is not touched
}

TEST_F(FichierXml, EchecsDeLaLecture) {
    const std::string nul = chemin("a") + "\0b"s;
    aide::ecrire_fichier_entier(dossier / "a", "garde");
    // /dev/full is of no use here, since on Linux reading it gives zero bytes without end.
    for (const std::string &nom : {chemin("absent.txt"), dossier.string(), nul}) {
        std::int32_t resultat = 0;
        const auto s = aide::executer("", [&] { resultat = chargement_fichier_xml(nom); });
        EXPECT_EQ(resultat, -1) << nom;
        EXPECT_EQ(s.texte, "Erreur lors de la lecture du fichier " + nom + "\n");
    }
}

} // namespace

namespace {

// A name with a NUL byte names no file: after a save under the part before the NUL, a save
// under the whole name writes nothing there, and reading it reads nothing.
TEST_F(FichierXml, NomAvecNulApresUneSauvegarde) {
    const std::string nom = chemin("a.xml");
    aide::executer("", [&] { EXPECT_EQ(generation_fichier_xml(nom), 1); });
    const std::string avant = aide::lire_fichier_entier(nom);
    // With the level unchanged, a save that wrongly reached a.xml would write the same bytes again
    // and the comparison with `avant` would not notice.
    jeu.niveau = 5;
    const std::string avec_nul = nom + std::string("\0b", 2);
    std::int32_t resultat = 0;
    auto s = aide::executer("", [&] { resultat = generation_fichier_xml(avec_nul); });
    EXPECT_EQ(resultat, -1);
    EXPECT_EQ(aide::lire_fichier_entier(nom), avant);
    s = aide::executer("", [&] { resultat = chargement_fichier_xml(avec_nul); });
    EXPECT_EQ(resultat, -1);
    // Had the name been cut at its NUL, the words of a.xml would be printed here; the text must be
    // the message alone, with the whole name in it, NUL included.
    EXPECT_EQ(s.texte, "Erreur lors de la lecture du fichier " + avec_nul + "\n");
}

} // namespace
