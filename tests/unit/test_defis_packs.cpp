// The shipped pack.txt, dates and the challenge of the day, the maker's
// count of solutions for a board being laid out.
#include "aide.h"
#include "board/coups.h"
#include "defis/defis.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<t_defi> le_pack() {
    std::vector<t_defi> defis;
    for (std::int32_t n = 1; n <= static_cast<std::int32_t>(pack_de_defis().size()); ++n) {
        t_defi d;
        EXPECT_TRUE(defi_du_pack(n, d));
        defis.push_back(d);
    }
    return defis;
}

// The shipped pack.txt lists the pack's challenges, in its order.
TEST(Packs, LePackTxtLivre) {
    t_pack_lu lu;
    std::string raison;
    ASSERT_TRUE(lire_pack(aide::lire_fichier_entier(PLATEAU_PACK "/pack.txt"), lu, raison))
        << raison;
    EXPECT_TRUE(lu.refusees.empty());
    const std::vector<t_defi> pack = le_pack();
    ASSERT_EQ(lu.pack.defis.size(), pack.size());
    for (std::size_t k = 0; k < pack.size(); ++k) {
        EXPECT_EQ(lu.pack.codes[k], code_du_defi(pack[k])) << k + 1;
        EXPECT_EQ(lu.pack.defis[k].sorte, pack[k].sorte) << k + 1;
    }
}

TEST(Dates, LuesEtVerifiees) {
    struct {
        const char *texte;
        bool lue;
        const char *raison; // part of it
        std::int32_t jour_de_la_semaine;
    } const cas[] = {
        {"2027-01-02", true, "", 6},
        {"2027-01-04", true, "", 1},
        {"1970-01-01", true, "", 4},
        {"2000-02-29", true, "", 2},
        {"2024-02-29", true, "", 4},
        {"2038-01-19", true, "", 2},
        {"2099-12-31", true, "", 4},
        {"9999-12-31", true, "", 5},
        {"2027-02-29", false, "que 28 jours", 0},
        {"2100-02-29", false, "que 28 jours", 0},
        {"2027-04-31", false, "que 30 jours", 0},
        {"2027-01-32", false, "que 31 jours", 0},
        {"2027-01-00", false, "que 31 jours", 0},
        {"2027-13-01", false, "01 à 12", 0},
        {"2027-00-10", false, "01 à 12", 0},
        {"1969-12-31", false, "1970-01-01", 0},
        {"2027-1-02", false, "AAAA-MM-JJ", 0},
        {"20270102", false, "AAAA-MM-JJ", 0},
        {"2027-01-02x", false, "AAAA-MM-JJ", 0},
        {"2027/01/02", false, "AAAA-MM-JJ", 0},
        {"-027-01-02", false, "AAAA-MM-JJ", 0},
        {"2027-0a-02", false, "AAAA-MM-JJ", 0},
        {"", false, "AAAA-MM-JJ", 0},
    };
    for (const auto &c : cas) {
        t_date d;
        std::string raison;
        EXPECT_EQ(lire_date(c.texte, d, raison), c.lue) << c.texte;
        EXPECT_NE(raison.find(c.raison), std::string::npos) << c.texte << ": " << raison;
        if (c.lue) {
            EXPECT_TRUE(date_valide(d)) << c.texte;
            EXPECT_EQ(texte_de_la_date(d), c.texte);
            EXPECT_EQ(jour_de_la_semaine(d), c.jour_de_la_semaine) << c.texte;
        }
    }
    EXPECT_FALSE(date_valide({2027, 2, 29}));
    EXPECT_FALSE(date_valide({10000, 1, 1}));
    t_defi d;
    EXPECT_FALSE(defi_du_jour({2027, 2, 29}, d));
}

