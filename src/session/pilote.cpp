// The pilot's state and what it says of it: the player's context and what it offers, the chosen
// piece and its rotation, the preview, the win of a challenge and its words, the questions' words,
// the list's cursor. The commands that change the game are in commandes_du_pilote.cpp, the
// challenges it plays in defis_du_pilote.cpp.
#include "pilote.h"

#include "board/board.h"
#include "defis/defis.h"
#include "fichiers/noms.h"
#include "fichiers/raisons.h"
#include "fichiers/sauvegarde.h"
#include "images/apparence.h"
#include "session/commandes.h"
#include "session/session.h"
#include "state/state.h"

#include <algorithm>
#include <string>

// Answers questions about a t_pilote: which context it is in, what that context offers, and what
// to say of the preview, the win and the record. contexte_de derives the context from p.defi and
// p.atelier, and commande_offerte, garder_un_choix and hors_du_contexte build on it, so those two
// fields must be right before they are called. Of these functions only commencer, garder_un_choix,
// choisir and cliquer_case change the pilot; executer_dans_la_liste changes a t_liste instead. A
// win goes from victoire to its text, or through resultat_a_partager to the shared result.
const std::array<std::string_view, NOMBRE_SORTES_EFFET> NOMS_SORTES_EFFET = {
    "aucun",
    "pose",
    "pose_refusee",
    "retrait",
    "retrait_refuse",
    "annule",
    "retabli",
    "rien_a_annuler",
    "rien_a_retablir",
    "passage_en_jeu",
    "deja_en_jeu",
    "hors_du_mode",
    "aucune_piece",
    "deja_sur_le_plateau",
    "seuls_les_escaliers",
    "indice_pose",
    "indice_retrait",
    "indice_aucun",
    "indice_passer_en_jeu",
    "indice_sans_issue",
    "code",
    "rien_a_partager",
    "touche_inconnue",
    "hors_du_contexte",
    "question",
    "partie_continue",
    "nouvelle_partie",
    "partie_libre",
    "defi_commence",
    "defi_repris",
    "defi_recommence",
    "defi_deja_au_debut",
    "defi_reussi",
    "defi_refuse",
    "tous_reussis",
    "enregistre",
    "enregistrement_echoue",
    "enregistrement_annule",
    "niveau_refuse",
    "ouvert",
    "ouverture_refusee",
    "partie_reprise",
    "atelier",
    "autre_solution",
    "rien_d_autre",
    "ajoute_au_pack",
    "deja_dans_le_pack",
    "pack_plein",
    "rien_a_ajouter",
    "resultat",
};

namespace {

// mots_de indexes this table with the value of a t_question, so the rows must stay in the order of
// that enumeration.
constexpr std::array<t_mots_question, NOMBRE_QUESTIONS> QUESTIONS = {{
    {"nouvelle_partie", "Recommencer une nouvelle partie ?", "Oui, recommencer", "Non"},
    {"recommencer_defi", "Recommencer ce défi ? Les coups joués seront effacés.", "Recommencer",
     "Continuer ce défi"},
    {"passer_le_defi", "Passer au défi suivant ? Celui-ci n'est pas réussi.", "Passer au suivant",
     "Continuer ce défi"},
    {"laisser_le_defi", "Quitter ce défi pour une partie libre ? Il n'est pas réussi.",
     "Quitter le défi", "Continuer ce défi"},
    {"quitter_le_defi", "Le défi n'est pas réussi : quitter ?", "Quitter", "Continuer"},
    {"quitter_sans_enregistrer", "La partie n'est pas enregistrée : quitter ?", "Quitter",
     "Continuer"},
    {"revenir_a_la_liste", "Revenir à la liste des défis ? Celui-ci n'est pas réussi.",
     "Revenir à la liste", "Continuer ce défi"},
}};

t_effet dit(t_sorte_effet sorte, std::string message, bool change = false) {
    t_effet e;
    e.sorte = sorte;
    e.change = change;
    e.message = std::move(message);
    return e;
}

// The range is tested first, so -1, the value for no piece, gives false instead of an index out of
// bounds.
bool est_posee(const t_pilote &p, std::int32_t piece) {
    return piece >= 0 && piece < NOMBRE_PIECES && p.session.jeu().piece[piece].dans_le_jeu == OUI;
}

} // namespace

const t_mots_question &mots_de(t_question q) { return QUESTIONS[static_cast<std::size_t>(q)]; }

