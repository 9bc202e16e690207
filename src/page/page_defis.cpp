// The page's exports for the challenges: the pack's gallery and pictures, a challenge played from
// the pack, a link, the generator or the one that comes next, its code, the search and the
// maker's count; the record kept in the page's storage, read and written by the pilot.
#include "defis/defis.h"
#include "images/images.h"
#include "session/commandes.h"
#include "session/defis_du_pilote.h"
#include "session/gardes.h"
#include "session/liens.h"
#include "session/palmares.h"
#include "session/pilote.h"

#include "etat_page.h"
#include "mots.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

t_pilote &pilote = la_page().pilote;
std::string &reponse = la_page().reponse;

constexpr auto cle = cle_json;
constexpr auto booleen = booleen_json;

const t_pack &pack_de_la_page() {
    if (!pilote.pack) {
        pilote.pack = pack_livre();
    }
    return *pilote.pack;
}

// The numbers (from 1) of the pack's challenges that the record holds won.
std::vector<std::int32_t> numeros_reussis() {
    std::vector<std::int32_t> numeros;
    const t_pack &pack = pack_de_la_page();
    for (std::size_t k = 0; k < pack.codes.size(); ++k) {
        if (la_page().palmares.defis.contains(pack.codes[k])) {
            numeros.push_back(static_cast<std::int32_t>(k + 1));
        }
    }
    return numeros;
}

// What reading a kept text gave: whether to set it aside, and what to say.
const char *garde_json(const t_garde_lue &g, std::string_view texte = {}) {
    std::string s = "{";
    cle(s, "mise_de_cote");
    booleen(s, g.mise_de_cote);
    cle(s, "message");
    chaine_json(s, g.message);
    cle(s, "texte");
    chaine_json(s, texte);
    s += '}';
    return repondre_json(std::move(s));
}

} // namespace

// The pack of challenges for the gallery: each one's number, title, kind, tier (1 to 5), fewest
// drops and code.
EXPORTEE const char *page_pack() {
    const auto pack = pack_de_defis();
    const auto n = static_cast<std::int32_t>(pack.size());
    reponse = "[";
    for (std::int32_t numero = 1; numero <= n; ++numero) {
        t_defi d;
        if (!defi_du_pack(numero, d)) {
            continue;
        }
        const auto par = static_cast<std::int32_t>(resoudre(d).poses.size());
        reponse += reponse.back() == '[' ? "{" : ",{";
        cle(reponse, "numero");
        joindre_nombre(reponse, numero);
        cle(reponse, "titre");
        chaine_json(reponse, "Défi " + std::to_string(numero));
        cle(reponse, "sorte");
        chaine_json(reponse, ligne_de(d.sorte).nom);
        cle(reponse, "difficulte");
        joindre_nombre(reponse, difficulte_du_pack(numero, n));
        cle(reponse, "texte_difficulte");
        chaine_json(reponse, texte_du_niveau(difficulte_du_pack(numero, n)));
        cle(reponse, "par");
        joindre_nombre(reponse, par);
        cle(reponse, "texte_par");
        chaine_json(reponse, "le moins possible : " + texte_des_coups(par));
        cle(reponse, "code");
        chaine_json(reponse, code_du_defi(d));
        reponse += '}';
    }
    reponse += ']';
    return reponse.c_str();
}

// The picture of the pack's challenge `numero`: its layout, its marks and its silhouette; ""
// when none.
EXPORTEE const char *page_image_defi(std::int32_t numero) {
    reponse.clear();
    t_defi d;
    if (defi_du_pack(numero, d)) {
        const t_but but = but_du_defi(d);
        std::vector<t_marque_image> marques;
        for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
            marques.push_back({but.marques[m].piece, but.marques[m].cases});
        }
        image_svg_defi(
            disposition(d), d.silhouette, marques, numero,
            difficulte_du_pack(numero, static_cast<std::int32_t>(pack_de_defis().size())), reponse);
    }
    return reponse.c_str();
}

// Plays the pack's challenge `numero`; the one in progress is taken up where it was.
EXPORTEE const char *page_jouer_pack(std::int32_t numero) {
    return effet_json(jouer_defi_du_pack(pilote, numero));
}

// Plays what a link names: its whole fragment after "#", decoded, handed over with page_tampon
// (its bytes with their length, so that a NUL is read as one). Outside input, read strictly: a
// refused one changes nothing, and its one line says why.
EXPORTEE const char *page_lien() { return effet_json(suivre_lien(pilote, la_page().octets)); }

// A new challenge of difficulty `difficulte` (1 to 5, of the tier's own kind), made here by the
// generator, and played.
EXPORTEE const char *page_nouveau_defi(std::int32_t difficulte, std::uint32_t graine) {
    return effet_json(jouer_nouveau_defi(pilote, difficulte, graine));
}

// The challenge that comes next, as the pilot says, from the pack's challenges that the record
// holds won; `graine` for a new one, when one is to be made.
EXPORTEE const char *page_suivant(std::uint32_t graine) {
    return effet_json(jouer_le_suivant(pilote, numeros_reussis(), graine));
}

// The link's code: the challenge being played, or the game as one.
EXPORTEE const char *page_partager() {
    std::string code;
    std::string message;
    const bool fait = code_a_partager(pilote, code, message);
    reponse = "{";
    cle(reponse, "fait");
    booleen(reponse, fait);
    cle(reponse, "code");
    chaine_json(reponse, code);
    cle(reponse, "message");
    chaine_json(reponse, message);
    reponse += '}';
    return reponse.c_str();
}

