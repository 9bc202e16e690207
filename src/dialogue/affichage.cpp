// The pictures on standard output: the state display after every turn, the drawing above each
// menu, the SVG picture of --image.
#include "dialogue.h"

#include "console/console.h"
#include "images/images.h"
#include "state/state.h"

#include <string>

bool dessin_actif = false;

namespace {

std::string image; // reused from call to call

// What the display of the last turn was made from: the next renders only what changed.
t_affichage affichage;

} // namespace

void affich_etat_jeu() { ecrire(texte_affichage(affichage, jeu)); }

void affich_dessin_plateau(bool en_couleur) {
    image.clear();
    dessin_plateau(jeu, en_couleur, image);
    ecrire(image);
}

void affich_image_svg() {
    image.clear();
    image_svg(jeu, image);
    ecrire(image);
}
