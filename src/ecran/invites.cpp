// The prompts and the questions, and the save, the opening and the leaving that ask them.
#include "invites.h"

#include "dessin.h"
#include "geometrie.h"
#include "session/commandes.h"
#include "session/commandes_du_pilote.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"
#include "texte_ecran.h"
#include "touches.h"

#include <cwchar>
#include <optional>
#include <utility>

t_reponse demander(t_ecran &e, std::string_view question, std::string &reponse) {
    bool offerte = !reponse.empty();
    t_reponse fin = t_reponse::annulee;
    e.saisie = true;
    for (;;) {
        // An answer longer than the two lines shows its end, where it is typed.
        std::size_t debut = 0;
        while (debut < reponse.size() &&
               colonnes(question) + colonnes(std::string_view(reponse).substr(debut)) + 2 >
                   2 * COLS - 1) {
            int w = 0;
            debut += caractere(reponse, debut, w);
        }
        e.message = std::string(question) + (debut > 0 ? "…" : "") + reponse.substr(debut) + "▏";
        e.debut_saisie = offerte && debut == 0 ? question.size() : std::string::npos;
        e.fin_saisie = question.size() + reponse.size();
        dessiner(e);
        wint_t t = 0;
        if (!touche(e, t)) {
            break;
        }
        if (t == CTRL_C) {
            e.interrompu = true;
            fin = t_reponse::interrompue;
            break;
        }
        if (!assez_grand()) {
            continue; // the prompt is out of sight: only quitting acts
        }
        if (t == ECHAP) {
            break;
        }
        if (est_entree(t)) {
            fin = t_reponse::donnee;
            break;
        }
        if (t == code_de(KEY_BACKSPACE) || t == 127 || t == 8) {
            // Back over one character, whatever its length in UTF-8.
            while (!reponse.empty() &&
                   (static_cast<unsigned char>(reponse.back()) & 0xC0) == 0x80) {
                reponse.pop_back();
            }
            if (!reponse.empty()) {
                reponse.pop_back();
            }
            offerte = false;
            continue;
        }
        if (t == code_de(KEY_RIGHT) || t == code_de(KEY_END)) {
            offerte = false;
            continue;
        }
        if (t < 0x20 || t >= 0x110000 || reponse.size() > 4000) {
            continue; // no control character goes into a name
        }
        char octets[8];
        std::mbstate_t etat{};
        const std::size_t n = std::wcrtomb(octets, static_cast<wchar_t>(t), &etat);
        if (n != static_cast<std::size_t>(-1)) {
            if (offerte) {
                reponse.clear();
                offerte = false;
            }
            reponse.append(octets, n);
        }
    }
    e.debut_saisie = std::string::npos;
    e.saisie = false;
    return fin;
}

namespace {

// The question on the message line until a key answers it: `oui` and `non` say which keys do, any
// other is passed over; Ctrl-C, which asks to quit, answers too.
template <typename O, typename N>
t_choix attendre_la_reponse(t_ecran &e, std::string question, O oui, N non) {
    e.message = std::move(question);
    e.question = true;
    t_choix choix = t_choix::non;
    for (;;) {
        dessiner(e);
        wint_t t = 0;
        if (!touche(e, t)) {
            break;
        }
        if (t == CTRL_C) {
            choix = t_choix::interrompu;
            break;
        }
        if (oui(t)) {
            choix = t_choix::oui;
            break;
        }
        if (non(t)) {
            break;
        }
    }
    e.question = false;
    return choix;
}

} // namespace

t_choix confirmer(t_ecran &e, std::string_view question) {
    return attendre_la_reponse(
        e, std::string(question), [](wint_t t) { return t == 'o' || t == 'O'; },
        [](wint_t t) { return t == 'n' || t == 'N' || t == ECHAP; });
}

t_choix poser_la_question(t_ecran &e, t_question q) {
    const t_mots_question &m = mots_de(q);
    return attendre_la_reponse(
        e,
        std::string(m.texte) + " Entrée : " + std::string(m.oui) + " · Échap : " +
            std::string(m.non),
        [](wint_t t) { return est_entree(t) || t == 'o' || t == 'O'; },
        [](wint_t t) { return t == ECHAP; });
}

bool partir(t_ecran &e) {
    const std::optional<t_question> q = question_pour_partir(e.pilote);
    if (!q) {
        return true;
    }
    // Free play asks as it always did; a challenge with the pilot's words.
    const t_choix choix = *q == t_question::quitter_sans_enregistrer
                              ? confirmer(e, std::string(mots_de(*q).texte) + " (o/n)")
                              : poser_la_question(e, *q);
    if (choix == t_choix::non) {
        e.message = repondre(e.pilote, *q, false).message;
        return false;
    }
    return true;
}

void demander_l_enregistrement(t_ecran &e) {
    // A challenge's own file is never offered: saving a game in progress over it would lose it.
    std::string nom = e.pilote.defi ? std::string() : e.nom_fichier;
    if (demander(e, "Nom du fichier : ", nom) != t_reponse::donnee || nom.empty()) {
        e.message = "Sauvegarde annulée.";
        return;
    }
    std::string niveau = niveau_propose(e.pilote);
    if (jeu_affiche(e).etat_jeu != ETAT_JEU_EN_JEU &&
        demander(e, "Niveau : ", niveau) != t_reponse::donnee) {
        e.message = "Sauvegarde annulée.";
        return;
    }
    e.message = enregistrer(e.pilote, nom, niveau, nom).message;
    if (e.message.starts_with("Partie enregistrée")) {
        e.nom_fichier = nom;
    }
}

void demander_l_ouverture(t_ecran &e) {
    std::string nom;
    if (demander(e, "Ouvrir le fichier : ", nom) != t_reponse::donnee || nom.empty()) {
        e.message = "Ouverture annulée.";
        return;
    }
    const t_effet effet = ouvrir_fichier(e.pilote, nom);
    e.message = effet.message;
    if (effet.change) {
        e.nom_fichier = nom;
    }
}
