// What a front end keeps and reads back through the pilot (the page's storage, which anything
// may write), and the links it follows: hostile kept texts set aside, never thrown, the record's
// first form carried over, the words of a kept record and game, kept file names, and links read
// to their last byte.
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/gardes.h"
#include "session/liens.h"
#include "session/pilote.h"

#include "aide_pilote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using C = t_commande;
using S = t_sorte_effet;

using aide::resoudre_par_indices;

t_pilote defi_du_pack_joue(std::int32_t numero) {
    t_pilote p;
    commencer(p);
    jouer_defi_du_pack(p, numero);
    return p;
}

} // namespace

// A record kept as a player's hand or another page left it: anything that is not one is set
// aside with one sentence, and the record starts afresh; nothing throws.
TEST(PiloteGardes, UnPalmaresAbimeEstMisDeCote) {
    t_pilote p = defi_du_pack_joue(1);
    resoudre_par_indices(p);
    t_palmares bon;
    noter(bon, *victoire(p));
    const std::string texte = texte_du_palmares(bon);
    t_palmares lu;
    EXPECT_FALSE(reprendre_le_palmares(texte, lu).mise_de_cote);
    EXPECT_EQ(lu, bon);
    const t_garde_lue rien = reprendre_le_palmares("", lu);
    EXPECT_FALSE(rien.mise_de_cote);
    EXPECT_TRUE(rien.message.empty());
    EXPECT_EQ(lu, t_palmares{});
    const std::string abimes[] = {"5",
                                  "true",
                                  "{\"2\":{\"toString\":1}}",
                                  "plateau-defis 2\nceci n'est pas un défi\n",
                                  texte.substr(0, texte.size() - 1),
                                  texte + std::string(1, '\0'),
                                  std::string(200 * 1024, 'x'),
                                  "plateau-defis 2\n" + std::string(200 * 1024, '\n')};
    for (const std::string &a : abimes) {
        t_palmares x = bon;
        const t_garde_lue g = reprendre_le_palmares(a, x);
        EXPECT_TRUE(g.mise_de_cote) << a.substr(0, 40);
        EXPECT_EQ(x, t_palmares{}) << a.substr(0, 40);
        EXPECT_NE(g.message.find("mis de côté"), std::string::npos) << g.message;
        EXPECT_LT(g.message.size(), 300U) << "the sentence quotes the whole text";
    }
}

// The page's first record, pack numbers with their moves and hints, carried over: what can be
// is, with no claim beyond what was kept; the rest is left out.
TEST(PiloteGardes, LaPremiereFormeDuPalmaresEstReprise) {
    const t_pack pack = pack_livre();
    t_defi d;
    ASSERT_TRUE(defi_du_pack(14, d));
    const auto par = static_cast<std::int32_t>(resoudre(d).poses.size());
    const std::string p14 = "14 " + std::to_string(par);
    struct {
        std::string lignes;
        std::int32_t repris;
    } const cas[] = {
        {"1 1 0", 1},
        {"1 1 0\n" + p14 + " -1\n2 7 3", 3},
        {"0 1 0\n61 1 0\n1 0 0\n-1 1 0", 0}, // no such challenge, fewer moves than its par
        {"x\n1 2\n1 2 3 4\n1 2 -2\n1 2 +3\n\n 1 2 3", 0},
        {"", 0},
    };
    for (const auto &c : cas) {
        t_palmares p;
        EXPECT_EQ(palmares_des_numeros(c.lignes, pack, p), c.repris) << c.lignes;
        EXPECT_EQ(static_cast<std::int32_t>(p.defis.size()), c.repris) << c.lignes;
        t_palmares relu;
        t_refus_palmares refus;
        EXPECT_TRUE(lire_palmares(texte_du_palmares(p), relu, refus)) << refus.raison;
    }
    t_palmares p;
    palmares_des_numeros("1 1 0\n" + p14 + " -1", pack, p);
    const t_exploit &premier = p.defis.at(pack.codes[0]);
    EXPECT_TRUE(premier.sans_indice);
    EXPECT_EQ(premier.mention, t_mention::au_par); // no undo was known not to be
    EXPECT_EQ(premier.palier, 1);
    EXPECT_FALSE(p.defis.at(pack.codes[13]).sans_indice); // hints not known: not claimed
}

