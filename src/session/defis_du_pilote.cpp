// The challenges as the pilot plays them: starting one (from the pack, a code, the generator),
// the one that comes next, free play again, and the game kept between visits with its challenge.
#include "defis_du_pilote.h"

#include "defis/defis.h"
#include "session/commandes.h"
#include "session/pilote.h"
#include "session/session.h"
#include "state/state.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view ENTETE_DEFI = "plateau-defi ";
constexpr std::string_view MOT_DES_AIDES = "aides=";

// A result of these: its kind, its words, whether the game changed, its number.
t_effet resultat_de_defi(t_sorte_effet sorte, std::string message, bool change = false,
                         std::int32_t nombre = -1) {
    t_effet e;
    e.sorte = sorte;
    e.message = std::move(message);
    e.change = change;
    e.nombre = nombre;
    return e;
}

t_effet refus_de_defi(std::string raison, std::string message) {
    t_effet e = resultat_de_defi(t_sorte_effet::defi_refuse, std::move(message));
    e.raison = std::move(raison);
    return e;
}

std::int32_t defis_du_pack() { return static_cast<std::int32_t>(pack_de_defis().size()); }

// A whole number of the kept game's first line, as written: digits alone, below 10^19.
template <typename T> bool nombre_ecrit(std::string_view mot, T &n) {
    if (mot.empty() || mot.size() > (sizeof(T) > 4 ? 19 : 9)) {
        return false;
    }
    n = 0;
    for (const char c : mot) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = static_cast<T>(n * 10 + static_cast<T>(c - '0'));
    }
    return true;
}

// "I,A,R,F": four whole numbers, as the kept game's first line writes them.
bool lire_les_aides(std::string_view mot, std::array<std::int32_t, 4> &aides) {
    for (std::size_t k = 0; k < aides.size(); ++k) {
        const std::size_t virgule = k + 1 < aides.size() ? mot.find(',') : mot.size();
        if (virgule == std::string_view::npos || !nombre_ecrit(mot.substr(0, virgule), aides[k])) {
            return false;
        }
        mot.remove_prefix(virgule == mot.size() ? virgule : virgule + 1);
    }
    return mot.empty();
}

} // namespace

t_effet jouer_defi(t_pilote &p, const t_defi &d, std::optional<std::uint64_t> graine,
                   std::int32_t numero_du_lien) {
    if (!p.pack) {
        p.pack = pack_livre();
    }
    const std::int32_t numero = numero_dans_le_pack(*p.pack, d);
    const t_resolution r = resoudre(d);
    // The search's tier, which the pack that comes with the game follows too, and which a pack
    // of the player's has no other source for.
    const std::int32_t difficulte = r.difficulte > 0 || numero == 0
                                        ? r.difficulte
                                        : difficulte_du_pack(numero, defis_du_pack());
    p.session.commencer(disposition(d));
    t_defi_en_cours en_cours;
    en_cours.defi = d;
    // A code carries no number: a challenge of the pack takes its number there.
    if (numero > 0) {
        en_cours.defi.etat.niveau = numero;
    }
    en_cours.numero_du_pack = numero;
    en_cours.numero_du_lien = numero_du_lien;
    en_cours.difficulte = difficulte;
    en_cours.code = code_du_defi(d);
    en_cours.graine = numero > 0 ? std::nullopt : graine;
    en_cours.par = static_cast<std::int32_t>(r.poses.size());
    en_cours.palier = r.difficulte;
    p.defi = std::move(en_cours);
    p.atelier = false;
    p.autre_solution.clear();
    p.curseur = 0;
    p.piece = -1;
    p.rotations = {};
    p.derniere_posee = -1;
    garder_un_choix(p);
    return resultat_de_defi(
        t_sorte_effet::defi_commence,
        nom_du_defi(*p.defi) +
            (d.sorte == t_sorte::deux_temps
                 ? " en deux temps : posez les pièces de départ, les marquées à leurs marques, "
                   "passez en jeu, puis remplissez la silhouette avec les pièces de jeu."
                 : " : remplissez la silhouette avec les pièces de jeu."),
        true, numero);
}

t_effet jouer_defi_du_pack(t_pilote &p, std::int32_t numero) {
    if (p.defi && p.defi->numero_du_pack == numero && numero > 0) {
        return resultat_de_defi(t_sorte_effet::defi_repris,
                                nom_du_defi(*p.defi) + " reprend où il en était.", false, numero);
    }
    if (!p.pack) {
        p.pack = pack_livre();
    }
    if (numero < 1 || static_cast<std::size_t>(numero) > p.pack->defis.size()) {
        return refus_de_defi("le défi " + std::to_string(numero) + " n'est pas dans la série",
                             "Ce défi n'est pas dans la série.");
    }
    const t_defi d = p.pack->defis[static_cast<std::size_t>(numero - 1)];
    return jouer_defi(p, d);
}

