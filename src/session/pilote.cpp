// The commands of the screen and the page run on one player's game.
#include "pilote.h"

#include "board/board.h"
#include "console/raisons.h"
#include "defis/defis.h"
#include "images/apparence.h"
#include "session/commandes.h"
#include "session/session.h"
#include "state/state.h"
#include "statefile/statefile.h"
#include "statefile/systeme.h"

#include <string>

namespace {

std::string nom_piece(const t_pilote &p, std::int32_t piece) {
    return std::string(nom_de(p.session.jeu().piece[piece]));
}

t_effet dire(std::string message, bool change = false) {
    return {t_suite::rien, change, false, std::move(message)};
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
// The move that does it says so, with its count of moves; an undo can take the success back.
void voir_si_reussi(t_pilote &p, t_effet &e) {
    if (!p.defi || !e.change) {
        return;
    }
    const bool reussi = defi_reussi(p.defi->defi, p.session.jeu());
    if (reussi && !p.defi->reussi) {
        const std::int32_t coups = p.session.coups_joues();
        e.reussi = true;
        e.message =
            "Défi réussi en " + std::to_string(coups) + (coups > 1 ? " coups !" : " coup !");
    }
    p.defi->reussi = reussi;
}

t_effet apres_ouverture(t_pilote &p, bool ouvert, std::string_view nom, const t_refus &refus) {
    if (!ouvert) {
        return dire(ligne_et_raison(nom, refus));
    }
    p.defi.reset(); // an opened state is played freely
    p.piece = -1;
    garder_un_choix(p);
    return dire("Partie ouverte depuis " + std::string(nom) + ".", true);
}

} // namespace

void commencer(t_pilote &p) {
    p.defi.reset();
    p.session.commencer();
    p.curseur = 0;
    p.piece = -1;
    p.rotation = R_HAUT_GAUCHE;
    garder_un_choix(p);
}

std::array<bool, NOMBRE_PIECES> pieces_du_mode(const t_pilote &p) {
    const auto ajout = p.session.pieces_offertes(true);
    const auto retrait = p.session.pieces_offertes(false);
    std::array<bool, NOMBRE_PIECES> r{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        r[k] = ajout[k] || retrait[k];
    }
    return r;
}

void garder_un_choix(t_pilote &p) {
    const auto du_mode = pieces_du_mode(p);
    if (p.piece >= 0 && p.piece < NOMBRE_PIECES && du_mode[p.piece]) {
        return;
    }
    p.piece = -1;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (du_mode[k]) {
            choisir(p, k);
            return;
        }
    }
}

t_effet choisir(t_pilote &p, std::int32_t piece) {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return {};
    }
    if (!pieces_du_mode(p)[piece]) {
        return dire(nom_piece(p, piece) + " ne se joue pas dans ce mode.");
    }
    p.piece = piece;
    const t_piece &record = p.session.jeu().piece[piece];
    if (record.rotation_possible == OUI) {
        p.rotation = record.rotation;
    }
    return {};
}

t_effet donner_indice(t_pilote &p);

