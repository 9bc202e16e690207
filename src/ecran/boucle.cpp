// The game's loop: a key at a time, through the pilot.
#include "boucle.h"

#include "dessin.h"
#include "dessin_jeu.h"
#include "geometrie.h"
#include "invites.h"
#include "mon_pack.h"
#include "session/commandes.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"
#include "texte_ecran.h"
#include "touches.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// A click: on the panel's list, its piece is chosen; on a column, the cursor goes there; on a
// piece of the board, it is chosen.
void cliquer(t_ecran &e) {
    const t_geometrie g = geometrie();
    const int y = e.clic_y;
    const int x = e.clic_x;
    const int premiere = y_liste_des_pieces(g);
    const std::vector<std::int32_t> rangs = pieces_du_panneau(e.pilote);
    if (x >= g.x_panneau && y >= premiere && y < premiere + static_cast<int>(rangs.size())) {
        const t_effet effet = choisir(e.pilote, rangs[static_cast<std::size_t>(y - premiere)]);
        if (!effet.message.empty()) {
            e.message = effet.message;
        }
        return;
    }
    const int colonne = (x - g.x_plateau) / g.lc;
    if (x < g.x_plateau || colonne >= TAILLE_PLATEAU || y < g.y_main ||
        y > g.y_plateau + TAILLE_PLATEAU * g.hc) {
        return;
    }
    const int rang = (y - g.y_plateau) / g.hc;
    const bool sur_le_plateau = y >= g.y_plateau && rang < TAILLE_PLATEAU;
    cliquer_case(e.pilote, sur_le_plateau ? TAILLE_PLATEAU - 1 - rang : -1, colonne);
    e.pilote.curseur = colonne;
}

// The move that solved the challenge: the win kept when it betters the record, and what comes
// next.
void apres_reussite(t_ecran &e) {
    const t_pilote &p = e.pilote;
    const std::optional<t_victoire> v = victoire(p);
    if (!v) {
        return;
    }
    const t_exploit *deja = exploit_de(e.progres, v->code);
    const std::optional<std::int32_t> avant =
        deja ? std::optional<std::int32_t>(deja->coups) : std::nullopt;
    const std::string probleme = noter_reussite(e.progres, *v);
    std::string s = e.message;
    if (avant && *avant < v->coups) {
        s += " Le record reste " + en_coups(*avant) + ".";
    } else if (avant && *avant > v->coups) {
        s += " Record battu : " + en_coups(*avant) + " avant.";
    }
    const std::int32_t n = v->numero_du_pack;
    const auto taille = static_cast<std::int32_t>(p.pack ? p.pack->defis.size() : 0);
    if (n > 0 && n < taille) {
        s += " n : le défi suivant.";
    } else if (n > 0 && n == taille) {
        s += " C'était le dernier défi du pack.";
    }
    if (!probleme.empty()) {
        s += " " + probleme;
    }
    e.message = s;
}

// The challenge that the pilot says comes next, from the pack's ones that the progress holds
// solved; a new one, when it is to be made, from the clock's seed. False when the pilot sends the
// player to the list instead.
bool jouer_le_suivant_a_l_ecran(t_ecran &e) {
    std::vector<std::int32_t> reussis;
    if (e.pilote.pack) {
        const std::vector<std::string> &codes = e.pilote.pack->codes;
        for (std::size_t k = 0; k < codes.size(); ++k) {
            if (exploit_de(e.progres, codes[k]) != nullptr) {
                reussis.push_back(static_cast<std::int32_t>(k + 1));
            }
        }
    }
    const auto graine =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const t_effet effet = jouer_le_suivant(e.pilote, reussis, graine);
    e.message = effet.message;
    return effet.suite != t_suite::liste_des_defis;
}

// What a key leaves to do once it is run.
enum class t_apres { continuer, partir, liste };

