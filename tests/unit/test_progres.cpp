// The challenges' progress file: where it lies, what reads as one (the pilot's record, and the
// file's first form carried over), a damaged one put aside, the wins kept by the atomic save and
// merged with another game's.
#include "defis/defis.h"
#include "ecran/progres.h"

#include "aide_fichiers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

// A win of `code` in `coups` moves, with a hint: of the pack's first tier, whose challenges take
// one drop.
t_victoire gain(const std::string &code, std::int32_t coups) {
    t_victoire v;
    v.code = code;
    v.coups = coups;
    v.par = 1;
    v.palier = 1;
    v.indices = 1;
    return v;
}

// The line that the file holds for such a win.
std::string ligne(const std::string &code, std::int32_t coups) {
    return "defi " + code + " coups " + std::to_string(coups) + " palier 1 par 1 " +
           (coups == 1 ? "au-par" : "reussi") + " avec-indice\n";
}
const std::string ENTETE = "plateau-defis 2\n";

std::optional<std::int32_t> meilleur(const t_progres &p, const std::string &code) {
    const t_exploit *e = exploit_de(p, code);
    return e ? std::optional<std::int32_t>(e->coups) : std::nullopt;
}

bool lire_progres(std::string_view texte, t_palmares &p) {
    t_refus_palmares refus;
    return lire_palmares(texte, p, refus);
}

using aide::dossier;
using aide::ecrire;
using aide::lire;

TEST(Progres, OuIlEstGarde) {
    // A home that exists; the state folder need not.
    const fs::path d = dossier("maison");
    fs::create_directories(d);
    const std::string maison = d.string();
    const std::string absente = (d / "absente").string();
    const std::string fichier = (d / "fichier").string();
    std::ofstream(fichier) << "x";
    struct t_cas {
        const char *xdg;
        const char *home;
        std::string attendu;
    };
    const t_cas cas[] = {
        {"/etat", maison.c_str(), "/etat/plateau/defis"},
        {nullptr, maison.c_str(), maison + "/.local/state/plateau/defis"},
        {"", maison.c_str(), maison + "/.local/state/plateau/defis"},
        {"relatif/etat", maison.c_str(), maison + "/.local/state/plateau/defis"},
        {"/etat", nullptr, "/etat/plateau/defis"},
        {"/etat/absent", absente.c_str(), "/etat/absent/plateau/defis"}, // made when needed
        {nullptr, nullptr, ""},
        {"relatif", "", ""},
        {nullptr, "", ""},
        {"relatif/etat", nullptr, ""},
        {nullptr, "maison", ""},        // a relative home counts for none either
        {nullptr, absente.c_str(), ""}, // a home is never made
        {nullptr, fichier.c_str(), ""},
    };
    for (const t_cas &c : cas) {
        EXPECT_EQ(chemin_du_progres(c.xdg, c.home), c.attendu)
            << (c.xdg ? c.xdg : "(rien)") << " " << (c.home ? c.home : "(rien)");
    }
    fs::remove_all(d);
}

// The file's first form, "plateau-defis 1" with a code and its moves a line, reads strictly, and
// is carried over into the record.
TEST(Progres, SeulCeQueLEcrivainEcritSeLit) {
    const std::string a = code_du_pack(1);
    const std::string b = code_du_pack(2);
    const std::string bas = a < b ? a : b;
    const std::string haut = a < b ? b : a;
    std::string faux = bas;
    faux[5] = faux[5] == 'A' ? 'B' : 'A'; // one character changed: the check catches it
    struct t_cas {
        std::string texte;
        bool lu;
    };
    const std::string e = "plateau-defis 1\n";
    const std::vector<t_cas> cas = {
        {e, true},
        {e + bas + " 7\n", true},
        {e + bas + " 1\n" + haut + " 2147483647\n", true},
        {"", false},
        {"plateau-defis 2\n", true}, // today's form, with nothing in it
        {"plateau-defis 3\n", false},
        {"plateau-defis 1", false},
        {"plateau-defis 1\r\n", false},
        {e + bas + " 7", false},     // the last line without its end
        {e + bas + " 7\r\n", false}, // another system's line end
        {e + bas + "  7\n", false},  // two spaces
        {e + bas + "\t7\n", false},
        {e + bas + " 0\n", false},  // no challenge is solved in no move
        {e + bas + " 07\n", false}, // a leading zero
        {e + bas + " +7\n", false},
        {e + bas + " -7\n", false},
        {e + bas + " 2147483648\n", false}, // beyond 32 bits
        {e + bas + " 7 \n", false},
        {e + bas + " 7x\n", false},
        {e + bas + " \n", false},
        {e + bas + "\n", false},
        {e + faux + " 7\n", false},          // a code whose check fails
        {e + bas.substr(1) + " 7\n", false}, // a code too short
        {e + bas + "A 7\n", false},          // too long
        // Carried over as the fewer moves: two codes of the first version may name one challenge.
        {e + bas + " 7\n" + bas + " 3\n", true},
        {e + haut + " 7\n" + bas + " 3\n", true},
        {e + "\n", false},
        {e + bas + " 7\n\n", false},
        {e + std::string("\0", 1), false},
        {"# plateau-defis 1\n", false},
    };
    for (const t_cas &c : cas) {
        t_palmares p;
        p.defis["garde"] = {}; // what a refused text leaves as it was
        EXPECT_EQ(lire_progres(c.texte, p), c.lu) << c.texte;
        if (!c.lu) {
            EXPECT_EQ(p.defis.size(), 1u) << c.texte;
        }
    }
    // Carried over: what the writer writes then reads back the same.
    t_palmares p;
    ASSERT_TRUE(lire_progres(e + bas + " 3\n" + haut + " 12\n", p));
    EXPECT_EQ(p.defis.at(bas).coups, 3);
    EXPECT_EQ(p.defis.at(haut).coups, 12);
    t_palmares relu;
    EXPECT_TRUE(lire_progres(texte_du_palmares(p), relu));
    EXPECT_EQ(relu, p);
    EXPECT_TRUE(texte_du_palmares(p).starts_with(ENTETE + "defi " + bas + " coups 3 "));
}

