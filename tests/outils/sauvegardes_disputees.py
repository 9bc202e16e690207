#!/usr/bin/env python3
"""Saves that another save, a reader or a kill meets, and saves into the program's own output,
run against the built program.

Usage: sauvegardes_disputees.py PROGRAM [--tours N] [--morts N] [--graine N] [--sans-copie]

For each way a save goes (a file replaced in one step, a file of two hard links, a folder closed
to new files with the file's copy there, one with no copy there, whose copy then goes to the
user's state folder, a file mounted on its own name):
- N rounds (500) of two programs saving two different states into the same file at the same
  moment while a third opens it: the file opens; a save reported done left its state or the
  other's; a save reported failed left no state of its own; the opening never refuses the file;
  nothing else is left beside it.
- M sessions (1,000) of a thousand saves, each killed at a random moment: the file holds one of
  the states saved, or the program refuses it naming its copy, which does. What a killed save
  left beside the file goes at a later save, and nothing is left at the end, in the state folder
  neither.
Then /dev/stdout, /dev/fd/1, /proc/self/fd/1 and a link to /dev/stdout, into a file and into a
pipe: the dialogue's output whole and in order, the state in it where the save was asked. A FIFO
that nobody reads: the save fails well within a second; one whose reader is slow gets the state
once everything printed before it is out.

As root it runs in a mount namespace of its own where /dev is read only (it saves to
/dev/stdout, and mounts a file on its own name), the closed folder's saves made by the
unprivileged user 65534, for whom a folder of mode 0555 truly takes no new file. That user runs a
copy of the program in the test's own folder, by a name relative to the folder it saves in, and
its state folder (XDG_STATE_HOME) is named through /proc/self/cwd: the folders above (a clone's,
or a temporary folder that only root can enter) may be closed to it. --sans-copie measures, and
does not judge, the closed folder where no copy exists and no state folder either: how many
kills tear the file there.
"""

import argparse
import fcntl
import multiprocessing
import os
import random
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

from constats import FAUTES, SAUTE, conclure, verifier

# The four states that the savers write, as the moves after a reset and the level. Their lengths
# differ, so that no file torn between two of them opens.
ETATS = [
    (b"0 1 0 2\n", 12),
    (b"0 1 5 3\n", 345),
    (b"", 7),
    (b"0 1 1 4\n0 1 6 0\n", 8901),
]
NOM = "f.xml"
FAIT = b"Generation fichier xml (f.xml) effectue ..."
ECHEC = b"Erreur lors de la generation fichier f.xml\n"
INVITE_NIVEAU = b"Choisir le niveau du jeu :\n"
# On a pipe the reason's letters are single Windows-1252 bytes, as the program's messages are.
NOMMEE = re.compile("; l'état d'avant est gardé dans \"([^\"]*)\"".encode("cp1252"))

PROTEGER = ["unshare", "-m", "--propagation", "private", "sh", "-c",
            "mount --rbind /dev /dev && mount -o remount,bind,ro /dev && exec \"$@\"", "sh"]
ORDINAIRE = 65534
# The copy of the program that the ordinary user runs, set once the test's folder is made.
COPIE_ORDINAIRE = None


def tour(k):
    moves, niveau = ETATS[k]
    return b"2\n" + moves + b"4 " + NOM.encode() + b" %d\n" % niveau


def devenir_ordinaire():
    os.setgroups([])
    os.setresgid(ORDINAIRE, ORDINAIRE, ORDINAIRE)
    os.setresuid(ORDINAIRE, ORDINAIRE, ORDINAIRE)