// Goes back to a free game. The challenge and the atelier flag are cleared and the session
// restarted before garder_un_choix, because that call reads the context and the pieces that the
// new session offers.
void commencer(t_pilote &p) {
    p.defi.reset();
    p.atelier = false;
    p.autre_solution.clear();
    p.session.commencer();
    p.curseur = 0;
    p.piece = -1;
    p.rotation = R_HAUT_GAUCHE;
    // 0 means that the player has given the piece no rotation; choisir then takes the one in its
    // record.
    p.rotations = {};
    p.derniere_posee = -1;
    garder_un_choix(p);
}

// A challenge outranks the atelier flag. liste_des_defis is never returned here, so a caller
// showing the list has to name that context itself.
t_contexte contexte_de(const t_pilote &p) {
    if (!p.defi) {
        return p.atelier ? t_contexte::atelier : t_contexte::jeu_libre;
    }
    return p.defi->reussi ? t_contexte::defi_reussi : t_contexte::defi;
}

bool commande_offerte(const t_pilote &p, t_commande c) {
    if (c == t_commande::aucune) {
        return false;
    }
    const t_contexte x = contexte_de(p);
    if (c == t_commande::liste && p.retour == t_retour_liste::sans_liste) {
        return false;
    }
    if ((ligne_de(c).contextes & dans(x)) != 0) {
        return true;
    }
    // A challenge in two stages lays its starting pieces first, and goes into game mode itself.
    return x == t_contexte::defi && c == t_commande::mode_jeu &&
           p.defi->defi.sorte == t_sorte::deux_temps && p.session.jeu().etat_jeu != ETAT_JEU_EN_JEU;
}

// Goes by the pilot's state, with the exceptions that commande_offerte makes. The pointers lead
// into COMMANDES and keep its order.
std::vector<const t_ligne_commande *> commandes_du_contexte(const t_pilote &p, std::uint8_t ou) {
    std::vector<const t_ligne_commande *> r;
    for (const t_ligne_commande &l : COMMANDES) {
        if ((l.ou & ou) != 0 && commande_offerte(p, l.commande)) {
            r.push_back(&l);
        }
    }
    return r;
}

// Goes by the table alone, so it also serves liste_des_defis, which contexte_de never gives; the
// exceptions of commande_offerte do not apply.
std::vector<const t_ligne_commande *> commandes_du_contexte(t_contexte contexte, std::uint8_t ou) {
    std::vector<const t_ligne_commande *> r;
    for (const t_ligne_commande &l : COMMANDES) {
        if ((l.ou & ou) != 0 && (l.contextes & dans(contexte)) != 0) {
            r.push_back(&l);
        }
    }
    return r;
}

// A piece counts when it can be added or taken off, so one lying on the board can stay chosen for
// its removal.
std::array<bool, NOMBRE_PIECES> pieces_du_mode(const t_pilote &p) {
    const auto ajout = p.session.pieces_offertes(true);
    const auto retrait = p.session.pieces_offertes(false);
    std::array<bool, NOMBRE_PIECES> r{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        r[k] = ajout[k] || retrait[k];
    }
    return r;
}

std::array<bool, NOMBRE_PIECES> pieces_du_contexte(const t_pilote &p) {
    std::array<bool, NOMBRE_PIECES> r{};
    // Without a challenge, or with one in two stages that also lays starting pieces, nothing is
    // left out; other challenges show only PIECES_DE_JEU.
    if (!p.defi || p.defi->defi.sorte == t_sorte::deux_temps) {
        r.fill(true);
        return r;
    }
    for (const std::int32_t k : PIECES_DE_JEU) {
        r[static_cast<std::size_t>(k)] = true;
    }
    return r;
}

void garder_un_choix(t_pilote &p) {
    if (contexte_de(p) == t_contexte::defi_reussi) {
        p.piece = -1; // nothing drops until the player chooses what comes next
        return;
    }
    const auto du_mode = pieces_du_mode(p);
    if (p.piece >= 0 && p.piece < NOMBRE_PIECES && du_mode[p.piece]) {
        return;
    }
    // Cleared first, so that no piece stays chosen when none is offered; choisir then sets the
    // first one offered together with its rotation.
    p.piece = -1;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (du_mode[k]) {
            choisir(p, k);
            return;
        }
    }
}

