// The prompts of a turn, the display, and whole random turns that must keep the board sound.
#include "aide.h"
#include "board/board.h"
#include "board/coups.h"
#include "dialogue/dialogue.h"
#include "images/images.h"
#include "invariant.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace {

// Scripted answers drive the text dialogue: aide::executer runs a function on a given input and
// hands back what it printed and whether the input ran out. The prompts share the global record
// jeu, where a prompt stores its answer in jeu.action and returns 1 to go on or 0 to stop. Tests
// that use jeu therefore call init() first, then set by hand the fields that earlier prompts would
// have filled. In a turn the order is mode, add or remove, piece, rotation, column; tour_de_jeu
// runs them in that order and shows the record. Texts are compared byte for byte, so spaces and
// line ends count.
constexpr std::string_view MENU_CHOIX_PIECE =
    "Vous etes actuellement en mode << choix de piece >> veuillez choisir l'une des actions "
    "suivantes : \n - Rester dans l'etat choix piece de depart (0)\n - Passer en mode jeu (1)\n"
    " - Reinitialiser le jeu (2)\n - Charger l'etat du jeu a partir d'un fichier xml (3)\n"
    " - Generer un fichier xml (4)\n\n";
// Unlike the other menu it offers no 0: once in the game, staying in piece choice is no longer an
// answer, and a row of the table below checks that a 0 is refused here.
constexpr std::string_view MENU_EN_JEU =
    "Vous etes actuellement en mode << en jeu >> veuillez choisir l'une des actions suivantes : \n"
    " - Rester en mode jeu (1)\n - Reinitialiser le jeu (2)\n"
    " - Charger l'etat du jeu a partir d'un fichier xml (3)\n - Generer un fichier xml (4)\n\n";
constexpr std::string_view ERREUR_MODE =
    "Vous avez fait une erreur dans le choix du mode de jeu \n\n";

// One answer to the mode menu and the state it must leave. The result is 1 in the rows that stay
// in a mode or enter the game, and 0 in the others: a reset, a refused answer, a save or a load
// that fails. A reset and a refused answer both leave the choice at -1, while a failed save or
// load keeps its 4 or 3.
struct t_cas_menu {
    const char *commentaire;
    std::int32_t etat_jeu;
    std::string_view entree;
    std::int32_t resultat;
    std::int32_t choix;   // choix_mode_de_jeu afterwards
    std::int32_t etat;    // etat_jeu afterwards
    std::string_view fin; // what follows the menu text
};

// The overflow row types 4294967297, which is 2^32 + 1: cut to 32 bits it would become 1, a valid
// answer in the game, so only a range check refuses it. The save rows write to /dev/full, a Linux
// device on which writing fails for lack of space, so the error path runs and no file is left
// behind.
const t_cas_menu cas_menus[] = {
    {"stay in piece choice", 0, "0\n", 1, 0, 0, ""},
    {"into the game", 0, "1\n", 1, 1, 1, ""},
    {"stay in the game", 1, "1\n", 1, 1, 1, ""},
    {"reset from piece choice", 0, "2\n", 0, -1, 0, ""},
    {"reset from the game", 1, "2\n", 0, -1, 0, ""},
    {"no 0 in the game", 1, "0\n", 0, -1, 1, ERREUR_MODE},
    {"5 in piece choice", 0, "5\n", 0, -1, 0, ERREUR_MODE},
    {"-1 in the game", 1, "-1\n", 0, -1, 1, ERREUR_MODE},
    {"a word", 0, "deux\n", 0, -1, 0, ERREUR_MODE},
    {"a signed answer", 0, "+1\n", 1, 1, 1, ""},
    {"overflow", 1, "4294967297\n", 0, -1, 1, ERREUR_MODE},
    {"save in the game: no level asked", 1, "4 /dev/full\n", 0, 4, 1,
     "Veuillez entrer le nom du fichier xml a generer : "
     "Erreur lors de la generation fichier /dev/full\n\n"},
    {"save with a level that is no number: nothing written", 0, "4 /dev/full niveau\n", 0, 4, 0,
     "Veuillez entrer le nom du fichier xml a generer : Choisir le niveau du jeu :\n"
     "Vous avez fait une erreur dans le choix du niveau\n\n"},
    {"read a missing file", 0, "3 absent/absent.xml\n", 0, 3, 0,
     "Veuillez entrer le nom du fichier xml a charger : "
     "Erreur lors de la lecture du fichier absent/absent.xml\n"},
};

