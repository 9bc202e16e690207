// Entry point: the command line, then the dialogue on standard input and output.
#include "dialogue.h"

int main(int argc, char **argv) { return programme(argc, argv); }
