// The command line: help, version, the drawing and the picture, the full-screen game, a saved
// state to start from.
#include "principal.h"

#include "console/citation.h"
#include "console/console.h"
#include "console/raisons.h"
#include "defis/defis.h"
#include "dialogue/dialogue.h"
#include "ecran/ecran.h"
#include "images/images.h"
#include "session/commandes.h"
#include "session/session.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <string>
#include <string_view>

namespace {

constexpr std::string_view USAGE =
    "Usage : plateau [OPTION]... [FICHIER]\n"
    "        plateau --ecran [FICHIER]\n"
    "Jeu de pièces à empiler sur un plateau de 6 x 6, en dialogue sur l'entrée et la sortie\n"
    "standard. Sans FICHIER, la partie part de l'état de départ ; avec FICHIER, de l'état\n"
    "qu'une sauvegarde (choix 4 du menu) y a écrit.\n"
    "\n"
    "      --ecran    le jeu en plein écran dans un terminal (80 x 24 au moins) ; ses\n"
    "                 touches sont plus bas\n"
    "      --dessin   dessine le plateau au-dessus de chaque menu (en couleur dans un\n"
    "                 terminal, sauf si NO_COLOR est défini)\n"
    "      --image    écrit une image SVG de l'état de FICHIER sur la sortie standard, sans\n"
    "                 dialogue : plateau --image niveau.xml > niveau.svg\n"
    "      --commandes  écrit en JSON les commandes de --ecran et de la page, leurs touches,\n"
    "                 les noms des pièces et les règles, sans dialogue\n"
    "\n"
    "Les défis (DEFI : un état enregistré en jeu avec des pièces de jeu posées, ou son code) :\n"
    "      --defi [DEFI]  joue DEFI en plein écran, ou la liste des défis livrés avec le jeu\n"
    "      --sorte S  prend le défi en un temps (simple, sans --sorte) ou en deux temps\n"
    "                 (deux-temps : les pièces de départ à placer aussi, sur leurs marques)\n"
    "      --resoudre DEFI  écrit le nombre de solutions, la difficulté (1 à 5), sa mesure et\n"
    "                 les poses d'une solution la plus courte (pièce, rotation, colonne)\n"
    "      --code DEFI  écrit le code du défi, qui se partage et se donne partout à la place\n"
    "                 du fichier\n"
    "      --image --defi DEFI  écrit l'image SVG du défi : la disposition et la silhouette\n"
    "      --generer N DOSSIER [--difficulte D] [--graine S]  écrit N défis à solution unique\n"
    "                 dans DOSSIER (defi-01.xml...) et leurs codes (pack.txt), de difficulté D\n"
    "                 (sinon autant de chaque), les mêmes pour la même graine ; n'écrase\n"
    "                 jamais un fichier\n"
    "  -h, --help     affiche cette aide et termine\n"
    "      --version  affiche la version et termine\n"
    "  --             la suite est le nom du fichier, même s'il commence par -\n"
    "\n"
    "État de sortie : 0 à la fin de l'entrée (ou l'image écrite), 1 si FICHIER est refusé ou\n"
    "si la sortie standard n'a pas pu être écrite, 2 si la ligne de commande est fausse.\n";

// The keys of the full-screen game and of the page, from the table they both use: one line a
// command, its keys by name, then what it does.
std::string touches_de_l_ecran() {
    std::string s = "\nTouches de --ecran (et de la page) :\n";
    for (const t_ligne_commande &c : COMMANDES) {
        std::string touches;
        std::size_t n = 0;
        while (n < c.touches.size() && !c.touches[n].empty()) {
            ++n;
        }
        if (n > 3) {
            touches.append(c.touches[0]).append(" à ").append(c.touches[n - 1]);
        } else {
            for (std::size_t k = 0; k < n; ++k) {
                touches.append(k > 0 ? ", " : "").append(c.touches[k]);
            }
        }
        std::size_t largeur = 0;
        for (const char o : touches) {
            largeur += (static_cast<unsigned char>(o) & 0xC0) != 0x80;
        }
        s.append("  ").append(touches).append(largeur < 14 ? 16 - largeur : 2, ' ');
        s.append(c.aide).append((c.ou & DANS_LA_PAGE) == 0 ? " (écran seul)" : "").append("\n");
    }
    return s;
}

void ecrire_usage(bool erreur) {
    const std::string touches = touches_de_l_ecran();
    if (erreur) {
        ecrire_erreur(texte_local(USAGE));
        ecrire_erreur(texte_local(touches));
    } else {
        ecrire(texte_local(USAGE));
        ecrire(texte_local(touches));
    }
}

void refuser(std::string_view nom_fichier, std::int32_t ligne, std::string_view raison) {
    std::string message = "plateau: " + citer(nom_fichier) + ": ";
    if (ligne > 0) {
        message += "ligne " + std::to_string(ligne) + ": ";
    }
    message.append(raison);
    message += "\n";
    ecrire_erreur(texte_local(message));
}

// Output that could not be written is a failure of the whole run, told on standard error.
int statut_final(int statut) {
    int erreur = 0;
    if (!sortie_perdue_definitivement(erreur)) {
        return statut;
    }
    std::string message = "plateau: la sortie standard n'a pas pu etre ecrite";
    if (erreur != 0) {
        message += ": ";
        message += raison_systeme(erreur);
    }
    message += "\n";
    ecrire_erreur(texte_local(message));
    return 1;
}

// A command line that is wrong: the reason, a blank line and the usage on standard error; the
// exit status, 2.
int erreur_de_commande(std::string_view pourquoi) {
    std::string message = "plateau: ";
    message.append(pourquoi);
    message += "\n\n";
    ecrire_erreur(texte_local(message));
    ecrire_usage(true);
    return 2;
}

} // namespace