// A file written when codes held a number reads on, each record under its challenge's code of
// today; two old codes of one challenge keep the fewer moves.
TEST(Progres, LesCodesDeLaPremiereVersionSeLisent) {
    // The first version's codes of the pack's first and thirteenth, and the first's with another
    // number in it (the same challenge).
    const std::string un = "EAAAABCEQ1qgAmOVgB_z";
    const std::string treize = "EAAAANAAJRlwAFlkgEOl";
    const std::string autre_un = "EAAAAACEQ1qgAmOVgEwN";
    std::string canonique;
    std::string raison;
    ASSERT_TRUE(code_canonique(autre_un, canonique, raison)) << raison;
    ASSERT_EQ(canonique, code_du_pack(1));
    t_palmares p;
    ASSERT_TRUE(
        lire_progres("plateau-defis 1\n" + autre_un + " 9\n" + un + " 4\n" + treize + " 7\n", p));
    ASSERT_EQ(p.defis.size(), 2u);
    EXPECT_EQ(p.defis.at(code_du_pack(1)).coups, 4);
    EXPECT_EQ(p.defis.at(code_du_pack(13)).coups, 7);
}

TEST(Progres, UnFichierAbimeEstMisDeCote) {
    const fs::path d = dossier("abime");
    const fs::path f = d / "plateau" / "defis";
    struct t_cas {
        std::string contenu;
        std::string cote; // where it goes
    };
    const std::vector<t_cas> cas = {
        {"n'importe quoi\n", "defis.illisible"},
        {"plateau-defis 1\nAAAA 3\n", "defis.illisible-2"},
        {std::string(std::size_t{1} << 21, 'x'), "defis.illisible-3"}, // too long to be one
    };
    for (const t_cas &c : cas) {
        ecrire(f, c.contenu);
        t_progres p;
        const std::string message = charger_progres(p, f.string());
        EXPECT_TRUE(p.gardable);
        EXPECT_TRUE(p.palmares.defis.empty());
        EXPECT_NE(message.find("abîmé"), std::string::npos) << message;
        EXPECT_NE(message.find((f.parent_path() / c.cote).string()), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(f));
        EXPECT_EQ(lire(f.parent_path() / c.cote), c.contenu); // kept whole, as it was
    }
    // The next success writes a good file again; what was put aside stays.
    t_progres p;
    EXPECT_EQ(charger_progres(p, f.string()), "");
    EXPECT_EQ(noter_reussite(p, gain(code_du_pack(3), 5)), "");
    EXPECT_EQ(lire(f), ENTETE + ligne(code_du_pack(3), 5));
    EXPECT_TRUE(fs::exists(f.parent_path() / "defis.illisible"));
    fs::remove_all(d);
}

