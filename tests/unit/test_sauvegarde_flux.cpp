// Saves into the program's own descriptors, another process's, FIFOs; what a failed save leaves
// open, the reason of a failed read, and the copy that the reader and the dialogue name.
#include "sauvegardes_disputees.h"

namespace {

using namespace disputes;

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
