// The challenges' progress file: read strictly, put aside when damaged, written by the atomic save.
#include "progres.h"

#include "console/raisons.h"
#include "defis/defis.h"
#include "statefile/systeme.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr std::string_view ENTETE = "plateau-defis 1\n";
// Far beyond what the pack and any shared codes make (a line is 23 bytes or so).
constexpr std::size_t TAILLE_MAX = std::size_t{1} << 20;
// How many names beside it a damaged file may be put aside under before none is tried.
constexpr int NOMS_DE_COTE = 100;

enum class t_relu { lu, absent, mis_de_cote, impossible };

// A name beside the file that nothing holds yet.
bool nom_de_cote(const std::string &chemin, std::string &cote) {
    for (int k = 1; k <= NOMS_DE_COTE; ++k) {
        cote = chemin;
        cote += ".illisible";
        if (k > 1) {
            cote += '-';
            cote += std::to_string(k);
        }
        if (!nom_existe(cote)) {
            return true;
        }
    }
    return false;
}

// What the file holds now, in `lus`. A damaged file is renamed aside; `message` says what the
// player should know.
t_relu relire(const std::string &chemin, t_progres &lus, std::string &message) {
    std::string octets;
    int erreur = 0;
    const t_lecture_entiere r = lire_fichier_entier(chemin, octets, TAILLE_MAX, erreur);
    if (r == t_lecture_entiere::ouverture_impossible && erreur == ENOENT) {
        return t_relu::absent;
    }
    if (r == t_lecture_entiere::ouverture_impossible ||
        r == t_lecture_entiere::lecture_impossible) {
        message = "Les progrès des défis n'ont pas pu être lus dans " + chemin + " : " +
                  raison_systeme(erreur) + " ; ils ne sont pas gardés pendant ce jeu.";
        return t_relu::impossible;
    }
    if (r == t_lecture_entiere::lu && lire_progres(octets, lus)) {
        return t_relu::lu;
    }
    std::string cote;
    if (!nom_de_cote(chemin, cote)) {
        message = "Le fichier des progrès des défis " + chemin +
                  " est abîmé, et tous les noms pour le mettre de côté sont pris : les progrès "
                  "ne sont pas gardés pendant ce jeu.";
        return t_relu::impossible;
    }
    if (std::rename(chemin.c_str(), cote.c_str()) != 0) {
        message = "Le fichier des progrès des défis " + chemin +
                  " est abîmé et n'a pas pu être mis de côté (" + raison_systeme(errno) +
                  ") : les progrès ne sont pas gardés pendant ce jeu.";
        return t_relu::impossible;
    }
    // The name last: a long one is what the message line cuts, not what happened.
    message = "Le fichier des progrès des défis était abîmé : les progrès repartent de zéro, et "
              "il est mis de côté dans " +
              cote + ".";
    return t_relu::mis_de_cote;
}

// The folders down to `dossier`, those made here for the user alone.
bool creer_dossiers(const std::filesystem::path &dossier, std::string &message) {
    std::error_code e;
    const auto etat = std::filesystem::status(dossier, e);
    if (std::filesystem::is_directory(etat)) {
        return true;
    }
    int erreur = 0;
    if (std::filesystem::exists(etat)) {
        erreur = ENOTDIR;
    } else {
        const std::filesystem::path parent = dossier.parent_path();
        if (!parent.empty() && parent != dossier && !creer_dossiers(parent, message)) {
            return false;
        }
        std::filesystem::create_directory(dossier, e);
        if (!e) {
            std::filesystem::permissions(dossier, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, e);
        }
        if (!e) {
            return true;
        }
        erreur = e.value();
    }
    message = "Le dossier des progrès des défis n'a pas pu être créé (" + dossier.string() + " : " +
              raison_systeme(erreur) + ").";
    return false;
}

// A decimal count without sign or leading zero, from 1 to 2^31 - 1.
bool compte(std::string_view texte, std::int32_t &n) {
    if (texte.empty() || texte.front() < '1' || texte.front() > '9') {
        return false;
    }
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
    return erreur == std::errc{} && fin == texte.data() + texte.size() && n >= 1;
}

} // namespace

