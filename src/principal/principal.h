// The command line, read once for every front end: the options, then the dialogue, the screen or
// a tool that prints and ends.
#pragma once

// The whole program; the exit status.
int programme(int argc, const char *const *argv);
