// The add-or-remove prompt and the piece prompt, which lists only what the mode and action allow.
#include "dialogue.h"

#include "board/board.h"
#include "board/coups.h"
#include "console/console.h"
#include "state/state.h"
#include "texte/texte.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace {

struct t_variante {
    std::string_view entete;
    std::string_view aucune;
};

// Indexed by [in game][adding].
static_assert(NON == 0 && OUI == 1 && ENLEVER_PIECE == 0 && AJOUTER_PIECE == 1);
constexpr t_variante variantes[2][2] = {
    {
        {"Vous etes dans l'etat << choix piece de depart >> et vous avez choisis << enlever >> une "
         "piece\n",
         "Il n'y a pas de pi\xE8"
         "ce de d\xE9"
         "part a enlever\n\n"},
        {"Vous etes dans l'etat << choix piece de depart >> et vous avez choisis << ajouter >> une "
         "piece\n",
         "Il n'y a pas de pi\xE8"
         "ce de d\xE9"
         "part disponible\n\n"},
    },
    {
        {"Vous etes dans l'etat << en jeu >> et vous avez choisis << enlever >> une piece\n",
         "Il n'y a aucune piece a enlever\n\n"},
        {"Vous etes dans l'etat << en jeu >> et vous avez choisis << ajouter >> une piece\n",
         "Il n'y a aucune piece disponible\n\n"},
    },
};

constexpr bool accents_des_variantes() {
    for (const auto &mode : variantes) {
        for (const t_variante &v : mode) {
            if (!accents_connus(v.entete) || !accents_connus(v.aucune)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(accents_des_variantes());

// A record's id and name, its first bytes.
constexpr std::size_t TETE_PIECE = offsetof(t_piece, nom) + sizeof(t_nom);
static_assert(offsetof(t_piece, id) == 0 && offsetof(t_piece, nom) == sizeof(std::int32_t));

// The prompt follows nearly every turn, and a game goes through few sets of pieces offered: its
// texts are kept by variant and set, and a kept one is used again when the pieces it names are
// still the record's: 10,000 turns take 19 M instructions with them, 22.5 M (over the ceiling of
// 20 M) without. Capacity: the heading, the question, ten lines and the blank line.
struct t_invite_piece {
    t_texte<512> texte;
    const t_variante *variante = nullptr;
    std::uint32_t offertes = 0;
    std::int32_t nombre = 0;
    // What the prompt shows of each piece it names, by index: the record's id and name, which
    // lie side by side at its start.
    std::array<std::array<char, TETE_PIECE>, NOMBRE_PIECES> tetes{};
};
// 128 kept, some 90 KiB: in a long random game, twice as many would save only 1% of the work.
constexpr int BITS_INVITES = 7;
std::array<t_invite_piece, std::size_t{1} << BITS_INVITES> invites;

// Whether the kept prompt names the offered pieces as the record does now.
bool invite_a_jour(const t_invite_piece &i, const t_variante &v, std::uint32_t offertes) {
    if (i.variante != &v || i.offertes != offertes) {
        return false;
    }
    for (std::uint32_t reste = offertes; reste != 0; reste &= reste - 1) {
        const auto k = static_cast<std::size_t>(std::countr_zero(reste));
        const t_piece &p = jeu.piece[k];
        if (std::memcmp(&p, i.tetes[k].data(), TETE_PIECE) != 0) {
            return false;
        }
    }
    return true;
}

void preparer_invite(t_invite_piece &i, const t_variante &v, std::uint32_t offertes) {
    i.variante = &v;
    i.offertes = offertes;
    i.nombre = 0;
    t_texte<512> &t = i.texte;
    t.vider();
    t.mettre(v.entete);
    t.mettre("Veuillez choisir une piece parmis la piece ci-dessous : \n");
    for (std::uint32_t reste = offertes; reste != 0; reste &= reste - 1) {
        const auto k = static_cast<std::size_t>(std::countr_zero(reste));
        const t_piece &p = jeu.piece[k];
        t.mettre(" - ");
        t.mettre(nom_de(p));
        t.mettre(" (");
        t.mettre_nombre(p.id);
        t.mettre(")\n");
        std::memcpy(i.tetes[k].data(), &p, TETE_PIECE);
        ++i.nombre;
    }
    t.mettre("\n");
}

} // namespace

std::int32_t action_choix_enlever_ou_ajouter_piece() {
    ecrire("Veuillez indiquer si vous voulez : \n"
           " - Enlever une piece (0)\n"
           " - Ajouter une piece (1)\n\n");
    std::int32_t choix = 0;
    const std::int32_t lu = lire_nombre(choix);
    if (lu == LECTURE_FIN) {
        return FIN_ENTREE;
    }
    if (lu == LECTURE_NOMBRE && (choix == ENLEVER_PIECE || choix == AJOUTER_PIECE)) {
        repondre_action(jeu, choix);
        return 1;
    }
    ecrire("Vous avez fait une erreur dans le choix Ajouter/Enlever une piece\n\n");
    repondre_action(jeu, -1);
    return 0;
}

std::int32_t action_choix_piece() {
    const bool en_jeu = jeu.etat_jeu != ETAT_JEU_CHOIX_PIECE;
    const bool ajout = jeu.action.choix_enlever_ou_ajouter_piece != ENLEVER_PIECE;
    const t_variante &v = variantes[en_jeu][ajout];
    auto passe = [&](const t_piece &p) { return piece_offerte(p, jeu.etat_jeu, ajout); };
    std::uint32_t offertes = 0;
    for (std::size_t k = 0; k < jeu.piece.size(); ++k) {
        offertes |= std::uint32_t{passe(jeu.piece[k])} << k;
    }
    // The variant and the set, spread over the kept prompts by a multiplicative hash.
    const std::uint32_t cle = offertes << 2 | (en_jeu ? 2u : 0u) | (ajout ? 1u : 0u);
    t_invite_piece &invite = invites[(cle * 0x9E3779B1u) >> (32 - BITS_INVITES)];
    if (!invite_a_jour(invite, v, offertes)) {
        preparer_invite(invite, v, offertes);
    }
    ecrire(invite.texte.vue());
    if (invite.nombre == 0) {
        ecrire_message(v.aucune);
        return 0;
    }
    std::int32_t choix = 0;
    const std::int32_t lu = lire_nombre(choix);
    if (lu == LECTURE_FIN) {
        return FIN_ENTREE;
    }
    if (lu == LECTURE_NOMBRE) {
        repondre_piece(jeu, choix); // kept as typed, even when refused
    }
    if (lu == LECTURE_NOMBRE && choix >= 0 && choix < NOMBRE_PIECES && passe(jeu.piece[choix])) {
        return 1;
    }
    ecrire("Vous avez fait une erreur dans le choix de votre piece\n\n");
    return 0;
}
