// The pilot as the screen's list of challenges meets it: leaving a challenge for a list that drops
// it, or for none; a pack of the player's played with its numbers and its next; the record's and
// the result's words; the entries of a pack refused; another solution forgotten at a change.
#include "defis/defis.h"
#include "session/atelier.h"
#include "session/commandes.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/palmares.h"
#include "session/partage.h"
#include "session/pilote.h"

#include "aide_pilote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C = t_commande;
using S = t_sorte_effet;

using aide::resoudre_par_indices;

// A pilot in the pack's challenge 1 as the front end's list has it; begun when asked.
t_pilote dans_le_defi(t_retour_liste retour, bool entame) {
    t_pilote p;
    commencer(p);
    p.retour = retour;
    jouer_defi_du_pack(p, 1);
    if (entame) {
        executer(p, C::choisir_piece, ID_CUBE);
        p.curseur = 5;
        EXPECT_EQ(executer(p, C::poser).sorte, S::pose);
    }
    return p;
}

// Leaving a challenge, by the list's key (Échap) or by quitting (q, the screen's): where the list
// drops the challenge, a begun one asks in its own words and the answer goes back or stays; where
// there is no list, the key says so and q leaves the program.
TEST(PiloteListe, QuitterUnDefiSelonSaListe) {
    using R = t_retour_liste;
    struct t_cas {
        R retour;
        bool entame;
        const char *touche;
        S sorte;
        t_suite suite;
        bool en_defi_apres;
    };
    const t_cas cas[] = {
        {R::sans_le_defi, false, "Échap", S::aucun, t_suite::liste_des_defis, false},
        {R::sans_le_defi, false, "q", S::aucun, t_suite::liste_des_defis, false},
        {R::sans_le_defi, true, "Échap", S::question, t_suite::confirmer, true},
        {R::sans_le_defi, true, "q", S::question, t_suite::confirmer, true},
        {R::sans_liste, true, "Échap", S::hors_du_contexte, t_suite::rien, true},
        {R::sans_liste, true, "q", S::aucun, t_suite::quitter, true},
        // The page's list keeps the challenge behind it: nothing to ask.
        {R::gardant_le_defi, true, "Échap", S::aucun, t_suite::liste_des_defis, true},
    };
    for (const t_cas &c : cas) {
        t_pilote p = dans_le_defi(c.retour, c.entame);
        const std::string quoi = std::string(c.touche) + " " +
                                 std::to_string(static_cast<int>(c.retour)) +
                                 (c.entame ? " begun" : "");
        const t_effet e = executer_touche(p, c.touche, A_L_ECRAN);
        EXPECT_EQ(e.sorte, c.sorte) << quoi << ": " << e.message;
        EXPECT_EQ(e.suite, c.suite) << quoi;
        EXPECT_EQ(p.defi.has_value(), c.en_defi_apres) << quoi;
        if (e.sorte == S::question) {
            EXPECT_EQ(e.question, t_question::revenir_a_la_liste) << quoi;
        }
        if (e.sorte == S::hors_du_contexte) {
            EXPECT_EQ(e.message, "Ce défi se joue seul : il n'a pas de liste où revenir.");
        }
    }
    // Without a list, its key is no command of the challenge's: the key lines leave it out.
    const t_pilote seul = dans_le_defi(R::sans_liste, false);
    EXPECT_FALSE(commande_offerte(seul, C::liste));
    EXPECT_TRUE(commande_offerte(dans_le_defi(R::sans_le_defi, false), C::liste));
    // The question's answers: no keeps the challenge as it was, yes goes back and drops it.
    t_pilote p = dans_le_defi(R::sans_le_defi, true);
    t_effet e = repondre(p, t_question::revenir_a_la_liste, false);
    EXPECT_EQ(e.message, "Le défi continue.");
    EXPECT_EQ(p.session.coups_joues(), 1);
    e = repondre(p, t_question::revenir_a_la_liste, true);
    EXPECT_EQ(e.suite, t_suite::liste_des_defis);
    EXPECT_FALSE(p.defi);
    EXPECT_EQ(p.session.coups_joues(), 0);
    // A solved challenge goes back at once, its pack kept for the next choice.
    p = dans_le_defi(R::sans_le_defi, false);
    resoudre_par_indices(p);
    e = executer_touche(p, "q", A_L_ECRAN);
    EXPECT_EQ(e.suite, t_suite::liste_des_defis);
    EXPECT_TRUE(p.pack.has_value());
}

