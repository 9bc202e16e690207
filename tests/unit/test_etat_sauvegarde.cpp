// Opening a saved state: what is accepted, how the board and the mode come back, and a refusal
// for every rule, each naming its line.
#include "aide.h"
#include "dialogue/dialogue.h"
#include "invariant.h"
#include "statefile/statefile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace {

// Level 7; TOUR_1 in column 1 and the knight in column 4 (rows 0-1); in game the cube in
// column 3, the large staircase (rotation 5) resting on the tower at row 2 over columns 0-2, and
// PETIT_ESCALIER_1 upright in column 5. Saved in game.
constexpr std::string_view SESSION = "4 x.xml 7\n0 1 5 1\n0 1 0 4\n1 1 2 3\n1 1 9 5 0\n1 1 7 1 5\n";

std::string etat_de_base() {
    init();
    jeu.niveau = 0;
    aide::executer(SESSION, [] {
        while (tour_de_jeu() == 1) {
        }
    });
    jeu.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
    return std::string(texte_etat_xml(jeu));
}

// getline drops each '\n', keeps a '\r', and adds no entry for a final line end: "a\nb" and
// "a\nb\n" both give two lines.
std::vector<std::string> lignes_de(std::string_view texte) {
    std::vector<std::string> lignes;
    std::string ligne;
    std::istringstream flux{std::string(texte)};
    while (std::getline(flux, ligne)) {
        lignes.push_back(ligne);
    }
    return lignes;
}

// Puts `fin` between the lines and nothing after the last. The saved text ends in </jeu> with no
// line end, so splitting it and joining it again gives back the same bytes, and a case differs
// from the base only by its own edit. An empty list gives an empty text.
std::string joindre(const std::vector<std::string> &lignes, std::string_view fin = "\n") {
    std::string texte;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        texte += lignes[i];
        if (i + 1 < lignes.size()) {
            texte += fin;
        }
    }
    return texte;
}

// Line n (from 1) becomes `texte`.
std::function<std::string(std::string_view)> remplacer(std::size_t n, std::string texte) {
    // The captures are copies because the function is kept in a table that outlives this call. n
    // has to lie within the text, as l[n - 1] is not checked.
    return [n, texte](std::string_view base) {
        auto l = lignes_de(base);
        l[n - 1] = texte;
        return joindre(l);
    };
}

std::function<std::string(std::string_view)>
editer(std::function<void(std::vector<std::string> &)> f) {
    return [f](std::string_view base) {
        auto l = lignes_de(base);
        f(l);
        return joindre(l);
    };
}

// Returns what ouvrir_etat returns: 1 when the state is accepted, -1 when it is refused, with the
// line and reason in `refus`. Each call replaces the previous etat.xml in the working directory.
std::int32_t ouvrir(const std::string &contenu, t_refus &refus) {
    {
        // Binary mode keeps "\r\n" and a lone "\r" as the case wrote them. The inner block closes
        // the stream, so all the bytes are in the file before it is read.
        std::ofstream f("etat.xml", std::ios::binary);
        f << contenu;
    }
    // Empties the board left by the previous call, so that whatever is on it afterwards came from
    // the file.
    init();
    return ouvrir_etat("etat.xml", refus);
}

// One way to damage the base text and the refusal it must give. `ligne` counts from 1 in the
// damaged text, so it can be one past the base's last line: 160 for text added after the 159
// lines.
struct t_cas_refus {
    const char *commentaire;
    std::function<std::string(std::string_view)> abimer;
    std::int32_t ligne;           // the line named
    std::string_view raison;      // part of the reason
    std::string_view absent = {}; // what the reason must not say
};

