// The page's exports for the challenges: the pack's gallery and pictures, a challenge played from
// the pack, a link, the generator or the one that comes next, its code, the search and the
// maker's count; the record kept in the page's storage, read and written by the pilot.
#include "defis/defis.h"
#include "images/images.h"
#include "session/atelier.h"
#include "session/commandes.h"
#include "session/defis_du_pilote.h"
#include "session/gardes.h"
#include "session/liens.h"
#include "session/palmares.h"
#include "session/partage.h"
#include "session/pilote.h"

#include "etat_page.h"
#include "mots.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

t_pilote &pilote = la_page().pilote;
// Answers begin with assign(1, c): MinGW's GCC 12 takes `= "{"` into this reference for an
// overlapping copy (a false -Wrestrict).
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

// The packs that the gallery shows: 0 the one that comes with the game, 1 the pack of the last
// pack's link followed; nullptr for none.
const t_pack *pack_choisi(std::int32_t quel) {
    if (quel == 0) {
        return &pack_de_la_page();
    }
    return quel == 1 && la_page().pack_du_lien ? &*la_page().pack_du_lien : nullptr;
}

// The tier of challenge `k` (from 0) of a pack: the pack's own order for the one that comes with
// the game, the search's for another.
std::int32_t niveau_dans(std::int32_t quel, const t_pack &pack, std::size_t k) {
    return quel == 0 ? difficulte_du_pack(static_cast<std::int32_t>(k + 1),
                                          static_cast<std::int32_t>(pack.defis.size()))
                     : resoudre(pack.defis[k]).difficulte;
}

// The gallery of pack `quel` (see pack_choisi): each challenge's number, title, kind, tier (1 to
// 5), fewest drops and code.
EXPORTEE const char *page_pack(std::int32_t quel) {
    std::string s = "[";
    if (const t_pack *pack = pack_choisi(quel)) {
        for (std::size_t k = 0; k < pack->defis.size(); ++k) {
            const t_defi &d = pack->defis[k];
            const auto par = static_cast<std::int32_t>(resoudre(d).poses.size());
            const std::int32_t niveau = niveau_dans(quel, *pack, k);
            s += s.back() == '[' ? "{" : ",{";
            cle(s, "numero");
            joindre_nombre(s, static_cast<std::int64_t>(k + 1));
            cle(s, "titre");
            chaine_json(s, "Défi " + std::to_string(k + 1) + (quel == 0 ? "" : " du lien"));
            cle(s, "sorte");
            chaine_json(s, ligne_de(d.sorte).nom);
            cle(s, "difficulte");
            joindre_nombre(s, niveau);
            cle(s, "texte_difficulte");
            chaine_json(s, texte_du_niveau(niveau));
            cle(s, "par");
            joindre_nombre(s, par);
            cle(s, "texte_par");
            chaine_json(s, "le moins possible : " + texte_des_coups(par));
            cle(s, "code");
            chaine_json(s, pack->codes[k]);
            s += '}';
        }
    }
    s += ']';
    return repondre_json(std::move(s));
}

// The picture of challenge `numero` (from 1) of pack `quel`: its layout, its marks and its
// silhouette; "" when none.
EXPORTEE const char *page_image_defi(std::int32_t quel, std::int32_t numero) {
    std::string s;
    const t_pack *pack = pack_choisi(quel);
    if (pack && numero >= 1 && static_cast<std::size_t>(numero) <= pack->defis.size()) {
        const t_defi &d = pack->defis[static_cast<std::size_t>(numero - 1)];
        const t_but but = but_du_defi(d);
        std::vector<t_marque_image> marques;
        for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
            marques.push_back({but.marques[m].piece, but.marques[m].cases});
        }
        image_svg_defi(disposition(d), d.silhouette, marques, numero,
                       niveau_dans(quel, *pack, static_cast<std::size_t>(numero - 1)), s);
    }
    return repondre_json(std::move(s));
}

// Plays challenge `numero` (from 1) of pack `quel`; the one in progress is taken up where it was.
EXPORTEE const char *page_jouer_pack(std::int32_t quel, std::int32_t numero) {
    const t_pack *pack = pack_choisi(quel);
    if (quel == 0 || !pack || numero < 1 || static_cast<std::size_t>(numero) > pack->defis.size()) {
        return effet_json(jouer_defi_du_pack(pilote, quel == 0 ? numero : 0));
    }
    return effet_json(jouer_defi_du_lien(pilote, *pack, numero));
}