// A pack that the front end gives (a folder, a pack file): its challenges known by their numbers
// in it, the next one after each, then the first not solved, then the list; its tier the
// search's.
TEST(PiloteListe, UnPackDuJoueurSeJoueAvecSesNumeros) {
    t_pack pack;
    for (const std::int32_t n : {50, 3, 20}) {
        t_defi d;
        ASSERT_TRUE(defi_du_pack(n, d));
        pack.defis.push_back(d);
        pack.codes.push_back(code_du_defi(d));
    }
    t_pilote p;
    commencer(p);
    p.pack = pack;
    t_effet e = jouer_defi_du_pack(p, 1);
    ASSERT_EQ(e.sorte, S::defi_commence) << e.message;
    EXPECT_EQ(nom_du_defi(*p.defi), "Défi 1");
    EXPECT_EQ(p.defi->palier, 5);
    EXPECT_EQ(p.defi->difficulte, 5);
    EXPECT_EQ(jouer_defi_du_pack(p, 4).sorte, S::defi_refuse);
    EXPECT_EQ(jouer_defi_du_pack(p, 0).sorte, S::defi_refuse);
    struct t_cas {
        std::int32_t depuis;
        std::vector<std::int32_t> reussis;
        S sorte;
        std::int32_t numero;
    };
    const t_cas cas[] = {
        {1, {}, S::defi_commence, 2},
        {2, {}, S::defi_commence, 3},
        {3, {3}, S::defi_commence, 1},
        {3, {1, 2}, S::tous_reussis, 3},
    };
    for (const t_cas &c : cas) {
        jouer_defi_du_pack(p, c.depuis);
        ASSERT_EQ(p.defi->numero_du_pack, c.depuis);
        e = jouer_le_suivant(p, c.reussis, 7);
        EXPECT_EQ(e.sorte, c.sorte) << c.depuis << ": " << e.message;
        EXPECT_EQ(p.defi->numero_du_pack, c.numero) << c.depuis;
        EXPECT_EQ(e.suite == t_suite::liste_des_defis, c.sorte == S::tous_reussis);
    }
    // The pack's third is the shipped pack's twentieth: known by its place here.
    EXPECT_EQ(p.defi->code, pack.codes[2]);
}