TEST(Menu, ChoixDansLesDeuxModes) {
    for (const auto &c : cas_menus) {
        init();
        // The mode is set directly, after init(), so that a row starting in the game needs no turn
        // played before it.
        jeu.etat_jeu = c.etat_jeu;
        jeu.niveau = 3;
        // A value that no prompt returns in these tests, so a result left unset cannot pass for a
        // refusal.
        std::int32_t resultat = -9;
        const auto s = aide::executer(c.entree, [&] { resultat = action_choix_etat_jeu(); });
        EXPECT_EQ(resultat, c.resultat) << c.commentaire;
        EXPECT_EQ(jeu.action.choix_mode_de_jeu, c.choix) << c.commentaire;
        EXPECT_EQ(jeu.etat_jeu, c.etat) << c.commentaire;
        EXPECT_EQ(jeu.niveau, 3) << c.commentaire;
        // The menu printed is that of the mode before the answer, even in the row where the answer
        // 1 changes the mode.
        const std::string_view menu = c.etat_jeu == 1 ? MENU_EN_JEU : MENU_CHOIX_PIECE;
        EXPECT_EQ(s.texte, std::string(menu) + std::string(c.fin)) << c.commentaire;
    }
}

// The level is asked only when saving from piece choice, the mode that init() leaves. The write to
// /dev/full fails, but the level has been read by then and stays in the record.
TEST(Menu, NiveauNegatifAccepte) {
    init();
    aide::executer("4 /dev/full -7\n", action_choix_etat_jeu);
    EXPECT_EQ(jeu.niveau, -7);
}

TEST(Menu, ResetGardeLeNiveauEtVideLePlateau) {
    init();
    jeu.niveau = 9;
    // First turn: stay in piece choice (0), add (1), TOUR_1 (5), column 0, with no rotation since
    // a tower does not turn. Second turn: go into the game (1), add (1), GRAND_ESCALIER (9),
    // rotation 3, column 2; lying, it is 3 wide and fills columns 2 to 4.
    aide::executer("0 1 5 0\n1 1 9 3 2\n", [] {
        tour_de_jeu();
        tour_de_jeu();
    });
    // Without this check the comparison below could pass on a board where nothing had ever been
    // laid.
    EXPECT_EQ(jeu.piece[ID_GRAND_ESCALIER].dans_le_jeu, OUI);
    const auto s = aide::executer("2\n", action_choix_etat_jeu);
    EXPECT_EQ(s.texte, MENU_EN_JEU);
    // The display after the reset is taken before init() runs again, then compared with the
    // display of a fresh record. The level is not part of that text, so it is checked apart, and
    // it has by then outlived both the reset and the second init().
    const auto apres = aide::executer("", affich_etat_jeu).texte;
    init();
    EXPECT_EQ(apres, aide::executer("", affich_etat_jeu).texte);
    EXPECT_EQ(jeu.niveau, 9);
}

constexpr std::string_view INVITE_AJOUT =
    "Veuillez indiquer si vous voulez : \n - Enlever une piece (0)\n"
    " - Ajouter une piece (1)\n\n";

// A refused number is not kept here: after "2" the field reads -1, where the piece and column
// prompts keep the refused number.
TEST(AjoutOuRetrait, Seuls0Et1Passent) {
    struct {
        std::string_view entree;
        std::int32_t resultat;
        std::int32_t champ;
    } const cas[] = {{"0", 1, 0}, {"1", 1, 1}, {"2", 0, -1}, {"-1", 0, -1}, {"un", 0, -1}};
    for (const auto &c : cas) {
        init();
        std::int32_t resultat = -9;
        const auto s =
            aide::executer(c.entree, [&] { resultat = action_choix_enlever_ou_ajouter_piece(); });
        EXPECT_EQ(resultat, c.resultat) << c.entree;
        EXPECT_EQ(jeu.action.choix_enlever_ou_ajouter_piece, c.champ) << c.entree;
        EXPECT_EQ(s.texte, std::string(INVITE_AJOUT) +
                               (c.resultat == 1 ? ""
                                                : "Vous avez fait une erreur dans le choix "
                                                  "Ajouter/Enlever une piece\n\n"));
    }
}

constexpr std::string_view CHOISIR = "Veuillez choisir une piece parmis la piece ci-dessous : \n";
constexpr std::string_view ERREUR_PIECE =
    "Vous avez fait une erreur dans le choix de votre piece\n\n";