t_effet executer(t_pilote &p, t_commande commande, std::int32_t piece) {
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
        } else {
            e = dire(std::string(MESSAGE_SEULS_ESCALIERS));
        }
        break;
    case t_commande::poser:
        if (p.piece < 0) {
            e = dire("Aucune pièce à poser dans ce mode.");
        } else if (j.piece[p.piece].dans_le_jeu == OUI) {
            e = dire(nom_piece(p, p.piece) + " est déjà sur le plateau.");
        } else {
            const std::int32_t posee = p.piece;
            const t_pose pose = p.session.poser(posee, p.rotation, p.curseur);
            e = dire(message_pose(p.session.jeu(), posee, p.curseur, pose),
                     pose.refus == t_refus_pose::aucun);
            if (e.change) {
                choisir_la_suivante_a_poser(p);
            }
        }
        break;
    case t_commande::retirer:
        if (p.piece < 0) {
            e = dire("Aucune pièce à retirer dans ce mode.");
        } else {
            const std::int32_t retiree = p.piece;
            const t_refus_retrait r = p.session.retirer(retiree);
            e = dire(message_retrait(p.session.jeu(), retiree, r), r == t_refus_retrait::aucun);
        }
        break;
    case t_commande::mode_jeu: {
        const bool fait = p.session.mode_jeu();
        e = dire(std::string(fait ? MESSAGE_MODE_JEU : MESSAGE_DEJA_EN_JEU), fait);
        break;
    }
    case t_commande::annuler: {
        const t_coup coup = p.session.coup_present();
        const bool fait = p.session.annuler();
        e = dire(message_annuler(p.session.jeu(), coup, fait), fait);
        break;
    }
    case t_commande::retablir: {
        const t_coup coup = p.session.coup_suivant();
        const bool fait = p.session.retablir();
        e = dire(message_retablir(p.session.jeu(), coup, fait), fait);
        break;
    }
    case t_commande::enregistrer:
        e.suite = t_suite::demander_enregistrement;
        break;
    case t_commande::ouvrir:
        e.suite = t_suite::demander_ouverture;
        break;
    case t_commande::nouvelle:
        e.suite = t_suite::confirmer_nouvelle;
        e.message = QUESTION_NOUVELLE;
        break;
    case t_commande::aide:
        e.suite = t_suite::basculer_aide;
        break;
    case t_commande::quitter:
        e.suite = t_suite::quitter;
        break;
    case t_commande::indice:
        e = donner_indice(p);
        break;
    case t_commande::code: {
        std::string code;
        std::string message;
        code_a_partager(p, code, message);
        e = dire(message);
        break;
    }
    }
    // After a challenge of the pack is solved, a new game is the next one.
    if (commande == t_commande::nouvelle && p.defi && p.defi->reussi &&
        p.defi->numero_du_pack > 0 &&
        p.defi->numero_du_pack < static_cast<std::int32_t>(pack_de_defis().size())) {
        e.suite = t_suite::defi_suivant;
        e.message.clear();
    }
    voir_si_reussi(p, e);
    garder_un_choix(p);
    return e;
}

// The hint, as the player meets it: the drop chosen at its column, so that its ghost shows there.
t_effet donner_indice(t_pilote &p) {
    if (!p.defi) {
        return dire("Pas de défi en cours : l'indice aide à remplir la silhouette d'un défi.");
    }
    const t_indice i = indice(p.defi->defi, p.session.jeu());
    const t_jeu &j = p.session.jeu();
    switch (i.sorte) {
    case t_indice::reussi:
        return dire("Le défi est réussi.");
    case t_indice::aucun:
        return dire("Plus rien ne mène à la silhouette depuis ce plateau.");
    case t_indice::retirer:
        choisir(p, i.placement.piece);
        return dire("Indice : retirez d'abord " + std::string(nom_de(j.piece[i.placement.piece])) +
                    ".");
    case t_indice::passer_en_jeu:
        return dire("Indice : passez en jeu (m).");
    case t_indice::sans_issue: {
        const std::string nom =
            i.piece >= 0 ? std::string(APPARENCES[i.piece].familier) : std::string();
        const std::string pourquoi =
            i.impasse == t_impasse::marque_vide
                ? "la marque de " + nom + " est restée vide"
            : i.impasse == t_impasse::hors_silhouette ? nom + " est hors de la silhouette"
                                                      : "le reste de la silhouette ne peut plus "
                                                        "être rempli";
        return dire("Cette disposition ne peut plus réussir : " + pourquoi +
                    ". Annulez (u) jusqu'avant le passage en jeu pour la changer.");
    }
    case t_indice::poser:
        break;
    }
    choisir(p, i.placement.piece);
    if (i.placement.rotation != R_AUCUNE) {
        p.rotation = i.placement.rotation;
    }
    p.curseur = i.placement.colonne;
    return dire("Indice : " + std::string(nom_de(j.piece[i.placement.piece])) + " en colonne " +
                std::to_string(i.placement.colonne) +
                (i.placement.rotation != R_AUCUNE
                     ? ", rotation " + std::to_string(i.placement.rotation)
                     : std::string()) +
                ".");
}

t_effet executer_touche(t_pilote &p, std::string_view touche, std::uint8_t ou) {
    std::int32_t piece = -1;
    const t_commande c = commande_de_touche(touche, ou, piece);
    if (c == t_commande::aucune) {
        return dire("Touche inconnue : ? pour l'aide.");
    }
    return executer(p, c, piece);
}

