// The file layer's own pieces, each against a table: Windows-1252 read into UTF-8, the check of
// UTF-8, a name's lengths along its path, what a read that must find a regular file finds, the
// platform's calls at their bounds, and where the reader finds a copy.
#include "aide.h"
#include "fichiers/appels.h"
#include "fichiers/cp1252.h"
#include "fichiers/lecture.h"
#include "fichiers/noms.h"
#include "fichiers/sauvegarde.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// UTF-8 of a code point up to U+FFFF, written out here apart from the layer's own way.
std::string utf8(std::uint32_t p) {
    if (p < 0x80) {
        return std::string(1, static_cast<char>(p));
    }
    if (p < 0x800) {
        return {static_cast<char>(0xC0 + p / 64), static_cast<char>(0x80 + p % 64)};
    }
    return {static_cast<char>(0xE0 + p / 4096), static_cast<char>(0x80 + p / 64 % 64),
            static_cast<char>(0x80 + p % 64)};
}

// The code point of each of the 32 bytes from 0x80 that Windows-1252 does not read as Latin-1;
// the five it leaves unassigned stand for the control characters of their numbers.
constexpr std::array<std::uint32_t, 32> DE_80_A_9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Every byte both ways: alone, it is UTF-8 exactly when it is ASCII; read as Windows-1252 it
// gives its character's UTF-8, which is UTF-8; and all 256 in a row give the whole table's.
TEST(Fichiers, LesOctetsDeWindows1252EnUtf8) {
    std::string tous, attendu;
    for (int o = 0; o < 256; ++o) {
        const std::uint32_t p = o >= 0x80 && o < 0xA0 ? DE_80_A_9F[o - 0x80] : o;
        std::string t(1, static_cast<char>(o));
        EXPECT_EQ(est_utf8(t), o < 0x80) << o;
        depuis_1252(t);
        EXPECT_EQ(t, utf8(p)) << o;
        EXPECT_TRUE(est_utf8(t)) << o;
        tous += static_cast<char>(o);
        attendu += utf8(p);
    }
    depuis_1252(tous);
    EXPECT_EQ(tous, attendu);
}

// The length of the sequence that each first byte starts (0: none), and the least second byte
// that keeps it short, no surrogate and within U+10FFFF, apart from the layer's own way.
int longueur_utf8(int o) {
    return o < 0x80 ? 1 : o < 0xC2 ? 0 : o < 0xE0 ? 2 : o < 0xF0 ? 3 : o < 0xF5 ? 4 : 0;
}

TEST(Fichiers, LesSequencesUtf8) {
    for (int o = 0; o < 256; ++o) {
        const int n = longueur_utf8(o);
        const char bas = o == 0xE0 ? '\xA0' : o == 0xF0 ? '\x90' : '\x80';
        const char haut = o == 0xED ? '\x9F' : o == 0xF4 ? '\x8F' : '\xBF';
        // A byte that starts nothing is followed as the longest sequence would be.
        std::string t(1, static_cast<char>(o));
        for (int k = 1; k < (n == 0 ? 4 : n); ++k) {
            t += k == 1 ? bas : '\x80';
        }
        EXPECT_EQ(est_utf8(t), n > 0) << o;
        if (n < 2) {
            continue;
        }
        std::string h = t;
        h[1] = haut;
        EXPECT_TRUE(est_utf8(h)) << o << ", highest second byte";
        // Cut short, with the byte that would end it still there past the end.
        EXPECT_FALSE(est_utf8(std::string_view(t).substr(0, t.size() - 1))) << o << ", cut short";
        std::string apres = t;
        apres.back() = 'a';
        EXPECT_FALSE(est_utf8(apres)) << o << ", a byte that continues nothing";
        // One step past the bounds: too long a form, a surrogate, beyond U+10FFFF.
        if (o == 0xE0 || o == 0xF0) {
            t[1] = static_cast<char>(bas - 1);
            EXPECT_FALSE(est_utf8(t)) << o << ", longer than needed";
        }
        if (o == 0xED || o == 0xF4) {
            h[1] = static_cast<char>(haut + 1);
            EXPECT_FALSE(est_utf8(h)) << o << ", past the bound";
        }
    }
    EXPECT_TRUE(est_utf8("déjà \xE2\x82\xAC \xF0\x9F\x98\x80"));
}

TEST(Fichiers, LongueursDesNomsLeLongDuChemin) {
    const std::string n255(255, 'n'), n256(256, 'n');
    const struct {
        std::string chemin;
        bool permis;
    } cas[] = {
        {n255, true},
        {n256, false},
        {"/" + n255, true},
        {"/" + n256, false},
        {n255 + "/" + n255, true}, // each name counts apart, its slash not included
        {n255 + "/" + n256, false},
        {"a/" + n255 + "/b", true},
        {"a/" + n256 + "/b", false},
        {n255 + "/", true},
        {"", true},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(noms_de_longueur_permise(c.chemin), c.permis) << c.chemin.size();
    }
}