// The heading depends on both the mode and the action. After init() the board is empty, so the two
// removal rows have nothing to list and end on their own message, while the two adding rows list
// the pieces of their mode.
TEST(Piece, LesQuatreVariantes) {
    // In the expected messages the literal is broken after \xE8 on purpose: a hexadecimal escape
    // takes every hexadecimal digit that follows, so the c and e of the next letters would be
    // swallowed into it.
    struct {
        std::int32_t etat_jeu, action;
        std::string_view entete, liste, aucune;
    } const cas[] = {
        {0, 1,
         "Vous etes dans l'etat << choix piece de depart >> et vous avez choisis << ajouter >> "
         "une piece\n",
         " - CHEVALIER (0)\n - PRINCESSE (1)\n - CUBE_AVEC_APENDICE_1 (3)\n"
         " - CUBE_AVEC_APENDICE_2 (4)\n - TOUR_1 (5)\n - TOUR_2 (6)\n",
         "Il n'y a pas de pi\xE8"
         "ce de d\xE9"
         "part disponible\n\n"},
        {0, 0,
         "Vous etes dans l'etat << choix piece de depart >> et vous avez choisis << enlever >> "
         "une piece\n",
         "",
         "Il n'y a pas de pi\xE8"
         "ce de d\xE9"
         "part a enlever\n\n"},
        {1, 1, "Vous etes dans l'etat << en jeu >> et vous avez choisis << ajouter >> une piece\n",
         " - CUBE (2)\n - PETIT_ESCALIER_1 (7)\n - PETIT_ESCALIER_2 (8)\n - GRAND_ESCALIER (9)\n",
         "Il n'y a aucune piece disponible\n\n"},
        {1, 0, "Vous etes dans l'etat << en jeu >> et vous avez choisis << enlever >> une piece\n",
         "", "Il n'y a aucune piece a enlever\n\n"},
    };
    for (const auto &c : cas) {
        init();
        jeu.etat_jeu = c.etat_jeu;
        jeu.action.choix_enlever_ou_ajouter_piece = c.action;
        std::int32_t resultat = -9;
        auto s = aide::executer("", [&] { resultat = action_choix_piece(); });
        std::string attendu =
            std::string(c.entete) + std::string(CHOISIR) + std::string(c.liste) + "\n";
        // An empty input tells the two paths apart: a prompt that tried to read would reach its
        // end and set fin_entree.
        if (c.liste.empty()) {
            // Nothing to offer: nothing is read and the field stays.
            EXPECT_EQ(resultat, 0);
            EXPECT_FALSE(s.fin_entree);
            EXPECT_EQ(s.texte, attendu + std::string(c.aucune));
            EXPECT_EQ(jeu.action.choix_piece, -1);
            continue;
        }
        // Only the start of the text is compared, since 3 is a starting piece: it is accepted in
        // piece choice and refused in the game, where an error follows the list.
        s = aide::executer("3\n", [&] { resultat = action_choix_piece(); });
        EXPECT_TRUE(s.texte.starts_with(attendu)) << s.texte;
    }
}

TEST(Piece, LInviteGardeeSuitLeRecord) {
    // The same offer again, after what the prompt shows of a piece changed in the record: its
    // name and id are shown as they are now, not as they were when the prompt was kept.
    const std::string_view nom = "AUTRE";
    struct {
        const char *commentaire;
        // A plain function pointer, so the lambdas can capture nothing; the new name reaches them
        // as an argument.
        void (*changer)(std::string_view);
        std::string_view ligne;
    } const cas[] = {
        {"nothing changed", [](std::string_view) {}, " - TOUR_1 (5)\n"},
        {"another name",
         [](std::string_view n) {
             // The name is cleared first because copy writes no terminator: AUTRE is one letter
             // shorter than TOUR_1, and over the old name it would read AUTRE1.
             jeu.piece[ID_TOUR_1].nom = {};
             n.copy(jeu.piece[ID_TOUR_1].nom.data(), n.size());
         },
         " - AUTRE (5)\n"},
        {"another id", [](std::string_view) { jeu.piece[ID_TOUR_1].id = 42; }, " - TOUR_1 (42)\n"},
        {"a name of 20 characters, with no terminator",
         [](std::string_view) {
             // Twenty characters with no zero after them: the display must stop at the end of the
             // array and not run on into the next field.
             const std::string_view vingt = "TOUR_1_____________X";
             vingt.copy(jeu.piece[ID_TOUR_1].nom.data(), vingt.size());
         },
         " - TOUR_1_____________X (5)\n"},
    };
    for (const auto &c : cas) {
        init();
        jeu.action.choix_enlever_ou_ajouter_piece = AJOUTER_PIECE;
        // The first call makes the prompt that may be kept. Choosing a tower lays nothing, so the
        // second call has the same pieces to offer and differs only by what the row changed.
        aide::executer("5\n", [] { action_choix_piece(); });
        c.changer(nom);
        const auto s = aide::executer("5\n", [] { action_choix_piece(); });
        EXPECT_NE(s.texte.find(c.ligne), std::string::npos) << c.commentaire << "\n" << s.texte;
        // The other lines are as before.
        EXPECT_NE(s.texte.find(" - TOUR_2 (6)\n\n"), std::string::npos) << c.commentaire;
    }
    // Puts the names and ids back in the shared record, which the last row leaves altered.
    init();
}

