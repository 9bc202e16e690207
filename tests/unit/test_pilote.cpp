// The pilot, context by context: the commands each offers, what a key does there, the questions
// and their answers, the win and what it records, the next challenge, names, the game kept
// between visits and the list's cursor, pinned without a terminal or a browser.
#include "session/atelier.h"
#include "session/commandes.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"
#include "statefile/statefile.h"

#include "aide_pilote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using C = t_commande;
using S = t_sorte_effet;

using aide::resoudre_par_indices;

// The situations the player meets, each built from a fresh pilot.
enum class t_situation { libre, defi, defi_entame, defi_reussi };

t_pilote situation(t_situation s) {
    t_pilote p;
    commencer(p);
    if (s == t_situation::libre) {
        return p;
    }
    t_defi d;
    EXPECT_TRUE(defi_du_pack(1, d));
    jouer_defi(p, d);
    if (s == t_situation::defi_entame) {
        executer(p, C::choisir_piece, ID_CUBE);
        p.curseur = 5;
        executer(p, C::poser);
        EXPECT_FALSE(p.defi->reussi);
    } else if (s == t_situation::defi_reussi) {
        resoudre_par_indices(p);
    }
    return p;
}

std::set<std::string_view> noms(const std::vector<const t_ligne_commande *> &rangs) {
    std::set<std::string_view> r;
    for (const t_ligne_commande *l : rangs) {
        r.insert(l->nom);
    }
    return r;
}

TEST(PiloteContextes, ChaqueContexteOffreSesCommandes) {
    using N = std::set<std::string_view>;
    const N jouer = {"colonne_gauche",
                     "colonne_droite",
                     "piece_precedente",
                     "piece_suivante",
                     "choisir_piece",
                     "tourner",
                     "poser",
                     "retirer",
                     "annuler",
                     "retablir",
                     "aide"};
    auto avec = [](N n, std::initializer_list<std::string_view> plus) {
        n.insert(plus.begin(), plus.end());
        return n;
    };
    struct t_cas {
        t_situation situation;
        t_contexte contexte;
        N page;
    };
    const t_cas cas[] = {
        {t_situation::libre, t_contexte::jeu_libre,
         avec(jouer, {"mode_jeu", "enregistrer", "ouvrir", "nouvelle_partie", "partager"})},
        // A challenge plays its pieces and its own commands: no level, no mode, no file.
        {t_situation::defi, t_contexte::defi,
         avec(jouer, {"indice", "partager", "recommencer", "defi_suivant", "liste", "jeu_libre",
                      "ajouter_au_pack"})},
        {t_situation::defi_entame, t_contexte::defi,
         avec(jouer, {"indice", "partager", "recommencer", "defi_suivant", "liste", "jeu_libre",
                      "ajouter_au_pack"})},
        // Solved: nothing drops; what comes next, undo, replay, the list, the result to share.
        {t_situation::defi_reussi,
         t_contexte::defi_reussi,
         {"annuler", "aide", "partager", "recommencer", "defi_suivant", "liste", "jeu_libre",
          "partager_resultat", "ajouter_au_pack"}},
    };
    for (const t_cas &c : cas) {
        const t_pilote p = situation(c.situation);
        EXPECT_EQ(contexte_de(p), c.contexte);
        EXPECT_EQ(noms(commandes_du_contexte(p, DANS_LA_PAGE)), c.page)
            << NOMS_CONTEXTES[static_cast<std::size_t>(c.contexte)];
        // The screen has quitting besides, everywhere.
        EXPECT_TRUE(noms(commandes_du_contexte(p, A_L_ECRAN)).contains("quitter"));
        EXPECT_EQ(noms(commandes_du_contexte(p, DANS_LA_PAGE)),
                  noms(commandes_du_contexte(c.contexte, DANS_LA_PAGE)));
    }
    EXPECT_EQ(noms(commandes_du_contexte(t_contexte::liste_des_defis, A_L_ECRAN)),
              (N{"liste_haut", "liste_bas", "liste_gauche", "liste_droite", "liste_numero",
                 "liste_jouer", "aide", "quitter"}));
    // The workshop: free play's, and what it makes of the board.
    EXPECT_EQ(noms(commandes_du_contexte(t_contexte::atelier, DANS_LA_PAGE)),
              avec(noms(commandes_du_contexte(t_contexte::jeu_libre, DANS_LA_PAGE)),
                   {"autre_solution", "ajouter_au_pack"}));
    // In one stage, a challenge shows its pieces of play alone; free play all ten.
    const auto defi = pieces_du_contexte(situation(t_situation::defi));
    EXPECT_EQ(std::count(defi.begin(), defi.end(), true), 4);
    EXPECT_TRUE(defi[ID_CUBE] && defi[ID_GRAND_ESCALIER] && !defi[ID_CHEVALIER]);
    const auto libre = pieces_du_contexte(situation(t_situation::libre));
    EXPECT_EQ(std::count(libre.begin(), libre.end(), true), NOMBRE_PIECES);
}