// Every day of 2027 and some far ones: a challenge with one solution, of the weekday's tier and
// that tier's kind, numbered by its date, and no two alike.
TEST(Dates, LeDefiDuJour) {
    std::vector<t_date> dates;
    for (std::int32_t mois = 1; mois <= 12; ++mois) {
        for (std::int32_t jour = 1; jour <= 31; ++jour) {
            if (date_valide({2027, mois, jour})) {
                dates.push_back({2027, mois, jour});
            }
        }
    }
    for (const t_date &d : std::vector<t_date>{{1970, 1, 1},  {1999, 12, 31}, {2000, 2, 29},
                                               {2024, 2, 29},  {2026, 12, 31}, {2028, 1, 1},
                                               {2038, 1, 19},  {2099, 12, 31}, {2100, 3, 1},
                                               {9999, 12, 31}}) {
        dates.push_back(d);
    }
    for (std::int32_t k = 0; dates.size() < 400; ++k) {
        dates.push_back({1971 + 3 * k, 1 + k % 12, 1 + (7 * k) % 28});
    }
    std::set<std::string> codes;
    std::set<std::string> plateaux;
    for (const t_date &date : dates) {
        t_defi d;
        ASSERT_TRUE(defi_du_jour(date, d)) << texte_de_la_date(date);
        const std::int32_t niveau =
            NIVEAU_DU_JOUR[static_cast<std::size_t>(jour_de_la_semaine(date) - 1)];
        const t_resolution r = resoudre(d);
        EXPECT_EQ(r.solutions, 1) << texte_de_la_date(date);
        EXPECT_EQ(r.difficulte, niveau) << texte_de_la_date(date);
        EXPECT_EQ(d.sorte, SORTE_DU_NIVEAU[static_cast<std::size_t>(niveau - 1)]);
        EXPECT_EQ(d.etat.niveau, date.annee * 10000 + date.mois * 100 + date.jour);
        codes.insert(code_du_defi(d));
        t_jeu sans_numero = d.etat;
        sans_numero.niveau = 0;
        plateaux.insert(std::string(texte_etat_xml(sans_numero)) +
                        std::string(ligne_de(d.sorte).nom));
    }
    EXPECT_EQ(codes.size(), 400u);
    EXPECT_EQ(plateaux.size(), 400u);
    // The same day, the same challenge; the weekdays' tiers as the players were told.
    t_defi a;
    t_defi b;
    ASSERT_TRUE(defi_du_jour({2027, 1, 2}, a));
    ASSERT_TRUE(defi_du_jour({2027, 1, 2}, b));
    EXPECT_EQ(code_du_defi(a), code_du_defi(b));
    EXPECT_EQ(NIVEAU_DU_JOUR, (std::array<std::int32_t, 7>{1, 2, 2, 3, 3, 4, 5}));
}

// The maker's count: for each kind, how many solutions the board laid out has, the tier and the
// par of one, and a solution other than the board's own when there are several.
TEST(Createur, LeCompteDesSolutions) {
    std::vector<t_compte_sorte> comptes;
    std::string raison;
    const t_defi du_pack = le_pack().back(); // tier 5, in two stages
    ASSERT_TRUE(compter_les_solutions(du_pack.etat, comptes, raison)) << raison;
    ASSERT_EQ(comptes.size(), sortes().size());
    EXPECT_EQ(comptes[1].sorte, t_sorte::deux_temps);
    EXPECT_EQ(comptes[1].solutions, 1);
    EXPECT_EQ(comptes[1].difficulte, NIVEAUX);
    EXPECT_EQ(comptes[1].poses, static_cast<std::int32_t>(resoudre(du_pack).poses.size()));
    EXPECT_TRUE(comptes[1].autre.empty());
    // Three cells in a row on an empty layout: three solutions in one stage; another one shown,
    // played from the start, solves it with other pieces than the board's.
    t_jeu j{};
    remettre_a_neuf(j);
    coup_mode_jeu(j);
    coup_poser(j, ID_GRAND_ESCALIER, R_GAUCHE_DROITE, 1);
    ASSERT_TRUE(compter_les_solutions(j, comptes, raison)) << raison;
    EXPECT_EQ(comptes[0].solutions, 3);
    EXPECT_EQ(comptes[0].difficulte, 0);
    t_defi d;
    ASSERT_TRUE(defi_de_l_etat(j, d, raison));
    t_jeu autre = disposition(d);
    for (const t_placement &p : comptes[0].autre) {
        ASSERT_EQ(coup_poser(autre, p.piece, p.rotation, p.colonne).refus, t_refus_pose::aucun);
    }
    EXPECT_TRUE(defi_reussi(d, autre));
    EXPECT_EQ(autre.piece[ID_GRAND_ESCALIER].dans_le_jeu, NON);
    // In two stages it is the same board with no mark: the cubes with an appendage can fill
    // two of the cells too.
    EXPECT_GT(comptes[1].solutions, 3);
    EXPECT_FALSE(comptes[1].autre.empty());
    // A board with no piece of play is no challenge yet.
    t_jeu vide{};
    remettre_a_neuf(vide);
    EXPECT_FALSE(compter_les_solutions(vide, comptes, raison));
    EXPECT_TRUE(comptes.empty());
    EXPECT_NE(raison.find("aucune pièce de jeu"), std::string::npos);
}

} // namespace