// What a read that must find a regular file finds in a name's place, never waiting on it.
TEST(Fichiers, CeQueTrouveUneLectureDeFichierOrdinaire) {
    const fs::path d = fs::absolute("regulier");
    fs::create_directories(d / "dossier");
    aide::ecrire_fichier_entier(d / "fichier", "octets");
    ASSERT_EQ(mkfifo((d / "tube").c_str(), 0600), 0);
    fs::create_symlink("fichier", d / "vers_fichier");
    fs::create_symlink("tube", d / "vers_tube");
    fs::create_symlink("/dev/null", d / "vers_null");
    fs::create_symlink("dossier", d / "vers_dossier");
    fs::create_symlink("absent", d / "pendant");
    const struct {
        std::string nom;
        t_lecture_reguliere attendu;
    } cas[] = {
        {"fichier", t_lecture_reguliere::lu},
        {"vers_fichier", t_lecture_reguliere::lu},
        {"absent", t_lecture_reguliere::absent},
        {"pendant", t_lecture_reguliere::absent},
        {"tube", t_lecture_reguliere::tube},
        {"vers_tube", t_lecture_reguliere::lien},
        {"vers_null", t_lecture_reguliere::lien},
        {"vers_dossier", t_lecture_reguliere::lien},
        {"dossier", t_lecture_reguliere::autre},
        {"/dev/null", t_lecture_reguliere::autre},
        {"fichier/dedans", t_lecture_reguliere::impossible},
    };
    for (const auto &c : cas) {
        std::string octets = "avant";
        int erreur = -1;
        EXPECT_EQ(lire_fichier_regulier((d / c.nom).string(), octets, 100, erreur), c.attendu)
            << c.nom;
        if (c.attendu == t_lecture_reguliere::lu) {
            EXPECT_EQ(octets, "octets") << c.nom;
            EXPECT_EQ(erreur, 0) << c.nom;
        }
        if (c.attendu == t_lecture_reguliere::impossible) {
            EXPECT_EQ(erreur, ENOTDIR) << c.nom;
        }
    }
    std::string octets;
    int erreur = 0;
    EXPECT_EQ(lire_fichier_regulier((d / "fichier").string(), octets, 5, erreur),
              t_lecture_reguliere::trop_long);
    fs::remove_all(d);
}

// A read that succeeds says no error, whatever errno held before it.
TEST(Fichiers, UneLectureReussieNeDitAucuneErreur) {
    aide::ecrire_fichier_entier("lu.txt", "octets");
    std::string octets;
    int erreur = -1;
    errno = EIO;
    EXPECT_EQ(lire_fichier_entier("lu.txt", octets, 100, erreur), t_lecture_entiere::lu);
    EXPECT_EQ(erreur, 0);
    EXPECT_EQ(octets, "octets");
    fs::remove("lu.txt");
}

// Only a number that can be a process's is asked of the system: the others, which would name
// process groups or every process, may always be running.
TEST(Fichiers, LesNumerosDeProcessus) {
    const pid_t fini = fork();
    if (fini == 0) {
        std::_Exit(0);
    }
    ASSERT_EQ(waitpid(fini, nullptr, 0), fini); // reaped: no process of that number now
    const struct {
        std::int64_t numero;
        bool existe;
    } cas[] = {
        {getpid(), true}, {fini, false},       {0, true},          {-1, true},
        {-2, true},       {0x7fffffff, false}, {0x80000000, true}, {0x1ffffffffLL, true},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(appels_du_systeme().processus_existe(c.numero), c.existe) << c.numero;
    }
}

// Writes that wait again: only O_NONBLOCK goes, the descriptor's other flags stay.
TEST(Fichiers, RendreBloquantNeTouchePasAuReste) {
    const int f =
        open("bloquant.txt", O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0600);
    ASSERT_GE(f, 0);
    EXPECT_EQ(appels_du_systeme().rendre_bloquant(f), 0);
    const int drapeaux = fcntl(f, F_GETFL);
    EXPECT_EQ(drapeaux & O_NONBLOCK, 0);
    EXPECT_NE(drapeaux & O_APPEND, 0);
    close(f);
    EXPECT_EQ(appels_du_systeme().rendre_bloquant(f), -1);
    fs::remove("bloquant.txt");
}

// A read asks the system for what the buffer holds, a billion bytes at most, and again when a
// signal cut it short.
std::vector<std::size_t> demandes;
int interruptions = 0;
std::int64_t lire_note(int, char *, std::size_t n) {
    demandes.push_back(n);
    if (interruptions > 0) {
        --interruptions;
        errno = EINTR;
        return -1;
    }
    return 0;
}