TEST(PiloteGardes, LesMotsDUnExploit) {
    struct {
        t_exploit e;
        const char *texte;
        std::string_view mention;
    } const cas[] = {
        {{4, t_mention::reussi, false, 2, 3}, "✓ réussi en 4 coups, avec indices", "reussi"},
        {{4, t_mention::reussi, true, 2, 3}, "✓ réussi en 4 coups, sans indice", "reussi"},
        {{3, t_mention::au_par, false, 2, 3}, "✓ au par : 3 coups, avec indices", "au_par"},
        {{1, t_mention::au_par, true, 2, 1}, "✓ au par : 1 coup, sans indice", "au_par"},
        {{3, t_mention::sans_faute, true, 2, 3}, "★ au par sans faute : 3 coups", "sans_faute"},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(texte_de_la_carte(c.e), c.texte);
        EXPECT_EQ(nom_de_la_mention(c.e.mention), c.mention);
    }
}

// A kept game that does not read is said to be set aside, and free play starts; what a returning
// player is offered comes from the kept challenge alone.
TEST(PiloteGardes, LaPartieGardeeEtCeQuiSeContinue) {
    t_pilote p = defi_du_pack_joue(13);
    executer(p, C::indice);
    executer(p, C::poser);
    const std::string entame = texte_de_la_partie(p);
    resoudre_par_indices(p);
    const std::string reussi = texte_de_la_partie(p);
    t_pilote libre;
    commencer(libre);
    executer(libre, C::poser);
    struct {
        std::string texte;
        const char *continuer;
    } const cas[] = {
        {entame, "Continuer : Défi 13"},
        {reussi, ""},
        {texte_de_la_partie(libre), ""},
        {"plateau-defi AAAA 0\n" + texte_de_la_partie(libre), ""},
        {"5", ""},
        {std::string("plateau-defi \0", 14), ""},
        {"", ""},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(continuer_la_partie(c.texte), c.continuer) << c.texte.substr(0, 30);
    }
    t_pilote q;
    commencer(q);
    EXPECT_EQ(reprendre_la_partie_gardee(q, entame).sorte, S::partie_reprise);
    EXPECT_EQ(q.session.coups_joues(), 1);
    for (const std::string &abime : {std::string("5"), std::string("true"),
                                     "plateau-defi AAAA 0\n" + texte_de_la_partie(libre)}) {
        const t_effet e = reprendre_la_partie_gardee(q, abime);
        EXPECT_EQ(e.sorte, S::defi_refuse);
        EXPECT_TRUE(e.message.starts_with("La partie gardée n'a pas pu être reprise : "))
            << e.message;
        EXPECT_NE(e.message.find("mise de côté"), std::string::npos) << e.message;
        EXPECT_FALSE(q.defi);
        EXPECT_EQ(q.session.coups_joues(), 0);
    }
}

// A kept file's name is one that the console's folder can hold, as a typed one must be.
TEST(PiloteGardes, LesNomsDesFichiersGardes) {
    for (const std::string &bon :
         {std::string("t.xml"), std::string(".cache"), std::string("été.xml"),
          std::string("niveau 2.xml"), std::string(255, 'a')}) {
        std::string message;
        EXPECT_TRUE(nom_de_fichier_garde(bon, message)) << bon << ": " << message;
    }
    struct {
        std::string nom;
        const char *pourquoi;
    } const mauvais[] = {
        {"a/b/c", "de /"},
        {"", "vide"},
        {".", "dossier"},
        {"..", "dossier"},
        {"/", "de /"},
        {std::string("a\0b", 3), "nul"},
        {std::string(256, 'a'), "255 octets"},
        {".plateau-x", "provisoire"},
    };
    for (const auto &c : mauvais) {
        std::string message;
        EXPECT_FALSE(nom_de_fichier_garde(c.nom, message)) << c.nom;
        EXPECT_TRUE(message.starts_with("Le fichier gardé « ")) << message;
        EXPECT_NE(message.find(c.pourquoi), std::string::npos) << message;
        EXPECT_EQ(message.find('\0'), std::string::npos);
        EXPECT_LT(message.size(), 200U) << "the whole name is quoted";
    }
    EXPECT_NE(fichier_garde_illisible("t.xml").find("« t.xml »"), std::string::npos);
}

