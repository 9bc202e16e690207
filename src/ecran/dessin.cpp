// The screen as a whole: what takes it (the game, the help, the list, the notice), the message
// and the key lines from the table of commands.
#include "dessin.h"

#include "defis/defis.h"
#include "dessin_jeu.h"
#include "geometrie.h"
#include "session/commandes.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"
#include "state/state.h"
#include "texte_ecran.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view TROP_PETIT = "Agrandissez la fenêtre (80 x 24 au moins)";

std::string entree_de_la_liste(const t_ecran &e, std::int32_t n) {
    std::string s = (n < 10 ? " " : "") + std::to_string(n) + "  ";
    std::string d(mot_difficulte(difficulte_du_pack(n, taille_du_pack())));
    d.append(static_cast<std::size_t>(std::max(0, 9 - colonnes(d))), ' ');
    s += d + "  ";
    const auto record = meilleur(e.progres, e.codes_du_pack[static_cast<std::size_t>(n - 1)]);
    s += record ? "réussi en " + en_coups(*record) : std::string("à faire");
    return s;
}

void dessiner_liste(const t_ecran &e) {
    const std::int32_t n = taille_du_pack();
    std::int32_t reussis = 0;
    for (const std::string &code : e.codes_du_pack) {
        reussis += meilleur(e.progres, code).has_value() ? 1 : 0;
    }
    ecrire_a(0, 0,
             "plateau — les défis — " + std::to_string(reussis) + " réussi" +
                 (reussis > 1 ? "s" : "") + " sur " + std::to_string(n),
             A_BOLD);
    for (int x = 0; x < 2 * LARGEUR_ENTREE; x += LARGEUR_ENTREE) {
        ecrire_a(Y_LISTE - 1, x, "  N°  difficulté  fait", A_DIM);
    }
    for (std::int32_t k = 1; k <= n; ++k) {
        const int y = Y_LISTE + (k - 1) % rangs_de_la_liste();
        const int x = (k - 1) / rangs_de_la_liste() * LARGEUR_ENTREE;
        std::string l = entree_de_la_liste(e, k);
        l.append(static_cast<std::size_t>(std::max(0, LARGEUR_ENTREE - 2 - colonnes(l))), ' ');
        ecrire_a(y, x, k == e.choisi ? ">" : " ", A_BOLD);
        ecrire_a(y, x + 1, l, k == e.choisi ? A_REVERSE : A_NORMAL);
    }
}

// The key lines at the bottom, from the table of commands: its keys and words, as many on the
// first line as fit, the rest on the second; what does not fit is left to the help. The pilot
// says which commands the context offers.
std::array<std::string, 2> lignes_des_touches(const t_ecran &e) {
    if (e.liste) {
        return {"↑↓←→ choisir  0-9 numéro  Entrée jouer  q quitter", ""};
    }
    std::array<std::string, 2> l;
    std::array<int, 2> largeurs{};
    std::size_t n = 0;
    for (const t_ligne_commande &c : COMMANDES) {
        const bool ici = commande_offerte(e.pilote, c.commande);
        if (c.barre.empty() || (c.ou & A_L_ECRAN) == 0 || !ici) {
            continue;
        }
        const std::string morceau = std::string(c.barre) + " " + std::string(c.libelle);
        const int largeur = colonnes(morceau);
        for (; n < l.size(); ++n) {
            const int avec = largeurs[n] + (l[n].empty() ? 0 : 2) + largeur;
            if (avec <= COLS - 1) {
                l[n] += (l[n].empty() ? "" : "  ") + morceau;
                largeurs[n] = avec;
                break;
            }
            if (n + 1 == l.size()) {
                break; // no room left: the help has it
            }
        }
    }
    return l;
}

} // namespace

bool message_sur_l_apercu(const t_ecran &e) {
    const t_geometrie g = geometrie();
    return g.y_plateau + TAILLE_PLATEAU * g.hc + 1 >= LINES - 4 &&
           couper(e.message, COLS, 2, !e.saisie).size() > 1;
}

void dessiner(t_ecran &e) {
    erase();
    if (!assez_grand()) {
        int y = LINES / 2;
        for (const std::string &l : couper(TROP_PETIT, COLS, 2)) {
            ecrire_a(y++, 0, l, A_BOLD);
        }
        ecrire_a(y++, 0, "q : quitter");
        // A question still waits for its answer: it stays in sight.
        if (e.question) {
            for (const std::string &l : couper(e.message, COLS, 2)) {
                ecrire_a(++y, 0, l, A_BOLD);
            }
        }
    } else if (e.aide) {
        dessiner_aide(e);
    } else {
        // The message on its line; a long one starts on the line above, the preview's at the
        // smallest size, which gives it up then.
        const std::vector<std::string> message = couper(e.message, COLS, 2, !e.saisie);
        const int y_message = LINES - 2 - static_cast<int>(message.size());
        if (e.liste) {
            dessiner_liste(e);
        } else {
            dessiner_jeu(e, geometrie(), !message_sur_l_apercu(e));
        }
        for (std::size_t k = 0; k < message.size(); ++k) {
            ecrire_a(y_message + static_cast<int>(k), 0, message[k], A_BOLD);
        }
        // An answer offered in a prompt shows as such: typing replaces it.
        if (e.debut_saisie != std::string::npos && message.size() == 1) {
            const std::string_view m = e.message;
            ecrire_a(y_message, colonnes(m.substr(0, e.debut_saisie)),
                     m.substr(e.debut_saisie, e.fin_saisie - e.debut_saisie), A_BOLD | A_REVERSE);
        }
        const auto lignes = lignes_des_touches(e);
        ecrire_a(LINES - 2, 0, lignes[0]);
        ecrire_a(LINES - 1, 0, lignes[1]);
    }
    if (refresh() == ERR) {
        e.perdu = true;
    }
}
