// The mark of loops that only copy or scan bytes, which a coverage-guided fuzzer skips.
#pragma once

// Marks a loop that only copies or scans bytes: a coverage-guided fuzzer learns nothing from its
// compares, which would otherwise take most of its time.
#if defined(__clang__)
#define PLATEAU_SANS_SUIVI __attribute__((no_sanitize("coverage")))
#else
#define PLATEAU_SANS_SUIVI
#endif