// What a command that exists elsewhere says where it is not offered.
t_effet hors_du_contexte(const t_pilote &p, t_commande c) {
    std::string s;
    switch (contexte_de(p)) {
    case t_contexte::defi_reussi:
        s = "Le défi est réussi : passez au suivant, annulez, recommencez ou revenez à la liste.";
        break;
    case t_contexte::defi:
        // The tests go from the particular to the general: the first two answer for one command
        // each, the next two go by the contexts in the command's row, and the last takes what
        // remains.
        if (c == t_commande::liste) {
            s = "Ce défi se joue seul : il n'a pas de liste où revenir.";
        } else if (c == t_commande::mode_jeu && p.defi->defi.sorte == t_sorte::deux_temps) {
            s = "Le défi est déjà en jeu : seule l'annulation revient aux pièces de départ.";
        } else if ((ligne_de(c).contextes & dans(t_contexte::defi_reussi)) != 0) {
            s = "Cette commande sert une fois le défi réussi.";
        } else if (ligne_de(c).contextes == dans(t_contexte::atelier)) {
            s = "Cette commande sert dans l'atelier, où l'on crée un défi.";
        } else {
            s = "Cette commande sert en partie libre, pas dans un défi.";
        }
        break;
    case t_contexte::jeu_libre:
    case t_contexte::atelier:
        s = c == t_commande::indice
                ? "Pas de défi en cours : l'indice aide à remplir la silhouette d'un défi."
                : "Cette commande sert dans un défi.";
        break;
    case t_contexte::liste_des_defis:
        s = "Cette commande ne sert pas dans la liste des défis.";
        break;
    }
    return dit(t_sorte_effet::hors_du_contexte, s);
}

// Makes piece the chosen one. Success and a number out of range both return an empty effect; a
// refusal carries a message and leaves the former choice in place. The context is checked before
// the mode, so where the command is not offered the player hears that reason first. A piece that
// cannot turn leaves p.rotation as it was.
t_effet choisir(t_pilote &p, std::int32_t piece) {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return {};
    }
    if (!commande_offerte(p, t_commande::choisir_piece)) {
        return hors_du_contexte(p, t_commande::choisir_piece);
    }
    if (!pieces_du_mode(p)[piece]) {
        t_effet e = dit(t_sorte_effet::hors_du_mode,
                        nom_courant(piece, true) + " ne se joue pas dans ce mode.");
        e.piece = piece;
        return e;
    }
    p.piece = piece;
    const t_piece &record = p.session.jeu().piece[piece];
    if (record.rotation_possible == OUI) {
        // On the board, the rotation it lies in; off it, the one the player last gave it.
        const std::int32_t gardee = p.rotations[static_cast<std::size_t>(piece)];
        p.rotation = record.dans_le_jeu != OUI && gardee != 0 ? gardee : record.rotation;
    }
    return {};
}

std::int32_t piece_a_retirer(const t_pilote &p) {
    // The choice may have moved on to a piece that is not on the board; the removal then falls on
    // the last one dropped, if it still lies there. With nothing chosen, -1 comes back.
    if (p.piece >= 0 && !est_posee(p, p.piece) && est_posee(p, p.derniere_posee)) {
        return p.derniere_posee;
    }
    return p.piece;
}

std::optional<t_question> question_pour_partir(const t_pilote &p) {
    if (!p.session.modifiee() || (p.defi && p.defi->reussi)) {
        return std::nullopt;
    }
    return p.defi ? t_question::quitter_le_defi : t_question::quitter_sans_enregistrer;
}

bool cliquer_case(t_pilote &p, std::int32_t ligne, std::int32_t colonne) {
    if (ligne < 0 || ligne >= TAILLE_PLATEAU || colonne < 0 || colonne >= TAILLE_PLATEAU) {
        return false;
    }
    const std::int32_t piece = piece_du_code(p.session.jeu().matrice_etat[ligne][colonne]);
    // Both conditions that choisir checks are tested here, so the call cannot be refused and true
    // means that the piece was chosen.
    if (piece >= 0 && pieces_du_mode(p)[piece] && commande_offerte(p, t_commande::choisir_piece)) {
        choisir(p, piece);
        return true;
    }
    // An empty square, or a piece that cannot be chosen now, only moves the cursor to the clicked
    // column; the row plays no part.
    p.curseur = colonne;
    return false;
}

t_pose apercu(const t_pilote &p) {
    if (p.piece < 0) {
        return {t_refus_pose::pas_dans_ce_mode, -1, {}};
    }
    return p.session.apercu(p.piece, p.rotation, p.curseur);
}