// A challenge's kind says what it plays: in two stages, the starting pieces are laid first and
// game mode is the player's to go into.
TEST(PiloteContextes, UnDefiEnDeuxTempsPasseEnJeu) {
    t_pilote p = situation(t_situation::defi);
    EXPECT_FALSE(commande_offerte(p, C::mode_jeu));
    p.defi->defi.sorte = t_sorte::deux_temps;
    EXPECT_FALSE(commande_offerte(p, C::mode_jeu)); // its layout is in game mode already
    p.session.commencer();                          // its first stage: piece-choice mode
    EXPECT_TRUE(commande_offerte(p, C::mode_jeu));
    EXPECT_FALSE(commande_offerte(p, C::enregistrer));
    const auto montrees = pieces_du_contexte(p);
    EXPECT_EQ(std::count(montrees.begin(), montrees.end(), true), NOMBRE_PIECES);
    // Its marks all empty: the switch says so at once, and how to go back.
    const t_effet e = executer(p, C::mode_jeu);
    EXPECT_EQ(e.sorte, S::passage_en_jeu);
    EXPECT_TRUE(
        e.message.starts_with(std::string(MESSAGE_MODE_JEU) + " Mais une marque est restée vide ("))
        << e.message;
    EXPECT_NE(e.message.find("annulez (u)"), std::string::npos) << e.message;
}

// A command where it does not serve says where it does: the result's share after the win, the
// switch of a challenge in two stages once made.
TEST(PiloteContextes, UneCommandeHorsDeSonContexteDitOuElleSert) {
    t_pilote p = situation(t_situation::defi_entame);
    EXPECT_EQ(executer_touche(p, "e", DANS_LA_PAGE).message,
              "Cette commande sert une fois le défi réussi.");
    EXPECT_EQ(executer_touche(p, "s", DANS_LA_PAGE).message,
              "Cette commande sert en partie libre, pas dans un défi.");
    EXPECT_EQ(executer_touche(p, "v", A_L_ECRAN).message,
              "Cette commande sert dans l'atelier, où l'on crée un défi.");
    p.defi->defi.sorte = t_sorte::deux_temps; // its layout is in game mode already
    const t_effet m = executer_touche(p, "m", DANS_LA_PAGE);
    EXPECT_EQ(m.sorte, S::hors_du_contexte);
    EXPECT_EQ(m.message,
              "Le défi est déjà en jeu : seule l'annulation revient aux pièces de départ.");
}

// In two stages a refused drop says what is wrong with it: whose mark it would take, or that the
// piece falls below its own (challenges 46 and 47 of the pack, as they start, rotation 1).
TEST(PiloteContextes, UnRefusEnDeuxTempsDitPourquoi) {
    struct t_cas {
        std::int32_t defi, piece, colonne;
        const char *raison;
    };
    const t_cas cas[] = {
        // a marked piece onto another's mark
        {46, ID_CHEVALIER, 0, "c'est la marque de la princesse"},
        {47, ID_PRINCESSE, 4, "c'est la marque du chevalier"},
        {47, ID_CHEVALIER, 5, "c'est la marque d'une tour"},
        // a marked piece on no mark; a tower may take either tower's
        {46, ID_CHEVALIER, 4, "le chevalier ne va qu'à sa marque"},
        {46, ID_TOUR_2, 4, "les tours ne vont qu'à leurs marques"},
        // its own mark's columns, but it would fall below it
        {46, ID_TOUR_1, 3, "la tour 1 tomberait sous sa marque"},
        // another piece onto a mark
        {46, ID_CUBE_AVEC_APPENDICE_1, 1, "c'est la marque du chevalier"},
        {47, ID_CUBE_AVEC_APPENDICE_2, 3, "c'est la marque d'une tour"},
        // the pieces of play wait for the switch
        {46, ID_CUBE, 0, "ce défi ne joue pas cette pièce maintenant"},
    };
    for (const t_cas &c : cas) {
        t_pilote p;
        commencer(p);
        ASSERT_EQ(jouer_defi_du_pack(p, c.defi).sorte, S::defi_commence);
        ASSERT_EQ(p.defi->defi.sorte, t_sorte::deux_temps);
        p.curseur = c.colonne;
        p.rotation = R_HAUT_GAUCHE;
        EXPECT_EQ(raison_du_defi(p, c.piece), c.raison)
            << "challenge " << c.defi << ", piece " << c.piece << ", column " << c.colonne;
    }
}