const std::vector<t_cas_refus> &cas_refus() {
    static const std::vector<t_cas_refus> cas = {
        // Layout
        {"an empty file", [](std::string_view) { return std::string(); }, 1, "s'arrête"},
        {"another root", remplacer(1, "<jeux>"), 1, "attendu <jeu>"},
        {"a line deleted", editer([](auto &l) { l.erase(l.begin() + 85); }), 86, "attendu <ligne>"},
        {"a line repeated", editer([](auto &l) { l.insert(l.begin() + 84, l[84]); }), 86,
         "attendu <ligne>"},
        {"two lines swapped", editer([](auto &l) { std::swap(l[84], l[85]); }), 85,
         "attendu <colonne>"},
        {"cut after line 100", editer([](auto &l) { l.resize(100); }), 101, "s'arrête"},
        {"cut inside a line",
         [](std::string_view b) {
             return std::string(b.substr(0, b.find("<colonne>3</col") + 14));
         },
         40, "attendu <colonne>"},
        {"a line after the root", [](std::string_view b) { return std::string(b) + "\n<jeu>"; },
         160, "après </jeu>"},
        {"an empty line after the last line end",
         [](std::string_view b) { return std::string(b) + "\n\n"; }, 160, "après </jeu>"},
        {"a stray byte before an element", remplacer(85, "\t\tx<colonne>1</colonne>"), 85,
         "attendu <colonne>"},
        {"a CR alone is no line end", remplacer(85, "\t\t<colonne>1</colonne>\r\r"), 85,
         "attendu <colonne>"},
        {"blanks inside the value", remplacer(85, "\t\t<colonne> 1</colonne>"), 85,
         "pas un nombre"},
        {"a value past 32 bits", remplacer(2, "\t<niveau>2147483648</niveau>"), 2, "pas un nombre"},
        {"a value that is no number", remplacer(153, "\t\t<choix_piece>1.5</choix_piece>"), 153,
         "pas un nombre"},
        {"the wrong piece tag", remplacer(78, "\t<piece6>"), 78, "attendu <piece5>"},
        // Catalogue and level
        {"another level for piece 3", remplacer(47, "\t<niveau>8</niveau>"), 47, "un niveau"},
        {"a wrong id", remplacer(34, "\t\t<id>3</id>"), 34, "<id>"},
        {"another name", remplacer(35, "\t\t<nom>CUBE_2</nom>"), 35, "<nom>"},
        {"a name cut short", remplacer(110, "\t\t<nom>PETIT_ESCALIER</nom>"), 110, "<nom>"},
        {"rotation_possible changed", remplacer(37, "\t\t<rotation_possible>1</rotation_possible>"),
         37, "<rotation_possible>"},
        {"piece_de_depart changed", remplacer(84, "\t\t<piece_de_depart>0</piece_de_depart>"), 84,
         "<piece_de_depart>"},
        {"a solution field set", remplacer(44, "\t\t<piece_solution>0</piece_solution>"), 44,
         "<piece_solution>"},
        {"a rotation for the cube", remplacer(36, "\t\t<rotation>1</rotation>"), 36,
         "ne tourne pas"},
        {"rotation 7 for a staircase", remplacer(126, "\t\t<rotation>7</rotation>"), 126,
         "de 1 à 6"},
        {"rotation 0 for a staircase", remplacer(141, "\t\t<rotation>0</rotation>"), 141,
         "de 1 à 6"},
        {"dans_le_jeu neither 0 nor 1", remplacer(53, "\t\t<dans_le_jeu>2</dans_le_jeu>"), 53,
         "0 ou 1"},
        // Positions on the board
        {"a footprint that is not its rotation's", remplacer(147, "\t\t<largeur>2</largeur>"), 147,
         "occupe"},
        {"the footprint of the other rotation", editer([](auto &l) {
             l[140] = "\t\t<rotation>1</rotation>"; // upright, yet recorded 3 wide
         }),
         147, "occupe"},
        {"a column off the board", remplacer(145, "\t\t<colonne>4</colonne>"), 145,
         "colonne 0 à 3"},
        {"a row off the board", remplacer(86, "\t\t<ligne>5</ligne>"), 86, "ligne 0 à 4"},
        {"on the board with row -1", remplacer(11, "\t\t<ligne>-1</ligne>"), 11, "ligne 0 à 4"},
        // Positions off the board
        {"off the board with a row", remplacer(56, "\t\t<ligne>0</ligne>"), 56, "attendu -1"},
        {"off the board, a footprint no rotation has", editer([](auto &l) {
             l[131] = "\t\t<largeur>2</largeur>";
             l[132] = "\t\t<hauteur>2</hauteur>";
         }),
         133, "ne peut occuper"},
        {"off the board, half a footprint", remplacer(57, "\t\t<largeur>1</largeur>"), 58,
         "ne peut occuper"},
        {"off the board, a column without a footprint", remplacer(55, "\t\t<colonne>2</colonne>"),
         55, "largeur est -1"},
        {"off the board, a column its rotation does not accept", editer([](auto &l) {
             l[125] = "\t\t<rotation>3</rotation>";
             l[129] = "\t\t<colonne>5</colonne>";
             l[131] = "\t\t<largeur>2</largeur>";
             l[132] = "\t\t<hauteur>1</hauteur>";
         }),
         130, "colonne de 0 à 4"},
        // The board
        {"two pieces in one cell", remplacer(85, "\t\t<colonne>3</colonne>"), 86, "même case"},
        {"a cube in the air: no order of drops helps", remplacer(41, "\t\t<ligne>3</ligne>"), 41,
         "aucune suite de poses", "pieces de depart d'abord"},
        {"the knight on a cube: starting pieces come first", editer([](auto &l) {
             l[9] = "\t\t<colonne>3</colonne>"; // the knight over the cube in column 3
             l[10] = "\t\t<ligne>1</ligne>";
         }),
         41, "ne l'y amène (pièces de départ d'abord)"},
        {"the knight in the air: a starting piece, no suffix",
         remplacer(11, "\t\t<ligne>2</ligne>"), 11, "aucune suite de poses",
         "pieces de depart d'abord"},

        {"two faults: the first that the rules check names its piece", editer([](auto &l) {
             l[84] = "\t\t<colonne>9</colonne>";  // the tower's column, checked with its piece
             l[144] = "\t\t<colonne>9</colonne>"; // the large staircase's, checked later
         }),
         85, "<colonne> vaut 9"},
        // Which line a footprint names for a piece off the board
        {"off the board, a width no rotation has", remplacer(57, "\t\t<largeur>5</largeur>"), 57,
         "ne peut occuper"},
        {"off the board, a height alone wrong", editer([](auto &l) {
             l[56] = "\t\t<largeur>1</largeur>";
             l[57] = "\t\t<hauteur>3</hauteur>";
         }),
         58, "ne peut occuper"},
        // The excerpt of the line read: 60 bytes at most, bytes that would not show escaped, and
        // nothing of the next line
        {"a long line is cut at 60 bytes", remplacer(85, std::string(70, 'x')), 85,
         "lu \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"...",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"quotes, backslashes, control bytes, DEL and bytes above 0x7F escaped",
         remplacer(85, "a\"b\\c\x01\x1b\x7f\xe9 d"), 85,
         "lu \"a\\x22b\\x5cc\\x01\\x1b\\x7f\\xe9 d\"", "<ligne>"},
        {"a staircase on the knight", editer([](auto &l) {
             l[114] = "\t\t<colonne>4</colonne>";
             l[115] = "\t\t<ligne>2</ligne>";
         }),
         116, "aucune suite de poses"},
        {"a large staircase resting on one outer column", editer([](auto &l) {
             l[144] = "\t\t<colonne>1</colonne>"; // over the tower (2), the free column 2 (0), the
                                                  // cube (1)
         }),
         146, "aucune suite de poses"},
        // The choices
        {"a save records choice 4", remplacer(156, "\t\t<choix_mode_de_jeu>3</choix_mode_de_jeu>"),
         156, "attendu 4"},
        {"add or remove is not -2",
         remplacer(157, "\t\t<choix_enlever_ou_ajouter_piece>-2</choix_enlever_ou_ajouter_piece>"),
         157, "-1, 0 ou 1"},
        {"add or remove is -1, 0 or 1",
         remplacer(157, "\t\t<choix_enlever_ou_ajouter_piece>2</choix_enlever_ou_ajouter_piece>"),
         157, "-1, 0 ou 1"},
        {"a rotation choice past 6", remplacer(154, "\t\t<choix_rotation>7</choix_rotation>"), 154,
         "-1 à 6"},
    };
    return cas;
}

