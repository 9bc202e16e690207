// The pieces' looks at this terminal: 256 colours, eight, or none.
#include "allures.h"

#include "images/apparence.h"
#include "state/state.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

// Without colours each piece has a texture of its own in reverse video, so that two that touch
// never look alike, and none looks like a ghost's shading or the silhouette's hatching.
constexpr std::array<std::string_view, NOMBRE_PIECES> TEXTURES = {" ", "▒", "╳", "▚", "▞",
                                                                  "║", "═", "▀", "▌", "┼"};

// With eight colours there are fewer colours than pieces: each piece takes the one nearest its
// own, and the three that would share one with a piece they can touch mix two by a shade
// (orange from yellow over red, wine and olive over black), so that no two look alike.
struct t_huit {
    short encre, fond;
    std::string_view motif;
    short teinte; // the colour of its ghost and its slope
};
constexpr std::array<t_huit, NOMBRE_PIECES> HUIT = {{
    {COLOR_WHITE, COLOR_BLUE, " ", COLOR_BLUE},       // the knight
    {COLOR_BLACK, COLOR_MAGENTA, " ", COLOR_MAGENTA}, // the princess
    {COLOR_BLACK, COLOR_YELLOW, " ", COLOR_YELLOW},   // the cube
    {COLOR_YELLOW, COLOR_RED, "▒", COLOR_RED},        // cube with an appendage 1: orange
    {COLOR_BLACK, COLOR_CYAN, " ", COLOR_CYAN},       // cube with an appendage 2
    {COLOR_BLACK, COLOR_GREEN, " ", COLOR_GREEN},     // tower 1
    {COLOR_WHITE, COLOR_RED, " ", COLOR_RED},         // tower 2
    {COLOR_MAGENTA, COLOR_BLACK, "▒", COLOR_MAGENTA}, // small staircase 1: wine
    {COLOR_YELLOW, COLOR_BLACK, "▒", COLOR_YELLOW},   // small staircase 2: olive
    {COLOR_BLACK, COLOR_WHITE, " ", COLOR_WHITE},     // the large staircase
}};
// The silhouette's hatching with 256 colours: a violet of its own, light enough for dark
// terminals.
constexpr std::string_view COULEUR_SILHOUETTE = "#A070E0";

void allures_sans_couleur(t_ecran &e) {
    for (std::size_t k = 0; k < e.allures.size(); ++k) {
        t_allure &a = e.allures[k];
        a.motif = TEXTURES[k];
        a.fond = A_REVERSE;
        a.nom = A_REVERSE | A_BOLD;
        a.trait = A_NORMAL;
        a.fantome = A_DIM;
    }
    e.silhouette = A_BOLD;
    e.mentions = {A_DIM, A_NORMAL, A_BOLD, A_BOLD | A_UNDERLINE};
}

// The marks of a win in the list, with colours: solved green, at the par gold, without fault a
// blue of their own; each in bold but the first.
struct t_couleur_mention {
    std::string_view riche;
    short huit;
};
constexpr std::array<t_couleur_mention, 3> MENTIONS = {{
    {"#50C050", COLOR_GREEN},
    {"#E0B030", COLOR_YELLOW},
    {"#40B8F0", COLOR_CYAN},
}};

// Colour pairs: 1 to 10 each piece's fill, 11 to 20 its colour on the terminal's background,
// 21 the silhouette's, 22 to 24 the marks of a win.
constexpr short PAIRE_PIECE = 1;
constexpr short PAIRE_TRAIT = 11;
constexpr short PAIRE_SILHOUETTE = 21;
constexpr short PAIRE_MENTION = 22;

} // namespace

void preparer_allures(t_ecran &e) {
    allures_sans_couleur(e);
    const char *sans = std::getenv("NO_COLOR");
    if (!has_colors() || (sans != nullptr && *sans != '\0') || start_color() == ERR || COLORS < 8 ||
        COLOR_PAIRS <= PAIRE_MENTION + 2) {
        return;
    }
    const short defaut = use_default_colors() == OK ? -1 : COLOR_BLACK;
    const bool riche = COLORS >= 256;
    bool fait = true;
    std::array<t_allure, NOMBRE_PIECES> allures{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_apparence &a = APPARENCES[k];
        const t_huit &h = HUIT[k];
        const short encre = riche ? static_cast<short>(couleur_256(a.encre)) : h.encre;
        const short fond = riche ? static_cast<short>(couleur_256(a.fond)) : h.fond;
        const short teinte = riche ? fond : h.teinte;
        const auto p = static_cast<short>(PAIRE_PIECE + k);
        const auto t = static_cast<short>(PAIRE_TRAIT + k);
        fait = fait && init_pair(p, encre, fond) == OK && init_pair(t, teinte, defaut) == OK;
        allures[k] = {COLOR_PAIR(p), riche ? std::string_view(" ") : h.motif,
                      COLOR_PAIR(p) | A_BOLD, COLOR_PAIR(t), COLOR_PAIR(t) | A_BOLD};
    }
    const short hachure =
        riche ? static_cast<short>(couleur_256(COULEUR_SILHOUETTE)) : short{COLOR_WHITE};
    fait = fait && init_pair(PAIRE_SILHOUETTE, hachure, defaut) == OK;
    std::array<attr_t, 4> mentions{A_DIM};
    for (std::size_t k = 0; k < MENTIONS.size(); ++k) {
        const auto paire = static_cast<short>(PAIRE_MENTION + static_cast<short>(k));
        const short encre =
            riche ? static_cast<short>(couleur_256(MENTIONS[k].riche)) : MENTIONS[k].huit;
        fait = fait && init_pair(paire, encre, defaut) == OK;
        mentions[k + 1] = COLOR_PAIR(paire) | (k > 0 ? A_BOLD : A_NORMAL);
    }
    if (fait) {
        e.allures = allures;
        e.silhouette = COLOR_PAIR(PAIRE_SILHOUETTE) | (riche ? A_NORMAL : A_BOLD);
        e.mentions = mentions;
    }
}
