// Entry point: the dialogue on standard input and output.
#include "console/console.h"
#include "dialogue.h"

int main() {
    console_preparer();
    partie();
    vider_sortie();
    return 0;
}
