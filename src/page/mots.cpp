// The page's own words, and the lines of its game view that the pilot's state makes.
#include "mots.h"

#include "board/board.h"
#include "defis/defis.h"
#include "images/apparence.h"
#include "images/images.h"
#include "session/commandes.h"
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The page's fixed sentences and labels, by the name its script asks for.
constexpr std::pair<std::string_view, std::string_view> MOTS[] = {
    {"bienvenue", "Choisissez une pièce, puis une colonne."},
    {"stockage_refuse", "Le navigateur ne garde plus la partie (son stockage est plein ou "
                        "fermé) : elle sera perdue en quittant la page, tant que ceci reste affiché."},
    {"autre_onglet_repris", "La partie de l'autre onglet reprend ici."},
    {"autre_onglet_vide", "L'autre onglet n'a plus de partie gardée : celle-ci continue."},
    {"celle_ci_gardee", "Cette partie est gardée ; celle de l'autre onglet est remplacée."},
    {"lien_copie", "(copié)"},
    {"resultat_copie", "Résultat copié."},
    {"nom_du_palmares", "plateau-palmares.txt"},
    {"nom_par_defaut", "partie.xml"},
    {"rotation_du_bouton", " : rotation "},
    {"en_cours", "en cours"},
    {"terminal_fini", "[Le dialogue est terminé : « Relancer le dialogue » le reprend.]"},
    {"terminal_absent", "Le terminal n'a pas pu être chargé : rouvrez la vue Console."},
};

// The browser's names of the keys that the table names otherwise (see commandes.h).
constexpr std::pair<std::string_view, std::string_view> TOUCHES_DU_NAVIGATEUR[] = {
    {"ArrowLeft", "Gauche"}, {"ArrowRight", "Droite"}, {"ArrowUp", "Haut"}, {"ArrowDown", "Bas"},
    {"Enter", "Entrée"},     {" ", "Espace"},          {"Delete", "Suppr"}, {"Escape", "Échap"},
};

// The rule of a lying staircase, which the help says and draws.
constexpr std::string_view REGLE_DES_ESCALIERS[] = {
    "Un escalier couché repose sur ses cases pleines ; son bout peut rester au-dessus du vide.",
    "Le petit escalier couché repose sur sa case pleine : la colonne sous elle est au moins aussi "
    "haute que celle sous son bout.",
    "Le grand escalier couché repose sur sa case du milieu, ou sur ses deux bords s'ils sont à la "
    "même hauteur, jamais sur un seul bord.",
};

// The picture of that rule: the small staircase lying with its full cell on the cube and its end
// over an empty column, the large one lying on the tower by its middle cell.
std::string image_des_escaliers() {
    // The position is played out in a session local to this function, so the player's own game in
    // the pilot is not touched. The order matters: the tower goes down while the session is still
    // choosing pieces, and the cube and the staircases follow mode_jeu(). The cube must also
    // precede the small staircase that rests on it.
    t_session session;
    session.commencer();
    session.poser(ID_TOUR_1, R_AUCUNE, 4);
    session.mode_jeu();
    session.poser(ID_CUBE, R_AUCUNE, 0);
    session.poser(ID_PETIT_ESCALIER_1, R_DROITE_GAUCHE, 0);
    // Placed from column 3, the large staircase covers columns 3 to 5, which brings its middle
    // cell over the tower in column 4.
    session.poser(ID_GRAND_ESCALIER, R_DROITE_GAUCHE, 3);
    std::string svg;
    image_svg_plateau(session.jeu(), svg);
    return svg;
}

// Appends a JSON array of strings to `s`. The parameter is generic because callers pass both a
// vector of strings and a constant array of views; an empty list gives [].
void liste_json(std::string &s, const auto &lignes) {
    s += '[';
    for (const auto &l : lignes) {
        // The text written so far tells whether a comma is due: just after the opening bracket
        // none is, and after an element the last character is that string's closing quote, even
        // when the string itself ends in a bracket.
        if (s.back() != '[') {
            s += ',';
        }
        chaine_json(s, l);
    }
    s += ']';
}

} // namespace

