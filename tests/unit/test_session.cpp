// The game session: moves with their reasons, undo and redo, saving and opening, and the same
// records as the dialogue fed the equivalent answers.
#include "aide.h"
#include "dialogue/dialogue.h"
#include "invariant.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// One step of a table: a move and what it must give.
struct t_pas {
    const char *commentaire;
    enum { poser, retirer, mode, reinitialiser, annuler, retablir } sorte;
    std::int32_t piece = 0, rotation = 0, colonne = 0;
    std::int32_t issue = 0;        // the refusal's value, or 1 / 0 for the moves that say yes or no
    std::string_view ligne_0 = {}; // the bottom board line afterwards, when given
};

constexpr std::int32_t fait_pose = static_cast<std::int32_t>(t_refus_pose::aucun);
constexpr std::int32_t fait_retrait = static_cast<std::int32_t>(t_refus_retrait::aucun);
constexpr std::int32_t pose(t_refus_pose r) { return static_cast<std::int32_t>(r); }
constexpr std::int32_t retrait(t_refus_retrait r) { return static_cast<std::int32_t>(r); }

const t_pas partie[] = {
    {"the knight in column 0", t_pas::poser, ID_CHEVALIER, 0, 0, fait_pose, "1 0 0 0 0 0"},
    {"nothing on the knight", t_pas::poser, ID_TOUR_1, 0, 0, pose(t_refus_pose::sur_chevalier)},
    {"the knight is laid once", t_pas::poser, ID_CHEVALIER, 0, 3, pose(t_refus_pose::deja_pose)},
    {"the cube waits for game mode", t_pas::poser, ID_CUBE, 0, 1,
     pose(t_refus_pose::pas_dans_ce_mode)},
    {"a tower in column 1", t_pas::poser, ID_TOUR_1, 0, 1, fait_pose, "1 6 0 0 0 0"},
    {"a column that does not exist", t_pas::poser, ID_TOUR_2, 0, 6,
     pose(t_refus_pose::hors_plateau)},
    {"a piece off the board does not come off", t_pas::retirer, ID_TOUR_2, 0, 0,
     retrait(t_refus_retrait::pas_sur_le_plateau)},
    {"the tower comes off", t_pas::retirer, ID_TOUR_1, 0, 0, fait_retrait, "1 0 0 0 0 0"},
    {"undo puts it back", t_pas::annuler, 0, 0, 0, 1, "1 6 0 0 0 0"},
    {"redo takes it off again", t_pas::retablir, 0, 0, 0, 1, "1 0 0 0 0 0"},
    {"nothing more to redo", t_pas::retablir, 0, 0, 0, 0, "1 0 0 0 0 0"},
    {"into game mode", t_pas::mode, 0, 0, 0, 1},
    {"once only", t_pas::mode, 0, 0, 0, 0},
    {"starting pieces stay in game", t_pas::retirer, ID_CHEVALIER, 0, 0,
     retrait(t_refus_retrait::piece_de_depart_en_jeu)},
    {"the typical turn", t_pas::poser, ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 2, fait_pose,
     "1 0 22 22 27 0"},
    {"a small staircase off balance", t_pas::poser, ID_PETIT_ESCALIER_1, R_DROITE_DROITE, 1,
     pose(t_refus_pose::equilibre)},
    {"an upright small staircase in column 5", t_pas::poser, ID_PETIT_ESCALIER_2, R_HAUT_GAUCHE, 5,
     fait_pose},
    {"undo the staircase", t_pas::annuler, 0, 0, 0, 1, "1 0 22 22 27 0"},
    {"the cube on the staircase", t_pas::poser, ID_CUBE, 0, 3, fait_pose},
    {"the staircase is held down", t_pas::retirer, ID_GRAND_ESCALIER, 0, 0,
     retrait(t_refus_retrait::piece_dessus)},
    {"a new move forgets what was undone", t_pas::retablir, 0, 0, 0, 0},
    {"a new game", t_pas::reinitialiser, 0, 0, 0, 1, "0 0 0 0 0 0"},
    {"undo the new game", t_pas::annuler, 0, 0, 0, 1, "1 0 22 22 27 0"},
};

