// The commands of the screen and the page run on one player's game, in the player's context:
// moves, undo and redo, hints, the questions asked before something is lost and their answers,
// saving and opening.
#include "commandes_du_pilote.h"

#include "session/atelier.h"

#include "board/board.h"
#include "fichiers/raisons.h"
#include "defis/defis.h"
#include "images/apparence.h"
#include "session/commandes.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"
#include "statefile/statefile.h"
#include "fichiers/noms.h"
#include "fichiers/sauvegarde.h"

#include <string>

namespace {

t_effet resultat(t_sorte_effet sorte, std::string message, bool change = false) {
    t_effet e;
    e.sorte = sorte;
    e.change = change;
    e.message = std::move(message);
    return e;
}

t_effet question_posee(t_question q, t_suite suite = t_suite::confirmer) {
    t_effet e = resultat(t_sorte_effet::question, std::string(mots_de(q).texte));
    e.suite = suite;
    e.question = q;
    return e;
}

bool posee_sur_le_plateau(const t_pilote &p, std::int32_t piece) {
    return piece >= 0 && piece < NOMBRE_PIECES && p.session.jeu().piece[piece].dans_le_jeu == OUI;
}

// A challenge that the player has begun and not solved: what restarting or leaving would lose.
bool defi_entame(const t_pilote &p) {
    return p.defi && !p.defi->reussi && p.session.peut_annuler();
}

// After a drop, the next piece of the mode that is still off the board, so that a layout goes
// piece after piece; the chosen one stays when none is left.
void choisir_la_suivante_a_poser(t_pilote &p) {
    const auto a_poser = p.session.pieces_offertes(true);
    for (std::int32_t pas = 1; pas < NOMBRE_PIECES; ++pas) {
        const std::int32_t k = (p.piece + pas) % NOMBRE_PIECES;
        if (a_poser[k]) {
            choisir(p, k);
            return;
        }
    }
}

std::string ligne_et_raison(std::string_view nom, const t_refus &refus) {
    return std::string(nom) + (refus.ligne > 0 ? ", ligne " + std::to_string(refus.ligne) : "") +
           " : " + refus.raison + " ; rien n'a changé.";
}

// After a change, in a challenge: whether the pieces of play now cover exactly the silhouette.
// The move that does it says so, with its count of moves and the fewest; an undo can take the
// success back.
void voir_si_reussi(t_pilote &p, t_effet &e) {
    if (!p.defi || !e.change) {
        return;
    }
    const bool reussi = silhouette_remplie(p);
    p.defi->reussi = reussi;
    if (reussi && e.sorte != t_sorte_effet::defi_reussi) {
        const t_victoire v = *victoire(p);
        e.reussi = true;
        e.sorte = t_sorte_effet::defi_reussi;
        e.nombre = v.coups;
        e.message = texte_de_victoire(v);
    }
}

t_effet apres_ouverture(t_pilote &p, bool ouvert, std::string_view nom, const t_refus &refus) {
    if (!ouvert) {
        t_effet e = resultat(t_sorte_effet::ouverture_refusee, ligne_et_raison(nom, refus));
        e.raison = refus.raison;
        e.ligne = refus.ligne;
        return e;
    }
    p.defi.reset(); // an opened state is played freely
    p.piece = -1;
    p.rotations = {};
    p.derniere_posee = -1;
    garder_un_choix(p);
    return resultat(t_sorte_effet::ouvert, "Partie ouverte depuis " + std::string(nom) + ".", true);
}

// The challenge from its start again, its counts with it.
t_effet reprendre_du_debut(t_pilote &p) {
    const t_defi_en_cours avant = *p.defi;
    jouer_defi(p, avant.defi, avant.graine);
    return resultat(t_sorte_effet::defi_recommence, "Le défi reprend du début.", true);
}

// Counts a hint given on the board as it is, once: asking again before a move is not another.
void compter_l_indice(t_defi_en_cours &d, const t_jeu &j) {
    const std::pair<t_matrice, std::int32_t> ici{j.matrice_etat, j.etat_jeu};
    if (d.plateau_de_l_indice != ici) {
        ++d.indices;
        d.plateau_de_l_indice = ici;
    }
}

// The hint, as the player meets it: the drop chosen at its column, so that its ghost shows there.
t_effet donner_indice(t_pilote &p) {
    const t_indice i = indice(p.defi->defi, p.session.jeu());
    switch (i.sorte) {
    case t_indice::reussi:
        return resultat(t_sorte_effet::aucun, "Le défi est réussi.");
    case t_indice::aucun:
        return resultat(t_sorte_effet::indice_aucun,
                        "Plus rien ne mène à la silhouette depuis ce plateau.");
    case t_indice::retirer: {
        compter_l_indice(*p.defi, p.session.jeu());
        choisir(p, i.placement.piece);
        t_effet e = resultat(t_sorte_effet::indice_retrait,
                             "Indice : retirez d'abord " + nom_courant(i.placement.piece) + ".");
        e.piece = i.placement.piece;
        return e;
    }
    case t_indice::passer_en_jeu:
        compter_l_indice(*p.defi, p.session.jeu());
        return resultat(t_sorte_effet::indice_passer_en_jeu,
                        "Indice : les pièces de départ sont à leur place, passez en jeu (m).");
    case t_indice::sans_issue: {
        compter_l_indice(*p.defi, p.session.jeu());
        const std::string nom = i.piece >= 0 ? nom_courant(i.piece) : std::string();
        const std::string pourquoi =
            i.impasse == t_impasse::marque_vide ? "une marque est restée vide (" + nom + ")"
            : i.impasse == t_impasse::hors_silhouette ? nom + " est hors de la silhouette"
                                                      : "le reste de la silhouette ne peut plus "
                                                        "être rempli";
        t_effet e = resultat(t_sorte_effet::indice_sans_issue,
                             "Cette disposition ne peut plus réussir : " + pourquoi +
                                 ". Annulez (u) jusqu'avant le passage en jeu pour la changer.");
        e.piece = i.piece;
        return e;
    }
    case t_indice::poser:
        break;
    }
    compter_l_indice(*p.defi, p.session.jeu());
    choisir(p, i.placement.piece);
    if (i.placement.rotation != R_AUCUNE) {
        p.rotation = i.placement.rotation;
        p.rotations[static_cast<std::size_t>(i.placement.piece)] = p.rotation;
    }
    p.curseur = i.placement.colonne;
    t_effet e = resultat(t_sorte_effet::indice_pose,
                         "Indice : posez " + nom_courant(i.placement.piece) + " en colonne " +
                             std::to_string(i.placement.colonne) +
                             (i.placement.rotation != R_AUCUNE
                                  ? ", rotation " + std::to_string(i.placement.rotation)
                                  : std::string()) +
                             ".");
    e.piece = i.placement.piece;
    e.colonne = i.placement.colonne;
    e.rotation = i.placement.rotation;
    return e;
}

t_effet poser_la_piece(t_pilote &p) {
    if (p.piece < 0) {
        return resultat(t_sorte_effet::aucune_piece, "Aucune pièce à poser dans ce mode.");
    }
    const std::int32_t posee = p.piece;
    if (posee_sur_le_plateau(p, posee)) {
        t_effet e = resultat(t_sorte_effet::deja_sur_le_plateau,
                             nom_courant(posee, true) + " est déjà sur le plateau.");
        e.piece = posee;
        return e;
    }
    // The challenge's own rule first: in two stages, a marked piece only at its mark, and no other
    // piece on a mark.
    if (p.defi) {
        const std::string raison = raison_du_defi(p, posee);
        if (!raison.empty()) {
            ++p.defi->refus;
            t_effet e = resultat(t_sorte_effet::pose_refusee,
                                 "En colonne " + std::to_string(p.curseur) + " : " +
                                     std::string(raison) + " ; rien n'a changé.");
            e.piece = posee;
            e.colonne = p.curseur;
            e.raison = raison;
            return e;
        }
    }
    const t_pose pose = p.session.poser(posee, p.rotation, p.curseur);
    const bool fait = pose.refus == t_refus_pose::aucun;
    t_effet e = resultat(fait ? t_sorte_effet::pose : t_sorte_effet::pose_refusee,
                         message_pose(p.session.jeu(), posee, p.curseur, pose), fait);
    e.piece = posee;
    e.colonne = p.curseur;
    if (fait) {
        e.ligne = pose.ligne;
        choisir_la_suivante_a_poser(p);
        p.derniere_posee = posee;
    } else {
        e.raison = phrase(pose.refus);
        if (p.defi) {
            ++p.defi->refus;
        }
    }
    return e;
}

// The chosen piece, or right after a drop, when the chosen one is not on the board, the piece
// just dropped: then it is chosen, to be dropped again elsewhere.
t_effet retirer_la_piece(t_pilote &p) {
    if (p.piece < 0) {
        return resultat(t_sorte_effet::aucune_piece, "Aucune pièce à retirer dans ce mode.");
    }
    const std::int32_t retiree = piece_a_retirer(p);
    const t_piece avant = p.session.jeu().piece[retiree];
    const t_refus_retrait r = p.session.retirer(retiree);
    const bool fait = r == t_refus_retrait::aucun;
    t_effet e = resultat(fait ? t_sorte_effet::retrait : t_sorte_effet::retrait_refuse,
                         message_retrait(p.session.jeu(), retiree, r), fait);
    e.piece = retiree;
    if (fait) {
        e.colonne = avant.colonne;
        e.ligne = avant.ligne;
        choisir(p, retiree);
        if (p.defi) {
            ++p.defi->retraits;
        }
    } else {
        e.raison = phrase(r);
    }
    return e;
}

// Undo and redo: what the step was, with its piece and place when it was a move.
t_effet pas_de_l_histoire(t_pilote &p, bool arriere) {
    const t_coup coup = arriere ? p.session.coup_present() : p.session.coup_suivant();
    const bool fait = arriere ? p.session.annuler() : p.session.retablir();
    const t_jeu &j = p.session.jeu();
    t_effet e =
        resultat(arriere ? (fait ? t_sorte_effet::annule : t_sorte_effet::rien_a_annuler)
                         : (fait ? t_sorte_effet::retabli : t_sorte_effet::rien_a_retablir),
                 arriere ? message_annuler(j, coup, fait) : message_retablir(j, coup, fait), fait);
    if (fait && (coup.sorte == t_sorte_coup::poser || coup.sorte == t_sorte_coup::retirer)) {
        e.piece = coup.piece;
        e.colonne = coup.colonne;
        e.ligne = coup.ligne;
    }
    if (fait && arriere && p.defi) {
        ++p.defi->annulations;
    }
    return e;
}

// The commands that leave a challenge begun and not solved ask first; otherwise they act.
t_effet quitter_ou_demander(t_pilote &p, t_question q) {
    if (defi_entame(p)) {
        return question_posee(q);
    }
    return repondre(p, q, true);
}

// The list of challenges: at once where it keeps the challenge behind it; where it drops it,
// asked first when that loses a challenge started and not solved.
t_effet vers_la_liste(t_pilote &p) {
    if (p.retour == t_retour_liste::sans_le_defi) {
        return quitter_ou_demander(p, t_question::revenir_a_la_liste);
    }
    t_effet e;
    e.suite = t_suite::liste_des_defis;
    return e;
}

// Quitting: a challenge opened from a list that drops it goes back to that list; anything else
// leaves the program (the front end asks first what question_pour_partir says).
t_effet quitter_la_vue(t_pilote &p) {
    if (p.defi && p.retour == t_retour_liste::sans_le_defi) {
        return vers_la_liste(p);
    }
    t_effet e;
    e.suite = t_suite::quitter;
    return e;
}

} // namespace

