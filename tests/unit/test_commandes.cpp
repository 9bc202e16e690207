// The front ends' shared table: commands and keys, the moves' messages, the level's rule, and the
// pilot that the screen and the page drive.
#include "session/commandes.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

TEST(Commandes, UneLigneParCommandeEtUneCommandeParTouche) {
    std::set<std::int32_t> vues;
    for (const t_ligne_commande &l : COMMANDES) {
        EXPECT_TRUE(vues.insert(static_cast<std::int32_t>(l.commande)).second) << l.nom;
        EXPECT_EQ(&ligne_de(l.commande), &l) << l.nom;
        EXPECT_FALSE(l.touches[0].empty()) << l.nom << ": no key";
        EXPECT_FALSE(l.aide.empty()) << l.nom;
        EXPECT_NE(l.ou, 0) << l.nom;
        EXPECT_NE(l.contextes, 0) << l.nom << ": offered nowhere";
        // In each context that offers it, each of its keys runs it: no other row of that
        // context takes the key.
        for (std::int32_t x = 0; x < NOMBRE_CONTEXTES; ++x) {
            const auto contexte = static_cast<t_contexte>(x);
            for (const std::uint8_t ou : {A_L_ECRAN, DANS_LA_PAGE}) {
                for (const std::string_view t : l.touches) {
                    if (t.empty() || (l.ou & ou) == 0 || (l.contextes & dans(contexte)) == 0) {
                        continue;
                    }
                    std::int32_t piece = -2;
                    EXPECT_EQ(commande_de_touche(t, ou, contexte, piece), l.commande)
                        << l.nom << " " << t << " in " << NOMS_CONTEXTES[x];
                }
            }
        }
    }
    EXPECT_EQ(vues.size(), COMMANDES.size());
    std::int32_t piece = -2;
    EXPECT_EQ(commande_de_touche("7", DANS_LA_PAGE, piece), t_commande::choisir_piece);
    EXPECT_EQ(piece, 7);
    EXPECT_EQ(commande_de_touche("7", A_L_ECRAN, t_contexte::liste_des_defis, piece),
              t_commande::liste_numero);
    EXPECT_EQ(piece, 7);
    EXPECT_EQ(commande_de_touche("n", A_L_ECRAN, t_contexte::jeu_libre, piece),
              t_commande::nouvelle);
    EXPECT_EQ(commande_de_touche("n", A_L_ECRAN, t_contexte::defi, piece),
              t_commande::defi_suivant);
    EXPECT_EQ(commande_de_touche("q", DANS_LA_PAGE, piece), t_commande::aucune); // the screen's
    EXPECT_EQ(commande_de_touche("Z", A_L_ECRAN, piece), t_commande::aucune);
}

TEST(Commandes, LeNiveauUneMemeRegle) {
    struct {
        const char *texte;
        bool accepte;
        std::int32_t niveau;
    } const cas[] = {
        {"12", true, 12},  // a level
        {"-3", true, -3},  // negative levels are levels
        {"+7", true, 7},   // a sign, as the dialogue reads it
        {"", false, 0},    // empty is no level: it is not 0
        {"1e3", false, 0}, // no exponent
        {"1.5", false, 0}, // no fraction
        {" 4", false, 0},  // the word alone
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, // past 32 bits
    };
    for (const auto &c : cas) {
        std::int32_t n = 0;
        EXPECT_EQ(niveau_saisi(c.texte, n), c.accepte) << c.texte;
        if (c.accepte) {
            EXPECT_EQ(n, c.niveau) << c.texte;
        }
    }
}

TEST(Commandes, LesMessagesSAccordentALaPiece) {
    t_jeu j{};
    remettre_a_neuf(j);
    t_pose pose;
    pose.ligne = 0;
    // Everyday names with their articles, the words agreeing with each piece.
    EXPECT_EQ(message_pose(j, ID_CHEVALIER, 0, pose),
              "Le chevalier est posé en colonne 0, ligne 0.");
    EXPECT_EQ(message_pose(j, ID_PRINCESSE, 3, pose),
              "La princesse est posée en colonne 3, ligne 0.");
    EXPECT_EQ(message_pose(j, ID_TOUR_2, 1, pose), "La tour 2 est posée en colonne 1, ligne 0.");
    EXPECT_EQ(message_pose(j, ID_CUBE, 1, pose), "Le cube est posé en colonne 1, ligne 0.");
    EXPECT_EQ(message_pose(j, ID_CUBE_AVEC_APPENDICE_1, 1, pose),
              "Le cube à appendice 1 est posé en colonne 1, ligne 0.");
    EXPECT_EQ(message_retrait(j, ID_GRAND_ESCALIER, t_refus_retrait::aucun),
              "Le grand escalier est retiré du plateau.");
    EXPECT_EQ(message_retrait(j, ID_TOUR_1, t_refus_retrait::aucun),
              "La tour 1 est retirée du plateau.");
    pose.refus = t_refus_pose::sur_chevalier;
    EXPECT_EQ(message_pose(j, ID_CUBE, 1, pose), "Rien ne peut être posé sur le chevalier.");
    const t_coup coup{t_sorte_coup::poser, ID_CHEVALIER, 0, 2, 0};
    EXPECT_EQ(message_annuler(j, coup, true), "Annulé : le chevalier posé en colonne 2, ligne 0.");
    EXPECT_EQ(message_annuler(j, coup, false), "Rien à annuler.");
    EXPECT_EQ(message_retablir(j, {t_sorte_coup::retirer, ID_PETIT_ESCALIER_2, 1, 4, 2}, true),
              "Rétabli : le petit escalier 2 retiré de la colonne 4, ligne 2.");
    EXPECT_EQ(message_retablir(j, {t_sorte_coup::mode_jeu}, true), "Rétabli : le passage en jeu.");
}

