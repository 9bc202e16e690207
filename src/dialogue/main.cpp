// Entry point: command-line arguments are not used.
#include "console/console.h"
#include "dialogue.h"

int main() {
    console_preparer();
    partie();
}