t_effet executer(t_pilote &p, t_commande commande, std::int32_t piece) {
    if (commande == t_commande::aucune) {
        return {};
    }
    if (!commande_offerte(p, commande)) {
        return hors_du_contexte(p, commande);
    }
    t_effet e;
    const t_jeu &j = p.session.jeu();
    auto suivante = [&](std::int32_t pas) {
        const auto du_mode = pieces_du_mode(p);
        for (std::int32_t k = 1; k <= NOMBRE_PIECES; ++k) {
            const std::int32_t q = (p.piece + pas * k + 2 * NOMBRE_PIECES) % NOMBRE_PIECES;
            if (du_mode[q]) {
                choisir(p, q);
                return;
            }
        }
    };
    switch (commande) {
    case t_commande::aucune:
        break;
    case t_commande::colonne_gauche:
        p.curseur = p.curseur > 0 ? p.curseur - 1 : 0;
        break;
    case t_commande::colonne_droite:
        p.curseur = p.curseur < TAILLE_PLATEAU - 1 ? p.curseur + 1 : TAILLE_PLATEAU - 1;
        break;
    case t_commande::piece_precedente:
        suivante(-1);
        break;
    case t_commande::piece_suivante:
        suivante(1);
        break;
    case t_commande::choisir_piece:
        e = choisir(p, piece);
        break;
    case t_commande::tourner:
        if (p.piece >= 0 && j.piece[p.piece].rotation_possible == OUI) {
            p.rotation = p.rotation % R_GAUCHE_DROITE + 1;
            p.rotations[static_cast<std::size_t>(p.piece)] = p.rotation;
        } else {
            e = resultat(t_sorte_effet::seuls_les_escaliers, std::string(MESSAGE_SEULS_ESCALIERS));
        }
        break;
    case t_commande::poser:
        e = poser_la_piece(p);
        break;
    case t_commande::retirer:
        e = retirer_la_piece(p);
        break;
    case t_commande::mode_jeu: {
        const bool fait = p.session.mode_jeu();
        e = resultat(fait ? t_sorte_effet::passage_en_jeu : t_sorte_effet::deja_en_jeu,
                     std::string(fait ? MESSAGE_MODE_JEU : MESSAGE_DEJA_EN_JEU), fait);
        // A mark left empty is in sight, and no piece of play may fill it: said at once, not
        // left for a hint to reveal (what else cannot be completed stays the player's to find).
        if (fait && p.defi) {
            const t_indice i = indice(p.defi->defi, p.session.jeu());
            if (i.sorte == t_indice::sans_issue && i.impasse == t_impasse::marque_vide) {
                e.message += " Mais une marque est restée vide (" + nom_courant(i.piece) +
                             ") : ce défi ne peut plus réussir ainsi ; annulez (u) pour revenir "
                             "aux pièces de départ.";
            }
        }
        break;
    }
    case t_commande::annuler:
        e = pas_de_l_histoire(p, true);
        break;
    case t_commande::retablir:
        e = pas_de_l_histoire(p, false);
        break;
    case t_commande::enregistrer:
        e.suite = t_suite::demander_enregistrement;
        break;
    case t_commande::ouvrir:
        e.suite = t_suite::demander_ouverture;
        break;
    case t_commande::nouvelle:
        e = question_posee(t_question::nouvelle_partie, t_suite::confirmer_nouvelle);
        e.message = QUESTION_NOUVELLE;
        break;
    case t_commande::aide:
        e.suite = t_suite::basculer_aide;
        break;
    case t_commande::quitter:
        e = quitter_la_vue(p);
        break;
    case t_commande::indice:
        e = donner_indice(p);
        break;
    case t_commande::partager_resultat:
        e = resultat(t_sorte_effet::resultat, "");
        e.suite = t_suite::partager_resultat;
        break;
    case t_commande::ajouter_au_pack:
        e = ajouter_au_pack(p);
        break;
    case t_commande::autre_solution: {
        // The first kind that has several, so that one key serves.
        const t_avis_atelier avis = avis_de_l_atelier(p);
        t_sorte sorte = t_sorte::simple;
        for (const t_avis &a : avis.sortes) {
            if (a.solutions > 1) {
                sorte = a.sorte;
                break;
            }
        }
        e = montrer_autre_solution(p, sorte);
        break;
    }
    case t_commande::code: {
        std::string code;
        std::string message;
        const bool fait = code_a_partager(p, code, message);
        e = resultat(fait ? t_sorte_effet::code : t_sorte_effet::rien_a_partager, message);
        e.raison = code;
        break;
    }
    case t_commande::recommencer:
        if (p.defi->reussi || defi_entame(p)) {
            e = quitter_ou_demander(p, t_question::recommencer_defi);
        } else {
            e = resultat(t_sorte_effet::defi_deja_au_debut, "Le défi en est à son début.");
        }
        break;
    case t_commande::defi_suivant:
        e = quitter_ou_demander(p, t_question::passer_le_defi);
        break;
    case t_commande::liste:
        e = vers_la_liste(p);
        break;
    case t_commande::jeu_libre:
        e = quitter_ou_demander(p, t_question::laisser_le_defi);
        break;
    case t_commande::liste_haut:
    case t_commande::liste_bas:
    case t_commande::liste_gauche:
    case t_commande::liste_droite:
    case t_commande::liste_numero:
    case t_commande::liste_jouer:
        break; // the list's, which executer_dans_la_liste runs
    }
    if (e.change && commande != t_commande::poser) {
        p.derniere_posee = -1;
    }
    if (e.change) {
        p.autre_solution.clear(); // another solution is shown until the next change
    }
    voir_si_reussi(p, e);
    garder_un_choix(p);
    return e;
}

