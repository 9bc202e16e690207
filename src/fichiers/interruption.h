// System calls retried when a signal cuts them short.
#pragma once

#include <cerrno>

// Runs a system call again as long as a signal interrupted it (-1 with EINTR), and gives its
// last result.
template <class F> auto sans_interruption(F appel) {
    for (;;) {
        const auto r = appel();
        if (r >= 0 || errno != EINTR) {
            return r;
        }
    }
}