t_effet jouer_code(t_pilote &p, std::string_view code) {
    if (p.defi && p.defi->code == code) {
        return resultat_de_defi(t_sorte_effet::defi_repris, "Ce défi est déjà en cours.", false,
                                p.defi->numero_du_pack);
    }
    t_defi d;
    std::string raison;
    if (!defi_du_code(code, d, raison)) {
        return refus_de_defi(raison,
                             "Ce lien ne porte pas un défi : " + raison + " ; rien n'a changé.");
    }
    return jouer_defi(p, d);
}

t_effet jouer_defi_du_jour(t_pilote &p, const t_date &jour) {
    if (!date_valide(jour)) {
        return refus_de_defi("il n'y a pas de défi du jour à cette date",
                             "Il n'y a pas de défi du jour à cette date ; rien n'a changé.");
    }
    const auto numero = static_cast<std::int32_t>(jours_depuis_1970(jour)) + 1;
    if (p.defi && p.defi->defi.jour == numero) {
        return resultat_de_defi(t_sorte_effet::defi_repris,
                                nom_du_defi(*p.defi) + " reprend où il en était.", false, 0);
    }
    t_defi d;
    if (!defi_du_jour(jour, d)) {
        return refus_de_defi("aucun défi n'a pu être fait pour ce jour",
                             "Aucun défi n'a pu être fait pour ce jour.");
    }
    return jouer_defi(p, d);
}

// How many seeds a new challenge tries before it takes one of the pack's.
constexpr std::uint64_t ESSAIS_D_UN_NOUVEAU = 16;

t_effet jouer_nouveau_defi(t_pilote &p, std::int32_t difficulte, std::uint64_t graine) {
    if (difficulte < 1 || difficulte > NIVEAUX) {
        return refus_de_defi("la difficulté va de 1 à 5", "La difficulté va de 1 à 5.");
    }
    if (!p.pack) {
        p.pack = pack_livre();
    }
    // A new challenge is one the pack does not hold: the easy tiers have few boards of one
    // solution, and the generator often meets the pack's. The next seeds are tried, and the
    // one that made it names it (numbered 0, as no challenge of the pack is).
    std::optional<t_defi> premier;
    for (std::uint64_t essai = 0; essai < ESSAIS_D_UN_NOUVEAU; ++essai) {
        std::vector<t_defi> nouveaux = generer_defis(1, difficulte, graine + essai, 0);
        if (nouveaux.empty()) {
            continue;
        }
        if (numero_dans_le_pack(*p.pack, nouveaux.front()) == 0) {
            return jouer_defi(p, nouveaux.front(), graine + essai);
        }
        if (!premier) {
            premier = std::move(nouveaux.front());
        }
    }
    if (!premier) {
        return refus_de_defi("aucun défi n'a pu être fait",
                             "Aucun défi n'a pu être fait cette fois ; réessayez.");
    }
    // Only the pack's came: the first, which takes its number there.
    return jouer_defi(p, *premier, graine);
}

t_effet jouer_le_suivant(t_pilote &p, std::span<const std::int32_t> reussis, std::uint64_t graine) {
    const std::int32_t n =
        p.pack ? static_cast<std::int32_t>(p.pack->defis.size()) : defis_du_pack();
    const std::int32_t numero = p.defi ? p.defi->numero_du_pack : 0;
    if (numero > 0 && numero < n) {
        return jouer_defi_du_pack(p, numero + 1);
    }
    if (p.defi && numero == 0 && p.defi->difficulte >= 1 && p.defi->difficulte <= NIVEAUX) {
        return jouer_nouveau_defi(p, p.defi->difficulte, graine);
    }
    for (std::int32_t k = 1; k <= n; ++k) {
        if (k != numero && std::find(reussis.begin(), reussis.end(), k) == reussis.end()) {
            return jouer_defi_du_pack(p, k);
        }
    }
    t_effet e =
        resultat_de_defi(t_sorte_effet::tous_reussis, "Tous les défis de la série sont réussis.");
    e.suite = t_suite::liste_des_defis;
    return e;
}

std::string texte_des_entrees_refusees(std::span<const t_entree_refusee> refusees) {
    if (refusees.empty()) {
        return {};
    }
    std::string s = refusees.size() == 1
                        ? std::string("Un défi du pack est refusé : ")
                        : std::to_string(refusees.size()) + " défis du pack sont refusés : ";
    for (std::size_t k = 0; k < refusees.size() && k < 3; ++k) {
        s += (k > 0 ? ", " : "") + refusees[k].ou + " (" + refusees[k].raison + ")";
    }
    return s + (refusees.size() > 3 ? "…" : ".");
}

