// The record of the challenges won: the days and the streak, the marks a win earns and the best
// of several wins, its text read strictly and written back byte for byte, the first form of the
// screen's file carried over.
#include "defis/defis.h"
#include "session/palmares.h"
#include "session/partage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string code_du_pack(std::int32_t n) {
    t_defi d;
    EXPECT_TRUE(defi_du_pack(n, d));
    return code_du_defi(d);
}

t_date jour(std::string_view texte) {
    t_date j;
    std::string raison;
    EXPECT_TRUE(lire_date(texte, j, raison)) << texte << ": " << raison;
    return j;
}

// The streak counts days in a row: each day's count goes to its date and back, one after the
// other, across months, leap days and centuries.
TEST(Palmares, LesJoursSeSuivent) {
    const std::pair<std::string_view, std::int64_t> connus[] = {
        {"1970-01-01", 0},     {"2000-03-01", 11017},   {"2024-02-29", 19782},
        {"2027-01-02", 20820}, {"9999-12-31", 2932896},
    };
    for (const auto &[texte, n] : connus) {
        EXPECT_EQ(jours_depuis_1970(jour(texte)), n) << texte;
        EXPECT_EQ(texte_de_la_date(date_du_numero(n)), texte);
    }
    for (std::int64_t n = 0; n < 2932897; n += 7) {
        const t_date j = date_du_numero(n);
        ASSERT_TRUE(date_valide(j)) << n;
        ASSERT_EQ(jours_depuis_1970(j), n);
        ASSERT_LT(j, date_du_numero(n + 1));
    }
}

TEST(Palmares, LaMentionDUneVictoire) {
    struct t_cas {
        std::int32_t coups, par, indices;
        bool faute;
        t_mention attendue;
    };
    const t_cas cas[] = {
        {7, 5, 0, false, t_mention::reussi},    // above the par
        {5, 5, 1, false, t_mention::au_par},    // at the par, with a hint
        {5, 5, 0, true, t_mention::au_par},     // at the par after an undo or a take-off
        {5, 5, 0, false, t_mention::sans_faute}, // at the par, thought before each drop
    };
    for (const t_cas &c : cas) {
        t_victoire v;
        v.coups = c.coups;
        v.par = c.par;
        v.indices = c.indices;
        v.annulations = c.faute ? 1 : 0;
        EXPECT_EQ(mention_de(v), c.attendue) << c.coups << " " << c.indices << " " << c.faute;
    }
}

TEST(Palmares, ChaqueChampGardeLeMieuxDeToutesLesVictoires) {
    t_palmares p;
    t_victoire v;
    v.code = code_du_pack(1);
    v.par = 2;
    v.palier = 1;
    v.coups = 4;
    v.indices = 2;
    EXPECT_TRUE(noter(p, v)); // a first win
    EXPECT_FALSE(noter(p, v)); // the same again betters nothing
    v.coups = 2;
    v.retraits = 1;
    EXPECT_TRUE(noter(p, v)); // at the par, still with hints
    v.coups = 3;
    v.indices = 0;
    v.retraits = 0;
    EXPECT_TRUE(noter(p, v)); // worse moves, but the first win without a hint
    const t_exploit &e = p.defis.at(v.code);
    EXPECT_EQ(e.coups, 2);
    EXPECT_EQ(e.mention, t_mention::au_par);
    EXPECT_TRUE(e.sans_indice);
    // The day's challenge won on its day counts that day once.
    v.du_jour = true;
    v.jour = jour("2027-01-02");
    EXPECT_TRUE(noter(p, v));
    EXPECT_FALSE(noter(p, v));
    EXPECT_EQ(p.jours.size(), 1u);

    // Two games' records merged keep each one's best, whichever comes first.
    t_palmares autre;
    t_victoire w = v;
    w.coups = 2;
    w.du_jour = false;
    noter(autre, w); // sans faute
    w.code = code_du_pack(2);
    w.du_jour = true;
    w.jour = jour("2027-01-03");
    noter(autre, w);
    t_palmares a = p, b = autre;
    fusionner(a, autre);
    fusionner(b, p);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.defis.at(v.code).mention, t_mention::sans_faute);
    EXPECT_EQ(a.defis.size(), 2u);
    EXPECT_EQ(a.jours.size(), 2u);
}