// The number must be in the list for that mode and action, not merely be a piece's id. A refused
// number is still stored, as with 2 or 10, whereas a word that is no number leaves the field as it
// was.
TEST(Piece, SeulsLesNumerosListesPassent) {
    struct {
        std::int32_t etat_jeu, action;
        std::string_view entree;
        std::int32_t resultat, champ;
    } const cas[] = {
        {0, 1, "1", 1, 1},   {0, 1, "6", 1, 6},   {0, 1, "2", 0, 2}, // a piece of play
        {0, 1, "10", 0, 10}, {0, 1, "-1", 0, -1}, {0, 1, "x", 0, 4}, // keeps what it held
        {1, 1, "9", 1, 9},   {1, 1, "5", 0, 5},   {1, 0, "0", 0, 0}, // knight in game
        {1, 0, "7", 1, 7},   {1, 0, "2", 0, 2},   {0, 0, "0", 1, 0},
        {1, 1, "7", 0, 7}, // already on the board
    };
    for (const auto &c : cas) {
        // Each row starts from a board rebuilt from nothing, so an accepted choice cannot affect
        // the next row.
        init();
        // On the board: the knight and PETIT_ESCALIER_1.
        jeu.action = {ID_CHEVALIER, R_AUCUNE, 0, 0, 1};
        // The footprint is normally worked out by the column prompt; as update_matrice() is called
        // directly here, the width and height have to be set before it.
        jeu.piece[ID_CHEVALIER].largeur = 1;
        jeu.piece[ID_CHEVALIER].hauteur = 2;
        update_matrice();
        jeu.action = {ID_PETIT_ESCALIER_1, R_HAUT_GAUCHE, 3, 1, 1};
        jeu.piece[ID_PETIT_ESCALIER_1].largeur = 1;
        jeu.piece[ID_PETIT_ESCALIER_1].hauteur = 2;
        update_matrice();
        jeu.etat_jeu = c.etat_jeu;
        jeu.action.choix_enlever_ou_ajouter_piece = c.action;
        // No row types 4, so finding it afterwards proves that the answer "x" wrote nothing.
        jeu.action.choix_piece = 4;
        std::int32_t resultat = -9;
        const auto s = aide::executer(c.entree, [&] { resultat = action_choix_piece(); });
        EXPECT_EQ(resultat, c.resultat) << c.entree;
        EXPECT_EQ(jeu.action.choix_piece, c.champ) << c.entree;
        EXPECT_EQ(s.texte.ends_with(ERREUR_PIECE), c.resultat == 0) << c.entree;
    }
}

constexpr std::string_view LISTE_ROTATIONS =
    "Veuillez choisir une rotation parmis la liste suivante : \nrotation haut_gauche (1)\n"
    "rotation haut_droite (2)\nrotation droite_gauche (3)\nrotation droite_droite (4)\n"
    "rotation gauche_gauche (5)\nrotation gauche_droite (6)\n";