// Every case damages a fresh copy of the same base, so the cases do not depend on their order in
// the table.
TEST(EtatSauvegarde, ChaqueRegleRefuseeASaLigne) {
    const std::string base = etat_de_base();
    t_refus refus;
    // If the base were refused, each case below could fail for the base's fault and not its own,
    // so the test stops here.
    ASSERT_EQ(ouvrir(base, refus), 1) << refus.ligne << ": " << refus.raison;
    for (const auto &c : cas_refus()) {
        // Clears the previous refusal, so a case that leaves `refus` unfilled cannot pass on old
        // values.
        refus = {};
        EXPECT_EQ(ouvrir(c.abimer(base), refus), -1) << c.commentaire;
        EXPECT_EQ(refus.ligne, c.ligne) << c.commentaire << ": " << refus.raison;
        // Only a part of the reason is compared, so its wording may change around that part.
        EXPECT_NE(refus.raison.find(c.raison), std::string::npos)
            << c.commentaire << ": " << refus.raison;
        // An empty `absent` means there is nothing to rule out. It has to be skipped, because an
        // empty text is found in every string.
        if (!c.absent.empty()) {
            EXPECT_EQ(refus.raison.find(c.absent), std::string::npos)
                << c.commentaire << ": " << refus.raison;
        }
    }
}

// A change of layout or of number spelling that must still open as the same state.
struct t_cas_accepte {
    const char *commentaire;
    std::function<std::string(std::string_view)> changer;
};