// The record in words: each challenge's best against its par and its mark, and the whole of it
// in one line; the entries of a pack refused, in one sentence.
TEST(PiloteListe, LesMotsDuPalmares) {
    using M = t_mention;
    struct t_exploit_cas {
        t_exploit exploit;
        const char *texte;
    };
    const t_exploit_cas exploits[] = {
        {{7, M::reussi, false, 2, 5}, "Record : 7 coups (par 5), réussi avec indice."},
        {{7, M::reussi, true, 2, 5}, "Record : 7 coups (par 5), réussi sans indice."},
        {{1, M::au_par, false, 1, 1}, "Record : 1 coup (par 1), au par avec indice."},
        {{5, M::sans_faute, true, 3, 5}, "Record : 5 coups (par 5), sans faute."},
    };
    for (const t_exploit_cas &c : exploits) {
        EXPECT_EQ(texte_de_l_exploit(c.exploit), c.texte);
    }
    struct t_bilan_cas {
        t_bilan bilan;
        t_serie serie;
        const char *texte;
    };
    const t_bilan_cas bilans[] = {
        {{}, {0, 0}, "Série : 0 · aucun défi réussi"},
        {{}, {0, 3}, "Série : 0 (au plus 3) · aucun défi réussi"},
        {{{3, 1, 0, 0, 0}, {2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
         {2, 2},
         "Série : 2 · réussis : facile 3, moyen 1 · au par : 2"},
        {{{0, 0, 0, 1, 2}, {0, 0, 0, 1, 1}, {0, 0, 0, 0, 1}},
         {1, 4},
         "Série : 1 (au plus 4) · réussis : expert 1, maître 2 · au par : 2, dont 1 sans faute"},
    };
    for (const t_bilan_cas &c : bilans) {
        EXPECT_EQ(texte_du_bilan(c.bilan, c.serie), c.texte);
    }
    struct t_refus_cas {
        std::vector<t_entree_refusee> refusees;
        const char *texte;
    };
    const t_refus_cas refus[] = {
        {{}, ""},
        {{{3, "ligne 3", "ce n'est pas un code"}},
         "Un défi du pack est refusé : ligne 3 (ce n'est pas un code)."},
        {{{1, "ligne 1", "a"}, {4, "ligne 4", "b"}},
         "2 défis du pack sont refusés : ligne 1 (a), ligne 4 (b)."},
        {{{1, "ligne 1", "a"}, {2, "ligne 2", "b"}, {3, "ligne 3", "c"}, {4, "ligne 4", "d"}},
         "4 défis du pack sont refusés : ligne 1 (a), ligne 2 (b), ligne 3 (c)…"},
    };
    for (const t_refus_cas &c : refus) {
        EXPECT_EQ(texte_des_entrees_refusees(c.refusees), c.texte);
    }
}

// The result of a kept win, as --partager gives it: none before a win; after, its moves, par and
// tier, whether a hint was used (a record keeps no count of them); a day's challenge with its
// day and the streak.
TEST(PiloteListe, LeResultatDUnRecord) {
    t_defi d;
    ASSERT_TRUE(defi_du_pack(13, d));
    t_palmares palmares;
    const t_date aujourd_hui{2027, 1, 2};
    EXPECT_FALSE(resultat_du_palmares(palmares, d, aujourd_hui));
    t_victoire v;
    v.code = code_du_defi(d);
    v.coups = 4;
    v.par = 2;
    v.palier = 2;
    v.indices = 3;
    noter(palmares, v);
    std::optional<t_resultat> r = resultat_du_palmares(palmares, d, aujourd_hui);
    ASSERT_TRUE(r);
    EXPECT_EQ(texte_du_resultat(*r, ""), "Défi " + v.code +
                                             " · moyen · 4 coups (par 2) · avec indice\n"
                                             "plateau --defi " +
                                             v.code + "\n");
    v.coups = 2;
    v.indices = 0;
    noter(palmares, v);
    r = resultat_du_palmares(palmares, d, aujourd_hui);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->coups, 2);
    EXPECT_EQ(r->indices, 0);

    t_defi du_jour;
    ASSERT_TRUE(defi_du_jour(aujourd_hui, du_jour));
    t_victoire j;
    j.code = code_du_defi(du_jour);
    j.coups = 9;
    j.par = 9;
    j.palier = 4;
    j.du_jour = true;
    j.jour = aujourd_hui;
    noter(palmares, j);
    j.jour = {2027, 1, 1};
    noter(palmares, j); // yesterday's counted too: a streak of two
    r = resultat_du_palmares(palmares, du_jour, aujourd_hui);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->du_jour);
    EXPECT_EQ(r->jour, aujourd_hui);
    EXPECT_EQ(r->serie, 2);
    EXPECT_EQ(texte_du_resultat(*r, ""),
              "Défi du jour 2027-01-02 · expert · 9 coups (par 9) · sans indice · série 2\n"
              "plateau --defi --jour 2027-01-02\n");
}

// Another solution that the workshop shows lasts until the next change of the board.
TEST(PiloteListe, LAutreSolutionSOublieAuCoupSuivant) {
    t_pilote p;
    commencer(p);
    ouvrir_l_atelier(p);
    executer(p, C::mode_jeu);
    executer(p, C::choisir_piece, ID_GRAND_ESCALIER);
    p.rotation = R_DROITE_GAUCHE;
    ASSERT_EQ(executer(p, C::poser).sorte, S::pose);
    ASSERT_EQ(executer(p, C::autre_solution).sorte, S::autre_solution);
    ASSERT_FALSE(p.autre_solution.empty());
    executer(p, C::colonne_droite); // no change: it stays
    EXPECT_FALSE(p.autre_solution.empty());
    executer(p, C::annuler);
    EXPECT_TRUE(p.autre_solution.empty());
}

} // namespace
