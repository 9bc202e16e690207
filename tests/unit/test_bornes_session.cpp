// The session's and the pilot's bounds: the history's ring, the count of moves, the pieces' ids at
// both ends and past them, the cursor's last column, turning with no staircase, and the choice that
// a new challenge starts from.
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"
#include "session/session.h"
#include "statefile/statefile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using C = t_commande;
using S = t_sorte_effet;

constexpr std::int32_t MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX32 = std::numeric_limits<std::int32_t>::max();

// Pieces as a row of ten 0s and 1s, by id: "1101111000" is the starting pieces.
std::string en_ligne(const std::array<bool, NOMBRE_PIECES> &a) {
    std::string s;
    for (const bool b : a) {
        s += b ? '1' : '0';
    }
    return s;
}

// Undo walks back through every record the history keeps, each the one its step made, its count
// of moves with it, and redo walks forward again; a history longer than the ring keeps its last
// 1,024 steps, however many times it went round.
TEST(BornesSession, LAnneauGardeChaqueEtape) {
    const struct {
        std::int32_t pas;
        std::int32_t en_arriere;
        const char *commentaire;
    } cas[] = {
        {3, 3, "a short game, all of it"},
        {1024, 1024, "exactly the ring's depth"},
        {1025, 1024, "one step more: the first is gone"},
        {2100, 1024, "twice round the ring"},
    };
    for (const auto &c : cas) {
        t_session s;
        std::vector<std::string> etats = {std::string(s.texte_etat())};
        for (std::int32_t k = 0; k < c.pas; ++k) {
            // A drop in a column that moves, then its take-off: every step is a move.
            if (k % 2 == 0) {
                ASSERT_EQ(s.poser(ID_CUBE_AVEC_APPENDICE_1, 0, k % 10 / 2).refus,
                          t_refus_pose::aucun);
            } else {
                ASSERT_EQ(s.retirer(ID_CUBE_AVEC_APPENDICE_1), t_refus_retrait::aucun);
            }
            etats.emplace_back(s.texte_etat());
        }
        for (std::int32_t k = c.pas; k > c.pas - c.en_arriere; --k) {
            ASSERT_TRUE(s.annuler()) << c.commentaire << ", undo from step " << k;
            ASSERT_EQ(s.coups_joues(), k - 1) << c.commentaire;
            ASSERT_EQ(s.texte_etat(), etats[static_cast<std::size_t>(k - 1)]) << c.commentaire;
        }
        EXPECT_FALSE(s.annuler()) << c.commentaire;
        for (std::int32_t k = c.pas - c.en_arriere + 1; k <= c.pas; ++k) {
            ASSERT_TRUE(s.retablir()) << c.commentaire << ", redo to step " << k;
            ASSERT_EQ(s.coups_joues(), k) << c.commentaire;
            ASSERT_EQ(s.texte_etat(), etats[static_cast<std::size_t>(k)]) << c.commentaire;
        }
        EXPECT_FALSE(s.retablir()) << c.commentaire;
    }
}