// Plays what a link names: its whole fragment after "#", decoded, handed over with page_tampon
// (its bytes with their length, so that a NUL is read as one). Outside input, read strictly: a
// refused one changes nothing, and its one line says why. A pack's link becomes the gallery of
// pack 1: {"sorte": "pack" or "pack_refuse", "message"}.
EXPORTEE const char *page_lien() {
    const std::string_view fragment = la_page().octets;
    if (!fragment.starts_with(DEBUT_DE_LIEN_DE_PACK)) {
        return effet_json(suivre_lien(pilote, fragment));
    }
    t_lien_de_pack lien = lire_le_lien_de_pack(fragment);
    if (lien.lu) {
        la_page().pack_du_lien = std::move(lien.pack.pack);
    }
    std::string s = "{";
    cle(s, "sorte");
    chaine_json(s, lien.lu ? "pack" : "pack_refuse");
    cle(s, "message");
    chaine_json(s, lien.message);
    s += '}';
    return repondre_json(std::move(s));
}

// The challenge of the day of today, as page_aujourd_hui set it.
EXPORTEE const char *page_jour() {
    return effet_json(jouer_defi_du_jour(pilote, pilote.aujourd_hui));
}

// Today on the player's local calendar, as the page reads its clock: which day's challenge the
// day's button and #jour play, and which day a win counts toward the streak.
EXPORTEE void page_aujourd_hui(std::int32_t annee, std::int32_t mois, std::int32_t jour) {
    const t_date d{annee, mois, jour};
    pilote.aujourd_hui = date_valide(d) ? d : t_date{};
}

// A new challenge of difficulty `difficulte` (1 to 5, of the tier's own kind), made here by the
// generator, and played.
EXPORTEE const char *page_nouveau_defi(std::int32_t difficulte, std::uint32_t graine) {
    return effet_json(jouer_nouveau_defi(pilote, difficulte, graine));
}

// The challenge that comes next, as the pilot says, from the pack's challenges that the record
// holds won; `graine` for a new one, when one is to be made.
EXPORTEE const char *page_suivant(std::uint32_t graine) {
    // A challenge of a pack from a link goes on in that pack.
    const auto &lien = la_page().pack_du_lien;
    if (pilote.defi && lien &&
        std::find(lien->codes.begin(), lien->codes.end(), pilote.defi->code) != lien->codes.end()) {
        return effet_json(jouer_le_suivant_du_pack(pilote, *lien, la_page().palmares));
    }
    return effet_json(jouer_le_suivant(pilote, numeros_reussis(), graine));
}

// The link's code: the challenge being played, or the game as one.
EXPORTEE const char *page_partager() {
    std::string code;
    std::string message;
    const bool fait = code_a_partager(pilote, code, message);
    reponse.assign(1, '{');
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
    reponse.assign(1, '{');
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
        reponse.assign(1, '{');
        cle(reponse, "raison");
        chaine_json(reponse, raison);
        reponse += '}';
        return reponse.c_str();
    }
    reponse.assign(1, '[');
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

// The gallery's marks from the record: each of pack `quel`'s challenges won (see pack_choisi),
// with the best of its wins in words, and the progress.
EXPORTEE const char *page_galerie(std::int32_t quel) {
    static const t_pack aucun;
    const t_pack &pack = pack_choisi(quel) ? *pack_choisi(quel) : aucun;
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
        chaine_json(s, texte_de_la_carte(e->second));
        s += '}';
    }
    s += ']';
    cle(s, "progres");
    chaine_json(
        s, phrase_de_la_page("progres", "", reussis, static_cast<std::int32_t>(pack.codes.size())));
    s += '}';
    return repondre_json(std::move(s));
}

// What a kept challenge offers to a player who comes back (handed over with page_tampon):
// {texte: "Continuer : Défi 7", or ""}.
EXPORTEE const char *page_continuer() {
    return garde_json({}, continuer_la_partie(la_page().octets));
}

