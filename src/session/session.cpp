// The game session: moves on a record of its own with their reasons, and a bounded history of
// whole records for undo and redo, which can be written out as the moves that made it.
#include "session.h"

#include "board/board.h"
#include "board/coups.h"
#include "state/state.h"
#include "statefile/statefile.h"
#include "texte/nombres.h"

#include <array>
#include <cstdint>
#include <string>

t_session::t_session()
    : instants_(new t_instant[PROFONDEUR + 1]), ecriture_(std::make_unique<t_ecriture_etat>()) {
    remettre_a_neuf(jeu_);
    repartir({});
}

t_session::t_instant &t_session::instant(std::int32_t k) const {
    return instants_[static_cast<std::size_t>(k) % (PROFONDEUR + 1)];
}

void t_session::repartir(const t_coup &depart) {
    premier_ = courant_ = dernier_ = 0;
    instant(0) = {jeu_, depart, prochain_numero_++, false, 0, 0};
    numero_enregistre_ = instant(0).numero;
}

// After a step has changed the record: it becomes the present, and what was undone is gone.
void t_session::noter_pas(const t_coup &coup) {
    const bool de_jeu = coup.sorte == t_sorte_coup::poser || coup.sorte == t_sorte_coup::retirer;
    const std::int32_t coups = instant(courant_).coups + (de_jeu ? 1 : 0);
    ++courant_;
    dernier_ = courant_;
    if (courant_ - premier_ > PROFONDEUR) {
        ++premier_; // the oldest step can no longer be undone
    }
    instant(courant_) = {jeu_, coup, prochain_numero_++, false, 0, coups};
}

void t_session::commencer() {
    remettre_a_neuf(jeu_);
    repartir({});
}

void t_session::commencer(const t_jeu &depart) {
    jeu_ = depart;
    repartir({});
}

std::int32_t t_session::coups_joues() const { return instant(courant_).coups; }

std::array<bool, NOMBRE_PIECES> t_session::pieces_offertes(bool ajout) const {
    std::array<bool, NOMBRE_PIECES> offertes{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        offertes[k] = piece_offerte(jeu_.piece[k], jeu_.etat_jeu, ajout);
    }
    return offertes;
}

t_pose t_session::apercu(std::int32_t piece, std::int32_t rotation, std::int32_t colonne) const {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return {t_refus_pose::hors_plateau, -1, {}};
    }
    const t_piece &p = jeu_.piece[piece];
    if (!piece_offerte(p, jeu_.etat_jeu, true)) {
        return {p.dans_le_jeu == OUI ? t_refus_pose::deja_pose : t_refus_pose::pas_dans_ce_mode,
                -1,
                {}};
    }
    // The rotation prompt asks only for a staircase; the others get R_AUCUNE.
    const std::int32_t r = p.rotation_possible == OUI ? rotation : R_AUCUNE;
    return decider_pose(jeu_.matrice_etat, piece, r, colonne);
}

// The one difference from the dialogue: there a refused attempt leaves its answers in `action`
// and its footprint in the piece; here a move that the rules refuse is decided before any answer
// is stored, and leaves the record as it was. An accepted move stores exactly what the
// dialogue's answers store, through the same bookkeeping.
t_pose t_session::poser(std::int32_t piece, std::int32_t rotation, std::int32_t colonne) {
    const t_pose apercu_ = apercu(piece, rotation, colonne);
    if (apercu_.refus != t_refus_pose::aucun) {
        return apercu_;
    }
    const t_pose pose = coup_poser(jeu_, piece, rotation, colonne);
    noter_pas({t_sorte_coup::poser, piece, jeu_.action.choix_rotation, colonne, pose.ligne});
    return pose;
}

t_refus_retrait t_session::retirer(std::int32_t piece) {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return t_refus_retrait::pas_sur_le_plateau;
    }
    const t_piece avant = jeu_.piece[piece];
    const t_refus_retrait r = decider_retrait(jeu_.matrice_etat, avant, jeu_.etat_jeu);
    if (r != t_refus_retrait::aucun) {
        return r;
    }
    // In piece-choice mode a piece of play is never on the board, so the test above leaves only
    // the pieces that the prompt offers.
    coup_retirer(jeu_, piece);
    noter_pas({t_sorte_coup::retirer, piece, avant.rotation, avant.colonne, avant.ligne});
    return r;
}