// What a key does, context by context: its result's kind, what it leaves to the front end, the
// question it asks.
TEST(PiloteContextes, UneToucheSelonLeContexte) {
    struct t_cas {
        t_situation situation;
        const char *touche;
        S sorte;
        t_suite suite;
        std::optional<t_question> question;
    };
    const auto Q = [](t_question q) { return std::optional<t_question>(q); };
    const t_cas cas[] = {
        {t_situation::libre, "n", S::question, t_suite::confirmer_nouvelle,
         Q(t_question::nouvelle_partie)},
        {t_situation::libre, "z", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::libre, "p", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::libre, "i", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::libre, "w", S::touche_inconnue, t_suite::rien, {}},
        {t_situation::libre, "s", S::aucun, t_suite::demander_enregistrement, {}},
        // Not begun: the next one and free play come at once; restarting has nothing to do.
        {t_situation::defi, "n", S::aucun, t_suite::defi_suivant, {}},
        {t_situation::defi, "z", S::defi_deja_au_debut, t_suite::rien, {}},
        {t_situation::defi, "s", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::defi, "o", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::defi, "m", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::defi, "Échap", S::aucun, t_suite::liste_des_defis, {}},
        {t_situation::defi, "p", S::partie_libre, t_suite::rien, {}},
        // Begun and not solved: what would lose it asks first.
        {t_situation::defi_entame, "n", S::question, t_suite::confirmer,
         Q(t_question::passer_le_defi)},
        {t_situation::defi_entame, "z", S::question, t_suite::confirmer,
         Q(t_question::recommencer_defi)},
        {t_situation::defi_entame, "p", S::question, t_suite::confirmer,
         Q(t_question::laisser_le_defi)},
        {t_situation::defi_entame, "Échap", S::aucun, t_suite::liste_des_defis, {}},
        // Solved: nothing drops or turns; undo, replay and the next one act at once.
        {t_situation::defi_reussi, "Entrée", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::defi_reussi, "2", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::defi_reussi, "r", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::defi_reussi, "x", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::defi_reussi, "i", S::hors_du_contexte, t_suite::rien, {}},
        {t_situation::defi_reussi, "u", S::annule, t_suite::rien, {}},
        {t_situation::defi_reussi, "z", S::defi_recommence, t_suite::rien, {}},
        {t_situation::defi_reussi, "n", S::aucun, t_suite::defi_suivant, {}},
    };
    for (const t_cas &c : cas) {
        t_pilote p = situation(c.situation);
        const t_cases avant = cases_de_jeu(p.session.jeu());
        const t_effet e = executer_touche(p, c.touche, DANS_LA_PAGE);
        const std::string quoi = std::string(c.touche) + " in situation " +
                                 std::to_string(static_cast<int>(c.situation)) + ": " + e.message;
        EXPECT_EQ(e.sorte, c.sorte) << quoi;
        EXPECT_EQ(e.suite, c.suite) << quoi;
        EXPECT_EQ(e.question, c.question) << quoi;
        if (e.question) {
            EXPECT_EQ(e.message, c.situation == t_situation::libre
                                     ? std::string(QUESTION_NOUVELLE)
                                     : std::string(mots_de(*e.question).texte));
        }
        if (c.sorte == S::hors_du_contexte || c.sorte == S::question) {
            EXPECT_FALSE(e.change) << quoi;
            EXPECT_EQ(cases_de_jeu(p.session.jeu()), avant) << quoi;
            EXPECT_FALSE(e.message.empty()) << quoi;
        }
    }
}

// Each question's answers: no keeps things as they are, yes does what it asked about.
TEST(PiloteContextes, LesQuestionsEtLeursReponses) {
    struct t_cas {
        t_question question;
        bool oui;
        S sorte;
        t_suite suite;
        bool en_defi_apres;
        const char *message;
    };
    const t_cas cas[] = {
        {t_question::recommencer_defi, false, S::partie_continue, t_suite::rien, true,
         "Le défi continue."},
        {t_question::recommencer_defi, true, S::defi_recommence, t_suite::rien, true,
         "Le défi reprend du début."},
        {t_question::passer_le_defi, false, S::partie_continue, t_suite::rien, true,
         "Le défi continue."},
        {t_question::passer_le_defi, true, S::aucun, t_suite::defi_suivant, true, ""},
        {t_question::laisser_le_defi, true, S::partie_libre, t_suite::rien, false, "Partie libre."},
        {t_question::quitter_le_defi, true, S::aucun, t_suite::quitter, true, ""},
        {t_question::quitter_le_defi, false, S::partie_continue, t_suite::rien, true,
         "La partie continue."},
    };
    for (const t_cas &c : cas) {
        t_pilote p = situation(t_situation::defi_entame);
        const t_effet e = repondre(p, c.question, c.oui);
        const std::string quoi = std::string(mots_de(c.question).nom) + (c.oui ? " yes" : " no");
        EXPECT_EQ(e.sorte, c.sorte) << quoi;
        EXPECT_EQ(e.suite, c.suite) << quoi;
        EXPECT_EQ(e.message, c.message) << quoi;
        EXPECT_EQ(p.defi.has_value(), c.en_defi_apres) << quoi;
        if (c.sorte == S::defi_recommence) {
            EXPECT_EQ(p.session.coups_joues(), 0);
            EXPECT_FALSE(p.session.peut_annuler());
        }
    }
    // Every question has its own words, and answers that are not "o/n".
    std::set<std::string_view> textes;
    for (std::int32_t q = 0; q < NOMBRE_QUESTIONS; ++q) {
        const t_mots_question &m = mots_de(static_cast<t_question>(q));
        EXPECT_TRUE(textes.insert(m.texte).second) << m.nom;
        EXPECT_FALSE(m.oui.empty() || m.non.empty() || m.texte.find("(o/n)") != m.texte.npos);
    }
    // Leaving asks only where something would be lost.
    t_pilote libre = situation(t_situation::libre);
    EXPECT_EQ(question_pour_partir(libre), std::nullopt);
    executer(libre, C::poser);
    EXPECT_EQ(question_pour_partir(libre), t_question::quitter_sans_enregistrer);
    EXPECT_EQ(question_pour_partir(situation(t_situation::defi)), std::nullopt);
    EXPECT_EQ(question_pour_partir(situation(t_situation::defi_entame)),
              t_question::quitter_le_defi);
    EXPECT_EQ(question_pour_partir(situation(t_situation::defi_reussi)), std::nullopt);
}