std::string ligne_du_bas(const t_jeu &jeu) {
    std::string s;
    for (std::int32_t c = 0; c < TAILLE_PLATEAU; ++c) {
        s += std::to_string(jeu.matrice_etat[0][c]);
        s += c < TAILLE_PLATEAU - 1 ? " " : "";
    }
    return s;
}

TEST(Session, UnePartieEnTable) {
    t_session s;
    for (const t_pas &p : partie) {
        const std::string avant(s.texte_etat());
        std::int32_t issue = 0;
        switch (p.sorte) {
        case t_pas::poser:
            issue = static_cast<std::int32_t>(s.poser(p.piece, p.rotation, p.colonne).refus);
            break;
        case t_pas::retirer:
            issue = static_cast<std::int32_t>(s.retirer(p.piece));
            break;
        case t_pas::mode:
            issue = s.mode_jeu();
            break;
        case t_pas::reinitialiser:
            s.reinitialiser();
            issue = 1;
            break;
        case t_pas::annuler:
            issue = s.annuler();
            break;
        case t_pas::retablir:
            issue = s.retablir();
            break;
        }
        EXPECT_EQ(issue, p.issue) << p.commentaire;
        const bool refuse = (p.sorte == t_pas::poser && issue != fait_pose) ||
                            (p.sorte == t_pas::retirer && issue != fait_retrait) ||
                            (p.sorte != t_pas::poser && p.sorte != t_pas::retirer && issue == 0);
        if (refuse) {
            EXPECT_EQ(s.texte_etat(), avant) << p.commentaire << ": a refusal changed it";
        }
        if (!p.ligne_0.empty()) {
            EXPECT_EQ(ligne_du_bas(s.jeu()), p.ligne_0) << p.commentaire;
        }
        EXPECT_EQ(verifier_plateau(s.jeu()), 1) << p.commentaire;
    }
}

TEST(Session, ApercuEtPiecesOffertes) {
    t_session s;
    const auto ajout = s.pieces_offertes(true);
    const auto retrait_possible = s.pieces_offertes(false);
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        EXPECT_EQ(ajout[k], s.jeu().piece[k].piece_de_depart == OUI) << k;
        EXPECT_FALSE(retrait_possible[k]) << k;
    }
    s.poser(ID_TOUR_2, 0, 4);
    s.mode_jeu();
    // The preview changes nothing, and gives the cells that the drop then fills.
    const std::string avant(s.texte_etat());
    const t_pose apercu = s.apercu(ID_PETIT_ESCALIER_2, R_GAUCHE_GAUCHE, 3);
    EXPECT_EQ(s.texte_etat(), avant);
    ASSERT_EQ(apercu.refus, t_refus_pose::aucun);
    EXPECT_EQ(apercu.ligne, 2); // on the tower, its end cell hanging over column 3
    ASSERT_EQ(apercu.cellules.nombre, 2);
    EXPECT_EQ(s.apercu(ID_PETIT_ESCALIER_2, R_GAUCHE_GAUCHE, 4).refus, t_refus_pose::equilibre);
    // A cube is laid in any rotation asked: it has none.
    EXPECT_EQ(s.apercu(ID_CUBE, 5, 4).ligne, 2);
    EXPECT_EQ(s.apercu(ID_GRAND_ESCALIER, R_HAUT_DROITE, 4).refus, t_refus_pose::aucun);
    EXPECT_EQ(s.apercu(ID_GRAND_ESCALIER, R_AUCUNE, 0).refus, t_refus_pose::hors_plateau);
    s.poser(ID_PETIT_ESCALIER_2, R_GAUCHE_GAUCHE, 3);
    for (std::int32_t k = 0; k < apercu.cellules.nombre; ++k) {
        const t_case &c = apercu.cellules.cases[k];
        EXPECT_EQ(s.jeu().matrice_etat[c.ligne][c.colonne], c.code);
    }
    EXPECT_EQ(s.jeu().matrice_etat[2][3], M_PETIT_ESCALIER_2_GAUCHE_GAUCHE);
    EXPECT_EQ(s.jeu().matrice_etat[1][3], M_VIDE);
    EXPECT_TRUE(s.pieces_offertes(false)[ID_PETIT_ESCALIER_2]);
}

