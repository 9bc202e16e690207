// Packs: the pack that comes with the game known by code however a challenge is saved, pack files
// and links read code by code with their limits, folders of challenges, and what an argument that
// names challenges is resolved into.
#include "aide.h"
#include "board/coups.h"
#include "defis/defis.h"
#include "statefile/statefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// The same board saved as another player might: the other tower, the other cube with an
// appendage and the other small staircase where each one lies, each staircase in the other
// rotation of its footprint.
t_defi sauve_autrement(const t_defi &d) {
    // Swaps the two pieces of a pair and maps the others to themselves, so applying it twice gives
    // back the first id.
    auto autre = [](std::int32_t k) -> std::int32_t {
        switch (k) {
        case ID_TOUR_1:
            return ID_TOUR_2;
        case ID_TOUR_2:
            return ID_TOUR_1;
        case ID_CUBE_AVEC_APPENDICE_1:
            return ID_CUBE_AVEC_APPENDICE_2;
        case ID_CUBE_AVEC_APPENDICE_2:
            return ID_CUBE_AVEC_APPENDICE_1;
        case ID_PETIT_ESCALIER_1:
            return ID_PETIT_ESCALIER_2;
        case ID_PETIT_ESCALIER_2:
            return ID_PETIT_ESCALIER_1;
        default:
            return k;
        }
    };
    std::vector<std::int32_t> pieces;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (d.etat.piece[k].dans_le_jeu == OUI) {
            pieces.push_back(k);
        }
    }
    // Lowest first, the starting pieces before the others.
    std::sort(pieces.begin(), pieces.end(), [&](std::int32_t a, std::int32_t b) {
        // Starting pieces must all come first, since the replay below switches to play mode once
        // and does not go back. Within each group the lowest row goes first, so that what a piece
        // rests on is already there.
        const t_piece &x = d.etat.piece[a];
        const t_piece &y = d.etat.piece[b];
        return x.piece_de_depart != y.piece_de_depart ? x.piece_de_depart == OUI
                                                      : x.ligne < y.ligne;
    });
    // The board is rebuilt by playing moves on a fresh game, not by editing ids in a copy, so that
    // the matrix and the piece fields follow from the moves themselves.
    t_jeu j{};
    remettre_a_neuf(j);
    for (const std::int32_t k : pieces) {
        const t_piece &p = d.etat.piece[k];
        // True once at most: at the first piece that is not a starting one. A board with only
        // starting pieces never gets the switch.
        if (p.piece_de_depart == NON && j.etat_jeu != ETAT_JEU_EN_JEU) {
            coup_mode_jeu(j);
        }
        // Rotations go in pairs, an odd one with the even one after it: 1 becomes 2 and 2 becomes
        // 1, 3 becomes 4 and 4 becomes 3. A piece that cannot turn is placed with R_AUCUNE.
        const std::int32_t r =
            p.rotation_possible == OUI ? p.rotation + (p.rotation % 2 == 1 ? 1 : -1) : R_AUCUNE;
        // Only the column is given, not the row, which is why the order of the sort matters. A
        // refused placement fails the test with the original piece's id.
        EXPECT_EQ(coup_poser(j, autre(k), r, p.colonne).refus, t_refus_pose::aucun) << k;
    }
    t_defi r;
    std::string raison;
    // The kind is passed on unchanged, so the result differs from d only in how the board was
    // saved.
    EXPECT_TRUE(defi_de_l_etat(j, r, raison, d.sorte)) << raison;
    return r;
}

