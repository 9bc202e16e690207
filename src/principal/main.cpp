// Entry point: the command line decides which front end runs.
#include "principal.h"

int main(int argc, char **argv) { return programme(argc, argv); }
