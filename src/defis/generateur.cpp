// The generator: random layouts and pieces of play dropped by the rules, kept when the search
// finds the challenge they make, of the kind asked, to have one solution of the tier asked.
#include "defis.h"

#include "board/board.h"
#include "board/coups.h"
#include "state/state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A small generator of its own (splitmix64), so that a seed gives the same challenges on every
// platform and with every standard library.
class t_hasard {
  public:
    explicit t_hasard(std::uint64_t graine) : etat_(graine) {}
    std::uint64_t suivant() {
        std::uint64_t z = (etat_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    std::int32_t sous(std::int32_t n) {
        return static_cast<std::int32_t>(suivant() % static_cast<std::uint64_t>(n));
    }

  private:
    std::uint64_t etat_;
};

// Drops `piece` somewhere the rules take it, trying random rotations and columns; false when
// none of the tries was taken.
bool poser_au_hasard(t_jeu &j, std::int32_t piece, t_hasard &h) {
    for (std::int32_t essai = 0; essai < 12; ++essai) {
        const std::int32_t rotation = est_escalier(piece) ? 1 + h.sous(6) : R_AUCUNE;
        const std::int32_t colonne = h.sous(TAILLE_PLATEAU);
        if (decider_pose(j.matrice_etat, piece, rotation, colonne).refus == t_refus_pose::aucun) {
            coup_poser(j, piece, rotation, colonne);
            return true;
        }
    }
    return false;
}

std::int32_t entre(t_hasard &h, const std::array<std::int32_t, 2> &bornes) {
    return bornes[0] + h.sous(bornes[1] - bornes[0] + 1);
}

// One random challenge of kind `sorte` numbered `niveau`, made as a player would: a layout in
// piece-choice mode, game mode, pieces of play, a save. False when the pieces of play found no
// place.
bool essai(t_hasard &h, std::int32_t niveau, std::int32_t difficulte, t_sorte sorte, t_defi &d) {
    t_jeu j{};
    remettre_a_neuf(j);
    repondre_niveau(j, niveau); // as a save in piece-choice mode would have
    std::array<std::int32_t, 6> depart = {
        ID_CHEVALIER, ID_PRINCESSE, ID_CUBE_AVEC_APPENDICE_1, ID_CUBE_AVEC_APPENDICE_2,
        ID_TOUR_1,    ID_TOUR_2};
    for (std::size_t k = depart.size(); k > 1; --k) {
        std::swap(depart[k - 1],
                  depart[static_cast<std::size_t>(h.sous(static_cast<std::int32_t>(k)))]);
    }
    const t_ligne_sorte &ligne = ligne_de(sorte);
    const std::int32_t nombre_depart = entre(h, ligne.essai_depart);
    for (std::int32_t k = 0; k < nombre_depart; ++k) {
        poser_au_hasard(j, depart[static_cast<std::size_t>(k)], h);
    }
    coup_mode_jeu(j);
    std::array<std::int32_t, 4> jeu = PIECES_DE_JEU;
    for (std::size_t k = jeu.size(); k > 1; --k) {
        std::swap(jeu[k - 1], jeu[static_cast<std::size_t>(h.sous(static_cast<std::int32_t>(k)))]);
    }
    const std::int32_t nombre_jeu =
        entre(h, ligne.essai_jeu[static_cast<std::size_t>(difficulte - 1)]);
    std::int32_t posees = 0;
    for (std::int32_t k = 0; k < nombre_jeu; ++k) {
        posees += poser_au_hasard(j, jeu[static_cast<std::size_t>(k)], h) ? 1 : 0;
    }
    if (posees == 0) {
        return false;
    }
    coup_enregistrer(j, niveau);
    std::string raison;
    return defi_de_l_etat(j, d, raison, sorte);
}

// Whether the search's answer is what a challenge of tier `voulue` must be.
bool convient(const t_resolution &r, std::int32_t voulue) {
    return r.solutions == 1 && r.difficulte == voulue &&
           (voulue < NIVEAUX || static_cast<std::int32_t>(r.poses.size()) >= POSES_DU_NIVEAU_5);
}

// So that a generation always ends: far more tries than any tier of its own kind needs.
constexpr std::int32_t ESSAIS_MAX = 100000;

} // namespace

std::vector<t_defi> generer_defis(std::int32_t nombre, std::int32_t difficulte,
                                  std::uint64_t graine, std::int32_t premier,
                                  std::optional<t_sorte> sorte) {
    std::vector<t_defi> defis;
    if (difficulte < 0 || difficulte > NIVEAUX) {
        return defis;
    }
    t_hasard h(graine);
    for (std::int32_t n = 0; n < nombre; ++n) {
        // Without a difficulty asked, as many of each, the easiest first.
        const std::int32_t voulue =
            difficulte != 0 ? difficulte : difficulte_du_pack(n + 1, nombre);
        const t_sorte s = sorte ? *sorte : SORTE_DU_NIVEAU[static_cast<std::size_t>(voulue - 1)];
        bool trouve = false;
        for (std::int32_t essais = 0; !trouve && essais < ESSAIS_MAX; ++essais) {
            t_defi d;
            if (essai(h, premier + n, voulue, s, d) && convient(resoudre(d), voulue)) {
                defis.push_back(d);
                trouve = true;
            }
        }
        if (!trouve) {
            break; // the caller says that fewer were made than asked
        }
    }
    return defis;
}

std::string nom_de_fichier_defi(std::int32_t n, std::int32_t nombre, t_sorte sorte) {
    // Appended piece by piece: a chain of + over these strings makes some gcc warn of overlaps
    // that cannot be.
    const std::string chiffres = std::to_string(n);
    const std::size_t largeur = std::max<std::size_t>(2, std::to_string(nombre).size());
    std::string nom = "defi-";
    nom.append(chiffres.size() < largeur ? largeur - chiffres.size() : 0, '0');
    nom.append(chiffres);
    if (sorte != t_sorte::simple) {
        nom.append("-").append(ligne_de(sorte).nom);
    }
    return nom.append(".xml");
}

t_sorte sorte_du_nom_de_fichier(std::string_view nom) {
    for (const t_ligne_sorte *l : sortes()) {
        std::string fin = "-";
        fin.append(l->nom).append(".xml");
        if (nom.size() > fin.size() && nom.substr(nom.size() - fin.size()) == fin) {
            return l->sorte;
        }
    }
    return t_sorte::simple;
}