// After the win nothing is chosen, no ghost, nothing drops; undo makes the board live again.
TEST(PiloteContextes, ApresLaVictoireLePlateauNeJouePlus) {
    t_pilote p = situation(t_situation::defi_reussi);
    const t_jeu gagne = p.session.jeu();
    EXPECT_EQ(p.piece, -1);
    EXPECT_EQ(texte_apercu(p), "");
    EXPECT_EQ(choisir(p, ID_CUBE).sorte, S::hors_du_contexte);
    EXPECT_FALSE(cliquer_case(p, 0, 0));
    for (const C c :
         {C::poser, C::retirer, C::tourner, C::piece_suivante, C::indice, C::choisir_piece}) {
        executer(p, c, ID_CUBE);
        EXPECT_EQ(p.piece, -1);
    }
    EXPECT_EQ(cases_de_jeu(p.session.jeu()), cases_de_jeu(gagne));
    EXPECT_TRUE(p.defi->reussi);
    const t_effet annule = executer(p, C::annuler);
    EXPECT_EQ(annule.sorte, S::annule);
    EXPECT_GE(p.piece, 0);
    EXPECT_EQ(contexte_de(p), t_contexte::defi);
    const t_effet retabli = executer(p, C::retablir);
    EXPECT_EQ(retabli.sorte, S::defi_reussi);
    EXPECT_TRUE(retabli.reussi);
    EXPECT_EQ(p.piece, -1);
}

// The win records its moves, the fewest, the hints and the faults; its words say them.
TEST(PiloteContextes, CeQueLaVictoireRetient) {
    t_pilote p = situation(t_situation::defi);
    EXPECT_FALSE(victoire(p));
    executer(p, C::choisir_piece, ID_CUBE);
    executer(p, C::poser);   // a drop out of the way
    executer(p, C::annuler); // undone
    // The same hint asked twice on one board is one hint; after a drop, the next is another.
    executer(p, C::indice);
    executer(p, C::indice);
    EXPECT_EQ(p.defi->indices, 1);
    executer(p, C::choisir_piece, ID_CUBE);
    p.curseur = 0;
    executer(p, C::poser); // the drop out of the way again
    executer(p, C::indice);
    EXPECT_EQ(p.defi->indices, 2);
    executer(p, C::annuler);
    resoudre_par_indices(p);
    const auto v = victoire(p);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->code, p.defi->code);
    EXPECT_EQ(v->numero_du_pack, 1);
    EXPECT_EQ(v->par, p.defi->par);
    EXPECT_GT(v->par, 0);
    EXPECT_EQ(v->coups, p.session.coups_joues());
    EXPECT_GE(v->indices, v->par);
    EXPECT_EQ(v->annulations, 2);
    EXPECT_EQ(v->palier, 1);
    // What it records reads back.
    t_palmares palmares;
    noter(palmares, *v);
    t_palmares relu;
    t_refus_palmares refus;
    EXPECT_TRUE(lire_palmares(texte_du_palmares(palmares), relu, refus)) << refus.raison;
    EXPECT_EQ(relu, palmares);
    struct t_cas {
        std::int32_t coups, par, indices;
        const char *texte;
    };
    const t_cas textes[] = {
        {2, 2, 0, "Défi réussi en 2 coups : le moins possible !"},
        {1, 1, 1, "Défi réussi en 1 coup : le moins possible ! Avec 1 indice."},
        {5, 3, 2, "Défi réussi en 5 coups ; le moins possible : 3 coups. Avec 2 indices."},
    };
    for (const t_cas &c : textes) {
        t_victoire w;
        w.coups = c.coups;
        w.par = c.par;
        w.indices = c.indices;
        EXPECT_EQ(texte_de_victoire(w), c.texte);
    }
    // Fewer moves better a record; as many, fewer hints.
    struct t_comparaison {
        std::int32_t coups, indices, coups_avant, indices_avant;
        bool mieux;
    };
    const t_comparaison comparaisons[] = {
        {3, 2, 4, 0, true}, {4, 0, 3, 0, false}, {3, 0, 3, 1, true}, {3, 1, 3, 1, false}};
    for (const t_comparaison &c : comparaisons) {
        t_victoire a;
        a.coups = c.coups;
        a.indices = c.indices;
        t_victoire b;
        b.coups = c.coups_avant;
        b.indices = c.indices_avant;
        EXPECT_EQ(vaut_mieux(a, b), c.mieux) << c.coups << " " << c.indices;
    }
}

