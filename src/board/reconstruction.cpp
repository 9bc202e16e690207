// Rebuilding the board from the piece records, and whether placements alone could have made it.
#include "board.h"

#include "state/state.h"

#include <array>
#include <string>

namespace {

using t_proprietaires = std::array<std::array<std::int32_t, TAILLE_PLATEAU>, TAILLE_PLATEAU>;

// Nothing lies anywhere above the piece in the columns it covers.
bool libre_au_dessus(const t_jeu &partie, const t_piece &p) {
    for (std::int32_t j = p.colonne; j < p.colonne + p.largeur; ++j) {
        for (std::int32_t i = p.ligne + p.hauteur; i < TAILLE_PLATEAU; ++i) {
            if (partie.matrice_etat[i][j] != M_VIDE) {
                return false;
            }
        }
    }
    return true;
}

// Taken off and dropped again at its column and rotation, it lands where it lay. When it does,
// it stays off; when not, it is put back.
bool retirer_si_retombe(t_jeu &partie, const t_piece &p) {
    if (!libre_au_dessus(partie, p)) {
        return false;
    }
    effacer_cellules(partie.matrice_etat, p);
    if (ligne_de_repos(partie.matrice_etat, p.id, p.rotation, p.colonne) == p.ligne) {
        return true;
    }
    ecrire_cellules(partie.matrice_etat, p.id, p.rotation, p.colonne, p.ligne);
    return false;
}

// The pieces on the board of one kind come off, the last laid first, as long as one can.
// -1 when all came off, else the piece that could not lie where it is.
std::int32_t retirer_tout(t_jeu &partie, std::int32_t piece_de_depart,
                          std::array<bool, NOMBRE_PIECES> &pose) {
    for (bool retiree = true; retiree;) {
        retiree = false;
        for (const t_piece &p : partie.piece) {
            if (pose[p.id] && p.piece_de_depart == piece_de_depart &&
                retirer_si_retombe(partie, p)) {
                pose[p.id] = false;
                retiree = true;
            }
        }
    }
    // Rather a piece with nothing above it, which would not land where it is, than one merely
    // buried under it.
    std::int32_t fautive = -1;
    for (const t_piece &p : partie.piece) {
        if (pose[p.id] && p.piece_de_depart == piece_de_depart) {
            if (libre_au_dessus(partie, p)) {
                return p.id;
            }
            if (fautive < 0) {
                fautive = p.id;
            }
        }
    }
    return fautive;
}

// Whether the pieces still laid would all come off in some order, the two kinds mixed: then only
// the rule that the starting pieces are laid first stands in the way. The board is left as it is.
bool seul_l_ordre_empeche(t_jeu &partie, std::array<bool, NOMBRE_PIECES> pose) {
    const t_matrice garde = partie.matrice_etat;
    for (bool retiree = true; retiree;) {
        retiree = false;
        for (const t_piece &p : partie.piece) {
            if (pose[p.id] && retirer_si_retombe(partie, p)) {
                pose[p.id] = false;
                retiree = true;
            }
        }
    }
    partie.matrice_etat = garde;
    for (const bool encore : pose) {
        if (encore) {
            return false;
        }
    }
    return true;
}

std::string en_texte(std::int32_t n) { return std::to_string(n); }

std::string nom_et_rotation(const t_piece &p) {
    return std::string(nom_de(p)) +
           (p.rotation_possible == OUI ? " en rotation " + en_texte(p.rotation) : "");
}

t_reconstruction refus_du_plateau(const t_piece &p, std::int32_t t_piece::*champ, std::string raison) {
    return {-1, p.id, champ, std::move(raison)};
}

// The position fields of a piece, on the board or off it, as the dialogue leaves them.
t_reconstruction verifier_position(const t_piece &p) {
    const t_empreinte e = empreinte(p.id, p.rotation);
    if (p.dans_le_jeu == OUI) {
        if (p.largeur != e.largeur || p.hauteur != e.hauteur) {
            return refus_du_plateau(p, p.largeur != e.largeur ? &t_piece::largeur : &t_piece::hauteur,
                         std::string(nom_de(p)) + " sur le plateau occupe " + en_texte(p.largeur) +
                             " x " + en_texte(p.hauteur) + " cases; " + nom_et_rotation(p) +
                             " en occupe " + en_texte(e.largeur) + " x " + en_texte(e.hauteur));
        }
        if (p.colonne < 0 || p.colonne > TAILLE_PLATEAU - e.largeur) {
            return refus_du_plateau(p, &t_piece::colonne,
                         "<colonne> vaut " + en_texte(p.colonne) + ": " + nom_et_rotation(p) +
                             " ne tient sur le plateau que de la colonne 0 à " +
                             en_texte(TAILLE_PLATEAU - e.largeur));
        }
        if (p.ligne < 0 || p.ligne > TAILLE_PLATEAU - e.hauteur) {
            return refus_du_plateau(p, &t_piece::ligne,
                         "<ligne> vaut " + en_texte(p.ligne) + ": " + nom_et_rotation(p) +
                             " ne tient sur le plateau que de la ligne 0 à " +
                             en_texte(TAILLE_PLATEAU - e.hauteur));
        }
        return {1, -1, nullptr, {}};
    }
    if (p.ligne != -1) {
        return refus_du_plateau(p, &t_piece::ligne,
                     "<ligne> vaut " + en_texte(p.ligne) + " pour " + std::string(nom_de(p)) +
                         " hors du plateau, attendu -1");
    }
    // A refused column leaves the footprint of the attempt, in whichever rotation it was.
    const t_empreinte debout = empreinte(p.id, R_HAUT_GAUCHE);
    const t_empreinte couche = empreinte(p.id, R_DROITE_GAUCHE);
    const bool sans_empreinte = p.largeur == -1 && p.hauteur == -1;
    const bool empreinte_possible = (p.largeur == debout.largeur && p.hauteur == debout.hauteur) ||
                                    (p.largeur == couche.largeur && p.hauteur == couche.hauteur);
    if (!sans_empreinte && !empreinte_possible) {
        const bool largeur_possible =
            p.largeur == -1 || p.largeur == debout.largeur || p.largeur == couche.largeur;
        return refus_du_plateau(p, largeur_possible ? &t_piece::hauteur : &t_piece::largeur,
                     std::string(nom_de(p)) + " ne peut occuper " + en_texte(p.largeur) + " x " +
                         en_texte(p.hauteur) + " cases (largeur x hauteur)");
    }
    if (p.colonne != -1 &&
        (sans_empreinte || p.colonne < 0 || p.colonne > TAILLE_PLATEAU - e.largeur)) {
        return refus_du_plateau(p, &t_piece::colonne,
                     "<colonne> vaut " + en_texte(p.colonne) + " pour " + std::string(nom_de(p)) +
                         " hors du plateau; attendu -1" +
                         (sans_empreinte
                              ? std::string(" quand sa largeur est -1")
                              : " ou une colonne de 0 à " + en_texte(TAILLE_PLATEAU - e.largeur) +
                                    " (" + nom_et_rotation(p) + ")"));
    }
    return {1, -1, nullptr, {}};
}

} // namespace