TEST(Palmares, LaSerie) {
    struct t_cas {
        std::vector<std::string_view> jours;
        std::string_view aujourd_hui;
        std::int32_t actuelle, plus_longue;
    };
    const t_cas cas[] = {
        {{}, "2027-01-02", 0, 0},
        {{"2027-01-02"}, "2027-01-02", 1, 1},
        {{"2027-01-01"}, "2027-01-02", 1, 1},             // today's still to win
        {{"2026-12-31"}, "2027-01-02", 0, 1},             // a day missed
        {{"2026-12-30", "2026-12-31", "2027-01-02"}, "2027-01-02", 1, 2},
        {{"2024-02-28", "2024-02-29", "2024-03-01"}, "2024-03-01", 3, 3}, // a leap day
        {{"2026-12-31", "2027-01-01", "2027-01-05"}, "2027-01-01", 2, 2}, // a clock set back
        {{"2025-05-01", "2025-05-02", "2025-05-03", "2027-01-02"}, "2027-01-03", 1, 3},
    };
    for (const t_cas &c : cas) {
        t_palmares p;
        for (const std::string_view j : c.jours) {
            p.jours.insert(jour(j));
        }
        const t_serie s = serie(p, jour(c.aujourd_hui));
        EXPECT_EQ(s.actuelle, c.actuelle) << c.aujourd_hui;
        EXPECT_EQ(s.plus_longue, c.plus_longue) << c.aujourd_hui;
    }
}

TEST(Palmares, LeTexteSeRelitOctetPourOctet) {
    t_palmares p;
    for (std::int32_t n : {3, 1, 2}) {
        t_victoire v;
        v.code = code_du_pack(n);
        v.par = 2;
        v.palier = n;
        v.coups = 1 + n;
        v.indices = n == 1 ? 0 : 1;
        v.du_jour = n != 2;
        v.jour = jour(n == 1 ? "2027-01-02" : "2026-12-25");
        noter(p, v);
    }
    const std::string texte = texte_du_palmares(p);
    EXPECT_TRUE(texte.starts_with("plateau-defis 2\ndefi "));
    EXPECT_NE(texte.find(" coups 3 palier 2 par 2 reussi avec-indice\n"), std::string::npos);
    EXPECT_TRUE(texte.ends_with("jour 2026-12-25\njour 2027-01-02\n"));
    t_palmares relu;
    t_refus_palmares refus;
    ASSERT_TRUE(lire_palmares(texte, relu, refus)) << refus.ligne << " " << refus.raison;
    EXPECT_EQ(relu, p);
    EXPECT_EQ(texte_du_palmares(relu), texte);
    EXPECT_EQ(bilan(relu).reussis, (std::array<std::int32_t, 5>{1, 1, 1, 0, 0}));
}

TEST(Palmares, UnTexteQueLeRecordNAPasEcritEstRefuseSansRienChanger) {
    const std::string a = code_du_pack(1), b = code_du_pack(2);
    const std::string en_tete = "plateau-defis 2\n";
    const std::string ligne_a = "defi " + a + " coups 3 palier 1 par 2 reussi avec-indice\n";
    const std::string ligne_b = "defi " + b + " coups 2 palier 1 par 2 au-par avec-indice\n";
    const std::string premier = a < b ? ligne_a : ligne_b, second = a < b ? ligne_b : ligne_a;
    struct t_cas {
        std::string texte;
        std::int32_t ligne; // the line at fault
    };
    const t_cas cas[] = {
        {"", 1},
        {"plateau-defis 3\n", 1},
        {en_tete + premier.substr(0, premier.size() - 1), 2},        // no line end
        {en_tete + second + premier, 3},                              // out of order
        {en_tete + premier + premier, 3},                             // twice
        {en_tete + "jour 2027-01-02\n" + premier, 3},                 // a challenge after the days
        {en_tete + "jour 2027-01-02\njour 2027-01-01\n", 3},          // days out of order
        {en_tete + "jour 2027-02-30\n", 2},
        {en_tete + "defi " + a + " coups 0 palier 1 par 2 reussi avec-indice\n", 2},
        {en_tete + "defi " + a + " coups 03 palier 1 par 2 reussi avec-indice\n", 2},
        {en_tete + "defi " + a + " coups 3 palier 6 par 2 reussi avec-indice\n", 2},
        {en_tete + "defi " + a + " coups 1 palier 1 par 2 reussi avec-indice\n", 2}, // under par
        {en_tete + "defi " + a + " coups 3 palier 1 par 2 au-par avec-indice\n", 2}, // not at par
        {en_tete + "defi " + a + " coups 2 palier 1 par 2 sans-faute avec-indice\n", 2},
        {en_tete + "defi " + a + " coups 3 palier 1 par 2 bien avec-indice\n", 2},
        {en_tete + "defi " + a + "  coups 3 palier 1 par 2 reussi avec-indice\n", 2},
        {en_tete + "defi " + a + " coups 3 palier 1 par 2 reussi avec-indice \n", 2},
        {en_tete + "defi " + a + " coups 3 palier 1 par 2 reussi\r\n", 2},
        {en_tete + "defi AAAAAAAAAAAAAAAAAAAA coups 3 palier 1 par 2 reussi avec-indice\n", 2},
        {en_tete + std::string("defi ") + '\0' + "\n", 2},
        {std::string(TAILLE_MAX_PALMARES + 1, 'x'), 0},
    };
    t_palmares garde;
    garde.jours.insert(jour("2020-01-01"));
    const t_palmares avant = garde;
    for (const t_cas &c : cas) {
        t_refus_palmares refus;
        EXPECT_FALSE(lire_palmares(c.texte, garde, refus)) << c.texte;
        EXPECT_EQ(refus.ligne, c.ligne) << c.texte;
        EXPECT_FALSE(refus.raison.empty());
        EXPECT_EQ(garde, avant);
    }
}