// x right after a drop takes that piece off, when the one chosen since is not on the board.
TEST(PiloteContextes, RetirerJusteApresUnePose) {
    t_pilote p = situation(t_situation::libre);
    executer(p, C::poser); // the knight, in column 0
    EXPECT_EQ(p.piece, ID_PRINCESSE);
    t_effet e = executer(p, C::retirer);
    EXPECT_EQ(e.sorte, S::retrait) << e.message;
    EXPECT_EQ(e.piece, ID_CHEVALIER);
    EXPECT_EQ(e.message, "Le chevalier est retiré du plateau.");
    EXPECT_EQ(p.piece, ID_CHEVALIER); // chosen, to be dropped again elsewhere
    // Once something else came after the drop, x is the chosen piece's again.
    executer(p, C::poser);
    executer(p, C::annuler);
    executer(p, C::choisir_piece, ID_PRINCESSE);
    e = executer(p, C::retirer);
    EXPECT_EQ(e.sorte, S::retrait_refuse);
    EXPECT_EQ(e.raison, "Cette pièce n'est pas sur le plateau.");
    // A piece that cannot come off stays, and says why.
    t_pilote q = situation(t_situation::libre);
    executer(q, C::poser); // the knight
    executer(q, C::choisir_piece, ID_TOUR_1);
    executer(q, C::colonne_droite);
    executer(q, C::poser); // the first tower, beside it
    executer(q, C::mode_jeu);
    executer(q, C::poser); // the cube, on the first tower
    executer(q, C::choisir_piece, ID_PETIT_ESCALIER_1);
    e = executer(q, C::retirer);
    EXPECT_EQ(e.sorte, S::retrait) << e.message;
    EXPECT_EQ(e.piece, ID_CUBE);
}

// A staircase keeps the rotation the player gave it, chosen again or after a hint.
TEST(PiloteContextes, UnEscalierGardeSaRotation) {
    t_pilote p = situation(t_situation::libre);
    executer(p, C::mode_jeu);
    executer(p, C::choisir_piece, ID_GRAND_ESCALIER);
    executer(p, C::tourner);
    executer(p, C::tourner);
    EXPECT_EQ(p.rotation, 3);
    executer(p, C::choisir_piece, ID_PETIT_ESCALIER_1);
    EXPECT_EQ(p.rotation, 1);
    executer(p, C::tourner);
    executer(p, C::choisir_piece, ID_GRAND_ESCALIER);
    EXPECT_EQ(p.rotation, 3);
    executer(p, C::choisir_piece, ID_PETIT_ESCALIER_1);
    EXPECT_EQ(p.rotation, 2);
    // Laid, it is the rotation it lies in.
    executer(p, C::choisir_piece, ID_GRAND_ESCALIER);
    executer(p, C::colonne_droite);
    ASSERT_EQ(executer(p, C::poser).sorte, S::pose);
    executer(p, C::choisir_piece, ID_CUBE);
    executer(p, C::choisir_piece, ID_GRAND_ESCALIER);
    EXPECT_EQ(p.rotation, 3);
}

// The next challenge: the pack's next; after its last, the first not solved, then the list;
// after one made here, a new one as hard, named by its seed.
TEST(PiloteContextes, LeDefiSuivant) {
    const auto n = static_cast<std::int32_t>(pack_de_defis().size());
    std::vector<std::int32_t> tous;
    for (std::int32_t k = 1; k <= n; ++k) {
        tous.push_back(k);
    }
    const std::vector<std::int32_t> deux = {1, 2};
    struct t_cas {
        std::int32_t depuis; // the pack's number, 0 for a new one, -1 for free play
        std::vector<std::int32_t> reussis;
        S sorte;
        std::int32_t numero; // the pack's number after it
        const char *commentaire;
    };
    const t_cas cas[] = {
        {5, {}, S::defi_commence, 6, "the pack's next"},
        {n, deux, S::defi_commence, 3, "after the last, the first not solved"},
        {n, {tous.begin(), tous.end() - 1}, S::tous_reussis, n, "only itself left"},
        {n, tous, S::tous_reussis, n, "all solved"},
        {-1, deux, S::defi_commence, 3, "from free play"},
        {0, {}, S::defi_commence, 0, "a new one as hard"},
    };
    for (const t_cas &c : cas) {
        t_pilote p;
        commencer(p);
        if (c.depuis > 0) {
            jouer_defi_du_pack(p, c.depuis);
        } else if (c.depuis == 0) {
            ASSERT_EQ(jouer_nouveau_defi(p, 2, 11).sorte, S::defi_commence);
        }
        const t_effet e = jouer_le_suivant(p, c.reussis, 12);
        EXPECT_EQ(e.sorte, c.sorte) << c.commentaire << ": " << e.message;
        ASSERT_TRUE(p.defi || c.depuis < 0) << c.commentaire;
        if (c.sorte == S::tous_reussis) {
            EXPECT_EQ(e.suite, t_suite::liste_des_defis);
        } else {
            EXPECT_EQ(p.defi->numero_du_pack, c.numero) << c.commentaire;
        }
        if (c.depuis == 0) {
            EXPECT_EQ(p.defi->difficulte, 2);
            EXPECT_EQ(p.defi->graine, 12U);
            EXPECT_EQ(nom_du_defi(*p.defi), "Défi de la graine 12");
        }
    }
}

