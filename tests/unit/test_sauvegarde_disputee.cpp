// Saves that hold against another saver, a reader and a kill at any call, in place and in one
// step, and the files that killed saves leave.
#include "sauvegardes_disputees.h"

namespace {

using namespace disputes;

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

// In a closed folder with no copy there, and no state folder of the user's to keep one in,
// nothing can keep the old bytes: a kill tears the file only between the pieces of the one write
// of its text, or before its cut, and nowhere else.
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
        unsetenv("XDG_STATE_HOME");
        unsetenv("HOME");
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

// A folder that takes no new file, as the seams have it for the test's folder, so that this runs
// as any user; the user's state folder takes them.
std::string dossier_ferme;
int ecritures_faites = 0;
int ecriture_en_panne = 0;
bool dans_le_dossier_ferme(const char *c) { return std::string_view(c).starts_with(dossier_ferme); }
t_appels_fichiers appels_d_un_dossier_ferme() {
    t_appels_fichiers a = appels_comptes();
    a.creer_anonyme = [](const char *c) {
        compter('a');
        if (dans_le_dossier_ferme(c)) {
            errno = EACCES;
            return -1;
        }
        return natifs().creer_anonyme(c);
    };
    a.ouvrir = [](const char *c, int d) {
        compter('o');
        if ((d & O_CREAT) != 0 && dans_le_dossier_ferme(c)) {
            errno = EACCES;
            return -1;
        }
        return natifs().ouvrir(c, d);
    };
    return a;
}

// In a folder that takes no new file and holds no copy, the old bytes wait in the user's state
// folder: killed at every call, the file is whole, or refused naming that copy, which is whole;
// a failed save puts the file back; the next save leaves the new state, and no copy behind.
TEST_F(SauvegardeDisputee, DossierFermeSansCopieGardeLaSienneDansLEtat) {
    const t_etats &e = etats();
    dossier_ferme = dossier.string() + "/";
    const t_appels_fichiers a = appels_d_un_dossier_ferme();
    const fs::path copies = fs::path(std::getenv("XDG_STATE_HOME")) / "plateau" / "copies";
    const auto copies_restantes = [&] {
        return fs::exists(copies) ? aide::contenu_du_dossier(copies) : std::vector<std::string>{};
    };
    // Named after the file's full path, in one name.
    std::string nom;
    for (const char o : (fs::canonical(dossier) / "etat.xml").string()) {
        nom += o == '/' ? std::string("%2F") : o == '%' ? std::string("%25") : std::string(1, o);
    }
    const std::string copie = (copies / nom).string();
    int coups = 0, dechires = 0;
    for (appel_fatal = 1;; ++appel_fatal) {
        aide::ecrire_fichier_entier(cible, e.a);
        const bool fini = dans_un_enfant([&] {
            fichiers_brancher(&a);
            appels_faits = 0;
            return remplacer_fichier(cible.string(), e.c).issue == t_issue_ecriture::faite;
        });
        if (fini) {
            break;
        }
        ++coups;
        const std::string faute = apres_un_coup_fatal(cible.string(), {e.a, e.c}, copie);
        ASSERT_EQ(faute, "") << "killed at call " << appel_fatal;
        dechires +=
            aide::lire_fichier_entier(cible) != e.a && aide::lire_fichier_entier(cible) != e.c;
        fichiers_brancher(&a);
        appel_fatal = 0;
        ASSERT_EQ(remplacer_fichier(cible.string(), e.b).issue, t_issue_ecriture::faite);
        fichiers_brancher(nullptr);
        ASSERT_EQ(aide::lire_fichier_entier(cible), e.b) << "after the kill at " << appel_fatal;
        EXPECT_EQ(copies_restantes(), std::vector<std::string>{}) << "after the kill at " << coups;
        appel_fatal = coups + 1;
    }
    EXPECT_GT(coups, 20);   // fewer kills than calls of a save in place: the seams are not used
    EXPECT_GT(dechires, 0); // the kills that fell inside the file's write, its copy named
    EXPECT_EQ(aide::lire_fichier_entier(cible), e.c);
    EXPECT_FALSE(fs::exists(cible.string() + "~"));
    EXPECT_EQ(copies_restantes(), std::vector<std::string>{});
    // A write that fails: the file's old bytes put back, or, in the copy's, the save made without
    // it; no copy left either way.
    t_appels_fichiers en_panne = appels_d_un_dossier_ferme();
    en_panne.ecrire = [](int d, const char *o, std::size_t n) -> std::int64_t {
        if (++ecritures_faites == ecriture_en_panne) {
            errno = EIO;
            return -1;
        }
        return natifs().ecrire(d, o, n < 1000 ? n : 1000);
    };
    appel_fatal = 0;
    for (ecriture_en_panne = 1;; ++ecriture_en_panne) {
        aide::ecrire_fichier_entier(cible, e.a);
        ecritures_faites = 0;
        fichiers_brancher(&en_panne);
        const t_resultat_ecriture r = remplacer_fichier(cible.string(), e.c);
        fichiers_brancher(nullptr);
        EXPECT_EQ(aide::lire_fichier_entier(cible), r.issue == t_issue_ecriture::faite ? e.c : e.a)
            << "a failure at write " << ecriture_en_panne;
        EXPECT_EQ(copies_restantes(), std::vector<std::string>{})
            << "a failure at write " << ecriture_en_panne;
        if (ecritures_faites < ecriture_en_panne) {
            break; // no write failed: all were tried
        }
    }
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

} // namespace