namespace {

// What the command line asks for, one at a time.
enum class t_mode { dialogue, ecran, image, resoudre, code, generer, defi };

struct t_commande_lue {
    t_mode mode = t_mode::dialogue;
    bool image = false; // with --defi: its picture
    std::vector<const char *> noms;
    std::int32_t difficulte = 0;
    bool graine_donnee = false;
    std::uint64_t graine = 0;
    std::optional<t_sorte> sorte; // --sorte: the kind a challenge is taken as
};

bool entier(std::string_view texte, std::uint64_t &valeur) {
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return erreur == std::errc{} && fin == texte.data() + texte.size() && !texte.empty();
}

// A challenge named on the command line, of the kind asked, or the line that refuses it
// (status 1).
bool defi_nomme(const char *nom, const std::optional<t_sorte> &sorte, t_defi &d) {
    std::string raison;
    if (!lire_defi(nom, d, raison)) {
        ecrire_erreur(texte_local("plateau: " + citer(nom) + ": " + raison + "\n"));
        return false;
    }
    if (sorte) {
        changer_de_sorte(d, *sorte);
    }
    return true;
}

int resoudre_defi(const char *nom, const std::optional<t_sorte> &sorte, bool code) {
    t_defi d;
    if (!defi_nomme(nom, sorte, d)) {
        return 1;
    }
    ecrire(code ? code_du_defi(d) + "\n" : texte_resolution(resoudre(d)));
    return statut_final(0);
}

// The challenges asked, written into the folder; nothing written when a name they would take is
// there already.
int generer(const t_commande_lue &c) {
    std::uint64_t nombre = 0;
    if (!entier(c.noms[0], nombre) || nombre < 1 || nombre > 999) {
        return erreur_de_commande("--generer demande un nombre de defis de 1 a 999, pas " +
                                  citer(c.noms[0]));
    }
    const std::string dossier = c.noms[1];
    std::error_code erreur;
    if (!std::filesystem::is_directory(dossier, erreur) &&
        !std::filesystem::create_directory(dossier, erreur)) {
        ecrire_erreur(texte_local(
            "plateau: " + citer(dossier) +
            ": le dossier n'a pas pu etre cree: " + raison_systeme(erreur.value()) + "\n"));
        return 1;
    }
    const auto n = static_cast<std::int32_t>(nombre);
    std::vector<std::string> chemins;
    const std::string pack = (std::filesystem::path(dossier) / NOM_DU_PACK).string();
    for (std::int32_t k = 1; k <= n + 1; ++k) {
        const std::int32_t niveau = k <= n ? (c.difficulte != 0 ? c.difficulte
                                                               : difficulte_du_pack(k, n))
                                           : 1;
        const t_sorte sorte =
            c.sorte ? *c.sorte : SORTE_DU_NIVEAU[static_cast<std::size_t>(niveau - 1)];
        chemins.push_back(k <= n ? (std::filesystem::path(dossier) /
                                    nom_de_fichier_defi(k, n, sorte))
                                       .string()
                                 : pack);
        if (nom_existe(chemins.back())) {
            ecrire_erreur(texte_local("plateau: " + citer(chemins.back()) +
                                      " existe deja: aucun defi n'est ecrit, rien n'est ecrase\n"));
            return 1;
        }
    }
    const std::uint64_t graine =
        c.graine_donnee ? c.graine
                        : static_cast<std::uint64_t>(
                              std::chrono::system_clock::now().time_since_epoch().count());
    const std::vector<t_defi> defis = generer_defis(n, c.difficulte, graine, 1, c.sorte);
    for (std::size_t k = 0; k < defis.size(); ++k) {
        const t_resultat_ecriture r = ecrire_etat_xml(defis[k].etat, chemins[k]);
        if (r.issue != t_issue_ecriture::faite) {
            ecrire_erreur(texte_local("plateau: " + citer(chemins[k]) +
                                      ": l'ecriture a echoue: " + raison_systeme(r.erreur) + "\n"));
            return 1;
        }
    }
    if (defis.size() == static_cast<std::size_t>(n)) {
        const t_resultat_ecriture r = remplacer_fichier(
            pack, texte_du_pack(defis, "plateau --generer " + std::to_string(n) +
                                           " (graine " + std::to_string(graine) +
                                           "), les plus faciles d'abord"));
        if (r.issue != t_issue_ecriture::faite) {
            ecrire_erreur(texte_local("plateau: " + citer(pack) + ": l'ecriture a echoue: " +
                                      raison_systeme(r.erreur) + "\n"));
            return 1;
        }
    }
    if (defis.size() + 1 < chemins.size()) {
        ecrire_erreur(texte_local("plateau: seulement " + std::to_string(defis.size()) +
                                  " defis sur " + std::to_string(n) +
                                  " trouves pour cette difficulte\n"));
        return 1;
    }
    ecrire(std::to_string(n) + (n > 1 ? " defis ecrits" : " defi ecrit") + " dans " + dossier +
           " (graine " + std::to_string(graine) + ")\n");
    return statut_final(0);
}

} // namespace