// The search on the challenge being played, as the hints make it: its solutions, difficulty
// and the boards it went through (the page's benchmark times it).
EXPORTEE const char *page_resoudre() {
    reponse = "{";
    if (pilote.defi) {
        const t_resolution r = resoudre(pilote.defi->defi);
        cle(reponse, "solutions");
        joindre_nombre(reponse, r.solutions);
        cle(reponse, "difficulte");
        joindre_nombre(reponse, r.difficulte);
        cle(reponse, "par");
        joindre_nombre(reponse, static_cast<std::int32_t>(r.poses.size()));
        cle(reponse, "etats");
        joindre_nombre(reponse, r.etats);
    }
    reponse += '}';
    return reponse.c_str();
}

// The maker's count for the board of the code `code`, or of the game as it is when `code` is
// empty: for each kind its solutions, and with one its tier and par, with several another
// solution's drops (piece, rotation, column). {"raison": why} when it is no challenge.
EXPORTEE const char *page_compter(const char *code) {
    t_jeu j = pilote.session.jeu();
    std::string raison;
    if (code != nullptr && *code != '\0') {
        t_defi d;
        if (!defi_du_code(code, d, raison)) {
            j = {};
        } else {
            j = d.etat;
        }
    }
    std::vector<t_compte_sorte> comptes;
    if (!raison.empty() || !compter_les_solutions(j, comptes, raison)) {
        reponse = "{";
        cle(reponse, "raison");
        chaine_json(reponse, raison);
        reponse += '}';
        return reponse.c_str();
    }
    reponse = "[";
    for (const t_compte_sorte &c : comptes) {
        reponse += reponse.back() == '[' ? "{" : ",{";
        cle(reponse, "sorte");
        chaine_json(reponse, ligne_de(c.sorte).nom);
        cle(reponse, "solutions");
        joindre_nombre(reponse, c.solutions);
        cle(reponse, "difficulte");
        joindre_nombre(reponse, c.difficulte);
        cle(reponse, "poses");
        joindre_nombre(reponse, c.poses);
        cle(reponse, "autre");
        reponse += '[';
        for (const t_placement &p : c.autre) {
            reponse += reponse.back() == '[' ? "[" : ",[";
            joindre_nombre(reponse, p.piece);
            reponse += ',';
            joindre_nombre(reponse, p.rotation);
            reponse += ',';
            joindre_nombre(reponse, p.colonne);
            reponse += ']';
        }
        reponse += "]}";
    }
    reponse += ']';
    return reponse.c_str();
}

// ---- The record, kept in the page's storage in the pilot's text ----

// Takes up the record kept, handed over with page_tampon ("" for none): {mise_de_cote, message}.
// One that does not read is to be set aside by the page under a key of its own, and said once.
EXPORTEE const char *page_palmares_lire() {
    return garde_json(reprendre_le_palmares(la_page().octets, la_page().palmares));
}

// The record's first form in the page carried over into the record: "NUMERO COUPS INDICES" a
// line, handed over with page_tampon. {texte}: the record's text to keep now.
EXPORTEE const char *page_palmares_ancien() {
    palmares_des_numeros(la_page().octets, pack_de_la_page(), la_page().palmares);
    return garde_json({}, texte_du_palmares(la_page().palmares));
}

// The win of the challenge being played, noted in the record, with the record as the storage
// holds it now (handed over with page_tampon: another tab's wins are kept too). {texte: what to
// keep, mieux: whether the win bettered it, mise_de_cote and message: the stored text did not
// read, and is to be set aside}.
EXPORTEE const char *page_noter() {
    t_palmares garde;
    const t_garde_lue g = reprendre_le_palmares(la_page().octets, garde);
    fusionner(la_page().palmares, garde);
    const auto v = victoire(pilote);
    const bool mieux = v && noter(la_page().palmares, *v);
    std::string s = garde_json(g, texte_du_palmares(la_page().palmares));
    s.pop_back();
    cle(s, "mieux");
    booleen(s, mieux);
    s += '}';
    return repondre_json(std::move(s));
}

// The record's text, as it is kept and as "Exporter" gives it.
EXPORTEE const char *page_palmares_texte() {
    return repondre_json(texte_du_palmares(la_page().palmares));
}

// The gallery's marks from the record: each of the pack's challenges won, with the best of its
// wins in words, and the progress.
EXPORTEE const char *page_galerie() {
    const t_pack &pack = pack_de_la_page();
    std::string s = "{";
    cle(s, "cartes");
    s += '[';
    std::int32_t reussis = 0;
    for (std::size_t k = 0; k < pack.codes.size(); ++k) {
        const auto e = la_page().palmares.defis.find(pack.codes[k]);
        if (e == la_page().palmares.defis.end()) {
            continue;
        }
        ++reussis;
        s += s.back() == '[' ? "{" : ",{";
        cle(s, "numero");
        joindre_nombre(s, static_cast<std::int64_t>(k + 1));
        cle(s, "mention");
        chaine_json(s, nom_de_la_mention(e->second.mention));
        cle(s, "texte");
        chaine_json(s, texte_de_l_exploit(e->second));
        s += '}';
    }
    s += ']';
    cle(s, "progres");
    chaine_json(s, phrase_de_la_page("progres", "", reussis,
                                     static_cast<std::int32_t>(pack.codes.size())));
    s += '}';
    return repondre_json(std::move(s));
}

// What a kept challenge offers to a player who comes back (handed over with page_tampon):
// {texte: "Continuer : Défi 7", or ""}.
EXPORTEE const char *page_continuer() {
    return garde_json({}, continuer_la_partie(la_page().octets));
}
