// The commands of the screen and the page, their keys and help, and the messages of the moves.
#include "commandes.h"

#include "board/board.h"
#include "images/apparence.h"
#include "images/images.h"
#include "session/session.h"
#include "state/state.h"
#include "texte/nombres.h"

#include <string>

namespace {

// The contexts of the table's rows.
constexpr std::uint8_t DEFI = dans(t_contexte::defi);
// Contexts are bits in one byte, so a row can belong to several through |, and a lookup tests them
// all with a single &.
constexpr std::uint8_t REUSSI = dans(t_contexte::defi_reussi);
constexpr std::uint8_t LISTE = dans(t_contexte::liste_des_defis);
// Free play and the maker: the whole game.
constexpr std::uint8_t LIBRE = dans(t_contexte::jeu_libre) | dans(t_contexte::atelier);
// Wherever pieces are played.
constexpr std::uint8_t JOUE = LIBRE | DEFI;
constexpr std::uint8_t PARTOUT = LIBRE | DEFI | REUSSI | LISTE;

} // namespace

// Row order matters: premiere_avec returns the first row that fits, and several keys appear twice.
// "n" is both nouvelle and defi_suivant, and "k" is both piece_precedente and liste_haut; their
// contexts keep them apart. After the command come its name, its keys, the six texts that
// textes_json writes out (touches_lues, barre, libelle, bouton, clic, aide), where it is offered,
// and its contexts. The array's size must change when a row is added or removed.
const std::array<t_ligne_commande, 31> COMMANDES = {{
    {t_commande::colonne_gauche,
     "colonne_gauche",
     {"Gauche", "h"},
     "← ou h",
     "←→",
     "colonne",
     "",
     "un clic sur une colonne y mène le curseur",
     "le curseur une colonne à gauche",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE},
    {t_commande::colonne_droite,
     "colonne_droite",
     {"Droite", "l"},
     "→ ou l",
     "",
     "colonne",
     "",
     "",
     "le curseur une colonne à droite",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE},
    {t_commande::piece_precedente,
     "piece_precedente",
     {"Haut", "k"},
     "↑ ou k",
     "↑↓",
     "pièce",
     "",
     "",
     "la pièce d'avant parmi celles du mode",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE},
    {t_commande::piece_suivante,
     "piece_suivante",
     {"Bas", "j"},
     "↓ ou j",
     "",
     "pièce",
     "",
     "",
     "la pièce d'après parmi celles du mode",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE},
    {t_commande::choisir_piece,
     "choisir_piece",
     {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
     "0 à 9",
     "0-9",
     "choisir",
     "",
     "un clic sur une pièce du plateau ou de la liste la choisit",
     "choisit la pièce de ce numéro, si le mode la joue",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE},
    {t_commande::tourner,
     "tourner",
     {"r"},
     "r",
     "r",
     "tourner",
     "Tourner",
     "",
     "tourne l'escalier choisi à la rotation suivante (1, 2, ... 6, 1)",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE},
    {t_commande::poser,
     "poser",
     {"Entrée", "Espace"},
     "Entrée ou Espace",
     "Entrée",
     "poser",
     "",
     "dans la page, un clic sur une colonne y pose la pièce ; au toucher, le premier montre où "
     "elle reposerait et le second l'y pose",
     "pose la pièce choisie dans la colonne du curseur",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE},
    {t_commande::retirer,
     "retirer",
     {"x", "Suppr"},
     "x ou Suppr",
     "x",
     "retirer",
     "Retirer la pièce",
     "",
     "retire la pièce choisie du plateau",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE},
    {t_commande::mode_jeu,
     "mode_jeu",
     {"m"},
     "m",
     "m",
     "en jeu",
     "Passer en jeu",
     "",
     "passe en jeu : le cube et les escaliers se posent alors",
     A_L_ECRAN | DANS_LA_PAGE,
     LIBRE},
    {t_commande::annuler,
     "annuler",
     {"u"},
     "u",
     "u",
     "annuler",
     "Annuler",
     "",
     "annule le dernier coup (jusqu'aux 1 024 derniers)",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE | REUSSI},
    {t_commande::retablir,
     "retablir",
     {"U", "Ctrl-R"},
     "U ou Ctrl-R",
     "U",
     "rétablir",
     "Rétablir",
     "",
     "rétablit le coup annulé",
     A_L_ECRAN | DANS_LA_PAGE,
     JOUE},
    {t_commande::enregistrer,
     "enregistrer",
     {"s"},
     "s",
     "s",
     "enregistrer",
     "Enregistrer",
     "",
     "enregistre : le nom du fichier, puis en choix de pièce le niveau ; Échap annule",
     A_L_ECRAN | DANS_LA_PAGE,
     LIBRE},
    {t_commande::ouvrir,
     "ouvrir",
     {"o"},
     "o",
     "o",
     "ouvrir",
     "Ouvrir un fichier",
     "",
     "ouvre un état enregistré ; un fichier refusé ne change rien",
     A_L_ECRAN | DANS_LA_PAGE,
     LIBRE},
    {t_commande::nouvelle,
     "nouvelle_partie",
     {"n"},
     "n",
     "n",
     "nouvelle",
     "Nouvelle partie",
     "",
     "recommence une partie, après confirmation",
     A_L_ECRAN | DANS_LA_PAGE,
     LIBRE},
    {t_commande::aide,
     "aide",
     {"?"},
     "?",
     "?",
     "aide",
     "Aide",
     "",
     "l'aide : les touches d'ici, les pièces, les règles, les six rotations",
     A_L_ECRAN | DANS_LA_PAGE,
     PARTOUT},
    {t_commande::quitter,
     "quitter",
     {"q", "Ctrl-C"},
     "q ou Ctrl-C",
     "q",
     "quitter",
     "",
     "",
     "quitte ; d'un défi ouvert depuis la liste, revient à la liste ; si la partie n'est pas "
     "enregistrée ou le défi pas réussi, le demande d'abord",
     A_L_ECRAN,
     PARTOUT},
    {t_commande::indice,
     "indice",
     {"i"},
     "i",
     "i",
     "indice",
     "Indice",
     "",
     "dans un défi, montre la prochaine pose d'une solution, ou la pièce à retirer d'abord",
     A_L_ECRAN | DANS_LA_PAGE,
     DEFI},
    {t_commande::code,
     "partager",
     {"c"},
     "c",
     "c",
     "code",
     "Partager",
     "",
     "le code du défi à partager (en jeu, avec des pièces de jeu posées : la partie comme défi)",
     A_L_ECRAN | DANS_LA_PAGE,
     LIBRE | DEFI | REUSSI},
    {t_commande::recommencer,
     "recommencer",
     {"z"},
     "z",
     "z",
     "recommencer",
     "Recommencer",
     "",
     "dans un défi, le reprend du début ; s'il est commencé sans être réussi, le demande d'abord",
     A_L_ECRAN | DANS_LA_PAGE,
     DEFI | REUSSI},
    {t_commande::defi_suivant,
     "defi_suivant",
     {"n"},
     "n",
     "n",
     "suivant",
     "Défi suivant",
     "",
     "dans un défi, passe au suivant, réussi ou non ; s'il est commencé sans être réussi, le "
     "demande d'abord",
     A_L_ECRAN | DANS_LA_PAGE,
     DEFI | REUSSI},
    {t_commande::liste,
     "liste",
     {"Échap"},
     "Échap",
     "Échap",
     "liste",
     "Tous les défis",
     "",
     "dans un défi, revient à la liste des défis ; à l'écran, s'il est commencé sans être "
     "réussi, le demande d'abord",
     A_L_ECRAN | DANS_LA_PAGE,
     DEFI | REUSSI},
    {t_commande::jeu_libre,
     "jeu_libre",
     {"p"},
     "p",
     "p",
     "jeu libre",
     "Jeu libre",
     "",
     "dans un défi, le quitte pour une partie libre ; s'il est commencé sans être réussi, le "
     "demande d'abord",
     DANS_LA_PAGE,
     DEFI | REUSSI},
    {t_commande::partager_resultat,
     "partager_resultat",
     {"e"},
     "e",
     "e",
     "résultat",
     "Partager le résultat",
     "",
     "après un défi réussi, le résultat à partager : les coups contre le par, les indices, la "
     "série, sans rien dévoiler",
     A_L_ECRAN | DANS_LA_PAGE,
     REUSSI},
    {t_commande::ajouter_au_pack,
     "ajouter_au_pack",
     {"a"},
     "a",
     "a",
     "à mon pack",
     "Ajouter à mon pack",
     "",
     "ajoute le défi joué, ou celui de l'atelier quand il a une seule solution, à mon pack",
     A_L_ECRAN | DANS_LA_PAGE,
     DEFI | REUSSI | dans(t_contexte::atelier)},
    {t_commande::autre_solution,
     "autre_solution",
     {"v"},
     "v",
     "v",
     "autre solution",
     "Voir une autre solution",
     "",
     "dans l'atelier, montre une solution autre que celle du plateau, pour voir pourquoi il y en "
     "a plusieurs",
     A_L_ECRAN | DANS_LA_PAGE,
     dans(t_contexte::atelier)},
    {t_commande::liste_haut,
     "liste_haut",
     {"Haut", "k"},
     "↑ ou k",
     "↑↓←→",
     "choisir",
     "",
     "un clic sur un défi de la liste le joue",
     "dans la liste des défis, celui d'au-dessus",
     A_L_ECRAN,
     LISTE},
    {t_commande::liste_bas,
     "liste_bas",
     {"Bas", "j"},
     "↓ ou j",
     "",
     "choisir",
     "",
     "",
     "dans la liste des défis, celui d'en dessous",
     A_L_ECRAN,
     LISTE},
    {t_commande::liste_gauche,
     "liste_gauche",
     {"Gauche", "h"},
     "← ou h",
     "",
     "choisir",
     "",
     "",
     "dans la liste des défis, une page plus haut",
     A_L_ECRAN,
     LISTE},
    {t_commande::liste_droite,
     "liste_droite",
     {"Droite", "l"},
     "→ ou l",
     "",
     "choisir",
     "",
     "",
     "dans la liste des défis, une page plus bas",
     A_L_ECRAN,
     LISTE},
    {t_commande::liste_numero,
     "liste_numero",
     {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
     "0 à 9",
     "0-9",
     "numéro",
     "",
     "",
     "dans la liste des défis, choisit celui de ce numéro (1 puis 2 : le douzième)",
     A_L_ECRAN,
     LISTE},
    {t_commande::liste_jouer,
     "liste_jouer",
     {"Entrée", "Espace"},
     "Entrée ou Espace",
     "Entrée",
     "jouer",
     "",
     "",
     "dans la liste des défis, joue celui qui est choisi",
     A_L_ECRAN,
     LISTE},
}};

// Searches the table in order and returns a reference into it, so nothing is copied. A value with
// no row, such as t_commande::aucune, gets the first row, colonne_gauche; callers that may hold
// aucune need to test for it first.
const t_ligne_commande &ligne_de(t_commande c) {
    for (const t_ligne_commande &l : COMMANDES) {
        if (l.commande == c) {
            return l;
        }
    }
    return COMMANDES.front(); // every command has its row: see the test of the table
}

namespace {

// Finds the first row that shares a bit with both masks and lists the key. On a match, piece
// becomes the digit for the two numbered commands and -1 for the others. When nothing matches,
// aucune is returned and piece is left untouched, so it must not be read then.
t_commande premiere_avec(std::string_view touche, std::uint8_t ou, std::uint8_t contextes,
                         std::int32_t &piece) {
    for (const t_ligne_commande &l : COMMANDES) {
        if ((l.ou & ou) == 0 || (l.contextes & contextes) == 0) {
            continue;
        }
        // The keys fill the front of a fixed array and the first empty one ends them, so a gap in
        // a row would hide the keys after it. It also means that an empty touche matches nothing.
        for (std::size_t k = 0; k < l.touches.size() && !l.touches[k].empty(); ++k) {
            if (l.touches[k] == touche) {
                const bool chiffre = l.commande == t_commande::choisir_piece ||
                                     l.commande == t_commande::liste_numero;
                // The key's position serves as its number: "7" stands at index 7 and gives 7. The
                // digit rows must therefore list their keys from "0" to "9" in order.
                piece = chiffre ? static_cast<std::int32_t>(k) : -1;
                return l.commande;
            }
        }
    }
    return t_commande::aucune;
}

} // namespace

// With every context bit set, a key shared by several rows goes to the earliest one in the table:
// "n" gives nouvelle even though defi_suivant also has it. Use the overload with a context where
// that difference matters.
t_commande commande_de_touche(std::string_view touche, std::uint8_t ou, std::int32_t &piece) {
    return premiere_avec(touche, ou, 0xFF, piece);
}

// The single context bit settles shared keys: on the screen, "h" gives colonne_gauche in free play
// and liste_gauche in the list of challenges.
t_commande commande_de_touche(std::string_view touche, std::uint8_t ou, t_contexte contexte,
                              std::int32_t &piece) {
    return premiere_avec(touche, ou, dans(contexte), piece);
}

// The button's text comes from the table except for this one case: in free play there is no
// challenge being played, and the label says that the game itself is shared as one.
std::string_view bouton_dans(const t_ligne_commande &l, t_contexte contexte) {
    if (l.commande == t_commande::code && contexte == t_contexte::jeu_libre) {
        return "Partager comme défi";
    }
    return l.bouton;
}

// Each fits a line of the smallest screen, 80 columns.
const std::array<std::string_view, 5> REGLES = {
    "Une pièce tombe dans ses colonnes et repose sur ce qu'elle y trouve.",
    "Rien ne se pose sur le chevalier ni sur la princesse ; rien ne dépasse le haut.",
    "Un escalier couché doit être en équilibre, le grand pas sur un seul bord.",
    "Une pièce ne se retire que si rien n'est posé dessus.",
    "En jeu, les pièces de départ restent ; le cube et les escaliers se posent.",
};

// Adds the feminine "e", so "posé" becomes "posée". The range is tested before APPARENCES is
// indexed.
std::string accorde(std::int32_t piece, std::string_view participe) {
    std::string s(participe);
    if (piece >= 0 && piece < NOMBRE_PIECES && APPARENCES[piece].feminin) {
        s += 'e';
    }
    return s;
}

// A number outside the catalogue gets a generic name and never reaches the table. Otherwise the
// article follows the gender recorded in APPARENCES, and debut selects its capital for the start
// of a sentence.
std::string nom_courant(std::int32_t piece, bool debut) {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return debut ? "La pièce" : "la pièce";
    }
    const bool feminin = APPARENCES[piece].feminin;
    std::string s = debut ? (feminin ? "La " : "Le ") : (feminin ? "la " : "le ");
    s += APPARENCES[piece].familier;
    return s;
}

namespace {

// Gives a phrase with no capital and no full stop, because description_coup's result is placed in
// the middle of a sentence.
std::string pose_en(std::int32_t piece, std::int32_t colonne, std::int32_t ligne) {
    return nom_courant(piece) + " " + accorde(piece, "posé") + " en colonne " +
           std::to_string(colonne) + ", ligne " + std::to_string(ligne);
}

} // namespace

// The row comes from pose, where the piece came to rest, and is read only when there was no
// refusal. A refusal's own phrase replaces the whole message.
std::string message_pose(const t_jeu &, std::int32_t piece, std::int32_t colonne,
                         const t_pose &pose) {
    if (pose.refus != t_refus_pose::aucun) {
        return std::string(phrase(pose.refus));
    }
    return nom_courant(piece, true) + " est " + accorde(piece, "posé") + " en colonne " +
           std::to_string(colonne) + ", ligne " + std::to_string(pose.ligne) + ".";
}

std::string message_retrait(const t_jeu &, std::int32_t piece, t_refus_retrait refus) {
    if (refus != t_refus_retrait::aucun) {
        return std::string(phrase(refus));
    }
    return nom_courant(piece, true) + " est " + accorde(piece, "retiré") + " du plateau.";
}

// Each result is a lower-case fragment without a full stop, which message_annuler and
// message_retablir complete: "Annulé : le passage en jeu." The switch has no default, so a
// compiler can warn when a new kind of move is not handled; depart leaves it for the final return.
std::string description_coup(const t_jeu &, const t_coup &c) {
    switch (c.sorte) {
    case t_sorte_coup::poser:
        return pose_en(c.piece, c.colonne, c.ligne);
    case t_sorte_coup::retirer:
        return nom_courant(c.piece) + " " + accorde(c.piece, "retiré") + " de la colonne " +
               std::to_string(c.colonne) + ", ligne " + std::to_string(c.ligne);
    case t_sorte_coup::mode_jeu:
        return "le passage en jeu";
    case t_sorte_coup::reinitialiser:
        return "la nouvelle partie";
    case t_sorte_coup::ouvrir:
        return "l'ouverture d'un état enregistré";
    case t_sorte_coup::depart:
        break;
    }
    return "le début de la partie";
}

// The move is described only when fait is true, so coup need not hold anything meaningful when
// there was nothing to undo.
std::string message_annuler(const t_jeu &apres, const t_coup &coup, bool fait) {
    return fait ? "Annulé : " + description_coup(apres, coup) + "." : "Rien à annuler.";
}

std::string message_retablir(const t_jeu &apres, const t_coup &coup, bool fait) {
    return fait ? "Rétabli : " + description_coup(apres, coup) + "." : "Rien à rétablir.";
}

bool niveau_saisi(std::string_view texte, std::int32_t &niveau) {
    return nombre_du_mot(texte, niveau);
}

void chaine_json(std::string &s, std::string_view t) {
    s += '"';
    for (const char c : t) {
        // Where char is signed, the bytes of an accented letter are negative and would pass the
        // test below 0x20; as unsigned values they are 128 or more and are copied as they are.
        const auto o = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (o < 0x20) {
            constexpr char hex[] = "0123456789abcdef";
            s += "\\u00";
            s += hex[o >> 4];
            s += hex[o & 15];
        } else {
            s += c;
        }
    }
    s += '"';
}

// Decides on the comma from the last character written: none just after an opening brace or
// bracket, one after a finished value. s must not be empty, since back() needs a character, and
// the caller must append the value next. A string value that ends in a brace causes no confusion,
// because its closing quote comes last.
void cle_json(std::string &s, std::string_view nom) {
    if (s.back() != '{' && s.back() != '[') {
        s += ',';
    }
    chaine_json(s, nom);
    s += ':';
}

void booleen_json(std::string &s, bool b) { s += b ? "true" : "false"; }

namespace {
constexpr auto cle = cle_json;
constexpr auto booleen = booleen_json;
} // namespace

// Compares one upright and one lying footprint. Equal widths give a single size; otherwise both
// are written: footprints of 2 by 3 and 3 by 2 would give "2 x 3 debout, 3 x 2 couché". Only the
// widths are compared, so a piece whose height alone changed would show its upright size.
std::string taille_de_piece(std::int32_t piece) {
    const t_empreinte debout = empreinte(piece, R_HAUT_GAUCHE);
    const t_empreinte couche = empreinte(piece, R_DROITE_GAUCHE);
    std::string taille = std::to_string(debout.largeur) + " x " + std::to_string(debout.hauteur);
    if (couche.largeur != debout.largeur) {
        taille += " debout, " + std::to_string(couche.largeur) + " x " +
                  std::to_string(couche.hauteur) + " couché";
    }
    return taille;
}

// Writes one object with the lists commandes, pieces, rotations, regles and cases, taken from the
// same tables the rest of the code uses. The text is only ever appended to, and separators mostly
// depend on its last character, so each value must be complete before the next key or element is
// started.
std::string textes_json() {
    std::string s = "{";
    cle(s, "commandes");
    s += '[';
    for (const t_ligne_commande &l : COMMANDES) {
        // The first row follows the opening bracket and takes no comma; later ones follow the
        // closing brace of the row before.
        s += s.back() == '[' ? "{" : ",{";
        cle(s, "nom");
        chaine_json(s, l.nom);
        cle(s, "touches");
        s += '[';
        for (const std::string_view t : l.touches) {
            // Unused places in the fixed array of keys are left out, so the list holds only real
            // keys. The comma depends on what was written, not on the index.
            if (!t.empty()) {
                if (s.back() != '[') {
                    s += ',';
                }
                chaine_json(s, t);
            }
        }
        s += ']';
        // The literals decay to const char*, which gives all the pairs one type, as the braced
        // list requires. Empty texts are written as "", so each command has the same set of keys
        // and a reader need not test for a missing one.
        for (const auto &[nom, texte] :
             {std::pair{"touches_lues", l.touches_lues}, std::pair{"barre", l.barre},
              std::pair{"libelle", l.libelle}, std::pair{"bouton", l.bouton},
              std::pair{"clic", l.clic}, std::pair{"aide", l.aide}}) {
            cle(s, nom);
            chaine_json(s, texte);
        }
        cle(s, "ecran");
        booleen(s, (l.ou & A_L_ECRAN) != 0);
        cle(s, "page");
        booleen(s, (l.ou & DANS_LA_PAGE) != 0);
        cle(s, "contextes");
        s += '[';
        // Turns the bit mask into names by testing each context number in turn. NOMS_CONTEXTES
        // must follow the order of t_contexte: a name out of place would label the wrong context.
        // A row marked JOUE lists three names, for free play, the workshop and a challenge.
        for (std::int32_t c = 0; c < NOMBRE_CONTEXTES; ++c) {
            if ((l.contextes & dans(static_cast<t_contexte>(c))) != 0) {
                if (s.back() != '[') {
                    s += ',';
                }
                chaine_json(s, NOMS_CONTEXTES[static_cast<std::size_t>(c)]);
            }
        }
        s += ']';
        s += '}';
    }
    s += ']';
    cle(s, "pieces");
    s += '[';
    // The id is the index in APPARENCES, and the catalogue name, the predicates and the size are
    // all asked for with that same number, so these tables have to agree on the order of the
    // pieces.
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_apparence &a = APPARENCES[k];
        s += k == 0 ? "{" : ",{";
        cle(s, "id");
        s += std::to_string(k);
        cle(s, "nom");
        chaine_json(s, nom_du_catalogue(k));
        cle(s, "court");
        chaine_json(s, a.court);
        cle(s, "fond");
        chaine_json(s, a.fond);
        cle(s, "encre");
        chaine_json(s, a.encre);
        cle(s, "familier");
        chaine_json(s, a.familier);
        cle(s, "depart");
        booleen(s, est_piece_de_depart(k));
        cle(s, "tourne");
        booleen(s, est_escalier(k));
        cle(s, "taille");
        chaine_json(s, taille_de_piece(k));
        s += '}';
    }
    s += ']';
    cle(s, "rotations");
    s += '[';
    // No number is written with a rotation, so its place in the list is all that identifies it;
    // reordering NOMS_ROTATIONS changes what a reader of the JSON sees.
    for (const std::string_view r : NOMS_ROTATIONS) {
        if (s.back() != '[') {
            s += ',';
        }
        chaine_json(s, r);
    }
    s += ']';
    cle(s, "regles");
    s += '[';
    for (const std::string_view r : REGLES) {
        if (s.back() != '[') {
            s += ',';
        }
        chaine_json(s, r);
    }
    s += ']';
    cle(s, "cases");
    s += '[';
    // The bound is included, and every code from 0 up is written without a gap, so that the
    // position in the list equals the code. A code added above this last one would be missing
    // unless the bound moves too.
    for (std::int32_t code = 0; code <= M_GRAND_ESCALIER_DROITE_DROITE; ++code) {
        if (code > 0) {
            s += ',';
        }
        chaine_json(s, texte_de_case(code));
    }
    // Closes the list of cells and the outer object together; nothing can be added to the object
    // after this.
    s += "]}";
    return s;
}