TEST(Packs, LePackLivreSeReconnaitParSonCode) {
    const t_pack pack = pack_livre();
    ASSERT_EQ(pack.defis.size(), pack_de_defis().size());
    ASSERT_EQ(pack.codes.size(), pack.defis.size());
    for (std::size_t k = 0; k < pack.defis.size(); ++k) {
        // Pack numbers start at 1, which leaves 0 free to mean that the challenge is not in the
        // pack.
        const auto numero = static_cast<std::int32_t>(k + 1);
        const t_defi &d = pack.defis[k];
        EXPECT_EQ(pack.codes[k], code_du_defi(d));
        EXPECT_EQ(numero_dans_le_pack(pack, d), numero);
        const t_defi autre = sauve_autrement(d);
        // Guards the checks that follow: if both saves gave the same text, finding the same number
        // would prove nothing about recognition.
        EXPECT_NE(std::string(texte_etat_xml(autre.etat)), std::string(texte_etat_xml(d.etat)));
        EXPECT_EQ(numero_dans_le_pack(pack, autre), numero) << "saved again";
        t_defi lu;
        std::string raison;
        ASSERT_TRUE(defi_du_code(code_du_defi(autre), lu, raison)) << raison;
        EXPECT_EQ(numero_dans_le_pack(pack, lu), numero) << "from its code";
        // The kind is part of what identifies a challenge: flipping it alone, on an unchanged
        // board, must make the lookup answer 0.
        t_defi autre_sorte = d;
        changer_de_sorte(autre_sorte,
                         d.sorte == t_sorte::simple ? t_sorte::deux_temps : t_sorte::simple);
        EXPECT_EQ(numero_dans_le_pack(pack, autre_sorte), 0) << "the same board, the other kind";
    }
    for (const t_defi &d : generer_defis(3, 0, 4321)) {
        EXPECT_EQ(numero_dans_le_pack(pack, d), 0);
    }
}

// The codes of the pack's first challenges, in both versions and both kinds.
std::vector<std::string> codes_du_pack(std::size_t n) {
    std::vector<std::string> codes;
    const t_pack pack = pack_livre();
    // Indexes without a bounds check, so n must not exceed the size of the pack.
    for (std::size_t k = 0; k < n; ++k) {
        codes.push_back(pack.codes[k]);
    }
    return codes;
}

std::string change_un_caractere(std::string code) {
    // The length stays the same and the new character is one that codes use, so the reader can
    // only object to the content. 'A' becomes 'B' and anything else becomes 'A', so the code
    // really changes. It needs at least 8 characters.
    code[7] = code[7] == 'A' ? 'B' : 'A';
    return code;
}

TEST(Packs, UnFichierDePack) {
    const std::vector<std::string> c = codes_du_pack(4);
    const std::string v1 = "EAAAABCEQ1qgAmOVgB_z"; // the pack's first, in the first version
    struct t_refus_attendu {
        std::int32_t ligne;
        const char *raison;
    };
    const struct {
        const char *commentaire;
        std::string texte;
        std::vector<std::string> codes; // those taken, in order
        std::vector<t_refus_attendu> refus;
    } cas[] = {
        {"codes, comments, blank lines, blanks around, CR LF, no last line end",
         "# my pack\n\n" + c[0] + "\r\n  " + c[1] + "\t# the second\n\t\n" + c[2],
         {c[0], c[1], c[2]},
         {}},
        {"a code changed, one of another length, one with a byte of no code: each named by its "
         "line, nothing else dropped",
         c[0] + "\n" + change_un_caractere(c[1]) + "\n" + c[2] + "x\n" + c[3] + "\n" +
             std::string("\0", 1) + c[3].substr(1) + "\n",
         {c[0], c[3]},
         {{2, "abîmé"}, {3, "celui-ci en a 21"}, {5, "caractère 1"}}},
        {"a challenge twice, once by a code of the first version",
         v1 + "\n" + c[1] + "\n" + c[0] + "\n",
         {c[0], c[1]},
         {{3, "déjà dans le pack (ligne 1)"}}},
    };
    for (const auto &k : cas) {
        t_pack_lu lu;
        std::string raison;
        // Refused lines do not make the whole read fail: the call succeeds as long as one line
        // holds a challenge, and the refusals are listed apart.
        ASSERT_TRUE(lire_pack(k.texte, lu, raison)) << k.commentaire << ": " << raison;
        EXPECT_EQ(lu.pack.codes, k.codes) << k.commentaire;
        // The two vectors run in parallel, the code at an index belonging to the challenge at the
        // same index.
        ASSERT_EQ(lu.pack.defis.size(), lu.pack.codes.size());
        ASSERT_EQ(lu.refusees.size(), k.refus.size()) << k.commentaire;
        for (std::size_t i = 0; i < k.refus.size(); ++i) {
            EXPECT_EQ(lu.refusees[i].numero, k.refus[i].ligne) << k.commentaire;
            EXPECT_EQ(lu.refusees[i].ou, "ligne " + std::to_string(k.refus[i].ligne));
            EXPECT_NE(lu.refusees[i].raison.find(k.refus[i].raison), std::string::npos)
                << k.commentaire << ": " << lu.refusees[i].raison;
            EXPECT_EQ(lu.refusees[i].raison.find('\n'), std::string::npos);
        }
    }
    // 200 codes are taken, here one challenge and 199 times the same again.
    std::string deux_cents;
    for (int k = 0; k < 200; ++k) {
        deux_cents += c[0] + "\n";
    }
    t_pack_lu lu;
    std::string raison;
    ASSERT_TRUE(lire_pack(deux_cents, lu, raison)) << raison;
    // The limit counts the codes written, not the distinct challenges: all 200 lines are read, the
    // first is kept and the other 199 are refused as duplicates.
    EXPECT_EQ(lu.pack.codes.size(), 1u);
    EXPECT_EQ(lu.refusees.size(), 199u);
    // Refused whole, with one sentence: no code at all, more than 200.
    std::string deux_cent_un;
    // Cycles through four valid codes, so that the count is the only ground for refusing the text.
    for (int k = 0; k < 201; ++k) {
        deux_cent_un += c[k % 4] + "\n";
    }
    const struct {
        std::string texte;
        const char *raison;
    } refuses[] = {{"", "aucun code"},
                   {"# only a comment\n\n   \n", "aucun code"},
                   // every line a bad code: no pack, the first one's reason said
                   {"AAAA\n# x\nBBBB\n", "aucune de ses lignes ne porte un défi ; ligne 1 : "},
                   {deux_cent_un, "201 codes de défi ; un pack en a au plus 200"}};
    for (const auto &r : refuses) {
        EXPECT_FALSE(lire_pack(r.texte, lu, raison)) << r.raison;
        EXPECT_NE(raison.find(r.raison), std::string::npos) << raison;
        EXPECT_EQ(raison.find('\n'), std::string::npos);
    }
    // What texte_du_pack writes, lire_pack reads.
    ASSERT_TRUE(lire_pack(texte_du_pack(c, "made by a test\nof four"), lu, raison)) << raison;
    EXPECT_EQ(lu.pack.codes, c);
    // The comment passed in spans two lines. Had its second line been written without a comment
    // mark, it would be read as a bad code and listed here.
    EXPECT_TRUE(lu.refusees.empty());
}