class Chemin:
    """A way a save goes, prepared in an empty folder of its own, the file holding `initial`."""

    def __init__(self, nom, dossier, ferme=False, lien=False, monte=False, copie=True, etat=True):
        self.nom, self.dossier = nom, dossier
        self.ferme, self.lien, self.monte, self.copie = ferme, lien, monte, copie
        self.fichier = os.path.join(dossier, NOM)
        # The user's state folder, beside the way's own (None: the program has none).
        self.etat = dossier + "-etat" if etat else None
        self.copies = os.path.join(self.etat, "plateau", "copies") if etat else None

    def preparer(self, initial):
        self.defaire()
        os.makedirs(self.dossier)
        if self.etat:
            os.makedirs(self.etat)
            if self.ferme and os.geteuid() == 0:
                os.chown(self.etat, ORDINAIRE, ORDINAIRE)
        with open(self.fichier, "wb") as f:
            f.write(initial)
        os.chmod(self.fichier, 0o666)
        if self.lien:
            os.link(self.fichier, os.path.join(self.dossier, "b.xml"))
        if self.ferme and self.copie:
            with open(self.fichier + "~", "wb"):
                pass
            os.chmod(self.fichier + "~", 0o666)
        if self.monte:
            source = os.path.join(self.dossier, "source.xml")
            shutil.copyfile(self.fichier, source)
            subprocess.run(["mount", "--bind", source, self.fichier], check=True)
        if self.ferme:
            os.chmod(self.dossier, 0o555)

    def defaire(self):
        if self.etat and os.path.exists(self.etat):
            shutil.rmtree(self.etat)
        if not os.path.exists(self.dossier):
            return
        if self.monte:
            subprocess.run(["umount", self.fichier], stderr=subprocess.DEVNULL)
        os.chmod(self.dossier, 0o755)
        shutil.rmtree(self.dossier)

    def attendus(self):
        """What may lie in the folder once every save has ended."""
        noms = {NOM}
        if self.lien:
            noms.add("b.xml")
        if self.monte:
            noms.add("source.xml")
        if self.ferme and self.copie:
            noms.add(NOM + "~")
        return noms

    def lancer(self, arguments, **options):
        """The program in the folder, as the user who saves there: for the ordinary user, its copy
        and its state folder by names that need no way through the folders above the test's."""
        avant = None
        env = {k: v for k, v in os.environ.items() if k not in ("XDG_STATE_HOME", "HOME")}
        if self.etat:
            env["XDG_STATE_HOME"] = self.etat
        if self.ferme and os.geteuid() == 0:
            avant = devenir_ordinaire
            arguments = [os.path.relpath(COPIE_ORDINAIRE, self.dossier)] + arguments[1:]
            if self.etat:
                env["XDG_STATE_HOME"] = "/proc/self/cwd/" + os.path.relpath(self.etat, self.dossier)
        return subprocess.Popen(arguments, cwd=self.dossier, preexec_fn=avant, env=env, **options)

    def copie_nommee(self, erreur):
        """Where the copy that the reader names in `erreur` lies, as this test sees it; None when
        it names none."""
        m = NOMMEE.search(erreur)
        if not m:
            return None
        nom = m.group(1).decode("cp1252")
        if nom.startswith("/proc/self/cwd/"):
            nom = os.path.join(self.dossier, nom[len("/proc/self/cwd/"):])
        return os.path.normpath(os.path.join(self.dossier, nom))

    def copie_admise(self, nommee):
        """Whether `nommee` is where the copy must be: beside the file, or, in a closed folder that
        holds none, in the state folder, under a name of its own (not a killed save's file)."""
        if self.ferme and not self.copie:
            return os.path.dirname(nommee) == self.copies and \
                not os.path.basename(nommee).startswith(".plateau-")
        return nommee == self.fichier + "~"

    def copies_restantes(self):
        """What the state folder holds of copies (its files left by killed saves included)."""
        return sorted(os.listdir(self.copies)) if self.copies and os.path.isdir(self.copies) else []

    def octets(self):
        with open(self.fichier, "rb") as f:
            return f.read()