// What the record shows: {serie: the current streak's number, lignes: its words}.
EXPORTEE const char *page_record() {
    const t_date &jour = pilote.aujourd_hui;
    std::string s = "{";
    cle(s, "serie");
    joindre_nombre(s, date_valide(jour) ? serie(la_page().palmares, jour).actuelle : 0);
    cle(s, "lignes");
    s += '[';
    for (const std::string &l : lignes_du_palmares(la_page().palmares, jour)) {
        if (s.back() != '[') {
            s += ',';
        }
        chaine_json(s, l);
    }
    s += "]}";
    return repondre_json(std::move(s));
}

// A record brought from a file (handed over with page_tampon), merged in: {mise_de_cote: it was
// refused, message, texte: the record to keep}.
EXPORTEE const char *page_palmares_importer() {
    const t_garde_lue g = importer_le_palmares(la_page().octets, la_page().palmares);
    return garde_json(g, texte_du_palmares(la_page().palmares));
}

// The result of the win of the challenge being played, to share: its text with the page's
// address (`adresse`, up to its "#"), once the win is noted in the record; "" before a win.
EXPORTEE const char *page_resultat(const char *adresse) {
    const auto r = resultat_a_partager(pilote, la_page().palmares);
    return repondre_json(r ? texte_du_resultat(*r, adresse) : std::string());
}

// ---- The workshop and the player's pack ----

EXPORTEE const char *page_atelier() { return effet_json(ouvrir_l_atelier(pilote)); }

// The workshop's count for the board: {defi: whether it is one, raison: else how to make one,
// sortes: [{sorte, solutions, palier, par, code, texte}], autre: the other solution shown, each
// drop's piece and cells}.
EXPORTEE const char *page_avis() {
    const t_avis_atelier avis = avis_de_l_atelier(pilote);
    std::string s = "{";
    cle(s, "defi");
    booleen(s, avis.defi);
    cle(s, "raison");
    chaine_json(s, avis.raison);
    cle(s, "sortes");
    s += '[';
    for (const t_avis &a : avis.sortes) {
        s += s.back() == '[' ? "{" : ",{";
        cle(s, "sorte");
        chaine_json(s, ligne_de(a.sorte).nom);
        for (const auto &[nom, n] : {std::pair{"solutions", a.solutions},
                                     std::pair{"palier", a.palier}, std::pair{"par", a.par}}) {
            cle(s, nom);
            joindre_nombre(s, n);
        }
        cle(s, "code");
        chaine_json(s, a.code);
        cle(s, "texte");
        chaine_json(s, a.texte);
        s += '}';
    }
    s += ']';
    cle(s, "autre");
    s += '[';
    for (const t_placement &x : pilote.autre_solution) {
        s += s.back() == '[' ? "{" : ",{";
        cle(s, "piece");
        joindre_nombre(s, x.piece);
        const t_empreinte e = empreinte(x.piece, x.rotation);
        cle(s, "cases");
        s += '[';
        for (std::int32_t l = 0; l < e.hauteur; ++l) {
            for (std::int32_t c = 0; c < e.largeur; ++c) {
                s += s.back() == '[' ? "[" : ",[";
                joindre_nombre(s, x.ligne + l);
                s += ',';
                joindre_nombre(s, x.colonne + c);
                s += ']';
            }
        }
        s += "]}";
    }
    s += "]}";
    return repondre_json(std::move(s));
}

// The player's pack as kept (handed over with page_tampon), taken up: {mise_de_cote: it did not
// read, and is to be set aside, message: what to say}.
EXPORTEE const char *page_mon_pack_lire() {
    std::string raison;
    t_garde_lue g;
    if (!lire_mon_pack(pilote, la_page().octets, raison)) {
        g.mise_de_cote = true;
        g.message = garde_mise_de_cote("mon pack", raison);
    } else if (!raison.empty()) {
        g.message = "Mon pack : " + raison + ".";
    }
    return garde_json(g);
}

// The player's pack: {nombre, texte: its pack file, lien: its link's fragment ("pack=...")}.
EXPORTEE const char *page_mon_pack() {
    std::string s = "{";
    cle(s, "nombre");
    joindre_nombre(s, static_cast<std::int64_t>(pilote.mon_pack.size()));
    cle(s, "texte");
    chaine_json(s, texte_de_mon_pack(pilote));
    cle(s, "lien");
    chaine_json(s, std::string(DEBUT_DE_LIEN_DE_PACK) + lien_du_pack(pilote.mon_pack));
    s += '}';
    return repondre_json(std::move(s));
}