int programme(int argc, const char *const *argv) {
    console_preparer();
    t_commande_lue c;
    bool options_finies = false;
    int autres_qu_ecran = 0; // what --ecran does not take: the other options
    auto choisir = [&](t_mode m) {
        const bool image_du_defi = (c.mode == t_mode::image && m == t_mode::defi) ||
                                   (c.mode == t_mode::defi && m == t_mode::image);
        if (image_du_defi) {
            c.mode = t_mode::defi;
            c.image = true;
            return true;
        }
        if (c.mode != t_mode::dialogue && c.mode != m) {
            return false;
        }
        c.mode = m;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!options_finies && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--") {
                options_finies = true;
                continue;
            }
            if (argument == "--ecran") {
                if (!choisir(t_mode::ecran)) {
                    return erreur_de_commande("--ecran se donne seul, avec au plus un FICHIER");
                }
                continue;
            }
            ++autres_qu_ecran;
            std::optional<t_mode> mode;
            if (argument == "-h" || argument == "--help") {
                ecrire_usage(false);
                return statut_final(0);
            } else if (argument == "--dessin") {
                dessin_actif = true;
            } else if (argument == "--image") {
                mode = t_mode::image;
            } else if (argument == "--resoudre") {
                mode = t_mode::resoudre;
            } else if (argument == "--code") {
                mode = t_mode::code;
            } else if (argument == "--generer") {
                mode = t_mode::generer;
            } else if (argument == "--defi") {
                mode = t_mode::defi;
            } else if (argument == "--sorte") {
                t_sorte sorte = t_sorte::simple;
                if (i + 1 >= argc || !sorte_du_nom(argv[i + 1], sorte)) {
                    return erreur_de_commande("--sorte demande simple ou deux-temps");
                }
                c.sorte = sorte;
                ++i;
            } else if (argument == "--difficulte" || argument == "--graine") {
                std::uint64_t valeur = 0;
                if (i + 1 >= argc || !entier(argv[i + 1], valeur) ||
                    (argument == "--difficulte" && (valeur < 1 || valeur > NIVEAUX))) {
                    return erreur_de_commande(std::string(argument) +
                                              (argument == "--difficulte"
                                                   ? " demande 1, 2, 3, 4 ou 5"
                                                   : " demande un nombre entier positif"));
                }
                ++i;
                if (argument == "--difficulte") {
                    c.difficulte = static_cast<std::int32_t>(valeur);
                } else {
                    c.graine = valeur;
                    c.graine_donnee = true;
                }
            } else if (argument == "--commandes") {
                ecrire(textes_json());
                ecrire("\n");
                return statut_final(0);
            } else if (argument == "--version") {
                ecrire("plateau " PLATEAU_VERSION "\n");
                return statut_final(0);
            } else {
                return erreur_de_commande("option inconnue : " + std::string(argument));
            }
            if (mode && !choisir(*mode)) {
                return erreur_de_commande(std::string(argument) +
                                          " ne se donne pas avec l'option d'avant");
            }
            continue;
        }
        c.noms.push_back(argv[i]);
    }
    const std::size_t noms_voulus = c.mode == t_mode::generer ? 2 : 1;
    if (c.noms.size() > noms_voulus) {
        return erreur_de_commande(c.mode == t_mode::generer ? "--generer prend N et DOSSIER"
                                                            : "un seul FICHIER a la fois");
    }
    if ((c.difficulte != 0 || c.graine_donnee) && c.mode != t_mode::generer) {
        return erreur_de_commande("--difficulte et --graine vont avec --generer");
    }
    if (dessin_actif && c.mode != t_mode::dialogue) {
        return erreur_de_commande("--dessin va avec le dialogue");
    }
    const char *fichier = c.noms.empty() ? nullptr : c.noms[0];
    switch (c.mode) {
    case t_mode::ecran:
        if (autres_qu_ecran > 0) {
            return erreur_de_commande("--ecran se donne seul, avec au plus un FICHIER");
        }
        return jouer_a_l_ecran(fichier);
    case t_mode::defi:
        if (c.image) {
            if (fichier == nullptr) {
                return erreur_de_commande("--image --defi demande un DEFI");
            }
            t_defi d;
            if (!defi_nomme(fichier, c.sorte, d)) {
                return 1;
            }
            std::string svg;
            const t_but but = but_du_defi(d);
            std::vector<t_marque_image> marques;
            for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
                marques.push_back({but.marques[m].piece, but.marques[m].cases});
            }
            image_svg_defi(disposition(d), d.silhouette, marques, d.etat.niveau,
                           resoudre(d).difficulte, svg);
            ecrire(svg);
            return statut_final(0);
        }
        return jouer_un_defi_a_l_ecran(fichier);
    case t_mode::resoudre:
    case t_mode::code:
        if (fichier == nullptr) {
            return erreur_de_commande(
                std::string(c.mode == t_mode::code ? "--code" : "--resoudre") + " demande un DEFI");
        }
        return resoudre_defi(fichier, c.sorte, c.mode == t_mode::code);
    case t_mode::generer:
        if (c.noms.size() != 2) {
            return erreur_de_commande("--generer prend N et DOSSIER");
        }
        return generer(c);
    case t_mode::image:
        if (fichier == nullptr) {
            return erreur_de_commande("--image demande un FICHIER");
        }
        break;
    case t_mode::dialogue:
        break;
    }
    if (fichier == nullptr) {
        partie();
    } else {
        init();
        t_refus refus;
        if (ouvrir_etat(fichier, refus) != 1) {
            refuser(fichier, refus.ligne, refus.raison);
            return 1;
        }
        if (c.mode == t_mode::image) {
            affich_image_svg();
            return statut_final(0);
        }
        jouer();
    }
    terminer_sortie();
    return statut_final(0);
}