// A challenge outside the pack is never named like one of it: by its seed, or by its code.
TEST(PiloteContextes, LeNomDUnDefi) {
    t_pilote p;
    commencer(p);
    jouer_defi_du_pack(p, 7);
    EXPECT_EQ(nom_du_defi(*p.defi), "Défi 7");
    EXPECT_EQ(jouer_nouveau_defi(p, 1, 825).message,
              "Défi de la graine 825 : remplissez la silhouette avec les pièces de jeu.");
    EXPECT_EQ(p.defi->numero_du_pack, 0);
    const std::string code = p.defi->code;
    t_pilote q;
    commencer(q);
    EXPECT_EQ(jouer_code(q, code).sorte, S::defi_commence);
    EXPECT_EQ(nom_du_defi(*q.defi), "Défi " + code);
    EXPECT_EQ(jouer_nouveau_defi(q, 6, 1).sorte, S::defi_refuse);
}

// "Nouveau défi" brings one the pack does not hold, though the easy tiers' generator often meets
// the pack's (seed 272 of tier 1 makes challenge 4); the seed it is named by makes it again.
TEST(PiloteContextes, UnNouveauDefiNEstPasDuPack) {
    for (std::int32_t palier = 1; palier <= 3; ++palier) {
        for (std::uint64_t graine = 1; graine <= 300; ++graine) {
            t_pilote p;
            commencer(p);
            ASSERT_EQ(jouer_nouveau_defi(p, palier, graine).sorte, S::defi_commence);
            EXPECT_EQ(p.defi->numero_du_pack, 0) << "tier " << palier << ", seed " << graine;
            ASSERT_TRUE(p.defi->graine.has_value());
            const std::string code = p.defi->code;
            const std::uint64_t nommee = *p.defi->graine;
            t_pilote q;
            commencer(q);
            jouer_nouveau_defi(q, palier, nommee);
            EXPECT_EQ(q.defi->code, code) << "tier " << palier << ", seed " << graine;
        }
    }
}

// Going back to the challenge in progress takes it up where it was; a bad code changes nothing.
TEST(PiloteContextes, LeDefiEnCoursSeReprend) {
    t_pilote p = situation(t_situation::defi_entame);
    const std::int32_t coups = p.session.coups_joues();
    t_effet e = jouer_defi_du_pack(p, 1);
    EXPECT_EQ(e.sorte, S::defi_repris);
    EXPECT_EQ(e.message, "Défi 1 reprend où il en était.");
    EXPECT_EQ(p.session.coups_joues(), coups);
    e = jouer_code(p, p.defi->code);
    EXPECT_EQ(e.sorte, S::defi_repris);
    EXPECT_EQ(p.session.coups_joues(), coups);
    e = jouer_code(p, "AAAA");
    EXPECT_EQ(e.sorte, S::defi_refuse);
    EXPECT_TRUE(e.message.starts_with("Ce lien ne porte pas un défi : "));
    EXPECT_TRUE(e.message.ends_with(" ; rien n'a changé."));
    EXPECT_EQ(e.message, "Ce lien ne porte pas un défi : " + e.raison + " ; rien n'a changé.");
    EXPECT_EQ(p.session.coups_joues(), coups);
    EXPECT_EQ(jouer_defi_du_pack(p, 99).sorte, S::defi_refuse);
    EXPECT_EQ(p.defi->numero_du_pack, 1);
}

// The game kept between visits comes back as it was, its challenge and seed with it; a damaged
// one leaves free play from the start and says why.
TEST(PiloteContextes, LaPartieGardeeSeReprend) {
    t_pilote p;
    commencer(p);
    jouer_nouveau_defi(p, 1, 4242);
    executer(p, C::indice);
    ASSERT_TRUE(executer(p, C::poser).change);
    const std::string texte = texte_de_la_partie(p);
    // The hint given comes back with the game: a reload must not make the win "sans faute".
    EXPECT_TRUE(texte.starts_with("plateau-defi " + p.defi->code + " 0 4242 aides=1,0,0,0\n"))
        << texte;
    t_pilote q;
    commencer(q);
    const t_effet e = reprendre_la_partie(q, texte);
    EXPECT_EQ(e.sorte, S::partie_reprise) << e.message;
    ASSERT_TRUE(q.defi);
    EXPECT_EQ(nom_du_defi(*q.defi), "Défi de la graine 4242");
    EXPECT_EQ(q.session.coups_joues(), 1);
    EXPECT_EQ(q.defi->indices, 1);
    EXPECT_EQ(texte_de_la_partie(q), texte);
    const std::string journal = texte.substr(texte.find('\n') + 1);
    struct t_cas {
        std::string texte;
        const char *debut;
    };
    const t_cas abimes[] = {
        {"plateau-defi AAAA 0\n" + journal,
         "La partie gardée n'a pas pu être reprise : son défi est refusé ("},
        {"plateau-defi x 99\n" + journal,
         "La partie gardée n'a pas pu être reprise : son défi est refusé (le défi 99 n'est pas "
         "dans la série)."},
        {"plateau-defi x 1 2 3\n" + journal,
         "La partie gardée n'a pas pu être reprise : son défi est refusé (sa première ligne"},
        {"plateau-defi x -1\n" + journal,
         "La partie gardée n'a pas pu être reprise : son défi est refusé (sa première ligne"},
        // The hints and faults: four whole numbers, nothing else.
        {"plateau-defi x 1 aides=1,0,0\n" + journal,
         "La partie gardée n'a pas pu être reprise : son défi est refusé (sa première ligne"},
        {"plateau-defi x 1 aides=1,0,0,-1\n" + journal,
         "La partie gardée n'a pas pu être reprise : son défi est refusé (sa première ligne"},
        {"plateau-defi x 1 aides=1,0,0,0,\n" + journal,
         "La partie gardée n'a pas pu être reprise : son défi est refusé (sa première ligne"},
        {"plateau-defi x 1 2 3 aides=0,0,0,1\n" + journal,
         "La partie gardée n'a pas pu être reprise : son défi est refusé (sa première ligne"},
        {"plateau-journal 1\nce n'est pas un journal\n",
         "La partie gardée n'a pas pu être reprise : "},
    };
    for (const t_cas &c : abimes) {
        t_pilote r = situation(t_situation::defi_entame);
        const t_effet f = reprendre_la_partie(r, c.texte);
        EXPECT_EQ(f.sorte, S::defi_refuse) << c.texte;
        EXPECT_TRUE(f.message.starts_with(c.debut)) << f.message;
        EXPECT_FALSE(r.defi) << c.texte;
        EXPECT_EQ(cases_de_jeu(r.session.jeu()), 0U) << c.texte;
    }
}