bool t_session::mode_jeu() {
    if (jeu_.etat_jeu == ETAT_JEU_EN_JEU) {
        return false;
    }
    coup_mode_jeu(jeu_);
    noter_pas({t_sorte_coup::mode_jeu});
    return true;
}

void t_session::reinitialiser() {
    coup_reinitialiser(jeu_);
    noter_pas({t_sorte_coup::reinitialiser});
}

bool t_session::annuler() {
    if (courant_ <= premier_) {
        return false;
    }
    --courant_;
    jeu_ = instant(courant_).jeu;
    return true;
}

bool t_session::retablir() {
    if (courant_ >= dernier_) {
        return false;
    }
    ++courant_;
    jeu_ = instant(courant_).jeu;
    return true;
}

bool t_session::peut_annuler() const { return courant_ > premier_; }
bool t_session::peut_retablir() const { return courant_ < dernier_; }

const t_coup &t_session::coup_present() const { return instant(courant_).coup; }

const t_coup &t_session::coup_suivant() const {
    static const t_coup aucun{};
    return courant_ < dernier_ ? instant(courant_ + 1).coup : aucun;
}

bool t_session::modifiee() const { return instant(courant_).numero != numero_enregistre_; }

t_resultat_ecriture t_session::enregistrer(std::string_view nom_fichier, std::int32_t niveau) {
    coup_enregistrer(jeu_, niveau);
    const t_resultat_ecriture r = ecrire_etat_xml(jeu_, nom_fichier, *ecriture_);
    // The save's answers are no step: they stay with the present record for undo and redo.
    t_instant &present = instant(courant_);
    present.jeu = jeu_;
    present.enregistre = true;
    present.niveau = niveau;
    if (r.issue == t_issue_ecriture::faite) {
        numero_enregistre_ = present.numero;
    } else if (present.numero == numero_enregistre_) {
        present.numero = prochain_numero_++; // the answers differ from the file now
    }
    return r;
}

bool t_session::ouvrir(bool lu, const t_jeu &lu_jeu) {
    if (!lu) {
        return false;
    }
    jeu_ = lu_jeu;
    noter_pas({t_sorte_coup::ouvrir});
    numero_enregistre_ = instant(courant_).numero;
    return true;
}

bool t_session::ouvrir_fichier(std::string_view nom_fichier, t_refus &refus) {
    t_jeu lu = jeu_;
    return ouvrir(ouvrir_etat_fichier(nom_fichier, lu, refus), lu);
}

bool t_session::ouvrir_octets(std::string_view octets, t_refus &refus) {
    t_jeu lu = jeu_;
    return ouvrir(ouvrir_etat_octets(octets, lu, refus), lu);
}

std::string_view t_session::texte_etat() const { return texte_etat_xml(jeu_, *ecriture_); }

// The journal, one item a line:
//   plateau-journal 1
//   etat MODE MENU LONGUEUR, then the state file's text of that many bytes and a line end: the
//     record the history starts from (the file says the menu's 4, the line its real answer)
//   p PIECE ROTATION COLONNE | r PIECE | m | n | o MODE MENU LONGUEUR and a text: a step
//   e NIVEAU: a save stored its answers in the record of the line before
//   fin COURANT ENREGISTRE: the step where undo stands, and the one saved (-1: none), counted
//     from the first record
namespace {

constexpr std::string_view ENTETE_JOURNAL = "plateau-journal 1\n";

void ajouter_nombre(std::string &s, std::int64_t n) {
    s += ' ';
    s += std::to_string(n);
}

void ajouter_etat(std::string &s, std::string_view mot, const t_jeu &j) {
    t_jeu fichier = j;
    fichier.action.choix_mode_de_jeu = ETAT_JEU_GENERER_FICHIER;
    const std::string texte = texte_etat_xml(fichier);
    s += mot;
    ajouter_nombre(s, j.etat_jeu);
    ajouter_nombre(s, j.action.choix_mode_de_jeu);
    ajouter_nombre(s, static_cast<std::int64_t>(texte.size()));
    s += '\n';
    s += texte;
    s += '\n';
}

// Reads a journal's items in order; each refusal names what is wrong.
class t_lecteur {
  public:
    explicit t_lecteur(std::string_view texte) : reste_(texte) {}