t_effet executer_touche(t_pilote &p, std::string_view touche, std::uint8_t ou) {
    for (const t_ligne_commande *l : commandes_du_contexte(p, ou)) {
        for (std::size_t k = 0; k < l->touches.size() && !l->touches[k].empty(); ++k) {
            if (l->touches[k] == touche) {
                return executer(p, l->commande, static_cast<std::int32_t>(k));
            }
        }
    }
    std::int32_t piece = -1;
    const t_commande ailleurs = commande_de_touche(touche, ou, piece);
    if (ailleurs != t_commande::aucune) {
        return hors_du_contexte(p, ailleurs);
    }
    return resultat(t_sorte_effet::touche_inconnue, "Touche inconnue : ? pour l'aide.");
}

t_effet repondre(t_pilote &p, t_question q, bool oui) {
    const bool dans_un_defi = q == t_question::recommencer_defi ||
                              q == t_question::passer_le_defi || q == t_question::laisser_le_defi ||
                              q == t_question::revenir_a_la_liste;
    if (!oui) {
        return resultat(t_sorte_effet::partie_continue, dans_un_defi && p.defi
                                                            ? "Le défi continue."
                                                            : std::string(MESSAGE_CONTINUE));
    }
    t_effet e;
    switch (q) {
    case t_question::nouvelle_partie:
        return nouvelle_partie(p);
    case t_question::recommencer_defi:
        return p.defi ? reprendre_du_debut(p) : e;
    case t_question::passer_le_defi:
        e.suite = t_suite::defi_suivant;
        break;
    case t_question::laisser_le_defi:
        return jouer_librement(p);
    case t_question::quitter_le_defi:
    case t_question::quitter_sans_enregistrer:
        e.suite = t_suite::quitter;
        break;
    case t_question::revenir_a_la_liste:
        quitter_defi(p); // that list plays a challenge afresh
        e.suite = t_suite::liste_des_defis;
        break;
    }
    return e;
}