t_reconstruction reconstruire_plateau(t_jeu &partie) {
    for (const t_piece &p : partie.piece) {
        t_reconstruction r = verifier_position(p);
        if (r.resultat != 1) {
            return r;
        }
    }
    vider_plateau(partie.matrice_etat);
    t_proprietaires proprietaire;
    for (auto &ligne : proprietaire) {
        ligne.fill(-1);
    }
    std::array<bool, NOMBRE_PIECES> pose{};
    for (const t_piece &p : partie.piece) {
        if (p.dans_le_jeu != OUI) {
            continue;
        }
        for (std::int32_t i = p.ligne; i < p.ligne + p.hauteur; ++i) {
            for (std::int32_t j = p.colonne; j < p.colonne + p.largeur; ++j) {
                if (proprietaire[i][j] >= 0) {
                    return refus_du_plateau(p, &t_piece::ligne,
                                 std::string(nom_de(p)) + " et " +
                                     std::string(nom_de(partie.piece[proprietaire[i][j]])) +
                                     " occupent la même case (ligne " + en_texte(i) + ", colonne " +
                                     en_texte(j) + ")");
                }
                proprietaire[i][j] = p.id;
            }
        }
        ecrire_cellules(partie.matrice_etat, p.id, p.rotation, p.colonne, p.ligne);
        pose[p.id] = true;
    }
    // Pieces of play were all laid after every starting piece, so they come off first.
    for (const std::int32_t depart : {NON, OUI}) {
        const std::int32_t fautive = retirer_tout(partie, depart, pose);
        if (fautive >= 0) {
            const t_piece &p = partie.piece[fautive];
            const bool ordre = p.piece_de_depart == NON && seul_l_ordre_empeche(partie, pose);
            return refus_du_plateau(p, &t_piece::ligne,
                         std::string(nom_de(p)) + " ne peut pas se trouver en ligne " +
                             en_texte(p.ligne) + ", colonne " + en_texte(p.colonne) +
                             ": aucune suite de poses ne l'y amène" +
                             (ordre ? " (pièces de départ d'abord)" : ""));
        }
    }
    for (const t_piece &p : partie.piece) {
        if (p.dans_le_jeu == OUI) {
            ecrire_cellules(partie.matrice_etat, p.id, p.rotation, p.colonne, p.ligne);
        }
    }
    return {1, -1, nullptr, {}};
}