// What is no file in its place is never opened to wait on: a FIFO, or a link to a device, is put
// aside as it is; a link to a good file is the file.
TEST(Progres, CeQuiNEstPasUnFichierEstMisDeCote) {
    const fs::path d = dossier("pas_un_fichier");
    const fs::path f = d / "plateau" / "defis";
    const fs::path bon = d / "bon";
    const std::string tube = f.string() + "-tube";
    ecrire(bon, ENTETE + ligne(code_du_pack(2), 4));
    enum t_sorte { tube_, lien_vers_un_peripherique, lien_vers_un_tube, lien_vers_un_fichier };
    const struct {
        const char *nom;
        t_sorte sorte;
        bool mis_de_cote;
    } cas[] = {
        {"a FIFO", tube_, true},
        {"a link to a device", lien_vers_un_peripherique, true},
        {"a link to a FIFO", lien_vers_un_tube, true},
        {"a link to a good file", lien_vers_un_fichier, false},
    };
    for (const auto &c : cas) {
        fs::remove_all(f.parent_path());
        fs::create_directories(f.parent_path());
        switch (c.sorte) {
        case tube_:
            ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
            break;
        case lien_vers_un_peripherique:
            fs::create_symlink("/dev/null", f);
            break;
        case lien_vers_un_tube:
            ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
            fs::create_symlink(tube, f);
            break;
        case lien_vers_un_fichier:
            fs::create_symlink(bon, f);
            break;
        }
        const fs::file_type avant = fs::symlink_status(f).type();
        t_progres p;
        const std::string message = charger_progres(p, f.string());
        EXPECT_TRUE(p.gardable) << c.nom;
        if (c.mis_de_cote) {
            EXPECT_NE(message.find("n'était pas un fichier ordinaire"), std::string::npos)
                << c.nom << ": " << message;
            EXPECT_FALSE(fs::exists(fs::symlink_status(f))) << c.nom;
            EXPECT_EQ(fs::symlink_status(f.string() + ".illisible").type(), avant)
                << c.nom << ": not put aside as it was";
            EXPECT_TRUE(p.palmares.defis.empty()) << c.nom;
        } else {
            EXPECT_EQ(message, "") << c.nom;
            EXPECT_EQ(meilleur(p, code_du_pack(2)), 4) << c.nom;
        }
    }
    fs::remove_all(d);
}

TEST(Progres, CeQuiNePeutEtreLuNEstJamaisEcrase) {
    const fs::path d = dossier("illisible");
    // A folder where the file should be: it cannot be read, nor is it touched.
    const fs::path f = d / "plateau" / "defis";
    fs::create_directories(f / "dedans");
    t_progres p;
    std::string message = charger_progres(p, f.string());
    EXPECT_FALSE(p.gardable);
    EXPECT_NE(message.find("n'ont pas pu être lus"), std::string::npos) << message;
    EXPECT_EQ(noter_reussite(p, gain(code_du_pack(1), 4)), "");
    EXPECT_EQ(meilleur(p, code_du_pack(1)), 4); // kept for this game alone
    EXPECT_TRUE(fs::is_directory(f / "dedans"));
    // A file where a folder should be.
    ecrire(d / "fichier", "x");
    message = charger_progres(p, (d / "fichier" / "plateau" / "defis").string());
    EXPECT_FALSE(p.gardable);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(lire(d / "fichier"), "x");
    // Nowhere to keep it.
    message = charger_progres(p, "");
    EXPECT_FALSE(p.gardable);
    EXPECT_NE(message.find("XDG_STATE_HOME"), std::string::npos) << message;
    EXPECT_EQ(noter_reussite(p, gain(code_du_pack(1), 4)), "");
    fs::remove_all(d);
}