TEST(Session, ModifieeDepuisLaDerniereSauvegarde) {
    t_session s;
    EXPECT_FALSE(s.modifiee());
    s.poser(ID_PRINCESSE, 0, 0);
    EXPECT_TRUE(s.modifiee());
    ASSERT_EQ(s.enregistrer("m.xml", 12).issue, t_issue_ecriture::faite);
    EXPECT_FALSE(s.modifiee());
    EXPECT_EQ(aide::lire_fichier_entier("m.xml"), s.texte_etat());
    EXPECT_EQ(s.jeu().niveau, 12);
    s.annuler();
    EXPECT_TRUE(s.modifiee());
    s.retablir();
    EXPECT_FALSE(s.modifiee()); // back to what the file holds, the save's answers too
    EXPECT_EQ(aide::lire_fichier_entier("m.xml"), s.texte_etat());
    // A save that fails leaves the state to save, and keeps the answers as the dialogue does.
    EXPECT_EQ(s.enregistrer("sans/dossier.xml", 13).issue, t_issue_ecriture::echouee);
    EXPECT_TRUE(s.modifiee());
    EXPECT_EQ(s.jeu().niveau, 13);
    // Opening is a step; the state opened is the one saved.
    t_refus refus;
    ASSERT_TRUE(s.ouvrir_fichier("m.xml", refus)) << refus.raison;
    EXPECT_FALSE(s.modifiee());
    EXPECT_EQ(s.texte_etat(), aide::lire_fichier_entier("m.xml"));
    EXPECT_TRUE(s.annuler());
    EXPECT_EQ(s.jeu().niveau, 13);
}

TEST(Session, OuvrirRefuseGardeLEtat) {
    t_session s;
    s.poser(ID_CHEVALIER, 0, 3);
    s.enregistrer("o.xml", 2);
    std::string texte = aide::lire_fichier_entier("o.xml");
    s.poser(ID_PRINCESSE, 0, 0);
    const std::string avant(s.texte_etat());
    t_refus refus;
    // The knight moved to a row that no drop reaches: the loader's line and reason.
    const std::size_t ligne = texte.find("<ligne>0</ligne>");
    ASSERT_NE(ligne, std::string::npos);
    texte.replace(ligne, 16, "<ligne>2</ligne>");
    EXPECT_FALSE(s.ouvrir_octets(texte, refus));
    EXPECT_EQ(refus.ligne, 11);
    EXPECT_NE(refus.raison.find("aucune suite de poses"), std::string::npos) << refus.raison;
    EXPECT_EQ(s.texte_etat(), avant);
    EXPECT_FALSE(s.ouvrir_octets("<jeu>", refus));
    EXPECT_EQ(refus.ligne, 2);
    EXPECT_FALSE(s.ouvrir_fichier("absent.xml", refus));
    EXPECT_EQ(s.texte_etat(), avant);
    EXPECT_TRUE(s.annuler()); // the princess's drop, not an open
    EXPECT_EQ(s.jeu().piece[ID_PRINCESSE].dans_le_jeu, NON);
}

// At least 1,000 steps back, and no more than the history holds.
TEST(Session, MilleEtVingtQuatrePasEnArriere) {
    t_session s;
    for (std::int32_t k = 0; k < 1100; ++k) {
        if (k % 2 == 0) {
            ASSERT_EQ(s.poser(ID_CUBE_AVEC_APPENDICE_1, 0, k % 12 / 2).refus, t_refus_pose::aucun);
        } else {
            ASSERT_EQ(s.retirer(ID_CUBE_AVEC_APPENDICE_1), t_refus_retrait::aucun);
        }
    }
    std::int32_t en_arriere = 0;
    while (s.annuler()) {
        ++en_arriere;
    }
    EXPECT_EQ(en_arriere, 1024);
    EXPECT_EQ(s.jeu().piece[ID_CUBE_AVEC_APPENDICE_1].dans_le_jeu, NON); // 1100 - 1024 steps in
    EXPECT_EQ(s.jeu().action.choix_enlever_ou_ajouter_piece, ENLEVER_PIECE);
    std::int32_t en_avant = 0;
    while (s.retablir()) {
        ++en_avant;
    }
    EXPECT_EQ(en_avant, 1024);
    EXPECT_EQ(verifier_plateau(s.jeu()), 1);
}

