// What an argument that names challenges names: a saved state, a pack file, a folder of
// challenges, a number of the pack that comes with the game, or a code; each read strictly.
#include "defis.h"

#include "texte/citation.h"
#include "fichiers/raisons.h"
#include "state/state.h"
#include "statefile/statefile.h"
#include "fichiers/lecture.h"
#include "fichiers/noms.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view NI_FICHIER_NI_CODE =
    "ce n'est ni un fichier qui existe ni un code de défi (20 caractères parmi A-Z a-z 0-9 - _)";

// A file's bytes, at most `maximum`; false with the reason, as the state's reader says it.
bool lire_octets(std::string_view nom, std::size_t maximum, std::string &octets,
                 std::string &raison) {
    int erreur = 0;
    switch (lire_fichier_entier(nom, octets, maximum, erreur)) {
    case t_lecture_entiere::lu:
        return true;
    case t_lecture_entiere::ouverture_impossible:
        raison = "ouverture impossible: " + (nom.find('\0') != std::string_view::npos
                                                 ? std::string("le nom contient un octet nul")
                                                 : raison_systeme(erreur));
        return false;
    case t_lecture_entiere::lecture_impossible:
        raison = "lecture impossible: " + raison_systeme(erreur);
        return false;
    case t_lecture_entiere::trop_long:
        break;
    }
    raison = "plus de " + std::to_string(maximum) + " octets : ni un état sauvegardé ni un pack";
    return false;
}

// A saved state opens with its first element; a pack's first line is a code or a comment.
bool ressemble_a_un_etat(std::string_view octets) {
    const std::size_t debut = octets.find_first_not_of(" \t\r\n");
    return debut == std::string_view::npos || octets[debut] == '<';
}

// A saved state's bytes as a challenge, with what the state's reader says of a refused one.
bool defi_des_octets(std::string_view nom, std::string_view octets, t_defi &d,
                     std::string &raison) {
    t_jeu j{};
    remettre_a_neuf(j);
    t_refus refus;
    if (!ouvrir_etat_octets(octets, j, refus)) {
        // A save written in place and killed halfway leaves the state before it in a copy.
        std::string copie;
        if (copie_gardee(nom, copie)) {
            refus.raison += "; l'état d'avant est gardé dans " + citer(copie);
        }
        raison =
            (refus.ligne > 0 ? "ligne " + std::to_string(refus.ligne) + ": " : "") + refus.raison;
        return false;
    }
    // A state file does not carry its kind: the generator puts it in the name (defi-49-deux-temps.xml).
    return defi_de_l_etat(j, d, raison, sorte_du_nom_de_fichier(nom));
}

// A number written in decimal digits alone, as a pack's challenge is named.
bool numero_ecrit(std::string_view texte, std::int32_t &numero) {
    if (texte.empty() ||
        !std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), numero);
    if (erreur != std::errc{}) {
        numero = -1; // too large for any pack: refused as one it does not have
    }
    return true;
}

// A folder's state files defi-N.xml, in the order of their numbers.
bool fichiers_de_defis(const std::filesystem::path &dossier, std::vector<std::string> &noms,
                       std::string &raison) {
    std::error_code erreur;
    std::filesystem::directory_iterator it(dossier, erreur);
    for (; !erreur && it != std::filesystem::directory_iterator(); it.increment(erreur)) {
        const std::string nom = it->path().filename().string();
        // defi-N.xml, or defi-N-KIND.xml for a kind other than the simple one.
        const std::size_t fin_des_chiffres = nom.find_first_not_of("0123456789", 5);
        const bool avec_sorte = fin_des_chiffres != std::string::npos &&
                                nom[fin_des_chiffres] == '-' &&
                                sorte_du_nom_de_fichier(nom) != t_sorte::simple;
        if (nom.size() > 9 && nom.starts_with("defi-") && nom.ends_with(".xml") &&
            fin_des_chiffres > 5 && (fin_des_chiffres == nom.size() - 4 || avec_sorte)) {
            noms.push_back(nom);
        }
    }
    if (erreur) {
        raison = "le dossier n'a pas pu être lu: " + raison_systeme(erreur.value());
        return false;
    }
    // By number: fewer digits first (leading zeros aside), then as text.
    auto chiffres = [](const std::string &nom) {
        const std::string_view n =
            std::string_view(nom).substr(5, nom.find_first_not_of("0123456789", 5) - 5);
        return n.substr(std::min(n.find_first_not_of('0'), n.size()));
    };
    std::sort(noms.begin(), noms.end(), [&](const std::string &a, const std::string &b) {
        const std::string_view x = chiffres(a);
        const std::string_view y = chiffres(b);
        return x.size() != y.size() ? x.size() < y.size() : x != y ? x < y : a < b;
    });
    return true;
}

void imposer_la_sorte(t_pack &pack, std::optional<t_sorte> sorte) {
    if (!sorte) {
        return;
    }
    for (std::size_t k = 0; k < pack.defis.size(); ++k) {
        changer_de_sorte(pack.defis[k], *sorte);
        pack.codes[k] = code_du_defi(pack.defis[k]);
    }
}

} // namespace

