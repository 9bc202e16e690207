// The player's pack file at the screen: where it lies, an absent one empty, a bad one or what is
// no file left as it is and never written over, two games' additions both kept, its link in it.
#include "defis/defis.h"
#include "ecran/mon_pack.h"
#include "session/atelier.h"
#include "session/pilote.h"

#include "aide_fichiers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string code_du_pack(std::int32_t n) {
    t_defi d;
    EXPECT_TRUE(defi_du_pack(n, d));
    return code_du_defi(d);
}

using aide::dossier;
using aide::ecrire;
using aide::lire;

TEST(MonPack, OuIlEstGarde) {
    EXPECT_EQ(chemin_de_mon_pack("/etat", nullptr), "/etat/plateau/pack.txt");
    EXPECT_EQ(chemin_de_mon_pack(nullptr, nullptr), "");
    EXPECT_EQ(chemin_de_mon_pack("relatif", ""), "");
}

// Kept and read back; another game's additions made meanwhile stay, first; the file plays as a
// pack and carries its link.
TEST(MonPack, DeuxJeuxGardentChacunLeursDefis) {
    const fs::path d = dossier("deux_jeux");
    const fs::path f = d / "plateau" / "pack.txt";
    t_pilote a;
    t_pilote b;
    t_fichier_mon_pack fa;
    t_fichier_mon_pack fb;
    EXPECT_EQ(charger_mon_pack(a, fa, f.string()), "");
    EXPECT_EQ(charger_mon_pack(b, fb, f.string()), "");
    EXPECT_TRUE(fa.gardable && a.mon_pack.empty());
    EXPECT_FALSE(fs::exists(d)); // nothing made before something is added
    a.mon_pack.push_back(code_du_pack(1));
    EXPECT_EQ(garder_mon_pack(a, fa),
              "Gardé dans " + f.string() + " : plateau --defi " + f.string() + " le joue.");
    b.mon_pack.push_back(code_du_pack(2));
    b.mon_pack.push_back(code_du_pack(1));
    garder_mon_pack(b, fb);
    const std::vector<std::string> attendus = {code_du_pack(1), code_du_pack(2)};
    EXPECT_EQ(b.mon_pack, attendus);
    t_pilote relu;
    t_fichier_mon_pack fr;
    EXPECT_EQ(charger_mon_pack(relu, fr, f.string()), "");
    EXPECT_EQ(relu.mon_pack, attendus);
    const std::string texte = lire(f);
    EXPECT_NE(texte.find("# son lien, après l'adresse de la page : #pack=" +
                         lien_du_pack(attendus) + "\n"),
              std::string::npos)
        << texte;
    t_pack_lu lu;
    std::string raison;
    ASSERT_TRUE(lire_pack(texte, lu, raison)) << raison;
    EXPECT_EQ(lu.pack.codes, attendus);
    EXPECT_TRUE(lu.refusees.empty());
    fs::remove_all(d);
}

// What is no pack is never trusted nor written over: the player's pack is then not kept; a line
// that holds no code is named and the others kept.
TEST(MonPack, CeQuiNEstPasUnPackResteTelQuel) {
    const fs::path d = dossier("pas_un_pack");
    const fs::path f = d / "plateau" / "pack.txt";
    std::string trop;
    for (int k = 0; k < 201; ++k) {
        trop += code_du_pack(1) + "\n";
    }
    struct t_cas {
        const char *nom;
        std::string contenu; // empty for a FIFO
        const char *dit;
    };
    const t_cas cas[] = {
        {"garbage", "n'importe quoi\n",
         "ne se lit pas (aucune de ses lignes ne porte un défi ; ligne 1"},
        {"a FIFO", "", "n'est pas un fichier de pack ordinaire"},
        {"a bad line", code_du_pack(3) + "\nAAAA\n", "a des lignes refusées (ligne 2"},
        {"too many codes", trop, "ne se lit pas (ce pack porte 201 codes"},
    };
    for (const t_cas &c : cas) {
        fs::remove_all(d);
        if (c.contenu.empty()) {
            fs::create_directories(f.parent_path());
            ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
        } else {
            ecrire(f, c.contenu);
        }
        t_pilote p;
        t_fichier_mon_pack fp;
        const std::string message = charger_mon_pack(p, fp, f.string());
        EXPECT_FALSE(fp.gardable) << c.nom;
        EXPECT_NE(message.find(c.dit), std::string::npos) << c.nom << ": " << message;
        p.mon_pack.push_back(code_du_pack(4));
        EXPECT_EQ(garder_mon_pack(p, fp), "Mon pack n'est pas gardé pendant ce jeu.") << c.nom;
        if (!c.contenu.empty()) {
            EXPECT_EQ(lire(f), c.contenu) << c.nom;
        } else {
            EXPECT_EQ(fs::symlink_status(f).type(), fs::file_type::fifo);
        }
    }
    // The good lines of a pack with a bad one still play.
    ecrire(f, code_du_pack(3) + "\nAAAA\n");
    t_pilote p;
    t_fichier_mon_pack fp;
    charger_mon_pack(p, fp, f.string());
    EXPECT_EQ(p.mon_pack, std::vector<std::string>{code_du_pack(3)});
    fs::remove_all(d);
}

} // namespace