t_effet enregistrer(t_pilote &p, std::string_view nom_fichier, std::string_view niveau,
                    std::string_view nom_montre) {
    if (nom_fichier.empty()) {
        return resultat(t_sorte_effet::enregistrement_annule, "Sauvegarde annulée.");
    }
    std::int32_t n = p.session.jeu().niveau;
    if (p.session.jeu().etat_jeu != ETAT_JEU_EN_JEU && !niveau_saisi(niveau, n)) {
        return resultat(t_sorte_effet::niveau_refuse, std::string(MESSAGE_NIVEAU));
    }
    const bool ancien = nom_existe(nom_fichier);
    const t_resultat_ecriture r = p.session.enregistrer(nom_fichier, n);
    if (r.issue == t_issue_ecriture::faite) {
        return resultat(t_sorte_effet::enregistre,
                        "Partie enregistrée dans " + std::string(nom_montre) + ".", true);
    }
    // What became of the old file is said only where there was one.
    std::string suite = ".";
    std::string copie;
    if (r.issue == t_issue_ecriture::ancien_perdu) {
        suite = copie_gardee(nom_fichier, copie)
                    ? " ; l'ancien fichier n'a pas pu être remis, l'état d'avant est gardé dans " +
                          copie + "."
                    : " ; l'ancien fichier n'a pas pu être remis.";
    } else if (ancien) {
        suite = " ; l'ancien fichier est intact.";
    }
    t_effet e = resultat(t_sorte_effet::enregistrement_echoue,
                         "La sauvegarde dans " + std::string(nom_montre) +
                             " a échoué : " + raison_systeme(r.erreur) + suite,
                         true);
    e.raison = raison_systeme(r.erreur);
    return e;
}

t_effet ouvrir_fichier(t_pilote &p, std::string_view nom) {
    t_refus refus;
    const bool ouvert = p.session.ouvrir_fichier(nom, refus);
    return apres_ouverture(p, ouvert, nom, refus);
}

t_effet ouvrir_octets(t_pilote &p, std::string_view octets, std::string_view nom) {
    t_refus refus;
    const bool ouvert = p.session.ouvrir_octets(octets, refus);
    return apres_ouverture(p, ouvert, nom, refus);
}

t_effet nouvelle_partie(t_pilote &p) {
    if (p.defi) {
        return reprendre_du_debut(p); // in a challenge, a new game is the challenge from its start
    }
    p.session.reinitialiser();
    p.derniere_posee = -1;
    garder_un_choix(p);
    return resultat(t_sorte_effet::nouvelle_partie, std::string(MESSAGE_NOUVELLE), true);
}
