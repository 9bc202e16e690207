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