// The pilot: the chosen piece stays one of the mode's, staircases alone turn, and a save's level
// goes through the same rule whatever front end typed it.
TEST(Pilote, ChoixRotationEtNiveau) {
    t_pilote p;
    commencer(p);
    EXPECT_EQ(p.piece, ID_CHEVALIER);
    EXPECT_EQ(executer(p, t_commande::tourner).message, "Seuls les escaliers tournent.");
    EXPECT_NE(executer(p, t_commande::choisir_piece, ID_CUBE).message.find("ne se joue pas"),
              std::string::npos);
    EXPECT_EQ(p.piece, ID_CHEVALIER);
    executer(p, t_commande::piece_precedente);
    EXPECT_EQ(p.piece, ID_TOUR_2); // round from the first of the mode to the last
    executer(p, t_commande::mode_jeu);
    EXPECT_EQ(p.piece, ID_CUBE); // the first piece of game mode
    executer(p, t_commande::choisir_piece, ID_GRAND_ESCALIER);
    for (std::int32_t r : {2, 3, 4, 5, 6, 1}) {
        executer(p, t_commande::tourner);
        EXPECT_EQ(p.rotation, r);
    }
    // In game mode no level is asked, so none is checked.
    const t_effet en_jeu = enregistrer(p, "sans-niveau.xml", "1e3", "sans-niveau.xml");
    EXPECT_NE(en_jeu.message.find("Partie enregistrée"), std::string::npos) << en_jeu.message;
    std::remove("sans-niveau.xml");
    t_pilote q;
    commencer(q);
    EXPECT_EQ(enregistrer(q, "n.xml", "", "n.xml").message, MESSAGE_NIVEAU);
    EXPECT_EQ(enregistrer(q, "n.xml", "1e3", "n.xml").message, MESSAGE_NIVEAU);
    EXPECT_FALSE(std::ifstream("n.xml").good());
    EXPECT_EQ(executer_touche(q, "w", DANS_LA_PAGE).message, "Touche inconnue : ? pour l'aide.");
}

// What the preview says of a piece on the board agrees with it, as the moves' messages do.
TEST(Pilote, LApercuSAccordeALaPiece) {
    struct t_cas {
        std::int32_t piece;
        bool en_jeu;
        const char *attendu;
    };
    const t_cas cas[] = {
        {ID_CHEVALIER, false, "Le chevalier est sur le plateau : il peut être retiré."},
        {ID_PRINCESSE, false, "La princesse est sur le plateau : elle peut être retirée."},
        {ID_TOUR_1, false, "La tour 1 est sur le plateau : elle peut être retirée."},
        {ID_CUBE, true, "Le cube est sur le plateau : il peut être retiré."},
        {ID_GRAND_ESCALIER, true, "Le grand escalier est sur le plateau : il peut être retiré."},
    };
    for (const t_cas &c : cas) {
        t_pilote p;
        commencer(p);
        if (c.en_jeu) {
            executer(p, t_commande::mode_jeu);
        }
        executer(p, t_commande::choisir_piece, c.piece);
        executer(p, t_commande::poser);
        executer(p, t_commande::choisir_piece, c.piece);
        EXPECT_EQ(texte_apercu(p), c.attendu);
    }
}

// A challenge of the pack is the pack's however it came, its file's or a shared code's, so that
// the next one follows it; another one has the search's difficulty and no number in the pack.
TEST(Pilote, UnDefiDuPackSeReconnait) {
    t_defi d;
    ASSERT_TRUE(defi_du_pack(14, d));
    t_defi du_code;
    std::string raison;
    ASSERT_TRUE(defi_du_code(code_du_defi(d), du_code, raison)) << raison;
    const t_defi autre = generer_defis(1, 3, 7, 200).front();
    struct t_cas {
        const t_defi *defi;
        std::int32_t numero;
        std::int32_t difficulte;
        const char *commentaire;
    };
    const t_cas cas[] = {
        {&d, 14, 2, "the pack's own"},
        {&du_code, 14, 2, "its code, as a link carries it"},
        {&autre, 0, resoudre(autre).difficulte, "a new one from the generator"},
    };
    for (const t_cas &c : cas) {
        t_pilote p;
        commencer(p);
        jouer_defi(p, *c.defi);
        ASSERT_TRUE(p.defi) << c.commentaire;
        EXPECT_EQ(p.defi->numero_du_pack, c.numero) << c.commentaire;
        EXPECT_EQ(p.defi->difficulte, c.difficulte) << c.commentaire;
    }
}

} // namespace