// The dialogue beside the session: a record of its own, swapped in while it reads the answers.
struct t_dialogue {
    t_jeu etat;
    void repondre(const std::string &reponses) {
        std::swap(jeu, etat);
        aide::executer(reponses, [] {
            while (tour_de_jeu() == 1) {
            }
        });
        std::swap(jeu, etat);
    }
};

std::string texte_de(const t_jeu &j) { return std::string(texte_etat_xml(j)); }

// What the test knows of each state of the session's history: the dialogue's record after the
// equivalent answers; after a change of mode, where the dialogue would still be in the turn that
// the next move's answers finish, the record before it, not to be compared.
struct t_entree {
    t_jeu dialogue;
    bool comparable;
};

// Ten thousand random steps. After each: the board's invariant, undo then redo giving back the
// same bytes, and the same state file as the dialogue's.
TEST(Session, DixMillePasAleatoiresCommeLeDialogue) {
    std::mt19937 alea(2026);
    auto tirer = [&](std::int32_t bas, std::int32_t haut) {
        return std::uniform_int_distribution<std::int32_t>(bas, haut)(alea);
    };
    t_jeu depart{};
    remettre_a_neuf(depart);
    t_session s;
    std::deque<t_entree> entrees = {{depart, true}};
    std::size_t courant = 0;
    std::vector<std::string> sauves; // files saved, for opening later
    std::int32_t pas_faits = 0, comparaisons = 0;

    for (std::int32_t n = 0; n < 10000; ++n) {
        // The dialogue's record from which this step's answers start; after a change of mode, the
        // record before it, which the next move's answers take into game mode.
        const bool apres_mode = !entrees[courant].comparable;
        const t_jeu base = entrees[courant].dialogue;
        const std::string avant(s.texte_etat());
        const std::int32_t menu = s.jeu().etat_jeu; // the answer that keeps the mode
        std::string reponses;
        bool pas = false;
        bool comparable = true;
        const std::int32_t sorte = tirer(0, 99);
        if (sorte < 45) {
            // Mostly a piece that the prompt offers, sometimes any.
            const auto offertes = s.pieces_offertes(true);
            std::vector<std::int32_t> choix;
            for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
                if (offertes[k] || tirer(0, 4) == 0) {
                    choix.push_back(k);
                }
            }
            const std::int32_t piece =
                choix.empty() ? tirer(0, NOMBRE_PIECES - 1)
                              : choix[static_cast<std::size_t>(
                                    tirer(0, static_cast<std::int32_t>(choix.size()) - 1))];
            const std::int32_t rotation = tirer(0, 7);
            const std::int32_t colonne = tirer(-1, 6);
            pas = s.poser(piece, rotation, colonne).refus == t_refus_pose::aucun;
            if (pas) {
                EXPECT_TRUE(offertes[piece]);
                reponses = std::to_string(menu) + " 1 " + std::to_string(piece) + " " +
                           (est_escalier(piece) ? std::to_string(rotation) + " " : "") +
                           std::to_string(colonne) + "\n";
            }
        } else if (sorte < 70) {
            // Mostly a piece on the board, which may still be held down.
            std::int32_t piece = tirer(0, NOMBRE_PIECES - 1);
            for (std::int32_t essai = 0; essai < 4 && s.jeu().piece[piece].dans_le_jeu == NON;
                 ++essai) {
                piece = tirer(0, NOMBRE_PIECES - 1);
            }
            pas = s.retirer(piece) == t_refus_retrait::aucun;
            if (pas) {
                reponses = std::to_string(menu) + " 0 " + std::to_string(piece) + "\n";
            }
        } else if (sorte < 75) {
            pas = s.mode_jeu();
            comparable = false;
        } else if (sorte < 77) {
            s.reinitialiser();
            pas = true;
            reponses = "2\n";
        } else if (sorte < 86) {
            const bool fait = s.annuler();
            EXPECT_EQ(fait, courant > 0) << "step " << n;
            courant -= fait ? 1 : 0;
        } else if (sorte < 95) {
            const bool fait = s.retablir();
            EXPECT_EQ(fait, courant + 1 < entrees.size()) << "step " << n;
            courant += fait ? 1 : 0;
        } else if (sorte < 98) {
            if (apres_mode) {
                continue; // the dialogue would save only after ending the turn: no equivalent
            }
            const std::int32_t niveau = tirer(-3, 40);
            ASSERT_EQ(s.enregistrer("s.xml", niveau).issue, t_issue_ecriture::faite);
            sauves.push_back(aide::lire_fichier_entier("s.xml"));
            const std::string niveau_lu =
                menu == ETAT_JEU_EN_JEU ? std::string() : " " + std::to_string(niveau);
            t_dialogue d{base};
            d.repondre("4 d.xml" + niveau_lu + "\n");
            EXPECT_EQ(aide::lire_fichier_entier("d.xml"), sauves.back()) << "step " << n;
            entrees[courant].dialogue = d.etat;
        } else if (!sauves.empty()) {
            auto au_hasard = [&](std::size_t taille) {
                return static_cast<std::size_t>(tirer(0, static_cast<std::int32_t>(taille) - 1));
            };
            std::string octets = sauves[au_hasard(sauves.size())];
            const bool abime = tirer(0, 3) == 0;
            if (abime) {
                octets[au_hasard(octets.size())] ^= 0x10;
            }
            t_refus refus;
            pas = s.ouvrir_octets(octets, refus);
            if (!pas) {
                EXPECT_TRUE(abime) << "step " << n << ": " << refus.raison;
                EXPECT_EQ(s.texte_etat(), avant) << "step " << n;
            } else {
                if (!abime) {
                    EXPECT_EQ(s.texte_etat(), octets) << "step " << n;
                }
                entrees.resize(courant + 1);
                entrees.push_back({s.jeu(), true});
                ++courant;
                pas = false; // recorded here: the dialogue opens it from the command line
                ++pas_faits;
            }
        }
        if (pas) {
            ++pas_faits;
            t_dialogue d{base};
            d.repondre(reponses);
            entrees.resize(courant + 1);
            entrees.push_back({d.etat, comparable});
            ++courant;
        } else if (sorte < 70 || (sorte >= 70 && sorte < 75)) {
            EXPECT_EQ(s.texte_etat(), avant) << "step " << n << ": a refusal changed it";
        }
        // The history keeps 1,024 steps back.
        while (entrees.size() > 1025 && courant > 0) {
            entrees.pop_front();
            --courant;
        }

        ASSERT_EQ(verifier_plateau(s.jeu()), 1) << "step " << n;
        const std::string maintenant(s.texte_etat());
        if (s.annuler()) {
            ASSERT_TRUE(s.retablir());
            ASSERT_EQ(s.texte_etat(), maintenant) << "step " << n;
        }
        if (entrees[courant].comparable) {
            ++comparaisons;
            ASSERT_EQ(texte_de(entrees[courant].dialogue), maintenant) << "step " << n;
        }
    }
    EXPECT_GT(pas_faits, 3000);
    EXPECT_GT(comparaisons, 7000);
}

