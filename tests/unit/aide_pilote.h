// Test helper shared by the pilot's tests: a challenge played to its win as its hints say.
#pragma once

#include "session/commandes_du_pilote.h"
#include "session/pilote.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace aide {

// Follows the hints until the challenge is solved: a drop where the hint says, the piece it
// names taken off first, or the switch to game mode of a challenge in two stages.
inline void resoudre_par_indices(t_pilote &p) {
    for (std::int32_t k = 0; k < 16 && p.defi && !p.defi->reussi; ++k) {
        const t_effet e = executer(p, t_commande::indice);
        if (e.sorte == t_sorte_effet::indice_pose) {
            executer(p, t_commande::poser);
        } else if (e.sorte == t_sorte_effet::indice_retrait) {
            executer(p, t_commande::retirer);
        } else if (e.sorte == t_sorte_effet::indice_passer_en_jeu) {
            EXPECT_TRUE(commande_offerte(p, t_commande::mode_jeu));
            executer(p, t_commande::mode_jeu);
        } else {
            FAIL() << "hint: " << e.message;
        }
    }
    ASSERT_TRUE(p.defi && p.defi->reussi);
}

} // namespace aide
