// Reading numbers and words, and what end of input does.
#include "aide.h"
#include "texte/texte.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Every answer the reader gives until input ends: the number, or "x" for a refused word.
std::vector<std::string> lire_tout(std::string_view entree, std::size_t morceau = 0) {
    std::vector<std::string> lus;
    aide::executer(
        entree,
        [&] {
            for (;;) {
                // Set again before each read, 77 is a marker: a reader that wrote to its argument
                // while refusing a word or meeting the end would yield a "but changed" entry,
                // which no row of the table expects.
                std::int32_t valeur = 77;
                const std::int32_t lu = lire_nombre(valeur);
                // The end adds one last entry, "", so each expected list closes with it. The
                // return leaves only the lambda; lus is handed back once executer is done.
                if (lu == LECTURE_FIN) {
                    lus.push_back(valeur == 77 ? "" : "end but changed");
                    return;
                }
                if (lu == LECTURE_NOMBRE) {
                    lus.push_back(std::to_string(valeur));
                } else {
                    // A refused word leaves the field as it was.
                    lus.push_back(valeur == 77 ? "x" : "x but changed");
                }
            }
        },
        morceau);
    return lus;
}

// entree is a std::string, not a char pointer, so that the row with a NUL keeps the bytes after
// it. That row also splits its literal after \0, since \05 would be read as a single octal escape.
struct t_cas_nombre {
    const char *commentaire;
    std::string entree;
    std::vector<std::string> attendu;
};

// A refused word takes the rest of its line with it: "12abc 1 1 9\n3\n" gives "x", then "3", then
// "" for the end. The limits are lopsided, as 32 signed bits are: 2147483648 is refused while
// -2147483648 is read.
const t_cas_nombre cas_nombres[] = {
    {"plain", "0\n", {"0", ""}},
    {"white space of every kind before", " \t\n\v\f\r42", {"42", ""}},
    {"plus sign and leading zeros", "+007\n", {"7", ""}},
    {"many leading zeros", "000000000000000000000012\n", {"12", ""}},
    {"minus zero", "-0\n", {"0", ""}},
    {"negative", "-1\n", {"-1", ""}},
    {"nine digits, signed or not, on the short path",
     "999999999 -999999999 +999999999\n",
     {"999999999", "-999999999", "999999999", ""}},
    {"ten digits with a leading zero, on the general path", "0000000009\n", {"9", ""}},
    {"a letter among nine digits", "1234a6789\n4\n", {"x", "4", ""}},
    {"bytes just around the digits", "/\n:\n\xB0\n", {"x", "x", "x", ""}},
    {"largest", "2147483647\n", {"2147483647", ""}},
    {"smallest", "-2147483648\n", {"-2147483648", ""}},
    {"one past the largest", "2147483648\n7\n", {"x", "7", ""}},
    {"one past the smallest", "-2147483649\n7\n", {"x", "7", ""}},
    {"far too large", "99999999999\n", {"x", ""}},
    {"ten digits of the smallest's magnitude, then one more", "-21474836480\n", {"x", ""}},
    {"ten digits of the largest, then one more", "21474836470\n", {"x", ""}},
    {"minus then plus", "-+1\n", {"x", ""}},
    {"letters", "abc\n5\n", {"x", "5", ""}},
    {"digits then letters drop the rest of the line", "12abc 1 1 9\n3\n", {"x", "3", ""}},
    {"decimal point", "1.5\n", {"x", ""}},
    {"signs alone", "-\n+\n", {"x", "x", ""}},
    {"two signs", "+-1\n", {"x", ""}},
    {"sign after digits", "1-\n", {"x", ""}},
    {"several numbers on a line", "1 2  3\n", {"1", "2", "3", ""}},
    {"CR LF line ends", "1\r\n2\r\n", {"1", "2", ""}},
    {"bad word before CR LF", "a\r\n4\r\n", {"x", "4", ""}},
    {"bad word at the very end is still refused", "abc", {"x", ""}},
    {"number at the very end", "8", {"8", ""}},
    {"accented byte", "\xE9\n1\n", {"x", "1", ""}},
    {"NUL inside a word",
     "4\0"s
     "5 6\n7\n",
     {"x", "7", ""}},
    {"empty input", "", {""}},
    {"white space only", " \n\n\t", {""}},
};