// Three outcomes for the field: a removal leaves it alone, a piece that cannot turn gets 0 without
// a question, and a refused answer gives -1.
TEST(Rotation, SelonLaPieceEtLAction) {
    struct {
        const char *commentaire;
        std::int32_t piece, action;
        std::string_view entree;
        std::int32_t resultat, champ;
        bool liste;
    } const cas[] = {
        {"removal asks nothing", ID_GRAND_ESCALIER, 0, "", 1, 5, false},
        {"a piece that cannot turn", ID_TOUR_1, 1, "", 1, 0, false},
        {"1 accepted", ID_PETIT_ESCALIER_2, 1, "1", 1, 1, true},
        {"6 accepted", ID_GRAND_ESCALIER, 1, "6", 1, 6, true},
        {"0 refused", ID_GRAND_ESCALIER, 1, "0", 0, -1, true},
        {"7 refused", ID_PETIT_ESCALIER_1, 1, "7", 0, -1, true},
        {"a word refused", ID_PETIT_ESCALIER_1, 1, "trois", 0, -1, true},
    };
    for (const auto &c : cas) {
        init();
        // The fields are, in order, piece, rotation, column, mode, and add or remove. The rotation
        // starts at 5 so that "left alone" differs from both the 0 and the -1 that the rows
        // expect.
        jeu.action = {c.piece, 5, 2, 1, c.action};
        std::int32_t resultat = -9;
        const auto s = aide::executer(c.entree, [&] { resultat = action_choix_rotation(); });
        EXPECT_EQ(resultat, c.resultat) << c.commentaire;
        EXPECT_EQ(jeu.action.choix_rotation, c.champ) << c.commentaire;
        const std::string_view erreur =
            c.resultat == 0 ? "Vous avez fait une erreur dans le choix de rotation \n\n" : "";
        EXPECT_EQ(s.texte, std::string(c.liste ? LISTE_ROTATIONS : "").append(erreur))
            << c.commentaire;
    }
}

// The footprint follows from the piece and its rotation: a staircase is 1 wide in rotations 1 and
// 2 and lies flat in 3 to 6, a small one then 2 wide and the large one 3.
TEST(Colonne, EmpreinteEtBornes) {
    struct {
        std::int32_t piece, rotation, largeur, hauteur;
    } const cas[] = {
        {ID_CHEVALIER, 0, 1, 2},
        {ID_PRINCESSE, 0, 1, 2},
        {ID_TOUR_1, 0, 1, 2},
        {ID_TOUR_2, 0, 1, 2},
        {ID_CUBE, 0, 1, 1},
        {ID_CUBE_AVEC_APPENDICE_1, 0, 1, 1},
        {ID_CUBE_AVEC_APPENDICE_2, 0, 1, 1},
        {ID_PETIT_ESCALIER_1, 1, 1, 2},
        {ID_PETIT_ESCALIER_2, 2, 1, 2},
        {ID_PETIT_ESCALIER_1, 3, 2, 1},
        {ID_PETIT_ESCALIER_2, 6, 2, 1},
        {ID_GRAND_ESCALIER, 2, 1, 3},
        {ID_GRAND_ESCALIER, 4, 3, 1},
    };
    for (const auto &c : cas) {
        // The piece's left cell goes in the chosen column, so the last valid one is 6 minus the
        // width: 5 for a tower, 4 for a small staircase lying, 3 for the large one lying.
        const std::int32_t derniere = 6 - c.largeur;
        // Both ends of the range and the first value beyond each; 6 is outside the board whatever
        // the width.
        for (std::int32_t colonne : {-1, 0, derniere, derniere + 1, 6}) {
            init();
            // Column 17 is an impossible starting value, so the one read back can only come from
            // the answer.
            jeu.action = {c.piece, c.rotation, 17, 1, 1};
            std::int32_t resultat = -9;
            const std::string entree = std::to_string(colonne) + "\n";
            const auto s = aide::executer(entree, [&] { resultat = action_choix_position(); });
            const bool acceptee = colonne >= 0 && colonne <= derniere;
            const t_piece &p = jeu.piece[c.piece];
            EXPECT_EQ(resultat, acceptee ? 1 : 0);
            EXPECT_EQ(jeu.action.choix_position_colonne, colonne); // kept even when refused
            // The footprint is needed to print the bounds, so it is set before the answer is read
            // and stays after a refusal. The piece's column, rotation and presence change only
            // once the column is accepted.
            EXPECT_EQ(p.largeur, c.largeur) << c.piece;
            EXPECT_EQ(p.hauteur, c.hauteur) << c.piece;
            EXPECT_EQ(p.colonne, acceptee ? colonne : -1) << c.piece;
            // After a refusal the rotation is still the one init() gives: 1 for the staircases,
            // ids 7 to 9, and 0 for the others.
            EXPECT_EQ(p.rotation, acceptee ? c.rotation : (c.piece >= 7 ? 1 : 0)) << c.piece;
            EXPECT_EQ(p.dans_le_jeu, acceptee ? OUI : NON) << c.piece;
            const std::string attendu =
                "Veuillez choisir le numero de colonne de votre piece :\n"
                "Numero de colonne ( entre 0 et " +
                std::to_string(derniere) + " compris ) :\n" +
                (acceptee ? "" : "Vous avez fait une erreur dans le choix de colonne\n\n");
            EXPECT_EQ(s.texte, attendu);
        }
    }
}