TEST(Fichiers, UneLectureDemandeCeQueLeTamponTient) {
    t_appels_fichiers a = appels_du_systeme();
    a.lire = &lire_note;
    fichiers_brancher(&a);
    char tampon[5];
    EXPECT_EQ(lire_fichier(3, tampon, sizeof tampon), 0);
    interruptions = 2;
    EXPECT_EQ(lire_fichier(3, nullptr, (std::size_t{1} << 31) + 7), 0);
    fichiers_brancher(nullptr);
    EXPECT_EQ(demandes, (std::vector<std::size_t>{5, std::size_t{1} << 30, std::size_t{1} << 30,
                                                  std::size_t{1} << 30}));
}

// The reader names a copy only where a save in place keeps one, and only when it holds
// something: beside the file when that name is a copy of the layer's own, else in the user's
// state folder; never for what has no folder of its own to hold one.
TEST(Fichiers, OuLeLecteurTrouveUneCopie) {
    const fs::path d = fs::absolute("copies");
    const fs::path f = d / "f.xml";
    const fs::path etat = fs::path(std::getenv("XDG_STATE_HOME")) / "plateau" / "copies";
    std::string nom;
    for (const char o : (fs::canonical(fs::current_path()) / "copies" / "f.xml").string()) {
        nom += o == '/' ? std::string("%2F") : o == '%' ? std::string("%25") : std::string(1, o);
    }
    enum t_a_cote { rien, vide, plein, dossier, lien, deux_noms };
    const char *const UN_DOSSIER = "/"; // in the state folder: a folder there
    const struct {
        const char *commentaire;
        t_a_cote a_cote;
        const char *dans_l_etat; // nullptr: none
        int trouvee;             // 0: none, 1: beside, 2: in the state folder
    } cas[] = {
        {"no copy", rien, nullptr, 0},
        {"an empty copy", vide, nullptr, 0},
        {"a copy beside", plein, nullptr, 1},
        {"a copy beside, one in the state folder too", plein, "B", 1},
        {"an empty copy beside, which is the copy", vide, "B", 0},
        {"a copy in the state folder", rien, "B", 2},
        {"an empty one in the state folder", rien, "", 0},
        {"a folder beside", dossier, "B", 2},
        {"a link beside", lien, "B", 2},
        {"a file of two names beside", deux_noms, "B", 2},
        {"a folder in the state folder", rien, UN_DOSSIER, 0},
    };
    for (const auto &c : cas) {
        fs::remove_all(d);
        fs::remove_all(etat);
        fs::create_directories(d);
        aide::ecrire_fichier_entier(f, "damaged");
        aide::ecrire_fichier_entier(d / "autre", "A");
        const std::string a_cote = f.string() + "~";
        switch (c.a_cote) {
        case rien:
            break;
        case vide:
            aide::ecrire_fichier_entier(a_cote, "");
            break;
        case plein:
            aide::ecrire_fichier_entier(a_cote, "A");
            break;
        case dossier:
            fs::create_directories(a_cote);
            break;
        case lien:
            fs::create_symlink("autre", a_cote);
            break;
        case deux_noms:
            fs::create_hard_link(d / "autre", a_cote);
            break;
        }
        if (c.dans_l_etat == UN_DOSSIER) {
            fs::create_directories(etat / nom / "dedans");
        } else if (c.dans_l_etat != nullptr) {
            fs::create_directories(etat);
            aide::ecrire_fichier_entier(etat / nom, c.dans_l_etat);
        }
        std::string copie = "rien";
        const bool trouvee = copie_gardee(f.string(), copie);
        EXPECT_EQ(trouvee, c.trouvee != 0) << c.commentaire;
        if (c.trouvee == 1) {
            EXPECT_EQ(copie, a_cote) << c.commentaire;
        } else if (c.trouvee == 2) {
            EXPECT_EQ(copie, (etat / nom).string()) << c.commentaire;
        }
    }
    // What a save never writes in place with a copy: one of this process's descriptors (even
    // with something in the state folder under its name), what only the system can follow, a
    // loop of links.
    fs::create_symlink("boucle", d / "boucle");
    std::string descripteur;
    for (const char o : (fs::canonical("/proc/self/fd") / "1").string()) {
        descripteur += o == '/' ? std::string("%2F") : std::string(1, o);
    }
    fs::create_directories(etat);
    aide::ecrire_fichier_entier(etat / descripteur, "B");
    for (const std::string &nom_sans :
         {std::string("/dev/stdout"), std::string("/proc/self/fd/1"),
          "/proc/" + std::to_string(getppid()) + "/fd/1", (d / "boucle").string()}) {
        std::string copie;
        EXPECT_FALSE(copie_gardee(nom_sans, copie)) << nom_sans;
    }
    fs::remove_all(d);
    fs::remove_all(etat);
}

} // namespace