TEST(Packs, UnLienDePack) {
    const std::vector<std::string> c = codes_du_pack(5);
    const std::string lien = lien_du_pack(c);
    // Characters that a URL's fragment carries as they are.
    EXPECT_TRUE(std::all_of(lien.begin(), lien.end(), [](char x) {
        return (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z') || (x >= '0' && x <= '9') ||
               x == '-' || x == '_' || x == '.';
    })) << lien;
    t_pack_lu lu;
    std::string raison;
    ASSERT_TRUE(lire_lien_de_pack(lien, lu, raison)) << raison;
    EXPECT_EQ(lu.pack.codes, c);
    EXPECT_TRUE(lu.refusees.empty());

    // A bad code is named by its rank; the others are kept.
    ASSERT_TRUE(
        lire_lien_de_pack(c[0] + ".." + change_un_caractere(c[1]) + "." + c[2] + "%00", lu, raison))
        << raison;
    // The text splits at each dot into four: c[0], an empty code between the two dots, the changed
    // code, and c[2] with "%00" stuck to its end. Only the first is good; the empty one still
    // takes rank 2, so the ranks after it are 3 and 4.
    EXPECT_EQ(lu.pack.codes, std::vector<std::string>{c[0]});
    ASSERT_EQ(lu.refusees.size(), 3u);
    EXPECT_EQ(lu.refusees[0].ou, "code 2");
    EXPECT_NE(lu.refusees[0].raison.find("en a 0"), std::string::npos) << lu.refusees[0].raison;
    EXPECT_EQ(lu.refusees[1].ou, "code 3");
    EXPECT_NE(lu.refusees[1].raison.find("abîmé"), std::string::npos);
    EXPECT_EQ(lu.refusees[2].ou, "code 4");

    // Lengths are counted in characters: 4,001 "é" are 8,002 bytes and short enough.
    std::string e;
    for (int k = 0; k < 4001; ++k) {
        e += "\xC3\xA9";
    }
    // The call succeeds although the one code in the link is bad. A pack file whose lines are all
    // bad is refused whole, as tested above; a link is not.
    EXPECT_TRUE(lire_lien_de_pack(e, lu, raison)) << raison;
    ASSERT_EQ(lu.refusees.size(), 1u);
    std::string deux_cent_un = c[0];
    // Starts at 1 because c[0] is already there. 201 codes of 20 characters and 200 dots make
    // 4,220 characters, well under the length limit, so the count is what gets refused.
    for (int k = 1; k < 201; ++k) {
        deux_cent_un += "." + c[k % 5];
    }
    const struct {
        std::string texte;
        const char *raison;
    } refuses[] = {{"", "aucun code"},
                   {std::string(8001, 'A'), "8001 caractères ; un lien de pack en a au plus 8000"},
                   {deux_cent_un, "201 codes de défi"}};
    for (const auto &r : refuses) {
        EXPECT_FALSE(lire_lien_de_pack(r.texte, lu, raison)) << r.raison;
        EXPECT_NE(raison.find(r.raison), std::string::npos) << raison;
    }
    // The exact limit, against the 8,001 refused in the table. Here too the link is accepted while
    // its content is no valid code.
    EXPECT_TRUE(lire_lien_de_pack(std::string(8000, 'A'), lu, raison)) << "8,000 are taken";
}

// A folder made for one test, removed after it.
class t_dossier {
  public:
    explicit t_dossier(const char *nom) : chemin_(nom) {
        // Clears what an interrupted run may have left, so that stale files cannot join the folder
        // under test.
        fs::remove_all(chemin_);
        fs::create_directory(chemin_);
    }
    // Also runs when a failed ASSERT returns early from the test.
    ~t_dossier() { fs::remove_all(chemin_); }
    const fs::path &chemin() const { return chemin_; }
    void ecrire(const char *nom, std::string_view texte) const {
        aide::ecrire_fichier_entier(chemin_ / nom, texte);
    }

  private:
    fs::path chemin_;
};

// The state file of the pack's challenge `n`, as a save of it writes it.
std::string etat_du_pack(std::int32_t n) {
    // Numbered from 1, unlike the vectors of pack_livre: number 1 is codes[0] there.
    t_defi d;
    EXPECT_TRUE(defi_du_pack(n, d));
    return texte_etat_xml(d.etat);
}

TEST(Packs, UnDossierDeDefis) {
    const t_pack livre = pack_livre();
    const t_dossier d("dossier-de-defis");
    // By their numbers, not as text; other names are none of its challenges.
    d.ecrire("defi-10.xml", etat_du_pack(10));
    // Sorted as text, defi-02 would come before defi-1, and defi-10 before defi-3. The order
    // expected below is 1, 2, 3, 10.
    d.ecrire("defi-1.xml", etat_du_pack(1));
    d.ecrire("defi-02.xml", etat_du_pack(2));
    d.ecrire("defi-3.xml", etat_du_pack(3));
    d.ecrire("defi-4.xml", etat_du_pack(4).substr(0, 200)); // damaged
    d.ecrire("defi-5.xml", etat_du_pack(2));                // the same as defi-02
    // This name and the next three must be passed over: no number, nothing after the dash, another
    // prefix, another extension. All hold challenge 6, whose code would appear in the result if
    // one of them were read. They are not listed as refused either.
    d.ecrire("defi-x.xml", etat_du_pack(6));
    d.ecrire("defi-.xml", etat_du_pack(6));
    d.ecrire("autre.xml", etat_du_pack(6));
    d.ecrire("defi-7.txt", etat_du_pack(6));
#ifndef _WIN32
    // A FIFO is not read: it would wait for a writer.
    ASSERT_EQ(mkfifo((d.chemin() / "defi-6.xml").c_str(), 0600), 0);
#endif
    t_pack_lu lu;
    std::string raison;
    ASSERT_TRUE(lire_dossier_de_defis(d.chemin().string(), lu, raison)) << raison;
    EXPECT_EQ(lu.pack.codes, (std::vector<std::string>{livre.codes[0], livre.codes[1],
                                                       livre.codes[2], livre.codes[9]}));
    std::vector<std::string> refuses;
    for (const t_entree_refusee &r : lu.refusees) {
        refuses.push_back(r.ou + ": " + r.raison);
    }
    // Two refusals are expected everywhere; the third, for the FIFO, exists only where one can be
    // made.
    ASSERT_GE(refuses.size(), 2u);
    EXPECT_TRUE(refuses[0].starts_with("defi-4.xml: ligne ")) << refuses[0];
    // The duplicate is judged by content and the reason names the file that came first. Number 5
    // loses to 02 because files are taken in the order of their numbers.
    EXPECT_EQ(refuses[1], "defi-5.xml: ce défi est déjà dans le pack (defi-02.xml)");
#ifndef _WIN32
    ASSERT_EQ(refuses.size(), 3u);
    EXPECT_EQ(refuses[2], "defi-6.xml: ce n'est pas un fichier ordinaire");
#endif

    // A pack.txt, when there is one, is the folder's list.
    d.ecrire("pack.txt", "# two\n" + livre.codes[20] + "\n" + livre.codes[21] + "\n");
    ASSERT_TRUE(lire_dossier_de_defis(d.chemin().string(), lu, raison)) << raison;
    // The defi-*.xml files are still in the folder, yet none is added to the two codes of the
    // list.
    EXPECT_EQ(lu.pack.codes, (std::vector<std::string>{livre.codes[20], livre.codes[21]}));
    d.ecrire("pack.txt", "# none\n");
    // An unusable pack.txt fails the folder; the reader does not fall back on the challenge files
    // beside it.
    EXPECT_FALSE(lire_dossier_de_defis(d.chemin().string(), lu, raison));
    EXPECT_EQ(raison, "pack.txt: ce pack ne porte aucun code de défi");

    const t_dossier vide("dossier-vide");
    // A valid state under a name that does not count, so the folder is as good as empty.
    vide.ecrire("defi-x.xml", etat_du_pack(1));
    EXPECT_FALSE(lire_dossier_de_defis(vide.chemin().string(), lu, raison));
    EXPECT_NE(raison.find("ni pack.txt ni fichier de défi"), std::string::npos) << raison;
    EXPECT_FALSE(lire_dossier_de_defis("dossier-absent", lu, raison));
    EXPECT_NE(raison.find("n'a pas pu être lu"), std::string::npos) << raison;
}

TEST(Packs, CeQuUnArgumentNomme) {
    using t_quoi = t_defis_choisis::t_quoi;
    const t_pack livre = pack_livre();
    const t_dossier d("arguments");
    const std::string dossier = d.chemin().string();
    // The file's name says 1 but it holds challenge 5, so the code expected below, codes[4], shows
    // that the content decides.
    d.ecrire("defi-01.xml", etat_du_pack(5));
    const std::string etat = (d.chemin() / "defi-01.xml").string();
    const std::string pack = (d.chemin() / "mon-pack.txt").string();
    // One bad line between two good ones gives the 2 challenges and 1 refusal expected in the
    // table.
    d.ecrire("mon-pack.txt", livre.codes[3] + "\nmauvais\n" + livre.codes[4] + "\n");
    // A file named like a number wins over the pack's challenge of that number.
    aide::ecrire_fichier_entier("12", etat_du_pack(30));
    // Index 8 is challenge number 9. With its kind changed it has a code of its own, which the
    // table reaches in two ways: by that code, and by asking for "9" in this kind.
    t_defi deux_temps = livre.defis[8];
    deux_temps.sorte = t_sorte::deux_temps;
    const std::string code_deux_temps = code_du_defi(deux_temps);

    const struct {
        // Borrowed pointers: the strings whose c_str() is stored in the table must live as long as
        // it does.
        const char *argument;
        // Empty keeps the challenge's own kind; a value overrides it, so the two-step code asked
        // as simple gives codes[8] again.
        std::optional<t_sorte> sorte;
        t_quoi quoi;
        std::string code;      // of the challenge chosen, or of a pack's first
        std::size_t defis = 1; // in a pack
        std::size_t refusees = 0;
    } cas[] = {
        {nullptr, {}, t_quoi::pack_livre, livre.codes[0], livre.defis.size()},
        {"7", {}, t_quoi::defi_du_pack, livre.codes[6]},
        {"007", {}, t_quoi::defi_du_pack, livre.codes[6]},
        {"12", {}, t_quoi::un_defi, livre.codes[29]},
        {etat.c_str(), {}, t_quoi::un_defi, livre.codes[4]},
        {livre.codes[2].c_str(), {}, t_quoi::un_defi, livre.codes[2]},
        {"EAAAABCEQ1qgAmOVgB_z", {}, t_quoi::un_defi, livre.codes[0]},
        {code_deux_temps.c_str(), {}, t_quoi::un_defi, code_deux_temps},
        {code_deux_temps.c_str(), t_sorte::simple, t_quoi::un_defi, livre.codes[8]},
        {"9", t_sorte::deux_temps, t_quoi::defi_du_pack, code_deux_temps},
        {pack.c_str(), {}, t_quoi::fichier_de_pack, livre.codes[3], 2, 1},
        {dossier.c_str(), {}, t_quoi::dossier, livre.codes[4], 1, 0},
    };
    for (const auto &c : cas) {
        // A null argument is a case of its own, no argument given, and must not be turned into a
        // string.
        const std::string nom = c.argument == nullptr ? "(none)" : c.argument;
        t_defis_choisis choix;
        std::string raison;
        ASSERT_TRUE(choisir_les_defis(c.argument, c.sorte, choix, raison)) << nom << ": " << raison;
        EXPECT_EQ(choix.quoi, c.quoi) << nom;
        // A single challenge is returned in choix.defi, several in choix.pack, so each group is
        // checked in its own place.
        if (c.quoi == t_quoi::un_defi || c.quoi == t_quoi::defi_du_pack) {
            EXPECT_EQ(code_du_defi(choix.defi), c.code) << nom;
        } else {
            // Stops the test on a wrong size, so that front() is not called on an empty vector.
            ASSERT_EQ(choix.pack.pack.defis.size(), c.defis) << nom;
            EXPECT_EQ(choix.pack.pack.codes.front(), c.code) << nom;
            EXPECT_EQ(choix.pack.refusees.size(), c.refusees) << nom;
        }
    }
    t_defis_choisis choix;
    std::string raison;
    ASSERT_TRUE(choisir_les_defis("7", std::nullopt, choix, raison));
    EXPECT_EQ(choix.numero, 7);
    // Without an argument the kind still applies, to the pack that comes with the game; its first
    // challenge is checked for it.
    ASSERT_TRUE(choisir_les_defis(nullptr, t_sorte::deux_temps, choix, raison));
    t_defi premier = livre.defis[0];
    premier.sorte = t_sorte::deux_temps;
    EXPECT_EQ(choix.pack.pack.codes.front(), code_du_defi(premier));

    // "-AAAA" is taken for a code of the wrong length, not for a negative number. 0 and 61 lie
    // just outside the pack's 60. The twenty nines do not fit in 64 bits and must be refused as
    // written, not wrapped into some valid number.
    const struct {
        const char *argument;
        const char *raison;
    } refuses[] = {
        {"absent.xml", "ce n'est ni un fichier qui existe ni un code de défi"},
        {"", "ce n'est ni un fichier qui existe ni un code de défi"},
        {"-AAAA", "un code de défi a 20 caractères, celui-ci en a 5"},
        {"0", "il n'y a pas de défi 0"},
        {"61", "le pack livré avec le jeu a 60 défis"},
        {"99999999999999999999", "il n'y a pas de défi 99999999999999999999"},
    };
    for (const auto &r : refuses) {
        EXPECT_FALSE(choisir_les_defis(r.argument, std::nullopt, choix, raison)) << r.argument;
        EXPECT_NE(raison.find(r.raison), std::string::npos) << r.argument << ": " << raison;
    }
    // One challenge asked, a pack given.
    t_defi un;
    EXPECT_FALSE(lire_defi(pack, un, raison));
    // The 2 counts the good lines only; the bad one between them is left out.
    EXPECT_EQ(raison, "c'est un pack de 2 défis, pas un seul défi");
    // Four bytes with a NUL inside. Cut at the NUL it would read "12", which the next check
    // accepts, so the refusal shows that the whole string is looked at.
    EXPECT_FALSE(lire_defi(std::string("12\0x", 4), un, raison));
    EXPECT_TRUE(lire_defi("12", un, raison)) << raison;
    // This file lies in the working directory, outside the folder that t_dossier removes, so it is
    // deleted here.
    std::remove("12");
}

} // namespace
