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

// An entry of the list, past the cursor's column: its number, tier, par and what the player did
// of it; the columns of its mark, to draw it in its colour.
struct t_entree {
    std::string texte;
    std::size_t debut_mention = 0;
    std::int32_t mention = 0; // 0 still to do, else the t_mention
};

// A text padded with blanks to `largeur` columns.
std::string a_largeur(std::string s, int largeur) {
    s.append(static_cast<std::size_t>(std::max(0, largeur - colonnes(s))), ' ');
    return s;
}

t_entree entree_de_la_liste(const t_ecran &e, std::int32_t n) {
    const t_fiche &f = e.fiches[static_cast<std::size_t>(n - 1)];
    t_entree r;
    r.texte = a_largeur((n < 10    ? "  "
                         : n < 100 ? " "
                                   : "") +
                            std::to_string(n),
                        3) +
              "  " + a_largeur(std::string(mot_difficulte(f.palier)), 9) + "  " +
              a_largeur(std::to_string(f.par), 3) + "  ";
    const t_exploit *x = exploit_de(e.progres, e.pack.codes[static_cast<std::size_t>(n - 1)]);
    r.texte += a_largeur(x ? en_coups(x->coups) : std::string("à faire"), 9) + "  ";
    r.debut_mention = r.texte.size();
    if (x) {
        r.mention = static_cast<std::int32_t>(x->mention);
        r.texte += std::string(mot_de_la_mention(x->mention));
        if (x->mention != t_mention::sans_faute && !x->sans_indice) {
            r.texte += ", indice";
        }
    }
    return r;
}

void dessiner_liste(const t_ecran &e) {
    const auto n = static_cast<std::int32_t>(e.pack.defis.size());
    std::int32_t reussis = 0;
    for (const std::string &code : e.pack.codes) {
        reussis += exploit_de(e.progres, code) != nullptr ? 1 : 0;
    }
    ecrire_a(0, 0,
             "plateau — les défis — " + std::to_string(reussis) + " réussi" +
                 (reussis > 1 ? "s" : "") + " sur " + std::to_string(n),
             A_BOLD);
    // The record in a line or two: the streak, the wins by tier, those at the par.
    const std::string record =
        texte_du_bilan(bilan(e.progres.palmares), serie(e.progres.palmares, e.pilote.aujourd_hui));
    int y = 1;
    for (const std::string &l : couper(record, COLS - 1, 2)) {
        ecrire_a(y++, 0, l);
    }
    ecrire_a(Y_LISTE - 1, 0, "  N°  palier     par  record     mention", A_DIM);
    const t_liste &l = e.curseur_liste;
    for (std::int32_t k = e.haut_de_liste; k <= n && k < e.haut_de_liste + l.rangs; ++k) {
        const int ye = Y_LISTE + (k - e.haut_de_liste);
        const t_entree entree = entree_de_la_liste(e, k);
        const bool choisi = k == l.choisi;
        ecrire_a(ye, 0, choisi ? ">" : " ", A_BOLD);
        const std::string_view t = entree.texte;
        ecrire_a(ye, 1, t.substr(0, entree.debut_mention), choisi ? A_REVERSE : A_NORMAL);
        const int x_mention = 1 + colonnes(t.substr(0, entree.debut_mention));
        ecrire_a(ye, x_mention, t.substr(entree.debut_mention),
                 e.mentions[static_cast<std::size_t>(entree.mention)] |
                     (choisi ? A_REVERSE : A_NORMAL));
    }
    // Entries above or below out of sight.
    if (e.haut_de_liste > 1) {
        ecrire_a(Y_LISTE - 1, LARGEUR_ENTREE - 2, "↑", A_BOLD);
    }
    if (e.haut_de_liste + l.rangs <= n) {
        ecrire_a(Y_LISTE + l.rangs - 1, LARGEUR_ENTREE - 2, "↓", A_BOLD);
    }
    // The chosen one drawn beside, where the window has room.
    if (l.choisi >= 1 && l.choisi <= n && COLS >= X_DESSIN_DE_LA_LISTE + 24) {
        const t_defi &d = e.pack.defis[static_cast<std::size_t>(l.choisi - 1)];
        dessiner_defi_en_petit(e, d, Y_LISTE, X_DESSIN_DE_LA_LISTE);
        const t_fiche &f = e.fiches[static_cast<std::size_t>(l.choisi - 1)];
        ecrire_a(Y_LISTE + 12, X_DESSIN_DE_LA_LISTE,
                 std::to_string(l.choisi) + " : " + std::string(mot_difficulte(f.palier)) +
                     (d.sorte == t_sorte::deux_temps ? ", en deux temps" : ""),
                 A_BOLD);
    }
}

