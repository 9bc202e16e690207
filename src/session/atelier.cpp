// The workshop's counts and its other solution, and the player's pack.
#include "atelier.h"

#include "session/commandes.h"

#include <algorithm>
#include <string>

namespace {

// Builds an effect with its kind, message and change flag set and the other fields left at their
// defaults. A caller that needs more fills it in afterwards, as ajouter_au_pack does with raison
// and suite.
t_effet dit(t_sorte_effet sorte, std::string message, bool change = false) {
    t_effet e;
    e.sorte = sorte;
    e.message = std::move(message);
    e.change = change;
    return e;
}

std::string_view nom_de_la_sorte(t_sorte s) {
    return s == t_sorte::simple ? "Simple" : "En deux temps";
}

// Reads palier and par only when solutions is exactly 1, so avis_de_l_atelier has to fill those
// fields before calling it.
std::string texte_de_l_avis(const t_avis &a) {
    std::string s(nom_de_la_sorte(a.sorte));
    s += " : ";
    if (a.solutions == 1) {
        s += "une seule solution — difficulté " + std::to_string(a.palier) + " (" +
             std::string(nom_du_niveau(a.palier)) + "), " + texte_des_coups(a.par) +
             " au moins : il se partage.";
    } else {
        s += std::to_string(a.solutions) + " solutions : ajoutez une pièce ou déplacez-en une.";
    }
    return s;
}

// The code of the challenge that adding to the pack takes: the one being played, or the
// workshop's board as its first kind with one solution.
std::string code_a_ajouter(const t_pilote &p) {
    if (p.defi) {
        return p.defi->code;
    }
    if (!p.atelier) {
        return {};
    }
    // The order of the counted kinds decides: when two kinds each have a single solution, the code
    // of the earlier one is taken.
    for (const t_avis &a : avis_de_l_atelier(p).sortes) {
        if (a.solutions == 1) {
            return a.code;
        }
    }
    return {};
}

} // namespace

t_effet ouvrir_l_atelier(t_pilote &p) {
    // A challenge left in p.defi would win over the workshop in code_a_ajouter and
    // code_a_partager, so it is dropped here. The pieces on the board are not cleared.
    p.defi.reset();
    p.atelier = true;
    p.autre_solution.clear();
    garder_un_choix(p);
    return dit(t_sorte_effet::atelier,
               "Atelier : posez les pièces de départ, passez en jeu, puis les pièces de jeu ; "
               "chaque coup dit combien de solutions a le plateau.",
               true);
}

t_avis_atelier avis_de_l_atelier(const t_pilote &p) {
    t_avis_atelier r;
    std::vector<t_compte_sorte> comptes;
    // On failure the result keeps defi false and sortes empty, so callers that loop over sortes
    // need no separate test.
    if (!compter_les_solutions(p.session.jeu(), comptes, r.raison)) {
        // The reason is a clause, as refusals quote it; the workshop shows it as a sentence.
        if (!r.raison.empty() && r.raison.front() >= 'a' && r.raison.front() <= 'z') {
            // Only ASCII letters are raised, by their distance from 'a': 'p' is 112, and 112 - 97
            // + 65 gives 80, 'P'. A reason opening with an accented letter starts with a byte
            // outside the range and stays as it is.
            r.raison.front() = static_cast<char>(r.raison.front() - 'a' + 'A');
        }
        r.raison += ".";
        return r;
    }
    r.defi = true;
    for (const t_compte_sorte &c : comptes) {
        t_avis a;
        a.sorte = c.sorte;
        a.solutions = c.solutions;
        if (c.solutions == 1) {
            a.palier = c.difficulte;
            a.par = c.poses;
            t_defi d;
            std::string raison;
            // The row's own kind is passed so that the code matches the count beside it. If no
            // challenge can be made, the code stays empty, which code_a_partager checks for.
            if (defi_de_l_etat(p.session.jeu(), d, raison, c.sorte)) {
                a.code = code_du_defi(d);
            }
        }
        a.texte = texte_de_l_avis(a);
        r.sortes.push_back(a);
    }
    return r;
}

t_effet montrer_autre_solution(t_pilote &p, t_sorte sorte) {
    // Cleared before the count, so that a call ending in either refusal leaves no earlier solution
    // for the front end to draw.
    p.autre_solution.clear();
    std::vector<t_compte_sorte> comptes;
    std::string raison;
    if (!compter_les_solutions(p.session.jeu(), comptes, raison)) {
        return dit(t_sorte_effet::rien_d_autre,
                   "Pas encore de défi sur ce plateau : " + raison + ".");
    }
    const auto c = std::find_if(comptes.begin(), comptes.end(),
                                [&](const t_compte_sorte &x) { return x.sorte == sorte; });
    // A kind absent from the counts and a kind with no second solution get the same answer; the
    // order of the test keeps c from being read at end().
    if (c == comptes.end() || c->autre.empty()) {
        return dit(t_sorte_effet::rien_d_autre,
                   std::string(nom_de_la_sorte(sorte)) + " : le plateau n'a pas d'autre solution.");
    }
    p.autre_solution = c->autre;
    std::string s = std::string(nom_de_la_sorte(sorte)) + ", une autre solution : ";
    for (std::size_t k = 0; k < c->autre.size(); ++k) {
        const t_placement &x = c->autre[k];
        s += (k > 0 ? ", " : "") + nom_courant(x.piece) + " en colonne " +
             std::to_string(x.colonne) +
             (x.rotation != R_AUCUNE ? " (rotation " + std::to_string(x.rotation) + ")" : "");
    }
    return dit(t_sorte_effet::autre_solution, s + ".");
}