namespace {

// A sentence of the rules after a colon or a semicolon: its first letter small ("Rien ne peut…"
// becomes "rien ne peut…", "État" "état").
std::string en_suite(std::string_view phrase) {
    std::string s(phrase);
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') {
        s[0] = static_cast<char>(s[0] - 'A' + 'a');
    } else if (s.size() > 1 && static_cast<unsigned char>(s[0]) == 0xC3) {
        const auto b = static_cast<unsigned char>(s[1]);
        // É is C3 89 and becomes C3 A9, é. The range stops at 9E because 9F is ß, which is small
        // already.
        if (b >= 0x80 && b <= 0x9E) {
            s[1] = static_cast<char>(b + 0x20); // À..Þ to à..þ in UTF-8
        }
    }
    return s;
}

} // namespace

std::string texte_apercu(const t_pilote &p) {
    if (p.piece < 0) {
        return {};
    }
    const t_jeu &j = p.session.jeu();
    const t_piece &piece = j.piece[p.piece];
    // A piece on the board is described by whether it can be taken off; the column matters only
    // for one still to drop.
    if (piece.dans_le_jeu == OUI) {
        const t_refus_retrait r = decider_retrait(j.matrice_etat, piece, j.etat_jeu);
        const std::string_view retirable =
            APPARENCES[p.piece].feminin ? " : elle peut être retirée." : " : il peut être retiré.";
        return nom_courant(p.piece, true) + " est sur le plateau" +
               (r == t_refus_retrait::aucun ? std::string(retirable) : " ; " + en_suite(phrase(r)));
    }
    const t_pose pose = apercu(p);
    // The game's own rules speak first; the challenge's reason is looked up only for a drop that
    // they allow.
    if (pose.refus != t_refus_pose::aucun) {
        return "En colonne " + std::to_string(p.curseur) + " : " + en_suite(phrase(pose.refus));
    }
    if (const std::string raison = raison_du_defi(p, p.piece); !raison.empty()) {
        return "En colonne " + std::to_string(p.curseur) + " : " + std::string(raison) + ".";
    }
    return "En colonne " + std::to_string(p.curseur) + ", " + nom_courant(p.piece) +
           " reposerait en ligne " + std::to_string(pose.ligne) + ".";
}

std::string niveau_propose(const t_pilote &p) { return std::to_string(p.session.jeu().niveau); }

std::string nom_du_defi(const t_defi_en_cours &d) {
    // The first source that is set gives the name: link, pack, day, seed, then code. A day's
    // challenge played as number 2 of a link is thus "Défi 2 du lien".
    if (d.numero_du_lien > 0) {
        return "Défi " + std::to_string(d.numero_du_lien) + " du lien";
    }
    if (d.numero_du_pack > 0) {
        return "Défi " + std::to_string(d.numero_du_pack);
    }
    if (d.defi.jour > 0) {
        // jour is the day's number plus one, which leaves 0 for a challenge of no day.
        return "Défi du jour " + texte_de_la_date(date_du_numero(d.defi.jour - 1));
    }
    if (d.graine) {
        return "Défi de la graine " + std::to_string(*d.graine);
    }
    return "Défi " + d.code;
}

std::optional<t_victoire> victoire(const t_pilote &p) {
    if (!p.defi || !p.defi->reussi) {
        return std::nullopt;
    }
    const t_defi_en_cours &d = *p.defi;
    t_victoire v;
    v.code = d.code;
    v.numero_du_pack = d.numero_du_pack;
    v.coups = p.session.coups_joues();
    v.par = d.par;
    v.palier = d.palier;
    v.indices = d.indices;
    v.annulations = d.annulations;
    v.retraits = d.retraits;
    v.refus = d.refus;
    // The day's challenge counts for the streak only when it is won on its own day.
    v.du_jour = d.defi.jour > 0 && date_valide(p.aujourd_hui) &&
                jours_depuis_1970(p.aujourd_hui) + 1 == d.defi.jour;
    if (d.defi.jour > 0) {
        v.jour = date_du_numero(d.defi.jour - 1);
    }
    return v;
}

std::optional<t_resultat> resultat_a_partager(const t_pilote &p, const t_palmares &palmares) {
    const std::optional<t_victoire> v = victoire(p);
    if (!v) {
        return std::nullopt;
    }
    t_resultat r;
    // Taken from the challenge, not from v->du_jour: a day's challenge won late is still shared by
    // its date.
    r.du_jour = p.defi->defi.jour > 0;
    r.jour = v->jour;
    r.code = v->code;
    r.palier = v->palier;
    r.coups = v->coups;
    r.par = v->par;
    r.indices = v->indices;
    // The record decides whether this win counts: four days up to yesterday give 4 before noter
    // has added today and 5 after.
    r.serie = date_valide(p.aujourd_hui) ? serie(palmares, p.aujourd_hui).actuelle : 0;
    return r;
}

