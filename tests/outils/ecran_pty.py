"""The full-screen game at a terminal as a player has one, for every test of the screen: the
program in a pseudo-terminal of a given size and TERM, its screen read by a terminal emulator
(pyte), and what the screen shows read back (a board cell, the message line, the cursor, the
panel's choice).

Keys go in groups, as fast typing sends them, and the screen is read once the program has taken
them all and waits for the next key (the system call it is blocked in, read from /proc), or once
what is expected has appeared: never after a fixed quiet time, which a loaded machine outlasts.

The program's state goes to a folder of the caller's when one is named (XDG_STATE_HOME and HOME
point there), so that a run leaves nothing in the user's home.
"""

import fcntl
import os
import select
import struct
import subprocess
import termios
import time

import pyte

ESC = "\x1b"
CTRL_C = "\x03"
# As a terminal sends them once the program has asked for the keypad's own sequences.
GAUCHE, DROITE, HAUT, BAS = ESC + "OD", ESC + "OC", ESC + "OA", ESC + "OB"


class Terminal:
    """`plateau ARGS` in a pseudo-terminal of `colonnes` x `lignes` (TERM `term`, NO_COLOR when
    `couleur` is false), in folder `dossier`, its state under `etat` when it is not None;
    `environnement` changes the environment after that (a variable None is taken away)."""

    def __init__(self, programme, args, dossier, etat=None, colonnes=80, lignes=24,
                 term="xterm-256color", couleur=True, environnement=None):
        self.maitre, self.esclave = os.openpty()
        self.taille(colonnes, lignes, signaler=False)
        self.modes_avant = termios.tcgetattr(self.esclave)
        enleves = ("NO_COLOR", "LC_ALL", "LANG") + (("XDG_STATE_HOME", "HOME") if etat else ())
        env = {k: v for k, v in os.environ.items() if k not in enleves}
        env.update(TERM=term, LANG="C.UTF-8")
        if etat:
            env.update(XDG_STATE_HOME=etat, HOME=etat)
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
        self.vue = None  # the screen's lines, made again only after it changes
        # The system call in which the program waits for a key, as first seen once it has drawn.
        self.attente = None

    def taille(self, colonnes, lignes, signaler=True):
        """The window resized: the kernel tells the program, and its new screen is waited for."""
        fcntl.ioctl(self.maitre, termios.TIOCSWINSZ, struct.pack("HHHH", lignes, colonnes, 0, 0))
        if signaler and (colonnes, lignes) != (self.ecran.columns, self.ecran.lines):
            self.ecran.resize(lignes, colonnes)
            self.vue = None
            # The signal may not have woken the program yet: its new screen is what comes after.
            avant = len(self.brut)
            self.attendre(lambda: len(self.brut) > avant)

    def lire(self):
        """Feeds the emulator what the program has written; True when there was something. A
        poll that finds nothing first takes in what the kernel still carries to the terminal."""
        lu = False
        while select.select([self.maitre], [], [], 0)[0]:
            try:
                octets = os.read(self.maitre, 65536)
            except OSError:
                break
            if not octets:
                break
            self.brut += octets
            self.flux.feed(octets)
            self.vue = None
            lu = True
        return lu

    def appel_en_cours(self):
        """The system call that the program is blocked in, by its number and the arguments that
        are no address (poll's descriptors and time limit): ncurses waits for a key with one
        time limit and for the rest of an Escape sequence with a shorter one. None while it
        runs. Where /proc does not show the call, only whether the program sleeps."""
        try:
            with open("/proc/%d/syscall" % self.p.pid) as f:
                mots = f.read().split()
            return (mots[0], mots[2], mots[3]) if len(mots) >= 4 and mots[0] != "-1" else None
        except (OSError, IndexError):
            pass
        try:
            with open("/proc/%d/stat" % self.p.pid) as f:
                return "S" if f.read().rsplit(")", 1)[1].split()[0] == "S" else None
        except (OSError, IndexError):
            return None

    def au_repos(self):
        """The program has taken every key sent, and waits in the call where it waits for one."""
        if select.select([self.esclave], [], [], 0)[0]:
            return False  # keys still in the terminal's queue
        appel = self.appel_en_cours()
        if appel is None or appel[0] in ("1", "20"):  # running, or writing the screen
            return False
        if self.attente is None:
            if not any(l.strip() for l in self.lignes()):
                return False
            self.attente = appel  # the first wait once the screen is drawn: for a key
        return appel == self.attente

    def attendre(self, condition=None, au_plus=20.0):
        """Reads the screen until the program has taken every key sent and waits for the next,
        with `condition` (of the screen) true, or until it has ended; False when `au_plus`
        seconds pass first."""
        fin = time.monotonic() + au_plus
        while True:
            self.lire()
            if self.p.poll() is not None:
                self.lire()
                return condition is None or condition()
            if self.au_repos() and not self.lire() and (condition is None or condition()):
                return True
            if time.monotonic() > fin:
                return False
            select.select([self.maitre], [], [], 0.005)

    def voir(self, texte, au_plus=20.0):
        """Waits for `texte` somewhere on the screen."""
        return self.attendre(lambda: texte in self.texte(), au_plus)

    def touches(self, *touches):
        """Sends the keys at once, as fast typing does, and waits until the program has taken
        them all."""
        os.write(self.maitre, "".join(touches).encode())
        return self.attendre()

    def lignes(self):
        if self.vue is None:
            self.vue = self.ecran.display
        return self.vue

    def ligne(self, y):
        return self.lignes()[y]

    def texte(self):
        return "\n".join(self.lignes())

    def finir(self, au_plus=10):
        """The exit status (None when it did not end) and the terminal's modes afterwards. What
        it writes meanwhile is read, so that it never waits on a full terminal to end."""
        fin = time.monotonic() + au_plus
        while self.p.poll() is None and time.monotonic() < fin:
            self.lire()
            select.select([self.maitre], [], [], 0.05)
        tue = self.p.poll() is None
        if tue:
            self.p.kill()
        statut = self.p.wait()
        self.lire()
        modes = termios.tcgetattr(self.esclave)
        os.close(self.esclave)
        os.close(self.maitre)
        return (None if tue else statut), modes