// Only drops and take-offs count as moves: a refusal, game mode, a new game, an open and a save
// count nothing; undo takes its move back off the count and redo puts it on again.
TEST(BornesSession, SeulsLesCoupsComptent) {
    t_session s;
    s.poser(ID_TOUR_1, 0, 5);
    ASSERT_EQ(s.enregistrer("c.xml", 3).issue, t_issue_ecriture::faite);
    const std::string sauve(s.texte_etat());
    s.commencer();
    enum t_action { poser, retirer, mode, nouvelle, ouvrir, enregistrer, annuler, retablir };
    const struct {
        t_action action;
        std::int32_t piece, rotation, colonne;
        std::int32_t coups; // the count afterwards
        const char *commentaire;
    } pas[] = {
        {poser, ID_CHEVALIER, 0, 0, 1, "a drop"},
        {poser, ID_CHEVALIER, 0, 3, 1, "refused: laid already"},
        {retirer, ID_PRINCESSE, 0, 0, 1, "refused: not on the board"},
        {mode, 0, 0, 0, 1, "into game mode"},
        {mode, 0, 0, 0, 1, "refused: in game mode already"},
        {poser, ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 2, 2, "a drop of play"},
        {retirer, ID_GRAND_ESCALIER, 0, 0, 3, "a take-off"},
        {enregistrer, 0, 0, 0, 3, "a save"},
        {annuler, 0, 0, 0, 2, "undo the take-off"},
        {annuler, 0, 0, 0, 1, "undo the drop"},
        {annuler, 0, 0, 0, 1, "undo game mode"},
        {retablir, 0, 0, 0, 1, "redo game mode"},
        {retablir, 0, 0, 0, 2, "redo the drop"},
        {nouvelle, 0, 0, 0, 2, "a new game keeps the line of play's count"},
        {ouvrir, 0, 0, 0, 2, "an open too"},
        {retirer, ID_TOUR_1, 0, 0, 3, "the opened tower comes off"},
    };
    for (const auto &p : pas) {
        t_refus refus;
        switch (p.action) {
        case poser:
            s.poser(p.piece, p.rotation, p.colonne);
            break;
        case retirer:
            s.retirer(p.piece);
            break;
        case mode:
            s.mode_jeu();
            break;
        case nouvelle:
            s.reinitialiser();
            break;
        case ouvrir:
            ASSERT_TRUE(s.ouvrir_octets(sauve, refus)) << refus.raison;
            break;
        case enregistrer:
            ASSERT_EQ(s.enregistrer("c.xml", 4).issue, t_issue_ecriture::faite);
            break;
        case annuler:
            ASSERT_TRUE(s.annuler()) << p.commentaire;
            break;
        case retablir:
            ASSERT_TRUE(s.retablir()) << p.commentaire;
            break;
        }
        EXPECT_EQ(s.coups_joues(), p.coups) << p.commentaire;
    }
    std::remove("c.xml");
}

// The pieces that the prompt offers, at both ends of the ids, in each mode; the pilot's mode plays
// those it offers to add or to take off.
TEST(BornesSession, LesPiecesOffertesDUnBoutALAutre) {
    enum t_etape { depart, chevalier, en_jeu, grand_escalier };
    const struct {
        t_etape etape;
        const char *ajout;
        const char *retrait;
        const char *du_mode;
        const char *commentaire;
    } cas[] = {
        {depart, "1101111000", "0000000000", "1101111000", "the starting pieces, off the board"},
        {chevalier, "0101111000", "1000000000", "1101111000", "the knight, id 0, laid"},
        {en_jeu, "0010000111", "0000000000", "0010000111", "game mode: the pieces of play"},
        {grand_escalier, "0010000110", "0000000001", "0010000111", "the last id laid"},
    };
    for (const auto &c : cas) {
        t_pilote p;
        commencer(p);
        if (c.etape >= chevalier) {
            ASSERT_EQ(p.session.poser(ID_CHEVALIER, 0, 0).refus, t_refus_pose::aucun);
        }
        if (c.etape >= en_jeu) {
            ASSERT_TRUE(p.session.mode_jeu());
        }
        if (c.etape >= grand_escalier) {
            ASSERT_EQ(p.session.poser(ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 2).refus,
                      t_refus_pose::aucun);
        }
        EXPECT_EQ(en_ligne(p.session.pieces_offertes(true)), c.ajout) << c.commentaire;
        EXPECT_EQ(en_ligne(p.session.pieces_offertes(false)), c.retrait) << c.commentaire;
        EXPECT_EQ(en_ligne(pieces_du_mode(p)), c.du_mode) << c.commentaire;
    }
}