def lire_jusqu_a(flux, fin, delai=20):
    """What `flux` gives until it ends with `fin`."""
    recu = b""
    limite = time.monotonic() + delai
    while not recu.endswith(fin):
        restant = limite - time.monotonic()
        if restant <= 0 or not select.select([flux], [], [], restant)[0]:
            raise TimeoutError("no %r after %r" % (fin, recu[-200:]))
        morceau = os.read(flux.fileno(), 65536)
        if not morceau:
            raise EOFError("ended before %r" % fin)
        recu += morceau
    return recu


def disputer(programme, chemin, etats, tours):
    """Two saves at the same moment and an opening between them, `tours` times."""
    bilan = {"faites": 0, "ratees": 0, "ouvertures": 0}
    for n in range(tours):
        depart = n % len(etats)
        a, b = (depart + 1) % len(etats), (depart + 2) % len(etats)
        chemin.preparer(etats[depart])
        savers = []
        for k in (a, b):
            moves, niveau = ETATS[k]
            p = chemin.lancer([programme], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
            p.stdin.write(b"2\n" + moves + b"4 " + NOM.encode() + b"\n")
            p.stdin.flush()
            savers.append((k, p))
        # Both wait at the level prompt: the two saves then start together.
        sorties = [lire_jusqu_a(p.stdout, INVITE_NIVEAU) for _, p in savers]
        for k, p in savers:
            p.stdin.write(b"%d\n" % ETATS[k][1])
            p.stdin.flush()
        lecteur = chemin.lancer([programme, "--image", NOM], stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        for k, p in savers:
            p.stdin.close()
            p.stdin = None  # ended here, for both at once
        issues = {}
        for (k, p), debut in zip(savers, sorties):
            reste, erreur = p.communicate(timeout=60)
            sortie = debut + reste
            faite, ratee = FAIT in sortie, ECHEC in sortie
            verifier(faite != ratee, "%s, round %d: the saver of state %d says %r"
                     % (chemin.nom, n, k, (faite, ratee)))
            issues[k] = faite
            bilan["faites" if faite else "ratees"] += 1
            verifier(p.returncode == 0 and not erreur,
                     "%s, round %d: status %d, %r" % (chemin.nom, n, p.returncode, erreur))
        _, erreur = lecteur.communicate(timeout=60)
        bilan["ouvertures"] += 1
        verifier(lecteur.returncode == 0,
                 "%s, round %d: the opening during the saves refused the file: %r"
                 % (chemin.nom, n, erreur))
        # The model: the file holds the state of a save reported done; with none done, the one
        # it held; never the state of a save reported failed.
        fin = chemin.octets()
        admis = [etats[k] for k, faite in issues.items() if faite] or [etats[depart]]
        verifier(fin in admis, "%s, round %d: the file holds %s, the saves said %r"
                 % (chemin.nom, n, "state %d" % etats.index(fin) if fin in etats else
                    "no state (%d bytes)" % len(fin), issues))
        noms = set(os.listdir(chemin.dossier))
        verifier(noms == chemin.attendus(), "%s, round %d: the folder holds %s"
                 % (chemin.nom, n, sorted(noms)))
        if len(FAUTES) > 20:
            break
    return bilan


def tuer(programme, chemin, etats, morts, alea, juge=True):
    """Sessions of a thousand saves, each killed at a random moment."""
    session = b"".join(tour(k % len(etats)) for k in range(1000))
    chemin.preparer(etats[2])
    # How long a save takes here: the kills fall over the first few dozen.
    debut = time.monotonic()
    p = chemin.lancer([programme], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    p.communicate(b"".join(tour(k % len(etats)) for k in range(40)), timeout=120)
    par_sauvegarde = (time.monotonic() - debut) / 40
    verifier(chemin.octets() == etats[39 % len(etats)],
             "%s: an unkilled session does not end with its last state" % chemin.nom)
    bilan = {"dechires": 0, "restes": 0, "fins_avant": 0}
    for n in range(morts):
        p = chemin.lancer([programme], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        try:
            p.stdin.write(session)
            p.stdin.close()
        except BrokenPipeError:
            pass
        time.sleep(alea.uniform(0, 30 * par_sauvegarde))
        p.kill()
        p.wait()
        if p.returncode == 0:
            bilan["fins_avant"] += 1
        octets = chemin.octets()
        if octets not in etats:
            bilan["dechires"] += 1
            if juge:
                r = chemin.lancer([programme, NOM], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                _, erreur = r.communicate(timeout=60)
                nommee = chemin.copie_nommee(erreur)
                admise = nommee is not None and chemin.copie_admise(nommee)
                copie = open(nommee, "rb").read() if admise and os.path.exists(nommee) else b""
                verifier(r.returncode == 1 and admise and copie in etats,
                         "%s, kill %d: the file is torn (%d bytes) and %s"
                         % (chemin.nom, n, len(octets),
                            "no copy is named: %r" % erreur if nommee is None else
                            "it names %s" % nommee if not admise else "its copy too"))
        noms = set(os.listdir(chemin.dossier))
        restes = [m for m in noms if m.startswith(".plateau-")]
        bilan["restes"] += 1 if restes else 0
        # A later save removes them: never more than the last few kills' at a time.
        verifier(len(restes) <= 3, "%s, kill %d: %d files left beside it"
                 % (chemin.nom, n, len(restes)))
        verifier(noms - set(restes) <= chemin.attendus() | {NOM + "~"},
                 "%s, kill %d: the folder holds %s" % (chemin.nom, n, sorted(noms)))
        if len(FAUTES) > 20:
            break
    # A save to the end: its state, and nothing beside it.
    p = chemin.lancer([programme], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    p.communicate(tour(1), timeout=60)
    verifier(chemin.octets() == etats[1], "%s: the save after the kills" % chemin.nom)
    noms = set(os.listdir(chemin.dossier))
    verifier(noms == chemin.attendus(), "%s: after the kills the folder holds %s"
             % (chemin.nom, sorted(noms)))
    verifier(chemin.copies_restantes() == [], "%s: after the kills the state folder holds %s"
             % (chemin.nom, chemin.copies_restantes()))
    return bilan


def sortie_du_programme(programme, d, etat):
    """The dialogue's output and the state saved, for a save into the program's own output."""
    with tempfile.TemporaryDirectory(dir=d) as ici:
        entree = b"0 1 0 2\n4 ref.xml 12\n"
        sortie = subprocess.run([programme], input=entree, capture_output=True, cwd=ici,
                                timeout=60).stdout
        with open(os.path.join(ici, "ref.xml"), "rb") as f:
            verifier(f.read() == etat, "the reference save is not state 0")
    return sortie


def sortie_standard(programme, d, etats):
    reference = sortie_du_programme(programme, d, etats[0])
    ici = os.path.join(d, "sortie")
    os.makedirs(ici)
    os.symlink("/dev/stdout", os.path.join(ici, "lien"))
    for nom in ("/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "lien"):
        # Where the save is asked, the state, then the rest of the dialogue.
        coupe = reference.index(b"Generation fichier xml (ref.xml)")
        attendu = (reference[:coupe] + etats[0] + reference[coupe:]).replace(
            b"ref.xml", nom.encode())
        entree = b"0 1 0 2\n4 " + nom.encode() + b" 12\n"
        fichier = os.path.join(ici, "sortie.txt")
        with open(fichier, "wb") as f:
            subprocess.run([programme], input=entree, stdout=f, cwd=ici, timeout=60)
        with open(fichier, "rb") as f:
            recu = f.read()
        verifier(recu == attendu, "%s into a file: %d bytes, %d expected%s"
                 % (nom, len(recu), len(attendu), "" if FAIT.replace(b"f.xml", nom.encode())
                    in recu else ", no success line"))
        recu = subprocess.run([programme], input=entree, capture_output=True, cwd=ici,
                              timeout=60).stdout
        verifier(recu == attendu, "%s into a pipe: %d bytes, %d expected"
                 % (nom, len(recu), len(attendu)))
        verifier(sorted(os.listdir(ici)) == ["lien", "sortie.txt"],
                 "%s: the folder holds %s" % (nom, sorted(os.listdir(ici))))
    verifier(os.path.islink("/dev/stdout"), "/dev/stdout is no longer a link")


def tube_nomme(programme, d, etats):
    ici = os.path.join(d, "tube")
    os.makedirs(ici)
    tube = os.path.join(ici, "tube")
    os.mkfifo(tube)
    entree = b"0 1 0 2\n4 tube 12\n"
    # Nobody reads it: a failure, well within a second (a deadline against a hang).
    debut = time.monotonic()
    try:
        r = subprocess.run([programme], input=entree, capture_output=True, cwd=ici, timeout=20)
        duree = time.monotonic() - debut
        verifier(b"Erreur lors de la generation fichier tube\n\n" in r.stdout and duree < 1,
                 "a FIFO that nobody reads: %.2f s, %r" % (duree, r.stdout[-120:]))
    except subprocess.TimeoutExpired:
        FAUTES.append("a FIFO that nobody reads: no end within 20 s")
        return
    # A reader that takes a page at a time: the save waits with the state half written, and
    # everything printed before it is already out.
    lecteur = os.open(tube, os.O_RDONLY | os.O_NONBLOCK)
    try:
        fcntl.fcntl(lecteur, 1031, 4096)  # F_SETPIPE_SZ: one page
        p = subprocess.Popen([programme], stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=ici)
        p.stdin.write(entree)
        p.stdin.close()
        p.stdin = None
        select.select([lecteur], [], [], 20)
        time.sleep(0.1)
        deja = b""
        while select.select([p.stdout], [], [], 0)[0]:
            morceau = os.read(p.stdout.fileno(), 65536)
            if not morceau:
                break
            deja += morceau
        verifier(deja.endswith(INVITE_NIVEAU),
                 "a slow FIFO: before the save waits, the output ends with %r" % deja[-60:])
        recu = b""
        os.set_blocking(lecteur, True)
        while True:
            morceau = os.read(lecteur, 65536)
            if not morceau:
                break
            recu += morceau
        reste = p.communicate(timeout=20)[0]
        verifier(recu == etats[0], "a slow FIFO got %d bytes" % len(recu))
        verifier(b"Generation fichier xml (tube) effectue" in reste, "a slow FIFO: no success")
    finally:
        os.close(lecteur)


def un_travail(travail):
    """The rounds (`tours`) or the kills (`morts`) on one way, in a folder and a process of its
    own: its figures and the faults it found."""
    programme, chemin, etats, tours, morts, graine = travail
    del FAUTES[:]
    figures = {"faites": 0, "ratees": 0, "ouvertures": 0, "dechires": 0, "restes": 0}
    if tours:
        figures.update(disputer(programme, chemin, etats, tours))
    if morts:
        figures.update(tuer(programme, chemin, etats, morts, random.Random(graine)))
    chemin.defaire()
    return chemin.nom, figures, list(FAUTES)


# The kills of one way go to this many folders of that way, side by side.
PARTS_DES_MORTS = 4


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("programme")
    arguments.add_argument("--tours", type=int, default=500)
    arguments.add_argument("--morts", type=int, default=1000)
    arguments.add_argument("--graine", type=int, default=29)
    arguments.add_argument("--sans-copie", action="store_true")
    options = arguments.parse_args()
    programme = os.path.abspath(options.programme)
    racine = os.geteuid() == 0
    if racine and os.environ.get("PLATEAU_ESPACE_PRIVE") != "1":
        # Into a namespace where /dev is read only, and what is mounted is seen by nobody else.
        environnement = dict(os.environ, PLATEAU_ESPACE_PRIVE="1")
        if subprocess.run(PROTEGER + ["true"], capture_output=True).returncode != 0:
            print("root without the right to make a mount namespace: skipped")
            return SAUTE
        return subprocess.run(PROTEGER + [sys.executable] + sys.argv,
                              env=environnement).returncode
    alea = random.Random(options.graine)
    global COPIE_ORDINAIRE
    with tempfile.TemporaryDirectory(prefix="plateau-disputes-") as d:
        os.chmod(d, 0o755)  # the ordinary user works in a folder below it
        if racine:
            os.makedirs(os.path.join(d, "programme"))
            COPIE_ORDINAIRE = os.path.join(d, "programme", os.path.basename(programme))
            shutil.copyfile(programme, COPIE_ORDINAIRE)
            os.chmod(COPIE_ORDINAIRE, 0o755)
        etats = []
        for k in range(len(ETATS)):
            ici = os.path.join(d, "etat%d" % k)
            os.makedirs(ici)
            subprocess.run([programme], input=tour(k), stdout=subprocess.DEVNULL, cwd=ici,
                           timeout=60, check=True)
            with open(os.path.join(ici, NOM), "rb") as f:
                etats.append(f.read())
            shutil.rmtree(ici)
        verifier(len({len(e) for e in etats}) == len(etats), "two states of the same length")

        chemins = [Chemin("replaced in one step", os.path.join(d, "renommage")),
                   Chemin("two hard links", os.path.join(d, "liens"), lien=True),
                   Chemin("a closed folder, its copy there", os.path.join(d, "ferme"),
                          ferme=True),
                   Chemin("a closed folder, its copy in the state folder",
                          os.path.join(d, "ferme-sans"), ferme=True, copie=False)]
        if racine:
            chemins.append(Chemin("a file mounted on its own name", os.path.join(d, "monte"),
                                  monte=True))
        else:
            print("not root: the mounted file is left out")
        if options.sans_copie:
            chemin = Chemin("a closed folder, no copy", os.path.join(d, "sans"), ferme=True,
                            copie=False, etat=False)
            bilan = tuer(programme, chemin, etats, options.morts, alea, juge=False)
            chemin.defaire()
            print("%s: %d kills, %d torn files" % (chemin.nom, options.morts, bilan["dechires"]))
            return 0
        # Each way's rounds in a folder and a process of their own, its kills in a few more,
        # all side by side: they share nothing but the program.
        travaux = []
        for k, chemin in enumerate(chemins):
            travaux.append((programme, chemin, etats, options.tours, 0, 0))
            for n in range(PARTS_DES_MORTS):
                part = Chemin(chemin.nom, "%s-morts%d" % (chemin.dossier, n), ferme=chemin.ferme,
                              lien=chemin.lien, monte=chemin.monte, copie=chemin.copie,
                              etat=chemin.etat is not None)
                morts = options.morts // PARTS_DES_MORTS + (n < options.morts % PARTS_DES_MORTS)
                travaux.append((programme, part, etats, 0, morts, options.graine * 100 + 10 * k + n))
        with multiprocessing.get_context("fork").Pool(len(travaux)) as groupe:
            resultats = groupe.map(un_travail, travaux)
        figures = {}
        for nom, f, fautes in resultats:
            somme = figures.setdefault(nom, {})
            for cle, valeur in f.items():
                somme[cle] = somme.get(cle, 0) + valeur
            FAUTES.extend(fautes)
        lignes = ["%s: %d rounds, %d saves done, %d failed, %d openings; %d kills, "
                  "%d torn with the copy whole, %d leaving a file beside it"
                  % (chemin.nom, options.tours, figures[chemin.nom]["faites"],
                     figures[chemin.nom]["ratees"], figures[chemin.nom]["ouvertures"],
                     options.morts, figures[chemin.nom]["dechires"], figures[chemin.nom]["restes"])
                  for chemin in chemins]
        sortie_standard(programme, d, etats)
        tube_nomme(programme, d, etats)
        for ligne in lignes:
            print(ligne)
    return conclure()


if __name__ == "__main__":
    sys.exit(main())
