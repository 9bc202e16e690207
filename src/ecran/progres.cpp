// The challenges' progress file: read strictly, put aside when damaged, written by the atomic save.
#include "progres.h"

#include "defis/defis.h"
#include "fichiers/lecture.h"
#include "fichiers/noms.h"
#include "fichiers/raisons.h"
#include "fichiers/sauvegarde.h"
#include "fichiers/verrou.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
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

// What the file holds, as read under the lock (`lu`, `erreur`, `octets`), in `lus`. A damaged
// file, a FIFO in its place or a link to anything but a file (a device, say) is renamed aside;
// a folder or a device itself there is left alone, and the progress not kept. `message` says
// what the player should know.
t_relu relire(const std::string &chemin, t_lecture_reguliere lu, int erreur,
              const std::string &octets, t_progres &lus, std::string &message) {
    switch (lu) {
    case t_lecture_reguliere::absent:
        return t_relu::absent;
    case t_lecture_reguliere::impossible:
        message = "Les progrès des défis n'ont pas pu être lus dans " + chemin + " : " +
                  raison_systeme(erreur) + " ; ils ne sont pas gardés pendant ce jeu.";
        return t_relu::impossible;
    case t_lecture_reguliere::autre:
        message = "Les progrès des défis n'ont pas pu être lus dans " + chemin +
                  " : ce n'est pas un fichier ordinaire ; ils ne sont pas gardés pendant ce jeu.";
        return t_relu::impossible;
    case t_lecture_reguliere::lu:
        if (lire_progres(octets, lus)) {
            return t_relu::lu;
        }
        break;
    case t_lecture_reguliere::lien:
    case t_lecture_reguliere::tube:
    case t_lecture_reguliere::trop_long:
        break;
    }
    const bool ordinaire = lu != t_lecture_reguliere::lien && lu != t_lecture_reguliere::tube;
    const std::string_view quoi = ordinaire ? " est abîmé" : " n'est pas un fichier ordinaire";
    std::string cote;
    if (!nom_de_cote(chemin, cote)) {
        message = "Le fichier des progrès des défis " + chemin + std::string(quoi) +
                  ", et tous les noms pour le mettre de côté sont pris : les progrès ne sont pas "
                  "gardés pendant ce jeu.";
        return t_relu::impossible;
    }
    if (std::rename(chemin.c_str(), cote.c_str()) != 0) {
        message = "Le fichier des progrès des défis " + chemin + std::string(quoi) +
                  " et n'a pas pu être mis de côté (" + raison_systeme(errno) +
                  ") : les progrès ne sont pas gardés pendant ce jeu.";
        return t_relu::impossible;
    }
    // The name last: a long one is what the message line cuts, not what happened.
    message = std::string("Le fichier des progrès des défis ") +
              (ordinaire ? "était abîmé" : "n'était pas un fichier ordinaire") +
              " : les progrès repartent de zéro, et il est mis de côté dans " + cote + ".";
    return t_relu::mis_de_cote;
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
    const std::string dossier = dossier_d_etat(xdg_state_home, home);
    return dossier.empty() ? dossier : dossier + "/defis";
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
        return "Sans XDG_STATE_HOME ni HOME où les garder, les progrès des défis ne sont pas "
               "gardés.";
    }
    // Read under the lock that the saves take, so that a damaged file is never put aside just
    // after another game replaced it with a good one.
    std::string message;
    t_relu r = t_relu::impossible;
    const t_resultat_ecriture e = changer_sous_verrou(
        p.chemin, TAILLE_MAX, [&](t_lecture_reguliere lu, int erreur, std::string &texte) {
            r = relire(p.chemin, lu, erreur, texte, p, message);
            return false;
        });
    if (e.issue != t_issue_ecriture::faite) {
        return "Les progrès des défis n'ont pas pu être lus dans " + p.chemin + " : " +
               raison_systeme(e.erreur) + " ; ils ne sont pas gardés pendant ce jeu.";
    }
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
    std::string echec;
    const std::string dossier = p.chemin.substr(0, p.chemin.rfind('/'));
    if (!dossier.empty() && dossier != p.chemin && !creer_dossiers(dossier)) {
        return "Le dossier des progrès des défis n'a pas pu être créé (" + dossier + " : " +
               raison_systeme(errno) + ").";
    }
    // Another game may have solved some since this one read the file: both are kept. Under the
    // lock from the read to the save, so that another game's win between the two is never lost.
    std::string message;
    const t_resultat_ecriture e = changer_sous_verrou(
        p.chemin, TAILLE_MAX, [&](t_lecture_reguliere lu, int erreur, std::string &texte) {
            t_progres disque;
            if (relire(p.chemin, lu, erreur, texte, disque, message) == t_relu::impossible) {
                p.gardable = false;
                return false;
            }
            for (const auto &[autre, n] : disque.meilleurs) {
                const auto [ici, nouveau] = p.meilleurs.emplace(autre, n);
                if (!nouveau && n < ici->second) {
                    ici->second = n;
                }
            }
            texte = texte_du_progres(p);
            return true;
        });
    if (!p.gardable) {
        return message;
    }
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