void quitter_defi(t_pilote &p) { commencer(p); }

t_effet jouer_librement(t_pilote &p) {
    quitter_defi(p);
    return resultat_de_defi(t_sorte_effet::partie_libre, "Partie libre.", true);
}

// The first line names the challenge: "plateau-defi CODE NUMBER [SEED] [aides=I,A,R,F]", the
// pack's number or 0, and the hints, undos, take-offs and refused drops since it started.
std::string texte_de_la_partie(const t_pilote &p) {
    std::string s;
    if (p.defi) {
        // Appended piece by piece: GCC 12 sees an overlap in a chain of + that cannot be (its
        // bug 105329).
        s.append(ENTETE_DEFI).append(p.defi->code).append(" ");
        s.append(std::to_string(p.defi->numero_du_pack));
        if (p.defi->graine) {
            s.append(" ").append(std::to_string(*p.defi->graine));
        }
        // What the player did on the way, which the marks of a win weigh: a reload keeps it.
        const t_defi_en_cours &d = *p.defi;
        if (d.indices > 0 || d.annulations > 0 || d.retraits > 0 || d.refus > 0) {
            s.append(" ").append(MOT_DES_AIDES).append(std::to_string(d.indices));
            for (const std::int32_t n : {d.annulations, d.retraits, d.refus}) {
                s.append(",").append(std::to_string(n));
            }
        }
        s.push_back('\n');
    }
    s.append(p.session.journal());
    return s;
}

t_effet reprendre_la_partie(t_pilote &p, std::string_view texte) {
    commencer(p);
    std::string_view journal = texte;
    std::string raison;
    if (texte.starts_with(ENTETE_DEFI)) {
        const std::size_t fin = texte.find('\n');
        std::string_view ligne = texte.substr(ENTETE_DEFI.size(), fin - ENTETE_DEFI.size());
        journal = fin == std::string_view::npos ? std::string_view() : texte.substr(fin + 1);
        std::array<std::string_view, 4> mots{};
        std::size_t n = 0;
        while (!ligne.empty() && n < mots.size()) {
            const std::size_t blanc = ligne.find(' ');
            mots[n++] = ligne.substr(0, blanc);
            ligne = blanc == std::string_view::npos ? std::string_view() : ligne.substr(blanc + 1);
        }
        std::array<std::int32_t, 4> aides{};
        bool aides_lues = true;
        if (n >= 3 && mots[n - 1].starts_with(MOT_DES_AIDES)) {
            aides_lues = lire_les_aides(mots[--n].substr(MOT_DES_AIDES.size()), aides);
        } else if (n == 4) {
            aides_lues = false;
        }
        std::int32_t numero = 0;
        std::uint64_t graine = 0;
        const bool avec_graine = n == 3 && nombre_ecrit(mots[2], graine);
        t_defi d;
        std::string pourquoi;
        if (!ligne.empty() || n < 2 || !aides_lues || !nombre_ecrit(mots[1], numero) ||
            (n == 3 && !avec_graine)) {
            pourquoi = "sa première ligne n'est pas celle d'un défi";
        } else if (numero > 0 ? !defi_du_pack(numero, d) : !defi_du_code(mots[0], d, pourquoi)) {
            if (pourquoi.empty()) {
                pourquoi = "le défi " + std::to_string(numero) + " n'est pas dans la série";
            }
        }
        if (!pourquoi.empty()) {
            raison = "son défi est refusé (" + pourquoi + ")";
        } else {
            jouer_defi(p, d, avec_graine ? std::optional<std::uint64_t>(graine) : std::nullopt);
            p.defi->indices = aides[0];
            p.defi->annulations = aides[1];
            p.defi->retraits = aides[2];
            p.defi->refus = aides[3];
        }
    }
    t_refus refus;
    if (raison.empty() && !p.session.reprendre(journal, refus)) {
        raison = refus.raison;
    }
    if (!raison.empty()) {
        commencer(p);
        while (!raison.empty() && raison.back() == '.') {
            raison.pop_back();
        }
        return refus_de_defi(raison, "La partie gardée n'a pas pu être reprise : " + raison + ".");
    }
    p.piece = -1;
    // A challenge taken up with its moves: solved or not as its board is, without a word.
    if (p.defi) {
        p.defi->reussi = silhouette_remplie(p);
    }
    garder_un_choix(p);
    return resultat_de_defi(t_sorte_effet::partie_reprise, "La partie reprend où elle en était.",
                            true);
}