// The list's cursor, as the screen's list moves it: two columns of 18.
TEST(PiloteContextes, LeCurseurDeLaListe) {
    t_liste l{36, 18, 1, -1};
    struct t_cas {
        C commande;
        std::int32_t chiffre;
        std::int32_t choisi;
    };
    const t_cas cas[] = {
        {C::liste_droite, -1, 19}, {C::liste_bas, -1, 20},   {C::liste_gauche, -1, 2},
        {C::liste_haut, -1, 1},    {C::liste_haut, -1, 1},   {C::liste_gauche, -1, 1},
        {C::liste_numero, 1, 1},   {C::liste_numero, 2, 12}, {C::liste_numero, 3, 3},
        {C::liste_numero, 6, 36},  {C::liste_bas, -1, 36},   {C::liste_droite, -1, 36},
        {C::liste_numero, 4, 4},   {C::liste_numero, 7, 7},  {C::liste_numero, 0, 7},
        {C::liste_numero, 9, 9},
    };
    for (const t_cas &c : cas) {
        EXPECT_FALSE(executer_dans_la_liste(l, c.commande, c.chiffre));
        EXPECT_EQ(l.choisi, c.choisi) << static_cast<int>(c.commande) << " " << c.chiffre;
    }
    EXPECT_TRUE(executer_dans_la_liste(l, C::liste_jouer));
    EXPECT_EQ(l.choisi, 9);
}

// The day's challenge: named by its day, of the weekday's tier and kind, played in two stages on
// a weekend (a drop off its mark refused, game mode taken by the hint); won on its day it counts
// for the streak, and its result to share says so; a day after, it no longer counts.
TEST(PiloteDuJour, LeDefiDuJourEtSaSerie) {
    const t_date samedi{2027, 1, 2};
    t_pilote p;
    commencer(p);
    p.aujourd_hui = samedi;
    t_effet e = jouer_defi_du_jour(p, samedi);
    ASSERT_EQ(e.sorte, S::defi_commence) << e.message;
    EXPECT_EQ(nom_du_defi(*p.defi), "Défi du jour 2027-01-02");
    EXPECT_EQ(p.defi->palier, 4);
    EXPECT_EQ(p.defi->defi.sorte, t_sorte::deux_temps);
    EXPECT_NE(e.message.find("en deux temps"), std::string::npos) << e.message;
    EXPECT_EQ(jouer_defi_du_jour(p, samedi).sorte, S::defi_repris);
    EXPECT_EQ(jouer_defi_du_jour(p, {2027, 2, 30}).sorte, S::defi_refuse);
    EXPECT_EQ(nom_du_defi(*p.defi), "Défi du jour 2027-01-02"); // nothing changed

    // A marked piece anywhere but at its mark is refused by the challenge, with its reason.
    const t_but but = but_du_defi(p.defi->defi);
    ASSERT_GT(but.nombre_de_marques, 0);
    const t_marque &m = but.marques[0];
    executer(p, C::choisir_piece, m.piece);
    const auto colonne_de_la_marque = static_cast<std::int32_t>(std::countr_zero(m.cases)) % 6;
    p.curseur = (colonne_de_la_marque + 3) % 6; // a marked piece is one column wide
    e = executer(p, C::poser);
    EXPECT_EQ(e.sorte, S::pose_refusee) << e.message;
    EXPECT_FALSE(e.change);
    EXPECT_EQ(p.defi->refus, 1);
    EXPECT_EQ(p.session.coups_joues(), 0);

    resoudre_par_indices(p);
    std::optional<t_victoire> v = victoire(p);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->du_jour);
    EXPECT_EQ(v->jour, samedi);
    t_palmares palmares;
    EXPECT_TRUE(noter(palmares, *v));
    const std::optional<t_resultat> r = resultat_a_partager(p, palmares);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->du_jour);
    EXPECT_EQ(r->serie, 1);
    const std::string texte = texte_du_resultat(*r, "https://exemple.fr/");
    EXPECT_TRUE(texte.starts_with("Défi du jour 2027-01-02 · expert · ")) << texte;
    EXPECT_TRUE(texte.ends_with("série 1\nhttps://exemple.fr/#jour=2027-01-02\n")) << texte;

    // The same challenge won the next day: no day for the streak.
    p.aujourd_hui = {2027, 1, 3};
    v = victoire(p);
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->du_jour);
}

