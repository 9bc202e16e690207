// The state display: the board as cell codes, top row first, then every piece's attributes.
#include "dialogue.h"

#include "console/console.h"
#include "state/jeu.h"

#include <array>
#include <charconv>
#include <cstring>

namespace {

// Text being put together, with room for every field at its widest.
template <std::size_t N> struct t_texte {
    std::array<char, N> octets;
    std::size_t taille = 0;

    void mettre(std::string_view s) {
        std::memcpy(octets.data() + taille, s.data(), s.size());
        taille += s.size();
    }
    void mettre_nombre(std::int32_t n) {
        taille = static_cast<std::size_t>(
            std::to_chars(octets.data() + taille, octets.data() + N, n).ptr - octets.data());
    }
    std::string_view vue() const { return {octets.data(), taille}; }
};

// The display follows every turn, and a turn changes at most a piece or two: each part is
// written out again only when what it shows has changed, and otherwise copied as it stands.
struct t_bloc_piece {
    t_texte<400> texte;
    t_piece montre;
    bool pret = false;
};

struct t_bloc_ligne {
    t_texte<80> texte;
    std::array<std::int32_t, TAILLE_PLATEAU> montre;
    bool pret = false;
};

std::array<t_bloc_piece, NOMBRE_PIECES> blocs_pieces;
std::array<t_bloc_ligne, TAILLE_PLATEAU> blocs_lignes;

bool meme_piece(const t_piece &a, const t_piece &b) {
    return a.id == b.id && a.nom.data() == b.nom.data() && a.nom.size() == b.nom.size() &&
           a.rotation == b.rotation && a.rotation_possible == b.rotation_possible &&
           a.dans_le_jeu == b.dans_le_jeu && a.piece_de_depart == b.piece_de_depart &&
           a.colonne == b.colonne && a.ligne == b.ligne && a.largeur == b.largeur &&
           a.hauteur == b.hauteur && a.piece_solution == b.piece_solution &&
           a.priorite_solution == b.priorite_solution;
}

void rendre_ligne(t_bloc_ligne &b, const std::array<std::int32_t, TAILLE_PLATEAU> &cases) {
    b.texte.taille = 0;
    for (std::int32_t code : cases) {
        b.texte.mettre_nombre(code);
        b.texte.mettre(" ");
    }
    b.texte.mettre("\n");
    b.montre = cases;
    b.pret = true;
}

void rendre_piece(t_bloc_piece &b, const t_piece &p) {
    t_texte<400> &t = b.texte;
    t.taille = 0;
    t.mettre("NOM : ");
    t.mettre(p.nom);
    t.mettre("\nID : ");
    t.mettre_nombre(p.id);
    t.mettre("\nDANS LE JEU : ");
    t.mettre_nombre(p.dans_le_jeu);
    t.mettre("\nROTATION POSSIBLE : ");
    t.mettre_nombre(p.rotation_possible);
    t.mettre("\nROTATION : ");
    t.mettre_nombre(p.rotation);
    t.mettre("\nLIGNE : ");
    t.mettre_nombre(p.ligne);
    t.mettre("\nCOLONNE : ");
    t.mettre_nombre(p.colonne);
    t.mettre("\nHAUTEUR : ");
    t.mettre_nombre(p.hauteur);
    t.mettre("\nLARGEUR : ");
    t.mettre_nombre(p.largeur);
    t.mettre("\nPIECE SOLUTION : ");
    t.mettre_nombre(p.piece_solution);
    t.mettre("\nPRIORITE_SOLUTION : ");
    t.mettre_nombre(p.priorite_solution);
    t.mettre("\n\n");
    b.montre = p;
    b.pret = true;
}

} // namespace

void affich_etat_jeu() {
    for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
        t_bloc_ligne &b = blocs_lignes[ligne];
        if (!b.pret || b.montre != jeu.matrice_etat[ligne]) {
            rendre_ligne(b, jeu.matrice_etat[ligne]);
        }
        ecrire(b.texte.vue());
    }
    ecrire("0-1-2-3-4-5 ( colonne )\n");
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        t_bloc_piece &b = blocs_pieces[k];
        if (!b.pret || !meme_piece(b.montre, jeu.piece[k])) {
            rendre_piece(b, jeu.piece[k]);
        }
        ecrire(b.texte.vue());
    }
}
