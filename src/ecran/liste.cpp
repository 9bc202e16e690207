// The pack's list: its keys, from the table of commands in the list's context, and its clicks,
// until a challenge is chosen.
#include "liste.h"

#include "dessin.h"
#include "geometrie.h"
#include "session/commandes.h"
#include "session/pilote.h"
#include "touches.h"

#include <algorithm>
#include <string>

namespace {

// The list's rows as the terminal's size has them now, the entry chosen kept in sight.
void mettre_a_la_taille(t_ecran &e) {
    t_liste &l = e.curseur_liste;
    l.nombre = static_cast<std::int32_t>(e.pack.defis.size());
    l.rangs = rangs_de_la_liste(); // left and right turn a page of them
    if (l.choisi < e.haut_de_liste) {
        e.haut_de_liste = l.choisi;
    } else if (l.choisi >= e.haut_de_liste + l.rangs) {
        e.haut_de_liste = l.choisi - l.rangs + 1;
    }
    e.haut_de_liste = std::max(1, e.haut_de_liste);
}

} // namespace

void placer_le_curseur_de_la_liste(t_ecran &e) {
    t_liste &l = e.curseur_liste;
    l.choisi = 1;
    l.chiffre = -1;
    for (std::size_t k = 0; k < e.pack.codes.size(); ++k) {
        if (exploit_de(e.progres, e.pack.codes[k]) == nullptr) {
            l.choisi = static_cast<std::int32_t>(k + 1); // the first one still to do
            break;
        }
    }
    e.haut_de_liste = 1;
    mettre_a_la_taille(e);
}

std::int32_t choisir_un_defi(t_ecran &e) {
    e.liste = true;
    std::int32_t choix = 0;
    while (choix == 0) {
        mettre_a_la_taille(e);
        dessiner(e);
        wint_t t = 0;
        if (!touche(e, t) || t == CTRL_C) {
            break;
        }
        if (!assez_grand() && t != 'q') {
            continue; // behind the notice nothing is seen: only quitting acts
        }
        if (e.aide > 0) {
            e.aide = e.aide == 1 && t == '?' ? 2 : 0;
            continue;
        }
        t_liste &l = e.curseur_liste;
        if (t == CLIC) {
            const int rang = e.clic_y - Y_LISTE;
            const std::int32_t k = e.haut_de_liste + rang;
            if (rang >= 0 && rang < l.rangs && e.clic_x >= 0 && e.clic_x < LARGEUR_ENTREE &&
                k <= l.nombre) {
                choix = k;
            }
            continue;
        }
        std::int32_t chiffre = -1;
        const t_commande c =
            commande_de_touche(nom_de_touche(t), A_L_ECRAN, t_contexte::liste_des_defis, chiffre);
        if (c == t_commande::quitter) {
            break;
        }
        if (e.message == MESSAGE_TOUCHE_DE_LA_LISTE && c != t_commande::aucune) {
            e.message = MESSAGE_LISTE; // a key that serves: the refusal of the last one is past
        }
        if (c == t_commande::aide) {
            e.aide = 1;
        } else if (c == t_commande::aucune) {
            e.message = MESSAGE_TOUCHE_DE_LA_LISTE;
        } else if (executer_dans_la_liste(l, c, chiffre)) {
            choix = l.choisi;
        }
    }
    e.liste = false;
    return choix;
}
