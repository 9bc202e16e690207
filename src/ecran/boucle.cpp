// The game's loop: a key at a time, through the pilot.
#include "boucle.h"

#include "dessin.h"
#include "geometrie.h"
#include "invites.h"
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
    if (x >= g.x_panneau && y >= premiere && y < premiere + NOMBRE_PIECES) {
        const t_effet effet = choisir(e.pilote, y - premiere);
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

// The move that solved the challenge: its count kept when it betters the record, and what comes
// next.
void apres_reussite(t_ecran &e) {
    const t_pilote &p = e.pilote;
    if (!p.defi) {
        return;
    }
    const std::int32_t coups = p.session.coups_joues();
    const auto avant = meilleur(e.progres, p.defi->code);
    const std::string probleme = noter_reussite(e.progres, p.defi->code, coups);
    std::string s = e.message;
    if (avant && *avant < coups) {
        s += " Le record reste " + en_coups(*avant) + ".";
    } else if (avant && *avant > coups) {
        s += " Record battu : " + en_coups(*avant) + " avant.";
    }
    const std::int32_t n = p.defi->numero_du_pack;
    if (n > 0 && n < taille_du_pack()) {
        s += " n : le défi suivant.";
    } else if (n == taille_du_pack()) {
        s += " C'était le dernier défi du pack.";
    }
    if (!probleme.empty()) {
        s += " " + probleme;
    }
    e.message = s;
}

// The challenge that the pilot says comes next, from the pack's ones that the progress holds
// solved; a new one, when it is to be made, from the clock's seed.
void jouer_le_suivant_a_l_ecran(t_ecran &e) {
    std::vector<std::int32_t> reussis;
    for (std::size_t k = 0; k < e.codes_du_pack.size(); ++k) {
        if (meilleur(e.progres, e.codes_du_pack[k])) {
            reussis.push_back(static_cast<std::int32_t>(k + 1));
        }
    }
    const auto graine =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    e.message = jouer_le_suivant(e.pilote, reussis, graine).message;
}

// Runs one key; false when the player goes.
bool jouer_touche(t_ecran &e, wint_t t) {
    const bool petit = !assez_grand();
    if (petit && t != 'q' && t != CTRL_C) {
        return true; // behind the notice nothing is seen: only quitting acts
    }
    if (e.aide && !petit && t != CTRL_C) {
        e.aide = false;
        return true;
    }
    e.aide = false;
    if (t == CLIC) {
        cliquer(e);
        return true;
    }
    const t_effet effet = executer_touche(e.pilote, nom_de_touche(t), A_L_ECRAN);
    if (!effet.message.empty()) {
        e.message = effet.message;
    } else if (message_sur_l_apercu(e)) {
        e.message.clear(); // read by now: the preview of the move being made comes back
    }
    if (effet.reussi) {
        apres_reussite(e);
    }
    switch (effet.suite) {
    case t_suite::rien:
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
        e.aide = true;
        break;
    case t_suite::defi_suivant:
        jouer_le_suivant_a_l_ecran(e);
        break;
    case t_suite::confirmer: {
        // The pilot's question: o does what it asks about, n or Escape keeps things as they are.
        const t_question q = effet.question.value_or(t_question::recommencer_defi);
        const t_choix choix = confirmer(e, std::string(mots_de(q).texte) + " (o/n)");
        if (choix == t_choix::interrompu) {
            e.interrompu = true;
        }
        const t_effet reponse = repondre(e.pilote, q, choix == t_choix::oui);
        e.message = reponse.message;
        if (reponse.suite == t_suite::defi_suivant) {
            jouer_le_suivant_a_l_ecran(e);
        }
        break;
    }
    case t_suite::liste_des_defis: // the list's command is the page's alone so far
        break;
    case t_suite::partager_resultat:
        // On the message line; the streak comes once the screen keeps the record of the days.
        if (const auto r = resultat_a_partager(e.pilote, t_palmares{})) {
            std::string texte = texte_du_resultat(*r, "");
            std::replace(texte.begin(), texte.end(), '\n', ' ');
            e.message = texte;
        }
        break;
    case t_suite::garder_mon_pack: // the screen does not keep the player's pack yet
        break;
    case t_suite::quitter:
        return !partir(e);
    }
    if (e.interrompu) {
        e.interrompu = false;
        return !partir(e);
    }
    return true;
}

} // namespace

void commencer_defi(t_ecran &e, const t_defi &d) { e.message = jouer_defi(e.pilote, d).message; }

void jouer_la_partie(t_ecran &e) {
    for (;;) {
        dessiner(e);
        wint_t t = 0;
        if (!touche(e, t) || !jouer_touche(e, t)) {
            break;
        }
    }
}