TEST(Palmares, LaPremiereFormeDuFichierEstReprise) {
    const std::string a = code_du_pack(1), b = code_du_pack(30);
    const std::string texte = "plateau-defis 1\n" + std::min(a, b) + " 9\n" + std::max(a, b) +
                              " 7\n";
    t_palmares p;
    t_refus_palmares refus;
    ASSERT_TRUE(lire_palmares(texte, p, refus)) << refus.raison;
    ASSERT_EQ(p.defis.size(), 2u);
    for (const auto &[code, e] : p.defis) {
        t_defi d;
        std::string raison;
        ASSERT_TRUE(defi_du_code(code, d, raison));
        EXPECT_EQ(code, code_du_defi(d)); // kept by its code as it is made now
        EXPECT_EQ(e.mention, t_mention::reussi);
        EXPECT_FALSE(e.sans_indice); // nothing is known of the hints
        EXPECT_GE(e.coups, e.par);
        EXPECT_GE(e.palier, 1);
    }
    // Written again, it is in the new form and reads back as it is.
    t_palmares relu;
    ASSERT_TRUE(lire_palmares(texte_du_palmares(p), relu, refus));
    EXPECT_EQ(relu, p);
    // A damaged line of the first form is refused as well.
    EXPECT_FALSE(lire_palmares("plateau-defis 1\n" + a + " x\n", p, refus));
    EXPECT_EQ(refus.ligne, 2);
}

TEST(Partage, LeResultatNeDevoileRien) {
    t_resultat jour_;
    jour_.du_jour = true;
    jour_.jour = jour("2027-01-02");
    jour_.code = "EAAAABCEQ1qgAmOVgB_z";
    jour_.palier = 5;
    jour_.coups = 9;
    jour_.par = 8;
    jour_.serie = 5;
    t_resultat code = jour_;
    code.du_jour = false;
    code.palier = 2;
    code.coups = 1;
    code.par = 1;
    code.indices = 3;
    struct t_cas {
        t_resultat r;
        std::string_view adresse;
        std::string attendu;
    };
    const t_cas cas[] = {
        {jour_, "https://exemple.fr/plateau/",
         "Défi du jour 2027-01-02 · maître · 9 coups (par 8) · sans indice · série 5\n"
         "https://exemple.fr/plateau/#jour=2027-01-02\n"},
        // The page's own address with a fragment of its own: the fragment replaced.
        {jour_, "https://exemple.fr/#defi=X",
         "Défi du jour 2027-01-02 · maître · 9 coups (par 8) · sans indice · série 5\n"
         "https://exemple.fr/#jour=2027-01-02\n"},
        // Without the page's address, the command that plays it; no streak but the day's.
        {code, "",
         "Défi EAAAABCEQ1qgAmOVgB_z · moyen · 1 coup (par 1) · 3 indices\n"
         "plateau --defi EAAAABCEQ1qgAmOVgB_z\n"},
        {jour_, "",
         "Défi du jour 2027-01-02 · maître · 9 coups (par 8) · sans indice · série 5\n"
         "plateau --defi --jour 2027-01-02\n"},
    };
    for (const t_cas &c : cas) {
        EXPECT_EQ(texte_du_resultat(c.r, c.adresse), c.attendu);
    }
    t_resultat un = code;
    un.indices = 1;
    un.palier = 0;
    EXPECT_EQ(texte_du_resultat(un, ""), "Défi EAAAABCEQ1qgAmOVgB_z · 1 coup (par 1) · 1 indice\n"
                                         "plateau --defi EAAAABCEQ1qgAmOVgB_z\n");
}

} // namespace