// The answer must be a whole number to its last character: "2.0" begins with a valid column and is
// refused all the same. The width is already 3 by then, and the piece itself is not placed.
TEST(Colonne, MotInvalideGardeLaColonneEtLEmpreinte) {
    init();
    jeu.action = {ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 2, 1, 1};
    std::int32_t resultat = -9;
    aide::executer("2.0\n", [&] { resultat = action_choix_position(); });
    EXPECT_EQ(resultat, 0);
    EXPECT_EQ(jeu.action.choix_position_colonne, 2);
    EXPECT_EQ(jeu.piece[ID_GRAND_ESCALIER].largeur, 3);
    EXPECT_EQ(jeu.piece[ID_GRAND_ESCALIER].colonne, -1);
}

// A removal reads no column, as the empty input shows. Taking off a piece that is not on the board
// prints a message but still returns 1, and the rotation and column held in the action do not
// change.
TEST(Colonne, RetraitSansQuestion) {
    init();
    jeu.etat_jeu = ETAT_JEU_EN_JEU;
    jeu.action = {ID_CUBE, 4, 3, 1, 0};
    std::int32_t resultat = -9;
    const auto s = aide::executer("", [&] { resultat = action_choix_position(); });
    EXPECT_EQ(resultat, 1);
    EXPECT_EQ(s.texte, "Vous avez essayer de retirer une piece qui n'est pas en jeu\n\n");
    EXPECT_EQ(jeu.action.choix_rotation, 4);
    EXPECT_EQ(jeu.action.choix_position_colonne, 3);
}

TEST(Affichage, EtatDeDepartEtTourTypique) {
    init();
    std::string s = aide::executer("", affich_etat_jeu).texte;
    // 6 board rows and the column line make 7; each of the 10 pieces takes 11 fields and a blank
    // line, 12 in all: 7 + 120 = 127.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 127);
    EXPECT_TRUE(s.starts_with("0 0 0 0 0 0 \n0 0 0 0 0 0 \n0 0 0 0 0 0 \n0 0 0 0 0 0 \n"
                              "0 0 0 0 0 0 \n0 0 0 0 0 0 \n0-1-2-3-4-5 ( colonne )\n"
                              "NOM : CHEVALIER\nID : 0\nDANS LE JEU : 0\nROTATION POSSIBLE : 0\n"
                              "ROTATION : 0\nLIGNE : -1\nCOLONNE : -1\nHAUTEUR : -1\n"
                              "LARGEUR : -1\nPIECE SOLUTION : -1\nPRIORITE_SOLUTION : -1\n\n"
                              "NOM : PRINCESSE\nID : 1\n"));
    EXPECT_NE(s.find("NOM : CUBE_AVEC_APENDICE_2\nID : 4\n"), std::string::npos);
    EXPECT_TRUE(s.ends_with("NOM : GRAND_ESCALIER\nID : 9\nDANS LE JEU : 0\n"
                            "ROTATION POSSIBLE : 1\nROTATION : 1\nLIGNE : -1\nCOLONNE : -1\n"
                            "HAUTEUR : -1\nLARGEUR : -1\nPIECE SOLUTION : -1\n"
                            "PRIORITE_SOLUTION : -1\n\n"));

    s = aide::executer("1\n1\n9\n3\n2\n", tour_de_jeu).texte;
    // Row 0 is the bottom one and is printed last. The staircase dropped in column 2 fills columns
    // 2 to 4 there: two full cells, 22, then its end cell, 27.
    EXPECT_NE(s.find("0 0 0 0 0 0 \n0 0 22 22 27 0 \n0-1-2-3-4-5 ( colonne )\n"),
              std::string::npos);
    EXPECT_TRUE(s.ends_with("NOM : GRAND_ESCALIER\nID : 9\nDANS LE JEU : 1\n"
                            "ROTATION POSSIBLE : 1\nROTATION : 3\nLIGNE : 0\nCOLONNE : 2\n"
                            "HAUTEUR : 1\nLARGEUR : 3\nPIECE SOLUTION : -1\n"
                            "PRIORITE_SOLUTION : -1\n\n"));
}

