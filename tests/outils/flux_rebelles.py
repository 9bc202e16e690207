#!/usr/bin/env python3
"""Standard streams and files that do not behave: the program must still end by itself.

Usage: flux_rebelles.py PROGRAM

- 1,200 saves and reads in one session under a limit of 16 open descriptors: every file is
  closed again, so every one of them succeeds.
- Output that cannot be written (/dev/full): no loop; the dialogue reads on to the end of its
  input, so its saves still happen, then fails (status 1, one line on standard error); --help,
  --version and --image fail the same way.
- Standard input that cannot be read (a directory): ends as the end of input does.
"""

import os
import resource
import shutil
import subprocess
import sys
import tempfile

from constats import FAUTES, SAUTE, conclure, verifier




def peu_de_descripteurs():
    resource.setrlimit(resource.RLIMIT_NOFILE, (16, 16))


def main():
    programme = os.path.abspath(sys.argv[1])
    saute = False
    with tempfile.TemporaryDirectory(prefix="plateau-flux-") as d:
        depart = subprocess.run([programme], stdin=subprocess.DEVNULL, capture_output=True,
                                cwd=d, timeout=20).stdout

        tours = 600
        entree = b"".join(b"4 f%d.xml %d\n3 f%d.xml\n" % (i % 7, i, i % 7) for i in range(tours))
        r = subprocess.run([programme], input=entree, capture_output=True, cwd=d, timeout=60,
                           preexec_fn=peu_de_descripteurs)
        verifier(r.returncode == 0, "many files: status %d" % r.returncode)
        verifier(r.stdout.count(b") effectue ...\n\n") == 2 * tours,
                 "many files: %d of %d operations reported done"
                 % (r.stdout.count(b") effectue ...\n\n"), 2 * tours))
        verifier(b"Erreur" not in r.stdout, "many files: an operation failed")
        verifier(sorted(os.listdir(d)) == ["f%d.xml" % i for i in range(7)],
                 "many files: the folder holds %s" % sorted(os.listdir(d)))

        with open("/dev/full", "wb") as plein:
            try:
                r = subprocess.run([programme], input=b"0\n1\n5\n2\n" * 50 + b"4 plein.xml 7\n",
                                   stdout=plein, stderr=subprocess.PIPE, cwd=d, timeout=20)
                verifier(r.returncode == 1 and r.stderr.count(b"\n") == 1
                         and b"plateau: " in r.stderr,
                         "output to /dev/full: status %d, %r" % (r.returncode, r.stderr))
                verifier(os.path.exists(os.path.join(d, "plein.xml")),
                         "output to /dev/full: the save at the end did not happen")
                os.remove(os.path.join(d, "plein.xml"))
                for options in (["--help"], ["--version"], ["--image", "f0.xml"]):
                    r = subprocess.run([programme] + options, stdin=subprocess.DEVNULL,
                                       stdout=plein, stderr=subprocess.PIPE, cwd=d, timeout=20)
                    verifier(r.returncode == 1 and r.stderr.count(b"\n") == 1,
                             "%s to /dev/full: status %d, %r" % (options, r.returncode, r.stderr))
            except subprocess.TimeoutExpired:
                FAUTES.append("output to /dev/full: no end within 20 s")

        # Once a write to standard output has failed for good, nothing more is written: what
        # arrives is the output's beginning, with no hole. On /dev/full, one write and no more.
        tours = b"0 1 5 2\n0 0 5\n" * 200
        complet = subprocess.run([programme], input=tours, capture_output=True, cwd=d,
                                 timeout=20).stdout
        lecture, ecriture = os.pipe()
        os.set_blocking(ecriture, False)
        p = subprocess.Popen([programme], stdin=subprocess.PIPE, stdout=ecriture,
                             stderr=subprocess.DEVNULL, cwd=d)
        os.close(ecriture)
        p.communicate(tours, timeout=20)  # nobody reads the pipe until the program has ended
        recu = b""
        while True:
            morceau = os.read(lecture, 65536)
            if not morceau:
                break
            recu += morceau
        os.close(lecture)
        verifier(p.returncode == 1 and 0 < len(recu) < len(complet) and complet.startswith(recu),
                 "non-blocking pipe: status %d, %d of %d bytes, a prefix: %s"
                 % (p.returncode, len(recu), len(complet), complet.startswith(recu)))
        if shutil.which("strace"):
            trace = os.path.join(d, "trace")
            with open("/dev/full", "wb") as plein:
                subprocess.run(["strace", "-f", "-e", "trace=write", "-o", trace, programme],
                               input=tours, stdout=plein, stderr=subprocess.DEVNULL, cwd=d,
                               timeout=60)
            with open(trace) as f:
                ecritures = [l for l in f if "write(1," in l]
            os.remove(trace)
            verifier(len(ecritures) == 1, "/dev/full: %d writes to standard output, not 1"
                     % len(ecritures))
        else:
            print("SKIP the writes to /dev/full: no strace here (Debian: strace)")
            saute = True

        fd = os.open(d, os.O_RDONLY)
        try:
            r = subprocess.run([programme], stdin=fd, capture_output=True, cwd=d, timeout=20)
        finally:
            os.close(fd)
        verifier(r.returncode == 0, "a folder as input: status %d" % r.returncode)
        verifier(r.stdout == depart, "a folder as input: not the output of an empty input")

    # Whatever else passed, a check left out makes the whole test a skipped one, which CI refuses.
    statut = conclure()
    return SAUTE if statut == 0 and saute else statut


if __name__ == "__main__":
    sys.exit(main())