std::optional<t_resultat> resultat_du_palmares(const t_palmares &palmares, const t_defi &d,
                                               const t_date &aujourd_hui) {
    const std::string code = code_du_defi(d);
    const auto gagne = palmares.defis.find(code);
    if (gagne == palmares.defis.end()) {
        return std::nullopt;
    }
    const t_exploit &x = gagne->second;
    t_resultat r;
    r.du_jour = d.jour > 0;
    if (r.du_jour) {
        r.jour = date_du_numero(d.jour - 1);
    }
    r.code = code;
    r.palier = x.palier;
    r.coups = x.coups;
    r.par = x.par;
    // The record knows only whether some win had no hint, so -1 stands for an unknown number of
    // them.
    r.indices = x.sans_indice ? 0 : -1;
    r.serie = r.du_jour && date_valide(aujourd_hui) ? serie(palmares, aujourd_hui).actuelle : 0;
    return r;
}

bool vaut_mieux(const t_victoire &nouvelle, const t_victoire &ancienne) {
    // Fewer moves come first, then fewer hints: 9 moves with 2 hints beat 10 with none. A full tie
    // gives false.
    return nouvelle.coups < ancienne.coups ||
           (nouvelle.coups == ancienne.coups && nouvelle.indices < ancienne.indices);
}

std::string texte_des_coups(std::int32_t n) {
    return std::to_string(n) + (n > 1 ? " coups" : " coup");
}

std::string texte_de_victoire(const t_victoire &v) {
    std::string s = "Défi réussi en " + texte_des_coups(v.coups);
    s += v.coups <= v.par ? " : le moins possible !"
                          : " ; le moins possible : " + texte_des_coups(v.par) + ".";
    if (v.indices > 0) {
        s += " Avec " + std::to_string(v.indices) + (v.indices > 1 ? " indices." : " indice.");
    }
    return s;
}

std::string_view mot_de_la_mention(t_mention m) {
    switch (m) {
    case t_mention::reussi:
        break;
    case t_mention::au_par:
        return "au par";
    case t_mention::sans_faute:
        return "sans faute";
    }
    return "réussi";
}

std::string texte_de_l_exploit(const t_exploit &e) {
    std::string s = "Record : " + texte_des_coups(e.coups) + " (par " + std::to_string(e.par) +
                    "), " + std::string(mot_de_la_mention(e.mention));
    // sans_faute already implies a win without a hint, so the hint is named for the other two
    // marks only.
    if (e.mention != t_mention::sans_faute) {
        s += e.sans_indice ? " sans indice" : " avec indice";
    }
    return s + ".";
}

std::string texte_du_bilan(const t_bilan &b, const t_serie &s) {
    std::string t = "Série : " + std::to_string(s.actuelle);
    // The longest run is said only when it beats the current one: 3 now and 7 at best read "Série
    // : 3 (au plus 7)".
    if (s.plus_longue > s.actuelle) {
        t += " (au plus " + std::to_string(s.plus_longue) + ")";
    }
    std::string reussis;
    std::int32_t au_par = 0;
    std::int32_t sans_faute = 0;
    for (std::size_t k = 0; k < b.reussis.size(); ++k) {
        if (b.reussis[k] > 0) {
            reussis += (reussis.empty() ? "" : ", ") +
                       std::string(nom_du_niveau(static_cast<std::int32_t>(k + 1))) + " " +
                       std::to_string(b.reussis[k]);
        }
        au_par += b.au_par[k];
        sans_faute += b.sans_faute[k];
    }
    if (reussis.empty()) {
        return t + " · aucun défi réussi";
    }
    t += " · réussis : " + reussis + " · au par : " + std::to_string(au_par);
    if (sans_faute > 0) {
        // These wins are inside the au_par total already, as bilan counts them in both, hence
        // "dont".
        t += ", dont " + std::to_string(sans_faute) + " sans faute";
    }
    return t;
}

namespace {

// The name that two pieces of one kind share: "tour" for "tour 1" and "tour 2".
std::string espece(std::int32_t piece) {
    const std::string_view nom = APPARENCES[piece].familier;
    // Cuts the last word; a name without a blank stays whole, because rfind then gives npos.
    return std::string(nom.substr(0, nom.rfind(' ')));
}

// The knight and the princess have a mark each; the two towers share theirs.
bool seul_de_son_espece(std::int32_t piece) {
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (k != piece && espece_de(k) == espece_de(piece)) {
            return false;
        }
    }
    return true;
}