// The help's first page: every key that serves here, from the table, with what it does, on as
// many lines as the window has room for; the key line shows only what fits.
void dessiner_touches(const t_ecran &e) {
    ecrire_a(0, 0, "Les touches d'ici — ? : les pièces et les règles — une autre : retour", A_BOLD);
    const std::vector<const t_ligne_commande *> offertes =
        e.liste ? commandes_du_contexte(t_contexte::liste_des_defis, A_L_ECRAN)
                : commandes_du_contexte(e.pilote, A_L_ECRAN);
    constexpr int MARGE = 20;
    const int largeur = std::max(10, COLS - MARGE);
    const auto lignes_pour = [&](std::size_t par_commande) {
        std::vector<std::vector<std::string>> r;
        for (const t_ligne_commande *c : offertes) {
            r.push_back(couper(c->aide, largeur, par_commande));
        }
        return r;
    };
    std::vector<std::vector<std::string>> textes = lignes_pour(3);
    std::size_t total = 0;
    for (const auto &t : textes) {
        total += t.size();
    }
    if (static_cast<int>(total) > LINES - 2) {
        textes = lignes_pour(1); // a line each, cut short, rather than keys out of sight
    }
    int y = 2;
    for (std::size_t k = 0; k < offertes.size() && y < LINES; ++k) {
        ecrire_a(y, 2, offertes[k]->touches_lues);
        for (const std::string &l : textes[k]) {
            if (y >= LINES) {
                break;
            }
            ecrire_a(y++, MARGE, l);
        }
    }
}

// The key lines at the bottom, from the table of commands: its keys and words, as many on the
// first line as fit, the rest on the second; what does not fit is left to the help. The pilot
// says which commands the context offers.
std::array<std::string, 2> lignes_des_touches(const t_ecran &e) {
    std::array<std::string, 2> l;
    std::array<int, 2> largeurs{};
    std::size_t n = 0;
    const std::vector<const t_ligne_commande *> offertes =
        e.liste ? commandes_du_contexte(t_contexte::liste_des_defis, A_L_ECRAN)
                : commandes_du_contexte(e.pilote, A_L_ECRAN);
    for (const t_ligne_commande *ligne : offertes) {
        const t_ligne_commande &c = *ligne;
        if (c.barre.empty()) {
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

std::vector<std::string> lignes_du_message(const t_ecran &e) {
    // A line break in it starts its second line.
    const std::string_view m = e.message;
    const std::size_t saut = m.find('\n');
    if (saut == std::string_view::npos) {
        return couper(m, COLS, 2, !e.saisie);
    }
    std::vector<std::string> l = couper(m.substr(0, saut), COLS, 1);
    for (std::string &suite : couper(m.substr(saut + 1), COLS, 1)) {
        l.push_back(std::move(suite));
    }
    return l;
}

bool message_sur_l_apercu(const t_ecran &e) {
    const t_geometrie g = geometrie();
    return g.y_plateau + TAILLE_PLATEAU * g.hc + 1 >= LINES - 4 && lignes_du_message(e).size() > 1;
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
    } else if (e.aide == 1) {
        dessiner_touches(e);
    } else if (e.aide == 2) {
        dessiner_aide(e);
    } else {
        // The message on its line; a long one starts on the line above, the preview's at the
        // smallest size, which gives it up then.
        const std::vector<std::string> message = lignes_du_message(e);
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