// A refused drop leaves the tower off the board with its row at -1, yet its record takes the
// column tried. Between the two refusals only that column changes, and the display must still
// follow it.
TEST(Affichage, DeuxPosesRefuseesMontrentLaSecondeColonne) {
    // The knight in column 0 and the princess in column 1 take nothing on top of them.
    init();
    const auto s = aide::executer("0 1 0 0\n0 1 1 1\n0 1 5 0\n0 1 5 1\n", [] {
        // A drop that the rules refuse still returns 1, so the loop goes on to the second one; the
        // end of the input stops it.
        while (tour_de_jeu() == 1) {
        }
    });
    const std::string bloc = "NOM : TOUR_1\nID : 5\nDANS LE JEU : 0\nROTATION POSSIBLE : 0\n"
                             "ROTATION : 0\nLIGNE : -1\nCOLONNE : ";
    // Searched from the end: the last block belongs to the second refusal, and the one before it
    // to the first.
    const auto second = s.texte.rfind(bloc);
    const auto premier = s.texte.rfind(bloc, second - 1);
    ASSERT_NE(premier, std::string::npos);
    EXPECT_EQ(s.texte.substr(premier + bloc.size(), 2), "0\n");
    EXPECT_EQ(s.texte.substr(second + bloc.size(), 2), "1\n");
}

TEST(Affichage, SortieEnPlusieursFois) {
    // A sink that takes three bytes at a time gets every byte, in order.
    const std::string tours = "1\n1\n9\n3\n2\n1 1 2 4\n";
    // init() is part of what is run, so that both runs start from the same record and can only
    // differ by how the output is taken.
    auto jouer = [] {
        init();
        affich_etat_jeu();
        while (tour_de_jeu() == 1) {
        }
    };
    const auto entiere = aide::executer(tours, jouer);
    const auto morcelee = aide::executer(tours, jouer, 0, 3);
    // Guards the comparison: two empty or very short outputs would be equal without having been
    // cut into many pieces.
    EXPECT_GT(entiere.texte.size(), 3000u);
    EXPECT_EQ(morcelee.texte, entiere.texte);
}

// The display's cache is its caller's: two callers that show different records, turn about,
// each get its own record's text, the same as a cache made for it alone would give, and each
// text stays whole while the other caller's is made.
TEST(Affichage, DeuxCachesNeSeMelentPas) {
    t_jeu vide{};
    remettre_a_neuf(vide);
    t_jeu garni = vide;
    coup_poser(garni, ID_CHEVALIER, R_AUCUNE, 2);
    coup_poser(garni, ID_TOUR_1, R_AUCUNE, 0);
    auto seul = [](const t_jeu &j) {
        // The text is a view, so it is copied into a string before the cache, local to this
        // lambda, goes away.
        t_affichage a{};
        return std::string(texte_affichage(a, j));
    };
    std::string texte_vide = seul(vide);
    std::string texte_garni = seul(garni);
    ASSERT_NE(texte_vide, texte_garni);
    t_affichage premier{};
    t_affichage second{};
    for (int tour = 0; tour < 3; ++tour) {
        // Both views are taken before either is compared; if the second call wrote over the first
        // one's text, the check on a would fail.
        const std::string_view a = texte_affichage(premier, vide);
        const std::string_view b = texte_affichage(second, garni);
        EXPECT_EQ(a, texte_vide) << tour;
        EXPECT_EQ(b, texte_garni) << tour;
        // Each cache now shows the other record.
        std::swap(vide, garni);
        // The expected texts are swapped along with the records, so each still matches its own on
        // the next pass.
        std::swap(texte_vide, texte_garni);
    }
}

// Every cell code once, from the top row down: each piece, each staircase's full cells and its
// end cell in all six rotations, and empty cells.
TEST(Dessin, ChaquePieceEtChaqueBout) {
    init();
    for (std::int32_t k = 0; k < 36; ++k) {
        // Row 5 is the top one, so k = 0 lands at the top left and the drawing reads in code
        // order. Codes 0 to 28 fill the first 29 of the 36 cells, and the last 7 are empty.
        jeu.matrice_etat[5 - k / 6][k % 6] = k < 29 ? k : M_VIDE;
    }
    EXPECT_EQ(aide::executer("", [] { affich_dessin_plateau(false); }).texte,
              ".  Ch Pr Cu A1 A2\n"
              "T1 T2 e1 \\1 /1 \\1\n"
              "/1 \\1 /1 e2 \\2 /2\n"
              "\\2 /2 \\2 /2 E  \\E\n"
              "/E \\E /E \\E /E .\n"
              ".  .  .  .  .  .\n"
              "0  1  2  3  4  5\n");
}