TEST(EtatSauvegarde, MisesEnPageAcceptees) {
    const std::string base = etat_de_base();
    const t_cas_accepte cas[] = {
        {"as written", [](std::string_view b) { return std::string(b); }},
        {"a last line end", [](std::string_view b) { return std::string(b) + "\n"; }},
        {"CR LF line ends", [](std::string_view b) { return joindre(lignes_de(b), "\r\n"); }},
        {"CR LF and a last one",
         [](std::string_view b) { return joindre(lignes_de(b), "\r\n") + "\r\n"; }},
        {"spaces and tabs around every element", editer([](auto &l) {
             for (auto &x : l) {
                 x = " \t " + x + "\t  ";
             }
         })},
        {"no indentation at all", editer([](auto &l) {
             for (auto &x : l) {
                 x.erase(0, x.find_first_not_of('\t'));
             }
         })},
        {"signs and leading zeros as an answer may have them", editer([](auto &l) {
             l[33] = "\t\t<id>+002</id>";
             l[152] = "\t\t<choix_piece>-0</choix_piece>";
         })},
    };
    for (const auto &c : cas) {
        t_refus refus;
        ASSERT_EQ(ouvrir(c.changer(base), refus), 1)
            << c.commentaire << ": line " << refus.ligne << ": " << refus.raison;
        std::string attendu = base;
        if (std::string_view(c.commentaire).starts_with("signs")) {
            attendu = remplacer(153, "\t\t<choix_piece>0</choix_piece>")(base);
        }
        EXPECT_EQ(texte_etat_xml(jeu), attendu) << c.commentaire;
    }
}

TEST(EtatSauvegarde, PlateauEtModeRetrouves) {
    const std::string base = etat_de_base();
    const auto plateau = aide::dessin_actuel();
    const t_action action = jeu.action;
    t_refus refus;
    ASSERT_EQ(ouvrir(base, refus), 1);
    EXPECT_EQ(aide::dessin_actuel(), plateau);
    EXPECT_EQ(aide::dessin_actuel(),
              aide::dessin_texte({"0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0", "25 22 22 0 0 0",
                                  "0 6 0 0 1 9", "0 6 0 3 1 8"}));
    EXPECT_EQ(jeu.etat_jeu, ETAT_JEU_EN_JEU);
    EXPECT_EQ(jeu.niveau, 7);
    EXPECT_EQ(jeu.action.choix_piece, action.choix_piece);
    EXPECT_EQ(verifier_plateau(jeu), 1);

    // Without a piece of play on the board, the state opens in piece choice.
    init();
    aide::executer("0 1 5 1\n1 1 2 3\n", [] {
        while (tour_de_jeu() == 1) {
        }
    });
    jeu.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
    jeu.piece[ID_CUBE].dans_le_jeu = NON; // as if taken off again: no cube in the saved board
    jeu.piece[ID_CUBE].ligne = jeu.piece[ID_CUBE].colonne = -1;
    jeu.piece[ID_CUBE].largeur = jeu.piece[ID_CUBE].hauteur = -1;
    const std::string sans_jeu(texte_etat_xml(jeu));
    ASSERT_EQ(ouvrir(sans_jeu, refus), 1) << refus.raison;
    EXPECT_EQ(jeu.etat_jeu, ETAT_JEU_CHOIX_PIECE);
    EXPECT_EQ(aide::dessin_actuel(),
              aide::dessin_texte({"0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0",
                                  "0 6 0 0 0 0", "0 6 0 0 0 0"}));
}

// Failures that belong to the file as a whole and not to one of its lines.
TEST(EtatSauvegarde, FichierIlisible) {
    t_refus refus;
    init();
    EXPECT_EQ(ouvrir_etat("absent.xml", refus), -1);
    EXPECT_EQ(refus.ligne, 0);
    EXPECT_NE(refus.raison.find("ouverture impossible"), std::string::npos);
    // A directory can be opened for reading, but reading from it fails, which gives a different
    // reason from a missing file.
    EXPECT_EQ(ouvrir_etat(".", refus), -1);
    EXPECT_NE(refus.raison.find("lecture impossible"), std::string::npos);
    // This device never ends, so the reader has to stop by itself once the size limit is passed.
    EXPECT_EQ(ouvrir_etat("/dev/zero", refus), -1);
    EXPECT_NE(refus.raison.find("octets"), std::string::npos);
}

// A state padded with blanks to exactly the most that the reader takes opens; a byte more is
// refused without being looked at.
TEST(EtatSauvegarde, UnMebioctetAuPlus) {
    const std::string base = etat_de_base();
    // The blanks follow </jeu> on the last line, where spaces are accepted, so size is the one
    // thing that separates the two files. The subtraction is unsigned and needs a base shorter
    // than the limit.
    std::string plein = base + std::string(TAILLE_MAX_ETAT - base.size(), ' ');
    t_refus refus;
    EXPECT_EQ(ouvrir(plein, refus), 1) << refus.ligne << ": " << refus.raison;
    EXPECT_EQ(ouvrir(plein + " ", refus), -1);
    EXPECT_EQ(refus.ligne, 0);
    EXPECT_NE(refus.raison.find("octets"), std::string::npos) << refus.raison;
}

} // namespace