// Runs one key: whether the game goes on, ends, or goes back to the list.
t_apres jouer_touche(t_ecran &e, wint_t t) {
    const bool petit = !assez_grand();
    if (petit && t != 'q' && t != CTRL_C) {
        return t_apres::continuer; // behind the notice nothing is seen: only quitting acts
    }
    if (e.aide > 0 && !petit && t != CTRL_C) {
        e.aide = e.aide == 1 && t == '?' ? 2 : 0; // ? again: the pieces and the rules
        return t_apres::continuer;
    }
    e.aide = 0;
    if (t == CLIC) {
        cliquer(e);
        return t_apres::continuer;
    }
    if (t == CTRL_C) {
        // Leaves the program from anywhere, a challenge opened from the list too.
        return partir(e) ? t_apres::partir : t_apres::continuer;
    }
    // Back at the list, its cursor goes to the challenge just left.
    const std::int32_t numero = e.pilote.defi ? e.pilote.defi->numero_du_pack : 0;
    auto vers_la_liste = [&] {
        if (numero > 0) {
            e.curseur_liste.choisi = numero;
        }
        return t_apres::liste;
    };
    const t_effet effet = executer_touche(e.pilote, nom_de_touche(t), A_L_ECRAN);
    if (!effet.message.empty() && effet.suite != t_suite::confirmer) {
        e.message = effet.message;
    } else if (message_sur_l_apercu(e)) {
        e.message.clear(); // read by now: the preview of the move being made comes back
    }
    if (effet.reussi) {
        apres_reussite(e);
    }
    t_suite suite = effet.suite;
    if (suite == t_suite::confirmer) {
        // The pilot's question, in its words; its answer may leave something more to do.
        const t_question q = effet.question.value_or(t_question::recommencer_defi);
        const t_choix choix = poser_la_question(e, q);
        if (choix == t_choix::interrompu) {
            e.interrompu = true;
        }
        const t_effet reponse = repondre(e.pilote, q, choix == t_choix::oui);
        e.message = reponse.message;
        suite = reponse.suite;
    }
    switch (suite) {
    case t_suite::rien:
    case t_suite::confirmer:
        break;
    case t_suite::demander_enregistrement:
        demander_l_enregistrement(e);
        break;
    case t_suite::demander_ouverture:
        demander_l_ouverture(e);
        break;
    case t_suite::confirmer_nouvelle:
        switch (confirmer(e, QUESTION_NOUVELLE)) {
        case t_choix::oui:
            e.message = nouvelle_partie(e.pilote).message;
            break;
        case t_choix::interrompu:
            e.interrompu = true;
            [[fallthrough]];
        case t_choix::non:
            e.message = MESSAGE_CONTINUE;
            break;
        }
        break;
    case t_suite::basculer_aide:
        e.aide = 1;
        break;
    case t_suite::defi_suivant:
        if (!jouer_le_suivant_a_l_ecran(e) && !e.pack.defis.empty()) {
            return vers_la_liste();
        }
        break;
    case t_suite::liste_des_defis:
        if (!e.pack.defis.empty()) {
            e.message = MESSAGE_LISTE; // what the challenge said last is of it alone
            return vers_la_liste();
        }
        break;
    case t_suite::partager_resultat:
        // On the message line's two lines, the streak from the record the win went into.
        if (const auto r = resultat_a_partager(e.pilote, e.progres.palmares)) {
            e.message = texte_du_resultat(*r, "");
            while (!e.message.empty() && e.message.back() == '\n') {
                e.message.pop_back();
            }
        }
        break;
    case t_suite::garder_mon_pack:
        e.message += " " + garder_mon_pack(e.pilote, e.mon_pack);
        break;
    case t_suite::quitter:
        return partir(e) ? t_apres::partir : t_apres::continuer;
    }
    if (e.interrompu) {
        e.interrompu = false;
        return partir(e) ? t_apres::partir : t_apres::continuer;
    }
    return t_apres::continuer;
}

} // namespace

t_fin_de_partie jouer_la_partie(t_ecran &e) {
    for (;;) {
        dessiner(e);
        wint_t t = 0;
        if (!touche(e, t)) {
            return t_fin_de_partie::partir;
        }
        switch (jouer_touche(e, t)) {
        case t_apres::continuer:
            break;
        case t_apres::partir:
            return t_fin_de_partie::partir;
        case t_apres::liste:
            return t_fin_de_partie::liste;
        }
    }
}