// Whose a mark is: "du chevalier", "de la princesse", "d'une tour" (either tower may take it).
std::string de_la_piece(std::int32_t piece) {
    if (!seul_de_son_espece(piece)) {
        return std::string(APPARENCES[piece].feminin ? "d'une " : "d'un ") + espece(piece);
    }
    const std::string nom = nom_courant(piece);
    // "le chevalier" drops its first three bytes and becomes "du chevalier"; a name with another
    // article keeps it after "de".
    return nom.starts_with("le ") ? "du " + nom.substr(3) : "de " + nom;
}

} // namespace

// Empty when there is no challenge or the challenge allows the drop; otherwise a phrase without
// capital or full stop, to be set in the caller's sentence. The rotation and column judged are the
// pilot's current ones, whatever piece is passed.
std::string raison_du_defi(const t_pilote &p, std::int32_t piece) {
    if (!p.defi) {
        return {};
    }
    const t_permission r =
        pose_permise(p.defi->defi, p.session.jeu(), piece, p.rotation, p.curseur);
    switch (r.refus) {
    case t_refus_defi::aucun:
        return {};
    case t_refus_defi::pas_dans_ce_mode:
        return "ce défi ne joue pas cette pièce maintenant";
    // Short enough for one line under the board on a phone.
    case t_refus_defi::hors_de_sa_marque:
        // The mark met belongs to another kind of piece, so its owner is named. No mark, or one of
        // the piece's own kind, goes on to the general sentence.
        if (r.marque >= 0 && espece_de(r.marque) != espece_de(piece)) {
            return "c'est la marque " + de_la_piece(r.marque);
        }
        return seul_de_son_espece(piece) ? nom_courant(piece) + " ne va qu'à sa marque"
                                         : "les " + espece(piece) + "s ne vont qu'à leurs marques";
    case t_refus_defi::a_cote_de_sa_marque:
        return nom_courant(piece) + (r.dessous != 0 ? " tomberait sous sa marque"
                                                    : " tomberait plus haut que sa marque");
    case t_refus_defi::sur_une_marque:
        return "c'est la marque " + de_la_piece(r.marque);
    }
    return {};
}

t_cases silhouette(const t_pilote &p) { return p.defi ? p.defi->defi.silhouette : 0; }

bool silhouette_remplie(const t_pilote &p) {
    return p.defi && defi_reussi(p.defi->defi, p.session.jeu());
}

// Moves the choice in a list laid out in columns of l.rangs numbers. True comes back only for
// liste_jouer with a valid choice, and tells the caller to play l.choisi.
bool executer_dans_la_liste(t_liste &l, t_commande c, std::int32_t chiffre) {
    const std::int32_t avant = l.chiffre;
    // Each command drops the pending digit; only a digit that starts a number sets it again below.
    l.chiffre = -1;
    switch (c) {
    case t_commande::liste_haut:
        l.choisi = std::max(1, l.choisi - 1);
        break;
    case t_commande::liste_bas:
        l.choisi = std::min(l.nombre, l.choisi + 1);
        break;
    case t_commande::liste_gauche:
        // One column is l.rangs numbers: with 10 to a column and 25 in all, left from 12 gives 2,
        // and right from 17 stays, as there is no 27.
        l.choisi = l.choisi > l.rangs ? l.choisi - l.rangs : l.choisi;
        break;
    case t_commande::liste_droite:
        l.choisi = l.choisi + l.rangs <= l.nombre ? l.choisi + l.rangs : l.choisi;
        break;
    case t_commande::liste_numero: {
        // Digits typed one after the other make a number: 1 then 2 is the twelfth.
        const std::int32_t suite = avant < 0 ? -1 : avant * 10 + chiffre;
        // With 10 challenges, 1 then 2 would be 12, so the 2 starts a new number instead. A
        // completed number leaves no pending digit, which limits typing to two digits.
        if (suite >= 1 && suite <= l.nombre) {
            l.choisi = suite;
        } else if (chiffre >= 1 && chiffre <= l.nombre) {
            l.choisi = chiffre;
            l.chiffre = chiffre;
        }
        break;
    }
    case t_commande::liste_jouer:
        // In an empty list liste_bas brings the choice to 0, so the range is checked before
        // anything is played.
        return l.choisi >= 1 && l.choisi <= l.nombre;
    default:
        break;
    }
    return false;
}