TEST(Console, NombresLusMotParMot) {
    for (const auto &c : cas_nombres) {
        // The first pass keeps the default morceau of 0; the second passes 1, so that words of
        // several bytes are cut between arrivals and must be joined again.
        EXPECT_EQ(lire_tout(c.entree), c.attendu) << c.commentaire;
        // The same bytes trickling in one at a time read alike.
        EXPECT_EQ(lire_tout(c.entree, 1), c.attendu) << c.commentaire << " (byte by byte)";
    }
}

TEST(Console, MotsEntiersQuelleQueSoitLeurLongueur) {
    // Far longer than the pieces of 7 given to executer below, so this word has to be gathered
    // across thousands of them.
    const std::string long_mot(100000, 'n');
    const std::string entree = "  court.xml\t" + long_mot + "\r\nfin";
    std::vector<std::string> mots;
    const auto s = aide::executer(
        entree,
        [&] {
            std::string_view mot;
            while (lire_mot(mot)) {
                // Copies the characters out of the view at once, so the list does not depend on
                // what the next lire_mot does with them.
                mots.emplace_back(mot);
            }
        },
        7);
    EXPECT_TRUE(s.fin_entree);
    // The tab, the CR and the LF belong to no word, and "fin" counts although nothing follows it.
    EXPECT_EQ(mots, (std::vector<std::string>{"court.xml", long_mot, "fin"}));
}

TEST(Console, FinEntreeGardeLaSortieEtArreteLaLecture) {
    const auto s = aide::executer("1", [] {
        std::int32_t v = 0;
        ecrire("avant ");
        lire_nombre(v);
        ecrire_nombre(v);
        EXPECT_FALSE(entree_finie()); // the 1 was read, even though nothing follows it
        // It takes this second read, which finds nothing, to mark the input as finished; v keeps
        // the 1 from the first.
        EXPECT_EQ(lire_nombre(v), LECTURE_FIN);
        EXPECT_EQ(v, 1);
        EXPECT_TRUE(entree_finie());
        std::string_view mot = "garde";
        EXPECT_FALSE(lire_mot(mot)); // and it keeps saying so
        EXPECT_EQ(mot, "garde");
    });
    EXPECT_TRUE(s.fin_entree);
    // What was written before the end was met is still there: "avant " and then the 1.
    EXPECT_EQ(s.texte, "avant 1");
}

TEST(Console, NombresEcritsEnDecimalSigne) {
    const auto s = aide::executer("", [] {
        // The smallest value is written as a subtraction because 2147483648 does not fit an int:
        // negating it would give a wider type, and the braced list needs a single one.
        for (std::int32_t n : {0, -1, 28, 2147483647, -2147483647 - 1}) {
            ecrire_nombre(n);
            ecrire(" ");
        }
    });
    EXPECT_EQ(s.texte, "0 -1 28 2147483647 -2147483648 ");
}

TEST(Console, LongTexteEcritEnEntier) {
    const std::string long_texte(200000, 'a');
    const auto s = aide::executer("", [&] {
        // The two marks show a loss at either end of the long text, or pieces out of order.
        ecrire("<");
        ecrire(long_texte);
        ecrire(">");
    });
    EXPECT_EQ(s.texte, "<" + long_texte + ">");
}

} // namespace

namespace {

// A text past its capacity stops the program rather than come out cut short.
TEST(Texte, AuDelaDeSaCapaciteLeProgrammeSArrete) {
    GTEST_FLAG_SET(death_test_style, "fast");
    // Filled exactly: four characters of "1234" and four of "-123" make 8, which is allowed; only
    // the next one is too many.
    t_texte<8> t;
    t.mettre("1234");
    t.mettre_nombre(-123);
    EXPECT_EQ(t.vue(), "1234-123");
    EXPECT_EQ(t.reste(), 0u);
    // The statement runs in a child process, so t is unchanged here. The empty pattern accepts
    // whatever message comes with the stop.
    EXPECT_DEATH(t.mettre("x"), "");
    t_texte<10> u;
    EXPECT_DEATH(u.mettre_nombre(-2147483647 - 1), ""); // eleven characters
}

} // namespace