// A record that a front end kept (the page's older keeping: the mode and the menu's last answer,
// then the state as a save writes it) is taken up in the mode it was in: game mode stays game
// mode with no piece of play on the board, piece-choice mode gives way to what the board says,
// and the menu's last answer comes back; undo and redo keep what was taken up.
TEST(Session, ReprendreGardeLeModeDeJeu) {
    t_session s;
    s.poser(ID_CHEVALIER, 0, 2);
    ASSERT_EQ(s.enregistrer("r1.xml", 5).issue, t_issue_ecriture::faite);
    const std::string sans_piece_de_jeu = aide::lire_fichier_entier("r1.xml");
    s.mode_jeu();
    s.poser(ID_CUBE, 0, 4);
    ASSERT_EQ(s.enregistrer("r2.xml", 5).issue, t_issue_ecriture::faite);
    const std::string avec_le_cube = aide::lire_fichier_entier("r2.xml");
    std::remove("r1.xml");
    std::remove("r2.xml");
    const struct {
        const char *commentaire;
        const std::string &etat;
        std::int32_t etat_jeu, choix_mode;
        std::int32_t mode_attendu, choix_attendu; // the mode, and the menu's last answer
    } cas[] = {
        {"game mode, only the knight on the board", sans_piece_de_jeu, ETAT_JEU_EN_JEU,
         ETAT_JEU_EN_JEU, ETAT_JEU_EN_JEU, ETAT_JEU_EN_JEU},
        {"piece-choice mode, only the knight", sans_piece_de_jeu, ETAT_JEU_CHOIX_PIECE,
         ETAT_JEU_REINITIALISATION, ETAT_JEU_CHOIX_PIECE, ETAT_JEU_REINITIALISATION},
        {"piece-choice mode asked, the cube on the board: game mode", avec_le_cube,
         ETAT_JEU_CHOIX_PIECE, ETAT_JEU_GENERER_FICHIER, ETAT_JEU_EN_JEU, ETAT_JEU_GENERER_FICHIER},
        {"an answer that the menu never gave: the file's", sans_piece_de_jeu, ETAT_JEU_EN_JEU, 9,
         ETAT_JEU_EN_JEU, ETAT_JEU_GENERER_FICHIER},
    };
    for (const auto &c : cas) {
        t_session r;
        t_refus refus;
        ASSERT_TRUE(r.reprendre(
            std::to_string(c.etat_jeu) + " " + std::to_string(c.choix_mode) + "\n" + c.etat, refus))
            << c.commentaire << ": " << refus.raison;
        EXPECT_EQ(r.jeu().action.choix_mode_de_jeu, c.choix_attendu) << c.commentaire;
        EXPECT_EQ(r.jeu().etat_jeu, c.mode_attendu) << c.commentaire;
        // Game mode offers the pieces of play, and cannot be entered again.
        const bool en_jeu = c.mode_attendu == ETAT_JEU_EN_JEU;
        EXPECT_EQ(r.pieces_offertes(true)[ID_GRAND_ESCALIER], en_jeu) << c.commentaire;
        // A step of the mode, then undone: the record taken up, its mode with it.
        const t_pose pose =
            en_jeu ? r.poser(ID_PETIT_ESCALIER_2, R_HAUT_GAUCHE, 0) : r.poser(ID_PRINCESSE, 0, 0);
        ASSERT_EQ(pose.refus, t_refus_pose::aucun) << c.commentaire;
        ASSERT_TRUE(r.annuler());
        EXPECT_EQ(r.jeu().etat_jeu, c.mode_attendu) << c.commentaire << ", after an undo";
        EXPECT_EQ(r.mode_jeu(), !en_jeu) << c.commentaire;
        // Its journal brings the same back.
        t_session encore;
        ASSERT_TRUE(encore.reprendre(r.journal(), refus)) << c.commentaire << ": " << refus.raison;
        EXPECT_EQ(encore.jeu().etat_jeu, r.jeu().etat_jeu) << c.commentaire;
    }
}

