"""What a check tool finds: the faults, noted as the checks go, reported once at the end."""

FAUTES = []


def verifier(condition, texte):
    """Notes `texte` as a fault unless `condition` holds."""
    if not condition:
        FAUTES.append(texte)


def conclure(bilan="", au_plus=20):
    """Prints the faults (the first `au_plus`), then a count; the exit status."""
    for f in FAUTES[:au_plus]:
        print("FAIL " + f)
    print("%s%d problem(s)" % (bilan + ", " if bilan else "", len(FAUTES)))
    return 1 if FAUTES else 0


# Saves to /dev/full or /dev/null as root must not be able to replace the device for the whole
# machine: such runs go into a mount namespace of their own where /dev is read only.
PROTEGER = ["unshare", "-m", "--propagation", "private", "sh", "-c",
            "mount --rbind /dev /dev && mount -o remount,bind,ro /dev && exec \"$@\"", "sh"]
SAUTE = 77  # the exit status that CTest takes as a skipped test


def en_crlf(octets):
    """`octets` with every line end CR LF, as a platform whose text files end lines so writes."""
    return octets.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def commande_protegee(commande):
    """`commande`, run where /dev cannot be written when this runs as root; None when root cannot
    make such a place (the caller skips what saves to devices)."""
    import os
    import subprocess
    if not hasattr(os, "geteuid") or os.geteuid() != 0:
        return commande
    essai = subprocess.run(PROTEGER + ["true"], capture_output=True)
    return PROTEGER + commande if essai.returncode == 0 else None