std::string textes_de_la_page() {
    std::string s = textes_json();
    // This works only if textes_json() ends exactly with its closing brace, with nothing after it;
    // the brace is put back at the end of this function. No comma is written here between members:
    // that is left to cle_json.
    s.pop_back(); // its closing brace: the page's words go in the same object
    cle_json(s, "mots");
    s += '{';
    for (const auto &[nom, texte] : MOTS) {
        cle_json(s, nom);
        chaine_json(s, texte);
    }
    s += '}';
    cle_json(s, "touches_du_navigateur");
    s += '{';
    for (const auto &[navigateur, table] : TOUCHES_DU_NAVIGATEUR) {
        cle_json(s, navigateur);
        chaine_json(s, table);
    }
    s += '}';
    cle_json(s, "aide");
    s += '{';
    // One buffer serves three lists in turn (pieces, keys, columns), so it has to be cleared
    // before each refill or the earlier lines would show up again.
    std::vector<std::string> lignes;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_apparence &a = APPARENCES[k];
        // Gives the short name, the familiar name, the size, then the mode in which the piece is
        // laid.
        lignes.push_back(std::string(a.court) + " : " + std::string(a.familier) + ", " +
                         taille_de_piece(k) + ", " +
                         (est_piece_de_depart(k) ? "choix de pièce" : "en jeu"));
    }
    cle_json(s, "pieces");
    liste_json(s, lignes);
    std::string rotations = "Les six rotations d'un escalier : ";
    // Rotations are numbered from 1 but their names are stored from 0: k = 0 gives "1 " and the
    // first name, without a comma before it.
    for (std::size_t k = 0; k < NOMS_ROTATIONS.size(); ++k) {
        rotations +=
            (k > 0 ? ", " : "") + std::to_string(k + 1) + " " + std::string(NOMS_ROTATIONS[k]);
    }
    rotations +=
        " ; le premier mot dit où est le bout, le second de quel côté montent les marches.";
    cle_json(s, "rotations");
    chaine_json(s, rotations);
    lignes.clear();
    for (const t_ligne_commande &c : COMMANDES) {
        // `ou` is a set of flags: a command that lacks the page's flag is left out of this help.
        if ((c.ou & DANS_LA_PAGE) != 0) {
            lignes.push_back(std::string(c.touches_lues) + " : " + std::string(c.aide) +
                             (c.clic.empty() ? "" : " ; " + std::string(c.clic)));
        }
    }
    cle_json(s, "touches");
    liste_json(s, lignes);
    // How a lying staircase rests, in words and in a picture of both kinds.
    cle_json(s, "escaliers");
    liste_json(s, REGLE_DES_ESCALIERS);
    cle_json(s, "image_escaliers");
    chaine_json(s, image_des_escaliers());
    cle_json(s, "texte_image_escaliers");
    chaine_json(s, "Exemple : le petit escalier couché repose sur le cube par sa case pleine, son "
                   "bout au-dessus du vide ; le grand escalier couché repose sur la tour par sa case "
                   "du milieu.");
    // Closes "aide", so that "colonnes" becomes a member of the outer object, beside "mots".
    s += '}';
    lignes.clear();
    for (std::int32_t c = 0; c < TAILLE_PLATEAU; ++c) {
        lignes.push_back("Poser la pièce choisie en colonne " + std::to_string(c));
    }
    cle_json(s, "colonnes");
    liste_json(s, lignes);
    // Stands in for the brace removed at the start.
    s += '}';
    return s;
}