// A game that starts forgets the one before: nothing to undo or redo, nothing to save, the start
// state with the level kept.
TEST(Session, CommencerVideLHistorique) {
    t_session s;
    s.poser(ID_CHEVALIER, 0, 0);
    s.poser(ID_TOUR_1, 0, 1);
    s.annuler(); // something to redo as well
    ASSERT_EQ(s.enregistrer("c.xml", 31).issue, t_issue_ecriture::faite);
    std::remove("c.xml");
    s.poser(ID_PRINCESSE, 0, 3);
    ASSERT_TRUE(s.peut_annuler());
    ASSERT_TRUE(s.modifiee());
    s.commencer();
    EXPECT_FALSE(s.peut_annuler());
    EXPECT_FALSE(s.peut_retablir());
    EXPECT_FALSE(s.annuler());
    EXPECT_FALSE(s.retablir());
    EXPECT_FALSE(s.modifiee());
    EXPECT_EQ(s.coups_joues(), 0);
    t_jeu depart{};
    remettre_a_neuf(depart);
    depart.niveau = 31;
    EXPECT_EQ(std::string(s.texte_etat()), std::string(texte_etat_xml(depart)));
    // What comes after is a history of its own: one step, one undo, back to the start.
    s.poser(ID_CHEVALIER, 0, 5);
    EXPECT_EQ(s.coups_joues(), 1);
    EXPECT_TRUE(s.annuler());
    EXPECT_FALSE(s.annuler());
    EXPECT_EQ(s.coups_joues(), 0);
    EXPECT_EQ(s.jeu().piece[ID_CHEVALIER].dans_le_jeu, NON);
}

} // namespace

