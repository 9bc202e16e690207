"""The program at a terminal as a player has one: a pseudo-terminal of a given size and TERM, its
screen read by a terminal emulator (pyte). Each check waits until the screen shows what it must,
or a time runs out; none waits for the output to go quiet.

The program's state goes to a folder of the caller's (XDG_STATE_HOME and HOME point there), so
that a run leaves nothing in the user's home.
"""

import fcntl
import os
import select
import struct
import subprocess
import termios
import time

import pyte


class Terminal:
    """`plateau ARGS` in a pseudo-terminal of `colonnes` x `lignes` (TERM `term`, NO_COLOR when
    `couleur` is false), in folder `dossier`, its state under `etat`; `environnement` changes
    the environment after that (a variable None is taken away)."""

    def __init__(self, programme, args, dossier, etat, colonnes=80, lignes=24,
                 term="xterm-256color", couleur=True, environnement=None):
        self.maitre, self.esclave = os.openpty()
        self._taille(colonnes, lignes)
        self.modes_avant = termios.tcgetattr(self.esclave)
        env = {k: v for k, v in os.environ.items()
               if k not in ("NO_COLOR", "LC_ALL", "LANG", "XDG_STATE_HOME", "HOME")}
        env.update(TERM=term, LANG="C.UTF-8", XDG_STATE_HOME=etat, HOME=etat)
        if not couleur:
            env["NO_COLOR"] = "1"
        for nom, valeur in (environnement or {}).items():
            if valeur is None:
                env.pop(nom, None)
            else:
                env[nom] = valeur

        def terminal_de_controle():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.p = subprocess.Popen([programme] + list(args), stdin=self.esclave,
                                  stdout=self.esclave, stderr=self.esclave, cwd=dossier, env=env,
                                  preexec_fn=terminal_de_controle)
        self.ecran = pyte.Screen(colonnes, lignes)
        self.flux = pyte.ByteStream(self.ecran)
        self.brut = b""

    def _taille(self, colonnes, lignes):
        fcntl.ioctl(self.maitre, termios.TIOCSWINSZ, struct.pack("HHHH", lignes, colonnes, 0, 0))

    def lire(self, delai=0.02):
        """What the program wrote within `delai` seconds, fed to the emulator: the number of
        bytes, -1 once the terminal has nothing more to give."""
        pret, _, _ = select.select([self.maitre], [], [], delai)
        if not pret:
            return 0
        try:
            octets = os.read(self.maitre, 65536)
        except OSError:
            return -1
        if not octets:
            return -1
        self.brut += octets
        self.flux.feed(octets)
        return len(octets)

    def attendre(self, condition, au_plus=10.0):
        """Reads until `condition()` holds; whether it did before `au_plus` seconds."""
        fin = time.time() + au_plus
        while True:
            if condition():
                return True
            if time.time() > fin:
                return False
            if self.lire() <= 0 and self.p.poll() is not None:
                # The program has ended: what it wrote is all there is.
                while self.lire(0.05) > 0:
                    pass
                return condition()

    def voir(self, texte, au_plus=10.0):
        """Waits for `texte` somewhere on the screen."""
        return self.attendre(lambda: texte in self.texte(), au_plus)

    def tout_lu(self, au_plus=10.0):
        """Waits until the program has read every byte sent to it and waits for more: what it
        did with them comes before whatever is done to it afterwards (a resize, which it learns
        by a signal, and might otherwise see before a key it has read but not acted on)."""
        def en_file():
            return struct.unpack("i", fcntl.ioctl(self.esclave, termios.FIONREAD, b"\0" * 4))[0]

        def attend_une_touche():
            try:
                with open("/proc/%d/wchan" % self.p.pid, encoding="ascii") as f:
                    attente = f.read()
            except OSError:
                return True  # no such view of it: the queue alone tells
            return "poll" in attente or "select" in attente

        fait = self.attendre(lambda: en_file() == 0 and attend_une_touche(), au_plus)
        # What it drew before waiting is on its way: all of it is read.
        while self.lire(0.05) > 0:
            pass
        return fait

    def touches(self, *touches):
        for t in touches:
            os.write(self.maitre, t.encode() if isinstance(t, str) else t)

    def taille(self, colonnes, lignes):
        """The window resized: the kernel tells the program."""
        self.ecran.resize(lignes, colonnes)
        self._taille(colonnes, lignes)

    def ligne(self, y):
        return self.ecran.display[y]

    def texte(self):
        return "\n".join(self.ecran.display)

    def finir(self, au_plus=10):
        """The exit status (None when it did not end) and the terminal's modes afterwards."""
        fin = time.time() + au_plus
        while self.p.poll() is None and time.time() < fin:
            self.lire(0.05)
        tue = self.p.poll() is None
        if tue:
            self.p.kill()
        statut = self.p.wait()
        while self.lire(0.05) > 0:
            pass
        modes = termios.tcgetattr(self.esclave)
        os.close(self.esclave)
        os.close(self.maitre)
        return (None if tue else statut), modes