std::string phrase_de_la_page(std::string_view sorte, std::string_view texte, std::int32_t a,
                              std::int32_t b) {
    if (sorte == "fichier_trop_grand") {
        return std::string(texte) + " : plus de " + std::to_string(a) +
               " octets, ce n'est pas un état sauvegardé ; rien n'a changé.";
    }
    if (sorte == "fichier_illisible") {
        return std::string(texte) + " n'a pas pu être lu ; rien n'a changé.";
    }
    if (sorte == "progres") {
        // French keeps the singular for 0 and 1: "0 réussi sur 12.", "1 réussi sur 12.", but "2
        // réussis sur 12."
        return std::to_string(a) + (a > 1 ? " réussis" : " réussi") + " sur " + std::to_string(b) +
               ".";
    }
    return {};
}

std::string ligne_du_mode(const t_pilote &p) {
    if (p.defi) {
        return {};
    }
    const t_jeu &j = p.session.jeu();
    return "Mode : " + std::string(nom_du_mode(j.etat_jeu)) + " — niveau " +
           std::to_string(j.niveau) + (p.session.modifiee() ? " — non enregistré" : "");
}

std::string nom_de_case(const t_pilote &p, std::int32_t ligne, std::int32_t colonne) {
    // Both indexes go straight into the matrix, so the caller must keep them from 0 to 5. A
    // negative piece means that no piece is on the cell, which is read out as "vide".
    const std::int32_t piece = piece_du_code(p.session.jeu().matrice_etat[ligne][colonne]);
    // Cell sets are 64-bit masks with bit 6 * ligne + colonne for each cell: row 1, column 4 is
    // bit 10.
    const bool dans = (silhouette(p) & case_seule(ligne, colonne)) != 0;
    std::string marque;
    if (p.defi) {
        // Marks exist only in a challenge; in free play `marque` stays empty and adds nothing to
        // the sentence.
        const t_but but = but_du_defi(p.defi->defi);
        for (std::int32_t k = 0; k < but.nombre_de_marques; ++k) {
            if ((but.marques[k].cases & case_seule(ligne, colonne)) != 0) {
                // Assigned rather than appended: if two marks share the cell, the later one is
                // named.
                marque = ", marque de " + nom_courant(but.marques[k].piece);
            }
        }
    }
    return "ligne " + std::to_string(ligne) + ", colonne " + std::to_string(colonne) + " : " +
           (piece >= 0 ? std::string(APPARENCES[piece].familier) : std::string("vide")) +
           (dans ? ", dans la silhouette" : "") + marque;
}

std::string libelle_de_piece(const t_pilote &p, std::int32_t piece) {
    // `piece` indexes both the record's pieces and APPARENCES, so it must be from 0 to
    // NOMBRE_PIECES - 1.
    const bool posee = p.session.jeu().piece[piece].dans_le_jeu == OUI;
    return std::to_string(piece) + " " + std::string(APPARENCES[piece].familier) +
           (posee ? " (" + accorde(piece, "posé") + ")" : "");
}

std::string texte_du_niveau(std::int32_t niveau) {
    // The range is decided by nom_du_niveau: a tier without a name gives an empty text, which
    // titre_de_defi relies on to drop its comma as well.
    if (nom_du_niveau(niveau).empty()) {
        return {};
    }
    return "difficulté " + std::to_string(niveau) + " (" + std::string(nom_du_niveau(niveau)) +
           ")";
}

std::string titre_de_defi(const t_defi_en_cours &d) {
    const std::string niveau = texte_du_niveau(d.difficulte);
    return nom_du_defi(d) + (niveau.empty() ? std::string() : ", " + niveau);
}

std::string coups_de_defi(const t_pilote &p) {
    const std::string coups = texte_des_coups(p.session.coups_joues());
    // The test of p.defi comes first because the par is read through it. A par of 0 or less counts
    // as none, and the count of moves then stands alone, as in free play.
    if (!p.defi || p.defi->par <= 0) {
        return coups;
    }
    return coups + " (par " + std::to_string(p.defi->par) + ")";
}
