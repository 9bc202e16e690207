// The sentences that tell a player why the rules refuse a move (UTF-8, for the new front ends).
#include "board.h"

// Turns each refusal into one fixed French sentence through two overloads, picked by the enum's
// type: one for drops, one for removals. The sentences are string literals, so the returned views
// stay valid for the whole run.
std::string_view phrase(t_refus_pose refus) {
    switch (refus) {
    case t_refus_pose::aucun:
        return {};
    case t_refus_pose::hors_plateau:
        return "La pièce sortirait du plateau.";
    case t_refus_pose::colonne_pleine:
        return "Cette colonne est pleine.";
    case t_refus_pose::sur_chevalier:
        return "Rien ne peut être posé sur le chevalier.";
    case t_refus_pose::sur_princesse:
        return "Rien ne peut être posé sur la princesse.";
    case t_refus_pose::trop_haut:
        return "La pièce dépasserait le haut du plateau.";
    case t_refus_pose::equilibre:
        return "L'escalier ne serait pas en équilibre.";
    case t_refus_pose::grand_sur_un_bord:
        return "Le grand escalier ne reposerait que sur un bord.";
    case t_refus_pose::deja_pose:
        return "Cette pièce est déjà sur le plateau.";
    case t_refus_pose::pas_dans_ce_mode:
        return "Cette pièce ne se pose pas dans ce mode.";
    }
    // Reached only by a number cast to the enum that names no refusal; without a default case,
    // compilers can warn when a new refusal has no sentence.
    return {};
}

// The switch goes by name, so the negative codes of these refusals play no part in choosing the
// sentence.
std::string_view phrase(t_refus_retrait refus) {
    switch (refus) {
    case t_refus_retrait::aucun:
        return {};
    case t_refus_retrait::piece_de_depart_en_jeu:
        return "Une pièce de départ ne se retire pas en mode jeu.";
    case t_refus_retrait::pas_sur_le_plateau:
        return "Cette pièce n'est pas sur le plateau.";
    case t_refus_retrait::piece_dessus:
        return "Une autre pièce est posée dessus.";
    }
    return {};
}