bool lire_dossier_de_defis(std::string_view dossier, t_pack_lu &lu, std::string &raison) {
    const std::filesystem::path chemin(dossier);
    const std::string pack = (chemin / "pack.txt").string();
    if (nom_existe(pack)) {
        std::string octets;
        if (!lire_octets(pack, TAILLE_MAX_PACK, octets, raison)) {
            raison = "pack.txt: " + raison;
            return false;
        }
        if (!lire_pack(octets, lu, raison)) {
            raison = "pack.txt: " + raison;
            return false;
        }
        return true;
    }
    std::vector<std::string> noms;
    if (!fichiers_de_defis(chemin, noms, raison)) {
        return false;
    }
    if (noms.empty()) {
        raison = "ce dossier n'a ni pack.txt ni fichier de défi defi-N.xml";
        return false;
    }
    if (noms.size() > DEFIS_PAR_PACK_MAX) {
        raison = "ce dossier a " + std::to_string(noms.size()) +
                 " fichiers de défi ; un pack en a au plus " + std::to_string(DEFIS_PAR_PACK_MAX);
        return false;
    }
    lu = {};
    std::vector<std::pair<std::string, std::string>> vus; // code, file
    for (std::size_t k = 0; k < noms.size(); ++k) {
        const auto numero = static_cast<std::int32_t>(k + 1);
        const std::filesystem::path fichier = chemin / noms[k];
        std::error_code erreur;
        std::string octets;
        t_defi d;
        std::string pourquoi;
        // Only a regular file is read: a FIFO of that name would wait for a writer.
        if (!std::filesystem::is_regular_file(fichier, erreur)) {
            pourquoi = "ce n'est pas un fichier ordinaire";
        } else if (lire_octets(fichier.string(), TAILLE_MAX_ETAT, octets, pourquoi) &&
                   defi_des_octets(fichier.string(), octets, d, pourquoi)) {
            std::string code = code_du_defi(d);
            const auto deja = std::find_if(vus.begin(), vus.end(),
                                           [&](const auto &v) { return v.first == code; });
            if (deja == vus.end()) {
                vus.emplace_back(code, noms[k]);
                lu.pack.defis.push_back(d);
                lu.pack.codes.push_back(std::move(code));
                continue;
            }
            pourquoi = "ce défi est déjà dans le pack (" + deja->second + ")";
        }
        lu.refusees.push_back({numero, noms[k], std::move(pourquoi)});
    }
    return true;
}

bool choisir_les_defis(const char *argument, std::optional<t_sorte> sorte, t_defis_choisis &choix,
                       std::string &raison) {
    choix = {};
    using t_quoi = t_defis_choisis::t_quoi;
    auto un_seul = [&](t_quoi quoi) {
        choix.quoi = quoi;
        if (sorte) {
            changer_de_sorte(choix.defi, *sorte);
        }
        return true;
    };
    if (argument == nullptr) {
        choix.quoi = t_quoi::pack_livre;
        choix.pack.pack = pack_livre();
        imposer_la_sorte(choix.pack.pack, sorte);
        return true;
    }
    const std::string_view nom = argument;
    if (nom_existe(nom)) {
        std::error_code erreur;
        if (std::filesystem::is_directory(nom, erreur)) {
            choix.quoi = t_quoi::dossier;
            if (!lire_dossier_de_defis(nom, choix.pack, raison)) {
                return false;
            }
            imposer_la_sorte(choix.pack.pack, sorte);
            return true;
        }
        // Read once: a FIFO gives its bytes a single time.
        std::string octets;
        if (!lire_octets(nom, std::max(TAILLE_MAX_ETAT, TAILLE_MAX_PACK), octets, raison)) {
            return false;
        }
        if (ressemble_a_un_etat(octets)) {
            return defi_des_octets(nom, octets, choix.defi, raison) && un_seul(t_quoi::un_defi);
        }
        choix.quoi = t_quoi::fichier_de_pack;
        if (!lire_pack(octets, choix.pack, raison)) {
            return false;
        }
        imposer_la_sorte(choix.pack.pack, sorte);
        return true;
    }
    if (std::int32_t numero = 0; numero_ecrit(nom, numero)) {
        if (!defi_du_pack(numero, choix.defi)) {
            raison = "le pack livré avec le jeu a " + std::to_string(pack_de_defis().size()) +
                     " défis, numérotés à partir de 1 : il n'y a pas de défi " + std::string(nom);
            return false;
        }
        choix.numero = numero;
        return un_seul(t_quoi::defi_du_pack);
    }
    if (!ressemble_a_un_code(nom)) {
        raison = NI_FICHIER_NI_CODE;
        return false;
    }
    return defi_du_code(nom, choix.defi, raison) && un_seul(t_quoi::un_defi);
}

bool lire_defi(std::string_view argument, t_defi &d, std::string &raison) {
    const std::string nom(argument);
    if (nom.find('\0') != std::string::npos) {
        raison = NI_FICHIER_NI_CODE;
        return false;
    }
    t_defis_choisis choix;
    if (!choisir_les_defis(nom.c_str(), std::nullopt, choix, raison)) {
        return false;
    }
    using t_quoi = t_defis_choisis::t_quoi;
    if (choix.quoi != t_quoi::un_defi && choix.quoi != t_quoi::defi_du_pack) {
        raison = "c'est un pack de " + std::to_string(choix.pack.pack.defis.size()) +
                 " défis, pas un seul défi";
        return false;
    }
    d = choix.defi;
    return true;
}
