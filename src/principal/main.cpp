// Entry point: the command line decides which front end runs.
#include "ligne_de_commande.h"

int main(int argc, char **argv) { return programme(argc, argv); }