// Taking off: the first and the last id come off, a number that is no piece's is refused as a
// piece off the board, and a refusal leaves the record and the history as they were.
TEST(BornesSession, RetirerAuxBornesDesIds) {
    t_session s;
    ASSERT_EQ(s.poser(ID_CHEVALIER, 0, 0).refus, t_refus_pose::aucun);
    const struct {
        std::int32_t piece;
        t_refus_retrait attendu;
        const char *commentaire;
    } hors[] = {
        {-1, t_refus_retrait::pas_sur_le_plateau, "just below the first id"},
        {NOMBRE_PIECES, t_refus_retrait::pas_sur_le_plateau, "just past the last id"},
        {MIN32, t_refus_retrait::pas_sur_le_plateau, "the lowest number"},
        {MAX32, t_refus_retrait::pas_sur_le_plateau, "the highest number"},
    };
    const std::string avant(s.texte_etat());
    for (const auto &c : hors) {
        EXPECT_EQ(s.retirer(c.piece), c.attendu) << c.commentaire;
        EXPECT_EQ(s.texte_etat(), avant) << c.commentaire;
        EXPECT_EQ(s.coup_present().sorte, t_sorte_coup::poser) << c.commentaire << ": no step";
    }
    EXPECT_EQ(s.retirer(ID_CHEVALIER), t_refus_retrait::aucun) << "id 0";
    EXPECT_EQ(s.jeu().piece[ID_CHEVALIER].dans_le_jeu, NON);
    ASSERT_TRUE(s.mode_jeu());
    ASSERT_EQ(s.poser(ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 2).refus, t_refus_pose::aucun);
    EXPECT_EQ(s.retirer(ID_GRAND_ESCALIER), t_refus_retrait::aucun) << "the last id";
    EXPECT_EQ(s.jeu().piece[ID_GRAND_ESCALIER].dans_le_jeu, NON);
}

// Choosing: the first and the last id are chosen where the mode plays them; a number that is no
// piece's says nothing and keeps the choice.
TEST(BornesSession, ChoisirAuxBornesDesIds) {
    t_pilote p;
    commencer(p);
    ASSERT_EQ(p.piece, ID_CHEVALIER); // the mode's first
    executer(p, C::choisir_piece, ID_TOUR_2);
    for (const std::int32_t piece : {-1, NOMBRE_PIECES, MIN32, MAX32}) {
        const t_effet e = choisir(p, piece);
        EXPECT_EQ(e.sorte, S::aucun) << piece;
        EXPECT_EQ(e.message, "") << piece;
        EXPECT_EQ(p.piece, ID_TOUR_2) << piece;
    }
    const struct {
        bool en_jeu;
        std::int32_t piece;
        S sorte;
        std::int32_t choisie;
        const char *commentaire;
    } cas[] = {
        {false, ID_CHEVALIER, S::aucun, ID_CHEVALIER, "id 0, a starting piece"},
        {false, ID_GRAND_ESCALIER, S::hors_du_mode, ID_TOUR_2, "the last id waits for game mode"},
        {true, ID_GRAND_ESCALIER, S::aucun, ID_GRAND_ESCALIER, "the last id, in game mode"},
        {true, ID_CHEVALIER, S::hors_du_mode, ID_TOUR_2, "id 0 stays out of game mode"},
    };
    for (const auto &c : cas) {
        t_pilote q;
        commencer(q);
        if (c.en_jeu) {
            ASSERT_TRUE(q.session.mode_jeu());
        }
        q.piece = ID_TOUR_2; // chosen before: what a refusal keeps
        EXPECT_EQ(choisir(q, c.piece).sorte, c.sorte) << c.commentaire;
        EXPECT_EQ(q.piece, c.choisie) << c.commentaire;
    }
}

// The cursor goes from column to column and stops at the board's edges.
TEST(BornesSession, LeCurseurResteSurLePlateau) {
    const struct {
        std::int32_t depuis;
        C commande;
        std::int32_t attendu;
    } cas[] = {
        {0, C::colonne_droite, 1},
        {4, C::colonne_droite, 5}, // onto the last column
        {5, C::colonne_droite, 5}, // and no further
        {1, C::colonne_gauche, 0},
        {0, C::colonne_gauche, 0},
    };
    for (const auto &c : cas) {
        t_pilote p;
        commencer(p);
        p.curseur = c.depuis;
        executer(p, c.commande);
        EXPECT_EQ(p.curseur, c.attendu) << c.depuis;
    }
    // Held down, the cursor reaches the last column and stays there; the preview still speaks of
    // a column of the board.
    t_pilote p;
    commencer(p);
    for (std::int32_t k = 0; k < 2 * TAILLE_PLATEAU; ++k) {
        executer(p, C::colonne_droite);
    }
    EXPECT_EQ(p.curseur, TAILLE_PLATEAU - 1);
    EXPECT_EQ(apercu(p).refus, t_refus_pose::aucun);
}

