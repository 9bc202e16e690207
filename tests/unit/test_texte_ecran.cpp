// The screen's text in columns: a long message or a typed answer cut into the lines it has, an
// ellipsis where it goes on, every character whole and counted by its width.
#include "ecran/texte_ecran.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

struct t_cas_coupe {
    // Printed when a check fails, since all the cases share one test and nothing else there names
    // the row.
    const char *commentaire;
    std::string texte;
    int largeur;
    // The most lines allowed; text left over ends the last one with an ellipsis, which counts in
    // the width: "trois q…" is 7 + 1 = 8 columns.
    std::size_t nombre;
    // When true, a line breaks at a space, which is dropped; when false, "ab cdefgh" at width 4
    // fills up as "ab c", "defg", "h".
    bool aux_espaces;
    // Empty means no line at all, not one empty line.
    std::vector<std::string> lignes;
};

const t_cas_coupe cas_coupes[] = {
    {"it fits", "Nouvelle partie.", 20, 2, true, {"Nouvelle partie."}},
    {"exactly the width", "abcd", 4, 2, true, {"abcd"}},
    {"broken at the last space", "un deux trois", 8, 2, true, {"un deux", "trois"}},
    {"the space at the break is dropped", "abcd efgh", 4, 2, true, {"abcd", "efgh"}},
    {"a word longer than a line is cut", "abcdefgh ij", 4, 3, true, {"abcd", "efgh", "ij"}},
    {"a typed answer fills its lines", "ab cdefgh", 4, 3, false, {"ab c", "defg", "h"}},
    {"then an ellipsis", "un deux trois quatre", 8, 2, true, {"un deux", "trois q…"}},
    {"an accent is one column, its bytes kept whole", "éééééé", 4, 1, true, {"ééé…"}},
    {"a wide character that does not fit goes to the next line", "ab漢", 3, 2, true, {"ab", "漢"}},
    {"a byte that starts no character counts for one", "a\xffxyz", 3, 2, true, {"a\xffx", "yz"}},
    {"nothing to cut", "", 10, 2, true, {}},
    {"no room", "abc", 1, 2, true, {}},
    {"no line", "abc", 10, 0, true, {}},
};

TEST(TexteEcran, CouperEnLignes) {
    // The locale must be set before the accented and wide cases run; a null return means it is
    // unavailable, and the test stops here.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    for (const auto &c : cas_coupes) {
        EXPECT_EQ(couper(c.texte, c.largeur, c.nombre, c.aux_espaces), c.lignes) << c.commentaire;
        for (const std::string &l : couper(c.texte, c.largeur, c.nombre, c.aux_espaces)) {
            // Measured in columns, not bytes: "trois q…" has 10 bytes but fits 8 columns.
            EXPECT_LE(colonnes(l), c.largeur) << c.commentaire << ": " << l;
        }
    }
    // The locale is process-wide, so it is put back to the startup default for later tests.
    std::setlocale(LC_ALL, "C");
}

} // namespace