def partie(programme, dossier, colonnes=80, lignes=24, couleur=True, args=()):
    """`plateau --ecran ARGS`, once its first screen is drawn and it waits for a key."""
    t = Terminal(programme, ["--ecran"] + list(args), dossier, None, colonnes, lignes,
                 couleur=couleur)
    t.attendre()
    return t


def geometrie(colonnes, lignes):
    """Where the board lies: cell width and height, left edge, top row (as the program has it)."""
    lc, hc = (6, 3) if colonnes >= 110 and lignes >= 36 else (4, 2)
    return lc, hc, 4, 1 + 3 * hc


def case(t, ligne, colonne):
    """The two characters shown in cell (ligne, colonne) of the board: a piece's short name, or
    for a staircase's end cell, drawn as its slope, the slope's mark and which staircase it ends,
    as the drawing at a terminal names them ("\\1", "/E"); "~" before them where the chosen
    piece's ghost shows where it would rest."""
    lc, hc, x0, y0 = geometrie(t.ecran.columns, t.ecran.lines)
    haut = y0 + (5 - ligne) * hc
    x = x0 + colonne * lc
    rangs = [t.ligne(haut + i)[x:x + lc] for i in range(hc)]
    fantome = "~" if any("░" in r for r in rangs) else ""
    milieu = (lc - 2) // 2
    for triangle, pente in (("◣", "\\"), ("◢", "/")):
        if any(triangle in r for r in rangs):
            nom = rangs[-1][milieu:milieu + 2]  # low on the slope's full part
            return fantome + pente + (nom[1] if nom.startswith("e") else nom[0])
    return fantome + rangs[hc // 2][milieu:milieu + 2]


def style_case(t, ligne, colonne):
    """The emulator's character in the middle row of a board cell, with its colours."""
    lc, hc, x0, y0 = geometrie(t.ecran.columns, t.ecran.lines)
    return t.ecran.buffer[y0 + (5 - ligne) * hc + hc // 2][x0 + colonne * lc + 1]


def message(t):
    """The message line; a long message begins on the line above it, bold as it is."""
    y = t.ecran.lines - 3
    if t.ligne(y - 1).strip() and t.ecran.buffer[y - 1][0].bold:
        return t.ligne(y - 1).rstrip() + " " + t.ligne(y).rstrip()
    return t.ligne(y).rstrip()


def voir_message(t, texte, au_plus=20.0):
    """Waits for `texte` in the message line."""
    return t.attendre(lambda: texte in message(t), au_plus)


def colonne_du_curseur(t):
    """The column whose number under the board is in reverse video; None unless exactly one."""
    lc, hc, x0, y0 = geometrie(t.ecran.columns, t.ecran.lines)
    colonnes = [c for c in range(6) if t.ecran.buffer[y0 + 6 * hc][x0 + c * lc + lc // 2].reverse]
    return colonnes[0] if len(colonnes) == 1 else None


def piece_choisie(t):
    """The piece marked ">" in the panel."""
    for ligne in t.texte().split("\n"):
        i = ligne.find(">[")
        if i >= 0 and ligne[i + 2].isdigit():
            return int(ligne[i + 2])
    return None


def clic(t, y, x):
    """A click on the screen's cell (y, x), from 0, as an xterm reports it in SGR's encoding
    (1-based): pressed, then released."""
    t.touches("\x1b[<0;%d;%dM" % (x + 1, y + 1), "\x1b[<0;%d;%dm" % (x + 1, y + 1))


def clic_case(t, ligne, colonne):
    """A click in the middle of a board cell."""
    lc, hc, x0, y0 = geometrie(t.ecran.columns, t.ecran.lines)
    clic(t, y0 + (5 - ligne) * hc + hc // 2, x0 + colonne * lc + lc // 2)