// At a terminal every cell code is drawn on its piece's colour, a staircase's end cells as its
// full cells: background and ink from the 256-colour cube, by piece id.
TEST(Dessin, ChaqueCodeASaCouleur) {
    constexpr std::pair<int, int> couleurs[NOMBRE_PIECES] = {
        {25, 231}, {175, 16},  {221, 16}, {178, 16}, {74, 16},
        {36, 231}, {166, 231}, {89, 231}, {101, 16}, {54, 231}};
    // From a cell code back to the piece's id: codes up to M_TOUR_2 are one per piece, the id plus
    // 1, and each staircase then has a run of codes starting at its full cell. Code 27, for
    // instance, is past M_GRAND_ESCALIER_PLEIN and gives 9.
    auto piece = [](std::int32_t code) {
        return code <= M_TOUR_2                  ? code - 1
               : code < M_PETIT_ESCALIER_2_PLEIN ? 7
               : code < M_GRAND_ESCALIER_PLEIN   ? 8
                                                 : 9;
    };
    for (std::int32_t code = M_CHEVALIER; code <= M_GRAND_ESCALIER_DROITE_DROITE; ++code) {
        init();
        // The top left cell is the first one drawn, so its colour sequence must open the whole
        // text.
        jeu.matrice_etat[5][0] = code;
        const std::string dessin = aide::executer("", [] { affich_dessin_plateau(true); }).texte;
        const auto [fond, encre] = couleurs[piece(code)];
        const std::string debut =
            "\x1b[48;5;" + std::to_string(fond) + ";38;5;" + std::to_string(encre) + "m";
        EXPECT_TRUE(dessin.starts_with(debut)) << "code " << code << ": " << dessin;
        // The colour is reset exactly two characters after it is set: it covers the cell's
        // two-character drawing and not the space between columns.
        EXPECT_EQ(dessin.find("\x1b[0m"), debut.size() + 2) << "code " << code;
        // Nothing else of the board is coloured.
        EXPECT_EQ(dessin.find("\x1b[", 1), dessin.find("\x1b[0m")) << "code " << code;
    }
}

// Random answers, mostly plausible, for whole turns: the board must stay sound after each one.
TEST(Tours, LePlateauResteSainQuoiQuOnReponde) {
    // A fixed seed, so that a failure comes back on the next run with the same answers.
    std::mt19937 alea(12345);
    std::string entree;
    // Callers pass bounds one beyond the valid values, so refused answers are mixed in. Answers
    // are separated by a space or a line end, since both must be read alike.
    auto nombre = [&](std::int32_t bas, std::int32_t haut) {
        entree += std::to_string(std::uniform_int_distribution<std::int32_t>(bas, haut)(alea));
        entree += alea() % 5 == 0 ? " " : "\n";
    };
    // Games of a few turns in piece choice, then many in game, then a reset.
    while (entree.size() < 400000) {
        for (std::int32_t tour = 0; tour < 15; ++tour) {
            entree += "0\n";
            entree += alea() % 6 == 0 ? "0\n" : "1\n";
            nombre(-1, 10);
            nombre(-1, 6);
        }
        // Each turn here writes five answers, but a removal or a cube asks for no rotation. The
        // number left over then goes to a later prompt, and the answers drift out of step with the
        // questions, which brings many more odd sequences than turns written in order.
        for (std::int32_t tour = 0; tour < 40; ++tour) {
            entree += "1\n";
            entree += alea() % 4 == 0 ? "0\n" : "1\n";
            nombre(-1, 10);
            nombre(0, 7);
            nombre(-1, 6);
        }
        entree += "2\n";
    }
    init();
    std::int32_t tours = 0;
    std::int32_t posees_au_plus = 0;
    const auto s = aide::executer(entree, [&] {
        while (tour_de_jeu() == 1) {
            ++tours;
            std::int32_t posees = 0;
            for (const t_piece &p : jeu.piece) {
                posees += p.dans_le_jeu;
            }
            posees_au_plus = std::max(posees_au_plus, posees);
            // A failed ASSERT returns from the lambda only: the session stops at the first unsound
            // board, with its turn number, and the checks below still run.
            ASSERT_EQ(verifier_plateau(jeu), 1) << "after turn " << tours;
        }
    });
    // These bounds show that the session really ran: the whole input was read, and over enough
    // turns for the check after each one to mean something.
    EXPECT_TRUE(s.fin_entree);
    EXPECT_GT(tours, 20000);
    EXPECT_GE(posees_au_plus, 6); // the sessions did fill the board
}

} // namespace