// A link's fragment is read to its last byte: a NUL, or anything after the code, is refused and
// changes nothing; a length is told in characters.
TEST(PiloteGardes, UnLienSeLitJusquAuBout) {
    t_defi d;
    ASSERT_TRUE(defi_du_pack(5, d));
    const std::string code = code_du_defi(d);
    t_pilote p;
    commencer(p);
    EXPECT_EQ(suivre_lien(p, "defi=" + code).sorte, S::defi_commence);
    ASSERT_TRUE(p.defi);
    EXPECT_EQ(p.defi->numero_du_pack, 5);
    EXPECT_EQ(suivre_lien(p, "defi=" + code).sorte, S::defi_repris);
    struct {
        std::string fragment;
        const char *raison;
    } const refus[] = {
        {"defi=" + code + std::string("\0junk<b>", 8), "celui-ci en a 28"},
        {"defi=" + code.substr(0, 19) + std::string(1, '\0'), "caractère 20"},
        {"defi=\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "celui-ci en a 3"},
        {"defi=" + std::string(100000, 'A'), "celui-ci en a 100000"},
        {"defi=", "celui-ci en a 0"},
    };
    for (const auto &c : refus) {
        const t_effet e = suivre_lien(p, c.fragment);
        EXPECT_EQ(e.sorte, S::defi_refuse) << c.raison;
        EXPECT_NE(e.message.find(c.raison), std::string::npos) << e.message.substr(0, 200);
        EXPECT_LT(e.message.size(), 300U);
        EXPECT_FALSE(e.change);
        EXPECT_EQ(p.defi->numero_du_pack, 5);
    }
    for (const std::string &rien :
         {std::string(), std::string("defi"), std::string("autre=1"), "DEFI=" + code}) {
        const t_effet e = suivre_lien(p, rien);
        EXPECT_EQ(e.sorte, S::aucun) << rien;
        EXPECT_TRUE(e.message.empty());
    }
}

// The day's links: today's, or a day's read strictly; a refused one changes nothing.
TEST(PiloteGardes, LesLiensDuJour) {
    t_pilote p;
    commencer(p);
    p.aujourd_hui = {2027, 1, 2};
    t_defi d;
    ASSERT_TRUE(defi_du_jour({2027, 1, 2}, d));
    EXPECT_EQ(suivre_lien(p, "jour").sorte, S::defi_commence);
    ASSERT_TRUE(p.defi);
    EXPECT_EQ(p.defi->code, code_du_defi(d));
    EXPECT_EQ(suivre_lien(p, "jour=2027-01-02").sorte, S::defi_repris);
    EXPECT_EQ(suivre_lien(p, "jour=2026-12-31").sorte, S::defi_commence);
    const std::string jour = p.defi->code;
    for (const std::string &faux :
         {std::string("jour=2027-02-30"), std::string("jour=2027-01-02junk"),
          std::string("jour=2027-01-02\0", 16), std::string("jour="),
          std::string("jour=1969-12-31")}) {
        const t_effet e = suivre_lien(p, faux);
        EXPECT_EQ(e.sorte, S::defi_refuse) << faux;
        EXPECT_TRUE(e.message.starts_with("Ce lien ne porte pas un jour : ")) << e.message;
        EXPECT_EQ(p.defi->code, jour);
    }
    EXPECT_EQ(suivre_lien(p, "journal").sorte, S::aucun);
}

// A pack's link: its codes read one by one, a bad one left out with its rank; the pack played in
// its own order, then its first not won.
TEST(PiloteGardes, UnPackDeLien) {
    const t_pack livre = pack_livre();
    const std::vector<std::string> codes = {livre.codes[2], livre.codes[0], livre.codes[4]};
    std::string change = codes[1];
    change.back() = change.back() == 'A' ? 'B' : 'A';
    const t_lien_de_pack lu = lire_le_lien_de_pack("pack=" + lien_du_pack(codes));
    ASSERT_TRUE(lu.lu) << lu.message;
    EXPECT_EQ(lu.pack.pack.codes, codes);
    EXPECT_EQ(lu.message, "Pack du lien : 3 défis.");
    const t_lien_de_pack abime =
        lire_le_lien_de_pack("pack=" + codes[0] + "." + change + "." + codes[2]);
    ASSERT_TRUE(abime.lu);
    EXPECT_EQ(abime.pack.pack.codes.size(), 2u);
    EXPECT_NE(abime.message.find("Le code 2 est écarté : "), std::string::npos) << abime.message;
    for (const std::string &faux : {std::string("pack="), "pack=" + std::string(8001, 'A'),
                                    std::string("pack=\0", 6), std::string("defi=x")}) {
        const t_lien_de_pack r = lire_le_lien_de_pack(faux);
        EXPECT_FALSE(r.lu) << faux.substr(0, 20);
        EXPECT_TRUE(r.message.starts_with("Ce lien ne porte pas un pack : ")) << r.message;
        EXPECT_LT(r.message.size(), 300U);
    }

    t_pilote p;
    commencer(p);
    t_palmares palmares;
    const t_pack &pack = lu.pack.pack;
    EXPECT_EQ(jouer_le_suivant_du_pack(p, pack, palmares).sorte, S::defi_commence);
    EXPECT_EQ(p.defi->code, codes[0]);
    jouer_le_suivant_du_pack(p, pack, palmares);
    EXPECT_EQ(p.defi->code, codes[1]);
    // Named by its place in the link's pack, as its gallery names it, though the pack that comes
    // with the game holds it too; taken up again where it was.
    EXPECT_EQ(nom_du_defi(*p.defi), "Défi 2 du lien");
    executer(p, C::indice);
    executer(p, C::poser);
    const t_effet repris = jouer_defi_du_lien(p, pack, 2);
    EXPECT_EQ(repris.sorte, S::defi_repris);
    EXPECT_EQ(repris.message, "Défi 2 du lien reprend où il en était.");
    EXPECT_EQ(p.session.coups_joues(), 1);
    EXPECT_TRUE(jouer_defi_du_lien(p, pack, 3).message.starts_with("Défi 3 du lien : "));
    EXPECT_EQ(jouer_defi_du_lien(p, pack, 4).sorte, S::defi_refuse);
    EXPECT_EQ(p.defi->code, codes[2]);
    jouer_defi_du_lien(p, pack, 2);
    resoudre_par_indices(p);
    noter(palmares, *victoire(p));
    jouer_le_suivant_du_pack(p, pack, palmares);
    EXPECT_EQ(p.defi->code, codes[2]);
    // After its last, its first not won; when all are, the list.
    jouer_le_suivant_du_pack(p, pack, palmares);
    EXPECT_EQ(p.defi->code, codes[0]);
    for (const std::size_t k : {0u, 2u}) {
        jouer_defi(p, pack.defis[k]);
        resoudre_par_indices(p);
        noter(palmares, *victoire(p));
    }
    const t_effet fin = jouer_le_suivant_du_pack(p, pack, palmares);
    EXPECT_EQ(fin.sorte, S::tous_reussis);
    EXPECT_EQ(fin.suite, t_suite::liste_des_defis);
}

// What the record shows, and a record brought from elsewhere merged in, or refused whole.
TEST(PiloteGardes, LeRecordSeMontreEtSImporte) {
    t_palmares p;
    const t_date aujourd_hui{2027, 1, 2};
    EXPECT_EQ(lignes_du_palmares(p, aujourd_hui),
              (std::vector<std::string>{"Série : aucune encore ; le défi du jour en commence une.",
                                        "Aucun défi réussi encore."}));
    p.jours = {{2026, 12, 20}, {2026, 12, 31}, {2027, 1, 1}, {2027, 1, 2}};
    p.defis["a"] = {3, t_mention::sans_faute, true, 3, 3};
    p.defis["b"] = {5, t_mention::reussi, false, 3, 4};
    p.defis["c"] = {2, t_mention::au_par, false, 1, 2};
    EXPECT_EQ(
        lignes_du_palmares(p, aujourd_hui),
        (std::vector<std::string>{"Série : 3 jours (la plus longue : 3 jours).",
                                  "facile : 1 réussi, dont 1 au par.",
                                  "difficile : 2 réussis, dont 1 au par et 1 sans faute.",
                                  "Au par : en aussi peu de coups que possible ; sans faute : "
                                  "au par, sans indice, annulation, retrait ni pose refusée."}));
    EXPECT_EQ(
        lignes_du_palmares(p, {2027, 1, 5}).front(),
        "Série : aucune en cours (la plus longue : 3 jours) ; le défi du jour en commence une.");

    t_pilote q = defi_du_pack_joue(1);
    resoudre_par_indices(q);
    t_palmares ailleurs;
    noter(ailleurs, *victoire(q));
    ailleurs.jours = {{2027, 1, 3}};
    t_palmares ici;
    t_garde_lue g = importer_le_palmares(texte_du_palmares(ailleurs), ici);
    EXPECT_FALSE(g.mise_de_cote);
    EXPECT_EQ(g.message, "Palmarès importé : 1 défi réussi nouveau ou mieux réussi, 1 jour du défi "
                         "du jour de plus.");
    EXPECT_EQ(ici, ailleurs);
    const t_palmares avant = ici;
    // The same record again brings nothing, and says so.
    g = importer_le_palmares(texte_du_palmares(ailleurs), ici);
    EXPECT_FALSE(g.mise_de_cote);
    EXPECT_EQ(g.message, "Ce palmarès est déjà tout entier ici : rien n'a changé.");
    EXPECT_EQ(ici, avant);
    for (const std::string &faux : {std::string("5"), texte_du_palmares(ailleurs) + "x"}) {
        g = importer_le_palmares(faux, ici);
        EXPECT_TRUE(g.mise_de_cote);
        EXPECT_TRUE(g.message.starts_with("Ce fichier n'est pas un palmarès (")) << g.message;
        EXPECT_EQ(ici, avant);
    }
}