// Only a staircase turns: another piece, or none chosen, says so and keeps the rotation.
TEST(BornesSession, SeulUnEscalierTourne) {
    const struct {
        bool en_jeu;
        std::int32_t piece;
        S sorte;
        std::int32_t rotation; // after one turn from R_HAUT_GAUCHE
        const char *commentaire;
    } cas[] = {
        {false, ID_CHEVALIER, S::seuls_les_escaliers, R_HAUT_GAUCHE, "id 0, no staircase"},
        {false, -1, S::seuls_les_escaliers, R_HAUT_GAUCHE, "none chosen"},
        {true, ID_CUBE, S::seuls_les_escaliers, R_HAUT_GAUCHE, "the cube"},
        {true, -1, S::seuls_les_escaliers, R_HAUT_GAUCHE, "none chosen, in game mode"},
        {true, ID_GRAND_ESCALIER, S::aucun, R_HAUT_GAUCHE + 1, "the last id turns"},
    };
    for (const auto &c : cas) {
        t_pilote p;
        commencer(p);
        if (c.en_jeu) {
            ASSERT_TRUE(p.session.mode_jeu());
        }
        p.piece = c.piece;
        p.rotation = R_HAUT_GAUCHE;
        EXPECT_EQ(executer(p, C::tourner).sorte, c.sorte) << c.commentaire;
        EXPECT_EQ(p.rotation, c.rotation) << c.commentaire;
    }
}

// A challenge starts from the first piece that its mode plays, whatever was chosen before it,
// and a staircase from the rotation it lies in, not the one the player gave it before.
TEST(BornesSession, UnDefiCommenceParSaPremierePiece) {
    t_defi un;
    t_defi deux;
    ASSERT_TRUE(defi_du_pack(1, un));
    ASSERT_TRUE(defi_du_pack(2, deux));
    t_pilote ref;
    commencer(ref);
    jouer_defi(ref, un);
    const std::int32_t premiere = ref.piece;
    ASSERT_NE(premiere, -1);
    executer(ref, C::choisir_piece, ID_GRAND_ESCALIER);
    const std::int32_t rotation_posee = ref.rotation;
    const struct {
        bool depuis_un_defi;
        const char *commentaire;
    } cas[] = {
        {false, "from free play in game mode"},
        {true, "from another challenge"},
    };
    for (const auto &c : cas) {
        t_pilote p;
        commencer(p);
        if (c.depuis_un_defi) {
            jouer_defi(p, deux);
        } else {
            ASSERT_TRUE(p.session.mode_jeu());
        }
        // The pack's challenges play the pieces of play: the last id is one of them.
        executer(p, C::choisir_piece, ID_GRAND_ESCALIER);
        ASSERT_EQ(p.piece, ID_GRAND_ESCALIER) << c.commentaire;
        ASSERT_NE(premiere, ID_GRAND_ESCALIER);
        executer(p, C::tourner);
        jouer_defi(p, un);
        EXPECT_EQ(p.piece, premiere) << c.commentaire;
        executer(p, C::choisir_piece, ID_GRAND_ESCALIER);
        EXPECT_EQ(p.rotation, rotation_posee) << c.commentaire;
    }
}

// A game that a front end kept the older way (a mode, a menu's answer, then a state) was never
// saved here: it counts as changed, so that leaving it asks first. A journal says which record
// was saved, if any.
TEST(BornesSession, UnePartieGardeeEstModifieeSansSauvegarde) {
    t_jeu j{};
    remettre_a_neuf(j);
    j.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
    const std::string etat = texte_etat_xml(j);
    const std::string entete = "plateau-journal 1\netat " + std::to_string(j.etat_jeu) + " " +
                               std::to_string(ETAT_JEU_GENERER_FICHIER) + " " +
                               std::to_string(etat.size()) + "\n" + etat + "\n";
    const struct {
        std::string texte;
        bool modifiee;
        const char *commentaire;
    } cas[] = {
        {"0 4\n" + etat, true, "the older keeping"},
        {entete + "fin 0 -1\n", true, "a journal, nothing saved"},
        {entete + "fin 0 0\n", false, "a journal, the start saved"},
    };
    for (const auto &c : cas) {
        t_session s;
        t_refus refus;
        ASSERT_TRUE(s.reprendre(c.texte, refus)) << c.commentaire << ": " << refus.raison;
        EXPECT_EQ(s.modifiee(), c.modifiee) << c.commentaire;
        EXPECT_FALSE(s.peut_annuler()) << c.commentaire;
    }
}

} // namespace