// The workshop: free play whose board is counted for each kind after every move; a board with
// several solutions shows another and cannot go into the pack, one with a single solution gives
// its code and goes in once; the pack reads back from its text.
TEST(PiloteAtelier, LAtelierCompteEtLePackGarde) {
    t_pilote p;
    commencer(p);
    EXPECT_EQ(ouvrir_l_atelier(p).sorte, S::atelier);
    EXPECT_EQ(contexte_de(p), t_contexte::atelier);
    for (const C c : {C::autre_solution, C::ajouter_au_pack, C::mode_jeu, C::enregistrer}) {
        EXPECT_TRUE(commande_offerte(p, c)) << ligne_de(c).nom;
    }
    EXPECT_FALSE(commande_offerte(p, C::indice));
    t_avis_atelier avis = avis_de_l_atelier(p);
    EXPECT_FALSE(avis.defi);
    EXPECT_FALSE(avis.raison.empty());
    EXPECT_EQ(executer(p, C::ajouter_au_pack).sorte, S::rien_a_ajouter);

    // The large staircase lying on an empty board: three cells that the small staircase and the
    // cube fill too.
    executer(p, C::mode_jeu);
    executer(p, C::choisir_piece, ID_GRAND_ESCALIER);
    p.rotation = R_DROITE_GAUCHE;
    p.curseur = 0;
    ASSERT_EQ(executer(p, C::poser).sorte, S::pose);
    avis = avis_de_l_atelier(p);
    ASSERT_TRUE(avis.defi) << avis.raison;
    ASSERT_EQ(avis.sortes.size(), 2u);
    EXPECT_GT(avis.sortes[0].solutions, 1);
    EXPECT_NE(avis.sortes[0].texte.find("solutions : ajoutez une pièce ou déplacez-en une"),
              std::string::npos)
        << avis.sortes[0].texte;
    t_effet e = executer(p, C::autre_solution);
    EXPECT_EQ(e.sorte, S::autre_solution) << e.message;
    EXPECT_FALSE(p.autre_solution.empty());
    EXPECT_EQ(executer(p, C::ajouter_au_pack).sorte, S::rien_a_ajouter);
    // Shown for that board: the next move takes it away.
    executer(p, C::annuler);
    EXPECT_TRUE(p.autre_solution.empty());
    executer(p, C::retablir);
    // Nor is it shared: a kind of it must have one solution.
    std::string code;
    std::string message;
    EXPECT_FALSE(code_a_partager(p, code, message)) << code;
    EXPECT_EQ(executer(p, C::code).sorte, S::rien_a_partager);

    // A challenge of the pack opened there: one solution, its code, into the pack once.
    t_defi d;
    ASSERT_TRUE(defi_du_pack(1, d));
    ouvrir_octets(p, texte_etat_xml(d.etat), "defi-01.xml");
    EXPECT_EQ(contexte_de(p), t_contexte::atelier);
    avis = avis_de_l_atelier(p);
    ASSERT_TRUE(avis.defi);
    EXPECT_EQ(avis.sortes[0].solutions, 1);
    EXPECT_EQ(avis.sortes[0].code, code_du_defi(d));
    EXPECT_TRUE(
        avis.sortes[0].texte.starts_with("Simple : une seule solution — difficulté 1 (facile)"))
        << avis.sortes[0].texte;
    EXPECT_TRUE(code_a_partager(p, code, message));
    EXPECT_EQ(code, code_du_defi(d));
    e = executer(p, C::ajouter_au_pack);
    EXPECT_EQ(e.sorte, S::ajoute_au_pack);
    EXPECT_EQ(e.suite, t_suite::garder_mon_pack);
    EXPECT_EQ(executer(p, C::ajouter_au_pack).sorte, S::deja_dans_le_pack);
    ASSERT_EQ(p.mon_pack, std::vector<std::string>{code_du_defi(d)});

    t_pilote q;
    std::string raison;
    ASSERT_TRUE(lire_mon_pack(q, texte_de_mon_pack(p), raison)) << raison;
    EXPECT_EQ(q.mon_pack, p.mon_pack);
    EXPECT_TRUE(lire_mon_pack(q, "# vide\n\n", raison));
    EXPECT_TRUE(q.mon_pack.empty());
    // Leaving for a challenge leaves the workshop.
    jouer_defi(p, d);
    EXPECT_EQ(contexte_de(p), t_contexte::defi);
    EXPECT_FALSE(p.atelier);
}

} // namespace
