// The state display: the board as cell codes, top row first, then every piece's attributes.
#include "dialogue.h"

#include "console/console.h"
#include "state/jeu.h"

#include <array>

namespace {

// Names always point into the catalogue, so the same name is the same view: comparing where it
// lies saves comparing its letters after every turn.
struct t_nom_montre {
    std::string_view texte;
    bool operator==(const t_nom_montre &autre) const {
        return texte.data() == autre.texte.data() && texte.size() == autre.texte.size();
    }
};

// What the display shows of a piece, and nothing else: its block is rendered from this alone,
// so a field shown is a field compared.
struct t_champs_montres {
    t_nom_montre nom;
    std::int32_t id, dans_le_jeu, rotation_possible, rotation, ligne, colonne, hauteur, largeur,
        piece_solution, priorite_solution;
    bool operator==(const t_champs_montres &) const = default;
};

t_champs_montres champs_montres(const t_piece &p) {
    return {{p.nom},   p.id,      p.dans_le_jeu, p.rotation_possible, p.rotation,         p.ligne,
            p.colonne, p.hauteur, p.largeur,     p.piece_solution,    p.priorite_solution};
}

// The display follows every turn, and a turn changes at most a piece or two: each part is
// rendered again only when what it shows has changed, and otherwise copied as it stands.
// Capacities: a block with every number at its widest, a board line of six such codes.
struct t_bloc_piece {
    t_texte<320> texte;
    t_champs_montres montre;
    bool pret = false;
};

struct t_bloc_ligne {
    t_texte<80> texte;
    std::array<std::int32_t, TAILLE_PLATEAU> montre;
    bool pret = false;
};

std::array<t_bloc_piece, NOMBRE_PIECES> blocs_pieces;
std::array<t_bloc_ligne, TAILLE_PLATEAU> blocs_lignes;

void rendre_ligne(t_bloc_ligne &b, const std::array<std::int32_t, TAILLE_PLATEAU> &cases) {
    b.texte.vider();
    for (std::int32_t code : cases) {
        b.texte.mettre_nombre(code);
        b.texte.mettre(" ");
    }
    b.texte.mettre("\n");
    b.montre = cases;
    b.pret = true;
}

void rendre_piece(t_bloc_piece &b, const t_champs_montres &p) {
    auto &t = b.texte;
    t.vider();
    t.mettre("NOM : ");
    t.mettre(p.nom.texte);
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
        const t_champs_montres p = champs_montres(jeu.piece[k]);
        if (!b.pret || !(b.montre == p)) {
            rendre_piece(b, p);
        }
        ecrire(b.texte.vue());
    }
}