t_effet ajouter_au_pack(t_pilote &p) {
    const std::string code = code_a_ajouter(p);
    if (code.empty()) {
        return dit(t_sorte_effet::rien_a_ajouter,
                   "Rien à ajouter : jouez un défi, ou faites-en un d'une seule solution dans "
                   "l'atelier.");
    }
    // Tested before the size, so a challenge already held in a full pack is reported as a
    // duplicate and not as a lack of room.
    if (std::find(p.mon_pack.begin(), p.mon_pack.end(), code) != p.mon_pack.end()) {
        return dit(t_sorte_effet::deja_dans_le_pack, "Ce défi est déjà dans mon pack.");
    }
    if (p.mon_pack.size() >= MON_PACK_MAX) {
        return dit(t_sorte_effet::pack_plein, "Mon pack a déjà " + std::to_string(MON_PACK_MAX) +
                                                  " défis, le plus qu'un pack en ait.");
    }
    p.mon_pack.push_back(code);
    t_effet e = dit(t_sorte_effet::ajoute_au_pack,
                    "Ajouté à mon pack (" + std::to_string(p.mon_pack.size()) +
                        (p.mon_pack.size() > 1 ? " défis)." : " défi)."));
    // Here raison carries the code just added, not a refusal, and suite leaves the saving of the
    // pack to the caller.
    e.raison = code;
    e.suite = t_suite::garder_mon_pack;
    return e;
}

std::string texte_de_mon_pack(const t_pilote &p) {
    return texte_du_pack(p.mon_pack, "mon pack de défis de plateau");
}

bool lire_mon_pack(t_pilote &p, std::string_view texte, std::string &raison) {
    // A pack kept empty is only its comment line.
    bool vide = true;
    // Stops at the first line with content. When no newline is left, min turns npos into the
    // text's size, and fin + 1 then ends the loop. With "# a\n\n" the lines start at 0 and 4,
    // debut reaches 5, and vide is still true.
    for (std::size_t debut = 0; debut < texte.size() && vide;) {
        const std::size_t fin = std::min(texte.find('\n', debut), texte.size());
        const std::string_view ligne = texte.substr(debut, fin - debut);
        const std::size_t premier = ligne.find_first_not_of(" \t\r");
        vide = premier == std::string_view::npos || ligne[premier] == '#';
        debut = fin + 1;
    }
    if (vide) {
        p.mon_pack.clear();
        raison.clear();
        return true;
    }
    t_pack_lu lu;
    // The player's pack is replaced only after a successful read; on failure it keeps its codes
    // and raison holds what lire_pack said.
    if (!lire_pack(texte, lu, raison)) {
        return false;
    }
    p.mon_pack = lu.pack.codes;
    raison.clear();
    // True can come with a non-empty raison: the codes that were read are kept, and each refused
    // entry is listed, separated by " ; ".
    for (const t_entree_refusee &r : lu.refusees) {
        raison += (raison.empty() ? "" : " ; ") + r.ou + " : " + r.raison;
    }
    return true;
}

bool code_a_partager(const t_pilote &p, std::string &code, std::string &message) {
    if (p.defi) {
        code = p.defi->code;
        message = "Code du défi : " + code;
        return true;
    }
    // In the workshop, the board as the first kind of it that has one solution, and only so.
    if (p.atelier) {
        for (const t_avis &a : avis_de_l_atelier(p).sortes) {
            if (a.solutions == 1 && !a.code.empty()) {
                code = a.code;
                message = "Code de cette partie comme défi : " + code;
                return true;
            }
        }
        // The workshop answers here and doesn't fall through to the free-play case below, which
        // asks for a challenge without naming a kind.
        message = "Pour partager ce plateau, une de ses sortes doit avoir une seule solution.";
        return false;
    }
    const t_jeu &j = p.session.jeu();
    t_defi d;
    std::string raison;
    if (j.etat_jeu == ETAT_JEU_EN_JEU && defi_de_l_etat(j, d, raison)) {
        code = code_du_defi(d);
        message = "Code de cette partie comme défi : " + code;
        return true;
    }
    message = "Pour partager un défi : posez les pièces de départ, passez en jeu, puis posez les "
              "pièces de jeu qui dessinent la silhouette.";
    return false;
}