namespace {

// The dialogue run on `reponses` from the start state in a folder of its own: the bytes of the
// file it saved under `nom`.
std::string fichier_du_dialogue(const std::string &reponses, const std::string &nom) {
    const t_jeu garde = jeu;
    jeu = t_jeu{};
    aide::executer(reponses, [] { ::partie(); });
    jeu = garde;
    std::string octets = aide::lire_fichier_entier(nom);
    std::remove(nom.c_str());
    return octets;
}

// Two games side by side, their moves interleaved: neither sees the other's, and each saves what
// a run of the dialogue alone saves after the same answers.
TEST(Session, DeuxSessionsCoteACote) {
    t_session a;
    t_session b;
    EXPECT_EQ(a.poser(ID_CHEVALIER, 0, 0).refus, t_refus_pose::aucun);
    EXPECT_EQ(b.poser(ID_TOUR_1, 0, 3).refus, t_refus_pose::aucun);
    EXPECT_EQ(a.poser(ID_TOUR_2, 0, 0).refus, t_refus_pose::sur_chevalier); // a's knight only
    EXPECT_EQ(b.poser(ID_TOUR_2, 0, 0).refus, t_refus_pose::aucun);
    EXPECT_TRUE(a.mode_jeu());
    EXPECT_EQ(b.poser(ID_PRINCESSE, 0, 3).refus, t_refus_pose::aucun);
    EXPECT_EQ(a.poser(ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 2).refus, t_refus_pose::aucun);
    EXPECT_TRUE(b.annuler()); // the princess, in b alone
    EXPECT_EQ(a.jeu().piece[ID_GRAND_ESCALIER].dans_le_jeu, OUI);
    EXPECT_EQ(b.jeu().piece[ID_PRINCESSE].dans_le_jeu, NON);
    EXPECT_EQ(b.jeu().piece[ID_GRAND_ESCALIER].dans_le_jeu, NON);
    ASSERT_EQ(a.enregistrer("a.xml", 0).issue, t_issue_ecriture::faite);
    ASSERT_EQ(b.enregistrer("b.xml", 7).issue, t_issue_ecriture::faite);
    EXPECT_EQ(aide::lire_fichier_entier("a.xml"),
              fichier_du_dialogue("0 1 0 0\n1 1 9 3 2\n4 da.xml\n", "da.xml"));
    EXPECT_EQ(aide::lire_fichier_entier("b.xml"),
              fichier_du_dialogue("0 1 5 3\n0 1 6 0\n4 db.xml 7\n", "db.xml"));
    std::remove("a.xml");
    std::remove("b.xml");
}

// Undo and redo name what they took back or again.
TEST(Session, LesCoupsNommes) {
    t_session s;
    s.poser(ID_TOUR_1, 0, 1);
    EXPECT_EQ(s.coup_present().sorte, t_sorte_coup::poser);
    EXPECT_EQ(s.coup_present().ligne, 0);
    s.retirer(ID_TOUR_1);
    EXPECT_EQ(s.coup_present().sorte, t_sorte_coup::retirer);
    EXPECT_EQ(s.coup_present().colonne, 1); // where it lay
    s.annuler();
    EXPECT_EQ(s.coup_suivant().sorte, t_sorte_coup::retirer);
    EXPECT_EQ(s.coup_present().sorte, t_sorte_coup::poser);
    s.annuler();
    EXPECT_EQ(s.coup_present().sorte, t_sorte_coup::depart);
}

// Every state of a history, as undo and redo reach them.
std::vector<std::string> etats_de(t_session &s) {
    std::vector<std::string> etats;
    while (s.annuler()) {
    }
    do {
        etats.emplace_back(s.texte_etat());
        etats.back() += s.modifiee() ? " M" : " S";
        etats.back() += std::to_string(s.jeu().etat_jeu);
        etats.back() += std::to_string(s.jeu().action.choix_mode_de_jeu);
    } while (s.retablir());
    return etats;
}

// The journal brings a game back whole: the same records at every step of undo and redo, the
// same step where undo stood, the same one saved; a game longer than the history keeps its last
// 1,024 steps.
TEST(Session, LeJournalRamenelaPartie) {
    std::mt19937 alea(7);
    auto tirer = [&](std::int32_t bas, std::int32_t haut) {
        return std::uniform_int_distribution<std::int32_t>(bas, haut)(alea);
    };
    for (const std::int32_t pas : {0, 40, 1300}) {
        t_session s;
        std::string sauve;
        for (std::int32_t n = 0; n < pas; ++n) {
            const std::int32_t sorte = tirer(0, 19);
            if (sorte < 9) {
                s.poser(tirer(0, 9), tirer(1, 6), tirer(0, 5));
            } else if (sorte < 14) {
                s.retirer(tirer(0, 9));
            } else if (sorte < 15) {
                s.mode_jeu();
            } else if (sorte < 16) {
                s.reinitialiser();
            } else if (sorte < 17) {
                s.annuler();
            } else if (sorte < 18) {
                ASSERT_EQ(s.enregistrer("j.xml", tirer(-5, 50)).issue, t_issue_ecriture::faite);
                sauve = aide::lire_fichier_entier("j.xml");
            } else if (!sauve.empty()) {
                t_refus refus;
                ASSERT_TRUE(s.ouvrir_octets(sauve, refus)) << refus.raison;
            }
        }
        s.annuler();
        s.annuler();
        const std::string journal = s.journal();
        const std::string present(s.texte_etat());
        t_session reprise;
        t_refus refus;
        ASSERT_TRUE(reprise.reprendre(journal, refus)) << pas << ": " << refus.raison;
        EXPECT_EQ(reprise.texte_etat(), present) << pas;
        EXPECT_EQ(reprise.modifiee(), s.modifiee()) << pas;
        EXPECT_EQ(reprise.jeu().etat_jeu, s.jeu().etat_jeu) << pas;
        EXPECT_EQ(reprise.journal(), journal) << pas;
        EXPECT_EQ(etats_de(reprise), etats_de(s)) << pas;
        std::remove("j.xml");
    }
}

// A journal that is damaged is refused with a reason, and the game stays as it was; the page's
// older keeping (mode, menu, then a state) is taken up too, game mode kept even with no piece of
// play on the board.
TEST(Session, JournauxRefusesEtAnciens) {
    t_session s;
    s.poser(ID_CHEVALIER, 0, 2);
    s.mode_jeu();
    const std::string bon = s.journal();
    t_session autre;
    autre.poser(ID_TOUR_2, 0, 5);
    const std::string avant(autre.texte_etat());
    struct {
        const char *commentaire;
        std::string journal;
    } const cas[] = {
        {"empty", ""},
        {"cut in the middle", bon.substr(0, bon.size() / 2)},
        {"no end line", bon.substr(0, bon.rfind("fin"))},
        {"a move the rules refuse",
         [&] {
             std::string j = bon;
             j.insert(j.rfind("fin"), "p 0 0 2\n"); // the knight is on the board already
             return j;
         }()},
        {"undo past the history",
         [&] {
             std::string j = bon;
             j.replace(j.rfind("fin"), std::string::npos, "fin 9 -1\n");
             return j;
         }()},
        {"an unknown line",
         [&] {
             std::string j = bon;
             j.insert(j.rfind("fin"), "z\n");
             return j;
         }()},
    };
    for (const auto &c : cas) {
        t_refus refus;
        EXPECT_FALSE(autre.reprendre(c.journal, refus)) << c.commentaire;
        EXPECT_FALSE(refus.raison.empty()) << c.commentaire;
        EXPECT_EQ(autre.texte_etat(), avant) << c.commentaire;
    }
    // What the page kept before: the mode and the menu's answer, then the state's text as a save
    // writes it.
    t_jeu fichier = s.jeu();
    fichier.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
    const std::string ancien(texte_etat_xml(fichier));
    t_refus refus;
    ASSERT_TRUE(autre.reprendre("1 1\n" + ancien, refus)) << refus.raison;
    EXPECT_EQ(autre.jeu().etat_jeu, ETAT_JEU_EN_JEU); // no piece of play, game mode all the same
    EXPECT_EQ(autre.jeu().action.choix_mode_de_jeu, ETAT_JEU_EN_JEU);
    EXPECT_FALSE(autre.peut_annuler());
    EXPECT_FALSE(autre.reprendre("0 1\n" + ancien + "x", refus));
    ASSERT_TRUE(autre.reprendre(bon, refus)) << refus.raison;
    EXPECT_EQ(autre.journal(), bon);
}

} // namespace