TEST(Progres, LesRecordsSontGardesEtFusionnes) {
    const fs::path d = dossier("records");
    const fs::path f = d / "etat" / "plateau" / "defis";
    const std::string a = code_du_pack(1);
    const std::string b = code_du_pack(2);
    const std::string c = code_du_pack(3);
    t_progres p;
    EXPECT_EQ(charger_progres(p, f.string()), ""); // no file yet: nothing to say
    EXPECT_TRUE(p.gardable);
    EXPECT_FALSE(fs::exists(d)); // nor is anything made before a success
    EXPECT_EQ(noter_reussite(p, gain(a, 9)), "");
    // The folders made for it are the user's alone.
    for (const fs::path &cree : {d / "etat", d / "etat" / "plateau"}) {
        EXPECT_EQ(fs::status(cree).permissions() & fs::perms::all, fs::perms::owner_all) << cree;
    }
    EXPECT_EQ(lire(f), ENTETE + ligne(a, 9));
    // A worse count changes nothing, a better one is kept.
    EXPECT_EQ(noter_reussite(p, gain(a, 12)), "");
    EXPECT_EQ(meilleur(p, a), 9);
    EXPECT_EQ(noter_reussite(p, gain(a, 4)), "");
    EXPECT_EQ(meilleur(p, a), 4);
    // Another game writes the file meanwhile: its records are kept beside this one's, the better
    // of the two for a challenge both solved.
    t_palmares autre;
    noter(autre, gain(a, 2));
    noter(autre, gain(b, 7));
    ecrire(f, texte_du_palmares(autre));
    EXPECT_EQ(noter_reussite(p, gain(c, 6)), "");
    t_palmares relu;
    ASSERT_TRUE(lire_progres(lire(f), relu));
    EXPECT_EQ(relu.defis.size(), 3u);
    EXPECT_EQ(relu.defis.at(a).coups, 2);
    EXPECT_EQ(relu.defis.at(b).coups, 7);
    EXPECT_EQ(relu.defis.at(c).coups, 6);
    EXPECT_EQ(meilleur(p, b), 7);
    EXPECT_EQ(meilleur(p, code_du_pack(4)), std::nullopt);
    // A record carried in (from the page, say) is merged the same way.
    t_palmares apporte;
    noter(apporte, gain(c, 1));
    noter(apporte, gain(code_du_pack(5), 3));
    bool garde = false;
    EXPECT_EQ(ajouter_au_progres(p, apporte, garde), "");
    EXPECT_TRUE(garde);
    ASSERT_TRUE(lire_progres(lire(f), relu));
    EXPECT_EQ(relu.defis.size(), 4u);
    EXPECT_EQ(relu.defis.at(c).coups, 1);
    EXPECT_EQ(relu.defis.at(c).mention, t_mention::au_par);
    // A file damaged meanwhile is put aside, and this game's records written.
    ecrire(f, "abîmé");
    const std::string message = noter_reussite(p, gain(code_du_pack(4), 3));
    EXPECT_NE(message.find("mis de côté"), std::string::npos) << message;
    EXPECT_EQ(lire(f.parent_path() / "defis.illisible"), "abîmé");
    ASSERT_TRUE(lire_progres(lire(f), relu));
    EXPECT_EQ(relu.defis.size(), 5u);
    // No file is left beside it but the one put aside, and the lock that the saves wait on.
    std::vector<std::string> noms;
    for (const auto &e : fs::directory_iterator(f.parent_path())) {
        noms.push_back(e.path().filename().string());
    }
    std::sort(noms.begin(), noms.end());
    EXPECT_EQ(noms, (std::vector<std::string>{"defis", "defis.illisible", "defis.verrou"}));
    fs::remove_all(d);
}

// Games that win at the same moment, each of which read the file when it started: every one's
// record is kept, whatever the order in which their reads and saves fall. Two games, then four,
// 200 times, with the rest of the pack already kept so that each read and save takes a while.
TEST(Progres, DesJeuxQuiGagnentEnsembleGardentChacunLeurRecord) {
    const fs::path d = dossier("ensemble");
    const fs::path f = d / "plateau" / "defis";
    const std::int32_t taille_du_pack = static_cast<std::int32_t>(pack_de_defis().size());
    ASSERT_GT(taille_du_pack, 8);
    t_palmares deja;
    for (std::int32_t n = 5; n <= taille_du_pack; ++n) {
        noter(deja, gain(code_du_pack(n), n));
    }
    const std::string avant = texte_du_palmares(deja);
    std::vector<std::string> codes;
    for (std::int32_t n = 1; n <= 4; ++n) {
        codes.push_back(code_du_pack(n));
    }
    for (const int jeux : {2, 4}) {
        for (int tour = 0; tour < 200 && !HasFailure(); ++tour) {
            ecrire(f, avant);
            // The games start, read the file, and wait for the end of this pipe to win.
            int depart[2];
            ASSERT_EQ(pipe(depart), 0);
            std::fflush(nullptr);
            std::vector<pid_t> enfants;
            for (int j = 0; j < jeux; ++j) {
                const pid_t enfant = fork();
                if (enfant == 0) {
                    close(depart[1]);
                    t_progres p;
                    const bool lu = charger_progres(p, f.string()).empty() && p.gardable;
                    char rien = 0;
                    const bool parti = read(depart[0], &rien, 1) == 0;
                    const bool garde = noter_reussite(p, gain(codes[j], 3 + j)).empty();
                    std::_Exit(lu && parti && garde ? 0 : 1);
                }
                ASSERT_GT(enfant, 0);
                enfants.push_back(enfant);
            }
            close(depart[0]);
            close(depart[1]);
            for (const pid_t enfant : enfants) {
                int statut = 0;
                ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
                EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
            }
            t_palmares relu;
            ASSERT_TRUE(lire_progres(lire(f), relu)) << jeux << " games, round " << tour;
            for (int j = 0; j < jeux; ++j) {
                const auto gagne = relu.defis.find(codes[j]);
                EXPECT_TRUE(gagne != relu.defis.end() && gagne->second.coups == 3 + j)
                    << jeux << " games, round " << tour << ": game " << j << "'s record is lost";
            }
            EXPECT_EQ(relu.defis.size(), deja.defis.size() + jeux);
        }
    }
    fs::remove_all(d);
}

} // namespace