std::string chemin_du_progres(const char *xdg_state_home, const char *home) {
    if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
        return std::string(xdg_state_home) + "/plateau/defis";
    }
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.local/state/plateau/defis";
    }
    return {};
}

std::string texte_du_progres(const t_progres &p) {
    std::string s(ENTETE);
    for (const auto &[code, coups] : p.meilleurs) {
        s += code;
        s += ' ';
        s += std::to_string(coups);
        s += '\n';
    }
    return s;
}

bool lire_progres(std::string_view texte, t_progres &p) {
    if (!texte.starts_with(ENTETE)) {
        return false;
    }
    texte.remove_prefix(ENTETE.size());
    decltype(p.meilleurs) lus;
    std::string_view precedent; // the line before's code, as written
    while (!texte.empty()) {
        const std::size_t fin = texte.find('\n');
        if (fin == std::string_view::npos) {
            return false;
        }
        const std::string_view ligne = texte.substr(0, fin);
        texte.remove_prefix(fin + 1);
        if (ligne.size() < LONGUEUR_CODE + 2 || ligne[LONGUEUR_CODE] != ' ') {
            return false;
        }
        const std::string_view code = ligne.substr(0, LONGUEUR_CODE);
        std::int32_t coups = 0;
        std::string canonique;
        std::string raison;
        // A code that reads back as a challenge, of today's version or the first: kept under the
        // code its challenge has today, so that what was solved under the first codes stays.
        if (!ressemble_a_un_code(code) || !code_canonique(code, canonique, raison) ||
            !compte(ligne.substr(LONGUEUR_CODE + 1), coups)) {
            return false;
        }
        if (!precedent.empty() && code <= precedent) {
            return false; // twice, or out of order: not this file's writer
        }
        precedent = code;
        // Two codes of the first version may name one challenge: the fewer moves.
        const auto [ici, nouveau] = lus.emplace(std::move(canonique), coups);
        ici->second = std::min(ici->second, coups);
    }
    p.meilleurs = std::move(lus);
    return true;
}

std::string charger_progres(t_progres &p, std::string chemin) {
    p.chemin = std::move(chemin);
    p.meilleurs.clear();
    p.gardable = false;
    if (p.chemin.empty()) {
        return "Sans XDG_STATE_HOME ni HOME, les progrès des défis ne sont pas gardés.";
    }
    std::string message;
    const t_relu r = relire(p.chemin, p, message);
    p.gardable = r != t_relu::impossible;
    return message;
}

std::string noter_reussite(t_progres &p, std::string_view code, std::int32_t coups) {
    if (coups < 1) {
        return {};
    }
    const auto deja = p.meilleurs.find(code);
    if (deja != p.meilleurs.end() && deja->second <= coups) {
        return {};
    }
    if (deja != p.meilleurs.end()) {
        deja->second = coups;
    } else {
        p.meilleurs.emplace(std::string(code), coups);
    }
    if (!p.gardable) {
        return {};
    }
    // Another game may have solved some since this one read the file: both are kept.
    t_progres disque;
    std::string message;
    const t_relu r = relire(p.chemin, disque, message);
    if (r == t_relu::impossible) {
        p.gardable = false;
        return message;
    }
    for (const auto &[autre, n] : disque.meilleurs) {
        const auto [ici, nouveau] = p.meilleurs.emplace(autre, n);
        if (!nouveau && n < ici->second) {
            ici->second = n;
        }
    }
    std::string echec;
    if (!creer_dossiers(std::filesystem::path(p.chemin).parent_path(), echec)) {
        return message.empty() ? echec : message + " " + echec;
    }
    const t_resultat_ecriture e = remplacer_fichier(p.chemin, texte_du_progres(p));
    if (e.issue != t_issue_ecriture::faite) {
        echec = "Les progrès des défis n'ont pas pu être enregistrés dans " + p.chemin + " : " +
                raison_systeme(e.erreur) + ".";
        return message.empty() ? echec : message + " " + echec;
    }
    return message;
}

std::optional<std::int32_t> meilleur(const t_progres &p, std::string_view code) {
    const auto i = p.meilleurs.find(code);
    if (i == p.meilleurs.end()) {
        return std::nullopt;
    }
    return i->second;
}