bool cliquer_case(t_pilote &p, std::int32_t ligne, std::int32_t colonne) {
    if (ligne < 0 || ligne >= TAILLE_PLATEAU || colonne < 0 || colonne >= TAILLE_PLATEAU) {
        return false;
    }
    const std::int32_t piece = piece_du_code(p.session.jeu().matrice_etat[ligne][colonne]);
    if (piece >= 0 && pieces_du_mode(p)[piece]) {
        choisir(p, piece);
        return true;
    }
    p.curseur = colonne;
    return false;
}

t_pose apercu(const t_pilote &p) {
    if (p.piece < 0) {
        return {t_refus_pose::pas_dans_ce_mode, -1, {}};
    }
    return p.session.apercu(p.piece, p.rotation, p.curseur);
}

std::string texte_apercu(const t_pilote &p) {
    if (p.piece < 0) {
        return {};
    }
    const t_jeu &j = p.session.jeu();
    const t_piece &piece = j.piece[p.piece];
    if (piece.dans_le_jeu == OUI) {
        const t_refus_retrait r = decider_retrait(j.matrice_etat, piece, j.etat_jeu);
        const std::string_view retirable =
            APPARENCES[p.piece].feminin ? " : elle peut être retirée." : " : il peut être retiré.";
        return nom_piece(p, p.piece) + " est sur le plateau" +
               (r == t_refus_retrait::aucun ? std::string(retirable)
                                            : " ; " + std::string(phrase(r)));
    }
    const t_pose pose = apercu(p);
    if (pose.refus != t_refus_pose::aucun) {
        return "En colonne " + std::to_string(p.curseur) + " : " + std::string(phrase(pose.refus));
    }
    return "En colonne " + std::to_string(p.curseur) + ", " + nom_piece(p, p.piece) +
           " reposerait en ligne " + std::to_string(pose.ligne) + ".";
}

t_effet enregistrer(t_pilote &p, std::string_view nom_fichier, std::string_view niveau,
                    std::string_view nom_montre) {
    if (nom_fichier.empty()) {
        return dire("Sauvegarde annulée.");
    }
    std::int32_t n = p.session.jeu().niveau;
    if (p.session.jeu().etat_jeu != ETAT_JEU_EN_JEU && !niveau_saisi(niveau, n)) {
        return dire(std::string(MESSAGE_NIVEAU));
    }
    const bool ancien = nom_existe(nom_fichier);
    const t_resultat_ecriture r = p.session.enregistrer(nom_fichier, n);
    if (r.issue == t_issue_ecriture::faite) {
        return dire("Partie enregistrée dans " + std::string(nom_montre) + ".", true);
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
    return dire("La sauvegarde dans " + std::string(nom_montre) +
                    " a échoué : " + raison_systeme(r.erreur) + suite,
                true);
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
        // In a challenge, a new game is the challenge from its start again.
        const t_defi_en_cours defi = *p.defi;
        jouer_defi(p, defi.defi);
        return dire("Le défi reprend du début.", true);
    }
    p.session.reinitialiser();
    garder_un_choix(p);
    return dire(std::string(MESSAGE_NOUVELLE), true);
}

t_effet jouer_defi(t_pilote &p, const t_defi &d) {
    const std::int32_t numero = numero_dans_le_pack(d);
    const std::int32_t difficulte =
        numero > 0 ? difficulte_du_pack(numero, static_cast<std::int32_t>(pack_de_defis().size()))
                   : resoudre(d).difficulte;
    p.session.commencer(disposition(d));
    p.defi = t_defi_en_cours{d, numero, difficulte, code_du_defi(d), false};
    p.curseur = 0;
    p.piece = -1;
    garder_un_choix(p);
    return dire("Défi " + std::to_string(d.etat.niveau) +
                    " : remplissez la silhouette avec les pièces de jeu.",
                true);
}

void quitter_defi(t_pilote &p) { commencer(p); }

bool code_a_partager(const t_pilote &p, std::string &code, std::string &message) {
    if (p.defi) {
        code = p.defi->code;
        message = "Code du défi : " + code;
        return true;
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

t_cases silhouette(const t_pilote &p) { return p.defi ? p.defi->defi.silhouette : 0; }

std::string niveau_propose(const t_pilote &p) { return std::to_string(p.session.jeu().niveau); }
