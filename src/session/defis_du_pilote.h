// The challenges as the pilot plays them: from the pack, a code or the generator, the one that
// comes next, free play again, and the game kept between visits with its challenge.
#pragma once

#include "defis/defis.h"
#include "session/pilote.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Plays a challenge: its layout in game mode, no piece of play on the board, nothing to undo.
// A challenge of the pack is known as such however it came, so that the next one follows it;
// `graine` names one that the generator made here.
t_effet jouer_defi(t_pilote &p, const t_defi &d, std::optional<std::uint64_t> graine = {},
                   std::int32_t numero_du_lien = 0);
// The pack's challenge `numero`; the one in progress is taken up where it was, not restarted.
t_effet jouer_defi_du_pack(t_pilote &p, std::int32_t numero);
// The challenge of a code, as a link carries it (outside input, read strictly): a refused code
// changes nothing and says why; the code of the challenge in progress takes it up.
t_effet jouer_code(t_pilote &p, std::string_view code);
// The challenge of the day `jour` (the same everywhere, made from the date alone); the one in
// progress is taken up where it was. A date out of the calendar changes nothing and says why.
t_effet jouer_defi_du_jour(t_pilote &p, const t_date &jour);
// A new challenge of difficulty 1 to 5, made by the generator from `graine` (or from the next
// seeds, when it makes one the pack holds), and played; p.defi->graine names the seed it came
// from.
t_effet jouer_nouveau_defi(t_pilote &p, std::int32_t difficulte, std::uint64_t graine);
// The challenge that comes after the one being played: the pack's next; after the pack's last,
// or from free play, the first of the pack not in `reussis` (the numbers solved), and when all
// are, the list (t_suite::liste_des_defis); after one that is not the pack's, a new one as hard,
// from `graine`.
t_effet jouer_le_suivant(t_pilote &p, std::span<const std::int32_t> reussis, std::uint64_t graine);
// The entries of a pack that were not taken, in one sentence for the player: "Un défi du pack
// est refusé : ligne 3 (raison)."; "" when none was.
std::string texte_des_entrees_refusees(std::span<const t_entree_refusee> refusees);
// Back to free play from the start state.
void quitter_defi(t_pilote &p);
t_effet jouer_librement(t_pilote &p);

// The game as a front end keeps it between visits: the challenge it plays, if any, then the
// session's journal with its history. Taken up again, the game is as it was; refused, the pilot
// is in free play from the start state and the result says why (t_sorte_effet::defi_refuse).
std::string texte_de_la_partie(const t_pilote &p);
t_effet reprendre_la_partie(t_pilote &p, std::string_view texte);
