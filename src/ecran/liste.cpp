// The pack's list: its keys and clicks, until a challenge is chosen.
#include "liste.h"

#include "dessin.h"
#include "geometrie.h"
#include "touches.h"

#include <algorithm>
#include <string>
#include <utility>

std::int32_t choisir_un_defi(t_ecran &e) {
    const std::int32_t n = taille_du_pack();
    const std::int32_t rangs = rangs_de_la_liste();
    e.liste = true;
    e.choisi = 1;
    for (std::int32_t k = 1; k <= n; ++k) {
        if (!meilleur(e.progres, e.codes_du_pack[static_cast<std::size_t>(k - 1)])) {
            e.choisi = k; // the first one still to do
            break;
        }
    }
    std::int32_t choix = 0;
    while (choix == 0) {
        dessiner(e);
        wint_t t = 0;
        if (!touche(e, t) || t == 'q' || t == CTRL_C) {
            break;
        }
        if (!assez_grand()) {
            continue;
        }
        const std::string chiffres = std::move(e.chiffres);
        e.chiffres.clear();
        if (t == CLIC) {
            const int rang = e.clic_y - Y_LISTE;
            const int k = e.clic_x / LARGEUR_ENTREE * rangs + rang + 1;
            if (rang >= 0 && rang < rangs && e.clic_x >= 0 && k <= n) {
                choix = k;
            }
        } else if (t == code_de(KEY_UP) || t == 'k') {
            e.choisi = std::max(1, e.choisi - 1);
        } else if (t == code_de(KEY_DOWN) || t == 'j') {
            e.choisi = std::min(n, e.choisi + 1);
        } else if (t == code_de(KEY_LEFT) || t == 'h') {
            e.choisi = e.choisi > rangs ? e.choisi - rangs : e.choisi;
        } else if (t == code_de(KEY_RIGHT) || t == 'l') {
            e.choisi = e.choisi + rangs <= n ? e.choisi + rangs : e.choisi;
        } else if (est_entree(t) || t == ' ') {
            choix = e.choisi;
        } else if (t >= '0' && t <= '9') {
            // Digits typed one after the other make a number: 1 then 2 is the twelfth.
            const std::int32_t chiffre = static_cast<std::int32_t>(t - '0');
            const std::int32_t suite = chiffres.empty() ? -1 : (chiffres[0] - '0') * 10 + chiffre;
            if (suite >= 1 && suite <= n) {
                e.choisi = suite;
            } else if (chiffre >= 1 && chiffre <= n) {
                e.choisi = chiffre;
                e.chiffres = std::string(1, static_cast<char>(t));
            }
        } else {
            e.message = "Touche inconnue : les flèches ou un numéro choisissent, Entrée joue, "
                        "q quitte.";
        }
    }
    e.liste = false;
    return choix;
}