    bool fini() const { return reste_.empty(); }

    // The next line's words (at most 4), without its line end.
    bool ligne(std::array<std::string_view, 5> &mots, std::int32_t &nombre) {
        const std::size_t fin = reste_.find('\n');
        if (fin == std::string_view::npos) {
            return false;
        }
        std::string_view l = reste_.substr(0, fin);
        reste_.remove_prefix(fin + 1);
        nombre = 0;
        while (!l.empty()) {
            const std::size_t blanc = l.find(' ');
            if (nombre == 5) {
                return false;
            }
            mots[static_cast<std::size_t>(nombre++)] = l.substr(0, blanc);
            l = blanc == std::string_view::npos ? std::string_view{} : l.substr(blanc + 1);
        }
        return nombre > 0;
    }

    bool octets(std::size_t n, std::string_view &texte) {
        if (reste_.size() < n + 1 || reste_[n] != '\n') {
            return false;
        }
        texte = reste_.substr(0, n);
        reste_.remove_prefix(n + 1);
        return true;
    }

  private:
    std::string_view reste_;
};

bool nombres(const std::array<std::string_view, 5> &mots, std::int32_t nombre,
             std::int32_t attendus, std::array<std::int32_t, 4> &valeurs) {
    if (nombre != attendus + 1) {
        return false;
    }
    for (std::int32_t k = 0; k < attendus; ++k) {
        if (!nombre_du_mot(mots[static_cast<std::size_t>(k + 1)], valeurs[k])) {
            return false;
        }
    }
    return true;
}

// A record as the journal gives it: the saved state, then its mode and the menu's last answer,
// only as the dialogue itself could have left them.
bool lire_etat(t_lecteur &l, const std::array<std::int32_t, 4> &v, t_jeu &j, t_refus &refus) {
    std::string_view texte;
    if (v[2] < 0 || !l.octets(static_cast<std::size_t>(v[2]), texte)) {
        refus = {0, "un état est coupé"};
        return false;
    }
    if (!ouvrir_etat_octets(texte, j, refus)) {
        refus.raison = "un état est refusé (ligne " + std::to_string(refus.ligne) +
                       " de son texte) : " + refus.raison;
        refus.ligne = 0;
        return false;
    }
    // Only what the dialogue itself could have left: into game mode, never out of it (a piece of
    // play on the board says game mode already), and a menu's answer that it gives, else the
    // file's.
    if (v[0] == ETAT_JEU_EN_JEU) {
        j.etat_jeu = ETAT_JEU_EN_JEU;
    }
    if (v[1] >= -1 && v[1] <= ETAT_JEU_GENERER_FICHIER) {
        j.action.choix_mode_de_jeu = v[1];
    }
    return true;
}

} // namespace

std::string t_session::journal() const {
    std::string s(ENTETE_JOURNAL);
    std::int32_t enregistre = -1;
    for (std::int32_t k = premier_; k <= dernier_; ++k) {
        const t_instant &i = instant(k);
        const t_coup &c = i.coup;
        if (k == premier_) {
            ajouter_etat(s, "etat", i.jeu);
        } else {
            switch (c.sorte) {
            case t_sorte_coup::poser:
                s += 'p';
                ajouter_nombre(s, c.piece);
                ajouter_nombre(s, c.rotation);
                ajouter_nombre(s, c.colonne);
                s += '\n';
                break;
            case t_sorte_coup::retirer:
                s += 'r';
                ajouter_nombre(s, c.piece);
                s += '\n';
                break;
            case t_sorte_coup::mode_jeu:
                s += "m\n";
                break;
            case t_sorte_coup::reinitialiser:
                s += "n\n";
                break;
            case t_sorte_coup::depart:
            case t_sorte_coup::ouvrir:
                ajouter_etat(s, "o", i.jeu);
                break;
            }
        }
        if (i.enregistre) {
            s += 'e';
            ajouter_nombre(s, i.niveau);
            s += '\n';
        }
        if (i.numero == numero_enregistre_) {
            enregistre = k - premier_;
        }
    }
    s += "fin";
    ajouter_nombre(s, courant_ - premier_);
    ajouter_nombre(s, enregistre);
    s += '\n';
    return s;
}

bool t_session::reprendre(std::string_view texte, t_refus &refus) {
    // Replayed in a session of its own, which takes this one's place only once all went well.
    t_session nouvelle;
    auto refuser = [&](std::string raison) {
        refus = {0, std::move(raison)};
        return false;
    };
    std::array<std::string_view, 5> mots;
    std::array<std::int32_t, 4> v{};
    std::int32_t n = 0;
    t_jeu depart{};
    remettre_a_neuf(depart);
    if (!texte.starts_with(ENTETE_JOURNAL)) {
        // What the page kept before it kept the history: the mode and the menu's answer on the
        // first line, then the state file's text.
        const std::size_t fin_ligne = texte.find('\n');
        t_lecteur entete(texte.substr(0, fin_ligne == std::string_view::npos ? 0 : fin_ligne + 1));
        if (!entete.ligne(mots, n) || n != 2 || !nombre_du_mot(mots[0], v[0]) ||
            !nombre_du_mot(mots[1], v[1])) {
            return refuser("ce n'est pas une partie gardée");
        }
        const std::string_view reste = texte.substr(fin_ligne + 1);
        const std::string ancien = std::string(reste) + "\n";
        v[2] = static_cast<std::int32_t>(reste.size());
        t_lecteur l(ancien);
        if (reste.size() > TAILLE_MAX_ETAT) {
            return refuser("l'état gardé est trop long");
        }
        if (!lire_etat(l, v, depart, refus)) {
            return false;
        }
        nouvelle.jeu_ = depart;
        nouvelle.repartir({});
        nouvelle.numero_enregistre_ = 0;
        *this = std::move(nouvelle);
        return true;
    }
    t_lecteur l(texte.substr(ENTETE_JOURNAL.size()));
    if (!l.ligne(mots, n) || mots[0] != "etat" || !nombres(mots, n, 3, v)) {
        return refuser("l'état de départ manque");
    }
    if (!lire_etat(l, v, depart, refus)) {
        return false;
    }
    nouvelle.jeu_ = depart;
    nouvelle.repartir({});
    bool fin = false;
    while (!fin) {
        if (!l.ligne(mots, n)) {
            return refuser("la partie gardée est coupée");
        }
        const std::string_view mot = mots[0];
        bool pas = true;
        if (mot == "p" && nombres(mots, n, 3, v)) {
            pas = nouvelle.poser(v[0], v[1], v[2]).refus == t_refus_pose::aucun;
        } else if (mot == "r" && nombres(mots, n, 1, v)) {
            pas = nouvelle.retirer(v[0]) == t_refus_retrait::aucun;
        } else if (mot == "m" && n == 1) {
            pas = nouvelle.mode_jeu();
        } else if (mot == "n" && n == 1) {
            nouvelle.reinitialiser();
        } else if (mot == "o" && nombres(mots, n, 3, v)) {
            t_jeu lu = nouvelle.jeu_;
            if (!lire_etat(l, v, lu, refus)) {
                return false;
            }
            nouvelle.ouvrir(true, lu);
        } else if (mot == "e" && nombres(mots, n, 1, v)) {
            t_instant &present = nouvelle.instant(nouvelle.courant_);
            coup_enregistrer(nouvelle.jeu_, v[0]);
            present.jeu = nouvelle.jeu_;
            present.enregistre = true;
            present.niveau = v[0];
        } else if (mot == "fin" && nombres(mots, n, 2, v) && l.fini()) {
            const std::int32_t etapes = nouvelle.dernier_ - nouvelle.premier_;
            if (v[0] < 0 || v[0] > etapes || v[1] < -1 || v[1] > etapes) {
                return refuser("la fin de la partie gardée est impossible");
            }
            nouvelle.courant_ = nouvelle.premier_ + v[0];
            nouvelle.jeu_ = nouvelle.instant(nouvelle.courant_).jeu;
            // A record saved is one that a file holds; none saved, the game counts as changed.
            nouvelle.numero_enregistre_ =
                v[1] >= 0 ? nouvelle.instant(nouvelle.premier_ + v[1]).numero : 0;
            fin = true;
        } else {
            return refuser("une ligne de la partie gardée est illisible");
        }
        if (!pas) {
            return refuser("un coup de la partie gardée est refusé par les règles");
        }
    }
    *this = std::move(nouvelle);
    return true;
}
