// The challenges in the page: the gallery, hints to a success, the next one, links shared and followed,
// new ones made in the page, and a challenge as its player meets it from start to win.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { env, t, fautes, verifier, dialogue, plateauDeLaPage, ouvrirPage, recharger, message, enregistrer,
  casesDeJeu, codeNatif, sorteDuMessage, suivreLesIndices } from "./commun.mjs";

async function defis(contexte) {
  const page = await ouvrirPage(contexte);
  // Free play: nothing to share until pieces of play lie on the board in game mode.
  verifier(!(await page.isVisible(t("partager"))), "free play at the start offers to share");
  await page.click(t("onglet-defis"));
  const cartes = await page.$$eval('[data-test^="defi-"]', (bs) => bs.map((b) => b.dataset.test).filter((n) => /^defi-\d+$/.test(n)));
  verifier(cartes.length === 60 && cartes[0] === "defi-1" && cartes[59] === "defi-60", "the gallery: " + cartes.length + " challenges");
  const images = await page.$$eval(".galerie img", (is) => is.filter((i) => i.complete && i.naturalWidth > 0).length);
  verifier(images === 60, images + " of the gallery's pictures are drawn");
  verifier((await page.textContent(t("defi-13"))).includes("difficulté 2"), "challenge 13's difficulty: " + await page.textContent(t("defi-13")));
  await page.click(t("defi-1"));
  verifier(await page.isVisible(t("plateau")), "a challenge of the gallery does not show the board");
  const silhouette = (await casesDeJeu(page)).filter(([, s]) => s).length;
  verifier(silhouette > 0, "challenge 1 shows no silhouette");
  verifier((await page.textContent(t("coups"))).startsWith("0 coup"), "moves at the start: " + await page.textContent(t("coups")));
  // The hint chooses its drop: the ghost shows at the cursor before the drop.
  await page.click(t("indice"));
  verifier((await page.$$(".case.fantome")).length > 0, "the hint shows no ghost");
  // The hint's ghost lies in the silhouette, whose hatching still shows over it.
  const sousLeFantome = await page.$$eval('.case.fantome[data-silhouette="1"]',
    (els) => els.map((e) => getComputedStyle(e).backgroundImage));
  verifier(sousLeFantome.length > 0 && sousLeFantome.every((b) => b.includes("-45deg")),
    "the silhouette is hidden under the hint's ghost: " + JSON.stringify(sousLeFantome));
  const coups = await suivreLesIndices(page);
  verifier(await page.isVisible(t("reussi")), "hints do not solve challenge 1");
  verifier((await page.textContent(t("reussi"))).includes(`Défi réussi en ${coups} coup`), "the success: " + await page.textContent(t("reussi")));
  verifier((await page.textContent(t("coups"))).startsWith(coups + " coup"), "moves after the success: " + await page.textContent(t("coups")));
  const couvertes = await casesDeJeu(page);
  verifier(couvertes.every(([j, s]) => j === s), "the pieces of play do not cover exactly the silhouette");
  // An undo takes the success back, a redo gives it again.
  await page.click(t("annuler"));
  verifier(!(await page.isVisible(t("reussi"))), "an undo leaves the success panel");
  await page.click(t("retablir"));
  verifier(await page.isVisible(t("reussi")), "a redo does not give the success back");
  // The gallery marks it, and keeps the mark after a reload.
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  verifier(await page.isVisible(t("reussi")), "a reload loses the success");
  verifier((await page.textContent("#titre-defi")).startsWith("Défi 1,"), "a reload loses the challenge");
  await page.click(t("onglet-defis"));
  verifier((await page.getAttribute(t("defi-1"), "data-reussi")) === "1", "the gallery does not mark challenge 1 solved");
  verifier((await page.getAttribute(t("defi-2"), "data-reussi")) === "0", "the gallery marks challenge 2 solved");
  await page.click(t("defi-1"));
  await suivreLesIndices(page);
  await page.click(t("defi-suivant"));
  verifier((await page.textContent("#titre-defi")).startsWith("Défi 2,"), "the next challenge: " + await page.textContent("#titre-defi"));
  // Sharing gives the link of its code, the program's own.
  await page.click(t("partager"));
  const lien = await page.getAttribute(t("lien"), "href");
  const code = codeNatif(path.join(env.PACK, "defi-02.xml"));
  verifier(lien === env.url + "#defi=" + code, "the shared link: " + lien + " for " + code);
  // A move in the challenge, kept over a reload with its count and its undo.
  await page.click(t("indice"));
  await page.click(t("colonne-" + (await sorteDuMessage(page)).colonne));
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  verifier((await page.textContent("#titre-defi")).startsWith("Défi 2,") && (await page.textContent(t("coups"))).startsWith("1 coup"),
    "a reload in a challenge: " + await page.textContent("#bandeau-defi"));
  await page.click(t("annuler"));
  verifier((await page.textContent(t("coups"))).startsWith("0 coup"), "undo after a reload in a challenge: " + await page.textContent(t("coups")));
  await page.close();

  // Links: a code plays its challenge; a wrong one says what is wrong and changes nothing.
  const code5 = codeNatif(path.join(env.PACK, "defi-05.xml"));
  const lue = await ouvrirPage(contexte, "#defi=" + code5);
  verifier((await lue.textContent("#titre-defi")).startsWith("Défi 5"), "the link of challenge 5 plays " + await lue.textContent("#bandeau-defi"));
  verifier(!(await lue.url()).includes("#defi="), "the link stays in the address, and a reload would start it again");
  const plateau5 = await plateauDeLaPage(lue);
  // Each refused link opens the challenges' view with its reason there; the whole fragment is
  // read (a NUL and what follows it too), its lengths in characters; the game stays as it was.
  const change = code5.slice(0, -1) + (code5.endsWith("A") ? "B" : "A");
  const abimes = [["defi=AAAA", "celui-ci en a 4"], ["defi=" + change, "abîmé"], ["defi=" + "!".repeat(20), "caractère 1,"],
    ["defi=" + code5 + "A", "celui-ci en a 21"], ["defi=", "celui-ci en a 0"],
    ["defi=" + code5 + "%00junk<b>", "celui-ci en a 28"], ["defi=" + "%F0%9F%98%80".repeat(3), "celui-ci en a 3"],
    ["defi=" + code5 + "%zz", "celui-ci en a 23"]];
  for (const [faux, raison] of abimes) {
    await lue.evaluate((h) => { location.hash = h; }, faux);
    await lue.waitForFunction(() => location.hash === "");
    const dit = await lue.textContent(t("message-defis"));
    verifier(await lue.isVisible("#vue-defis") && dit.startsWith("Ce lien ne porte pas un défi : ") && dit.includes(raison) &&
      dit.endsWith("rien n'a changé.") && !dit.includes("\n"), `the link #${faux}: ${dit}`);
    await lue.click(t("onglet-jeu"));
    verifier(JSON.stringify(await plateauDeLaPage(lue)) === JSON.stringify(plateau5) &&
      (await lue.textContent("#titre-defi")).startsWith("Défi 5"), `the link #${faux} changed the game`);
  }
  // Back to free play; the game in game mode with a cube on it is shared as a challenge.
  await lue.click(t("jeu-libre"));
  verifier(await lue.isHidden("#bandeau-defi"), "free play still shows the challenge");
  await lue.click(t("piece-0"));
  await lue.click(t("colonne-0"));
  await lue.click(t("mode-jeu"));
  verifier(!(await lue.isVisible(t("partager"))), "game mode with no piece of play offers to share");
  await lue.click(t("piece-2"));
  await lue.click(t("colonne-3"));
  verifier((await lue.textContent(t("partager"))) === "Partager comme défi", "free play's share button: " + await lue.textContent(t("partager")));
  await lue.click(t("partager"));
  const libre = await lue.getAttribute(t("lien"), "href");
  verifier(/#defi=[A-Za-z0-9_-]{20}$/.test(libre), "the game's link: " + libre);
  await lue.close();
  const partagee = await ouvrirPage(contexte, libre.slice(env.url.length));
  const cellulesLibres = await casesDeJeu(partagee);
  verifier(cellulesLibres.filter(([, s]) => s).length === 1 && (await partagee.getAttribute(
    `${t("plateau")} [data-ligne="0"][data-colonne="3"]`, "data-silhouette")) === "1", "the shared game's silhouette is not the cube's cell");
  verifier((await plateauDeLaPage(partagee))[5] === "1 0 0 0 0 0", "the shared game's layout: " + (await plateauDeLaPage(partagee))[5]);
  // A new challenge of the chosen difficulty, made in the page: one solution, that difficulty.
  await partagee.click(t("onglet-defis"));
  for (const difficulte of ["1", "2", "3"]) {
    await partagee.selectOption(t("difficulte"), difficulte);
    await partagee.click(t("nouveau-defi"));
    verifier((await partagee.textContent("#titre-defi")).includes("difficulté " + difficulte), "a new challenge: " + await partagee.textContent("#titre-defi"));
    await partagee.click(t("partager"));
    const nouveau = (await partagee.getAttribute(t("lien"), "href")).split("#defi=")[1];
    const r = spawnSync(env.natif, ["--resoudre", nouveau]).stdout.toString("utf8");
    verifier(r.startsWith("solutions 1\ndifficulte " + difficulte + "\n"), `a new challenge of difficulty ${difficulte}: ${r.split("\n").slice(0, 2)}`);
    verifier((await casesDeJeu(partagee)).some(([, s]) => s), "a new challenge shows no silhouette");
    await partagee.click(t("onglet-defis"));
  }
  await partagee.close();
}

// A challenge as its player meets it: only what it plays, restart and skip with questions of their
// own, the one in progress taken up from its card, the fewest moves beside the player's count, the
// board still after the win, hints marked in the gallery, a new one named by its seed; and in free
// play, x right after a drop and a staircase that keeps its rotation.
async function parcours(contexte) {
  const page = await ouvrirPage(contexte);
  const texte = (s) => page.textContent(s);
  const cachees = async (noms) => {
    const vus = [];
    for (const n of noms) if (await page.isVisible(n)) vus.push(n);
    return vus;
  };
  await page.click(t("piece-0"));
  await page.click(t("colonne-2"));
  await page.click(t("retirer"));
  verifier((await message(page)) === "Le chevalier est retiré du plateau." && (await plateauDeLaPage(page))[5] === "0 0 0 0 0 0",
    "x right after a drop: " + await message(page));
  await page.click(t("mode-jeu"));
  await page.click(t("piece-9"));
  await page.click(t("tourner"));
  await page.click(t("tourner"));
  await page.click(t("piece-7"));
  verifier((await texte(t("rotation"))) === "1", "the small staircase's rotation: " + await texte(t("rotation")));
  await page.click(t("piece-9"));
  verifier((await texte(t("rotation"))) === "3", "the large staircase chosen again turned to " + await texte(t("rotation")));
  // A challenge of one stage shows its pieces of play and its own commands, nothing of free play.
  await page.click(t("onglet-defis"));
  await page.click(t("defi-13"));
  const libres = await cachees([t("piece-0"), t("piece-1"), t("piece-3"), t("piece-6"), t("mode-jeu"), t("enregistrer"),
    t("nouvelle-partie"), 'label[for="ouvrir"]', "#mode"]);
  verifier(libres.length === 0, "a challenge shows " + libres);
  const siens = [t("piece-2"), t("piece-9"), t("recommencer"), t("defi-suivant"), t("liste"), t("jeu-libre"), t("indice")];
  const absents = [];
  for (const n of siens) if (!(await page.isVisible(n))) absents.push(n);
  verifier(absents.length === 0, "a challenge does not show " + absents);
  // (Two drops solve it: one leaves it begun.) Restart, begun: its own question and answers; no keeps the move, yes starts afresh.
  const unCoup = async () => {
    await page.click(t("indice"));
    await page.click(t("colonne-" + (await sorteDuMessage(page)).colonne));
  };
  await unCoup();
  await page.click(t("recommencer"));
  verifier(await page.isVisible("#confirmation") && (await texte("#question")) === "Recommencer ce défi ? Les coups joués seront effacés." &&
    (await texte(t("confirmer"))) === "Recommencer" && (await texte(t("refuser"))) === "Continuer ce défi",
    "restart asks: " + await texte("#confirmation"));
  await page.click(t("refuser"));
  verifier((await texte(t("coups"))).startsWith("1 coup") && (await message(page)) === "Le défi continue.", "restart declined: " + await texte(t("coups")));
  await page.click(t("recommencer"));
  await page.click(t("confirmer"));
  verifier((await texte(t("coups"))).startsWith("0 coup") && (await message(page)) === "Le défi reprend du début.", "restart: " + await texte(t("coups")));
  // Back to the gallery and to the card again: the challenge goes on where it was.
  await unCoup();
  await page.click(t("liste"));
  verifier(await page.isVisible("#vue-defis") && (await page.getAttribute(t("defi-13"), "data-en-cours")) === "1", "the list: the card in progress is not marked");
  await page.click(t("defi-13"));
  verifier((await texte(t("coups"))).startsWith("1 coup") && (await message(page)) === "Défi 13 reprend où il en était.",
    "the card of the challenge in progress: " + await texte(t("coups")) + ", " + await message(page));
  // Skipping it, begun and not solved, asks too; then the next one.
  await page.click(t("defi-suivant"));
  verifier((await texte("#question")) === "Passer au défi suivant ? Celui-ci n'est pas réussi.", "skip asks: " + await texte("#question"));
  await page.click(t("confirmer"));
  verifier((await texte("#titre-defi")).startsWith("Défi 14,"), "skipped to " + await texte("#titre-defi"));
  verifier((await texte(t("coups"))).includes("(par "), "no par beside the count: " + await texte(t("coups")));
  // Solved: the fewest beside the count and the hints on the win; the board takes nothing more.
  await suivreLesIndices(page);
  const gagne = await plateauDeLaPage(page);
  verifier(/^Défi réussi en \d+ coups? .*le moins possible.* Avec \d+ indices?\.$/.test(await texte("#texte-reussi")), "the win says " + await texte("#texte-reussi"));
  // The column's button says it takes nothing (aria-disabled) but still answers a click, as a cell does.
  await page.click(t("colonne-0"), { force: true });
  await page.click(`${t("plateau")} [data-ligne="5"][data-colonne="5"]`);
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(gagne) && await page.isVisible(t("reussi")),
    "after the win a click on a column changed the board or hid the success");
  verifier((await page.$$(".case.fantome")).length === 0 && (await page.$$('.piece[aria-pressed="true"]')).length === 0,
    "after the win a piece is chosen or its ghost drawn");
  verifier((await message(page)).startsWith("Le défi est réussi : "), "a drop after the win: " + await message(page));
  verifier(await page.isVisible(t("defi-suivant")) && await page.isEnabled(t("annuler")) && await page.isVisible(t("liste")),
    "after the win the next challenge, undo or the list are not offered");
  // The gallery: each card's fewest, and this win's record marked as made with hints.
  await page.click(t("onglet-defis"));
  verifier((await texte(`${t("defi-14")} .par`)).startsWith("le moins possible : ") &&
    (await page.getAttribute(t("defi-14"), "data-mention")) === "au_par" &&
    (await texte(`${t("defi-14")} .fait`)) === "✓ au par : " + (await texte(`${t("defi-14")} .par`)).slice(20) + ", avec indices",
    "the card of challenge 14: " + await texte(t("defi-14")));
  verifier((await page.getAttribute(t("defi-13"), "data-reussi")) === "0", "a challenge skipped is marked solved");
  // A new challenge is named by its seed, never by a number like the pack's.
  await page.click(t("nouveau-defi"));
  verifier(/^Défi de la graine \d+, difficulté \d \([a-zî]+\)$/.test(await texte("#titre-defi")), "a new challenge's title: " + await texte("#titre-defi"));
  await page.close();
}
// A challenge in two stages as its player meets it: its marks drawn with their pieces' outlines
// over the board (ghost and all) and named to a screen reader, its starting pieces and game mode
// first, a marked piece refused off its mark, the dead end after an early game mode said with the
// way back, and the gallery's tier, par and mark.
async function deuxTemps(contexte) {
  const page = await ouvrirPage(contexte);
  await page.click(t("onglet-defis"));
  verifier((await page.textContent(`${t("defi-55")} .niveau`)) === "difficulté 5 (maître)" &&
    (await page.textContent(`${t("defi-55")} .par`)).startsWith("le moins possible : "), "card 55: " + await page.textContent(t("defi-55")));
  await page.click(t("defi-55"));
  const marques = await page.$$eval("[data-marque]", (cs) => cs.map((c) => [+c.dataset.ligne, +c.dataset.colonne, +c.dataset.marque, c.getAttribute("aria-label")]));
  verifier(marques.length > 0 && marques.every(([, , , nom]) => nom.includes(", marque de ")), "the marks' cells: " + JSON.stringify(marques.slice(0, 2)));
  const dessus = await page.evaluate(() => {
    const m = document.getElementById("marques");
    return m.querySelectorAll("svg path, svg rect, svg polygon").length > 0 && getComputedStyle(m).pointerEvents === "none" &&
      m.compareDocumentPosition(document.getElementById("cases")) === Node.DOCUMENT_POSITION_PRECEDING;
  });
  verifier(dessus, "the marks are not drawn over the board's cells");
  // The first stage: the starting pieces and game mode; the pieces of play wait.
  const vues = await page.$$eval(".piece", (bs) => bs.filter((b) => b.offsetParent !== null).map((b) => +b.dataset.test.slice(6)));
  verifier(JSON.stringify(vues) === "[0,1,3,4,5,6]" && await page.isVisible(t("mode-jeu")), "the first stage offers pieces " + vues);
  // The knight anywhere but at its mark is refused, with the challenge's reason.
  const chevalier = marques.filter(([, , p]) => p === 0).map(([, c]) => c);
  const ailleurs = [0, 1, 2, 3, 4, 5].find((c) => !chevalier.includes(c));
  await page.click(t("piece-0"));
  await page.click(t("colonne-" + ailleurs));
  verifier(/(le chevalier ne va qu'à sa marque|c'est la marque d|le chevalier tomberait)/.test(await message(page)) && (await plateauDeLaPage(page)).join(" ").split("0").length === 37,
    "the knight off its mark: " + await message(page));
  // The column it is refused in shows the refused ghost, not the piece resting there.
  verifier((await page.$$(".case.fantome")).length === 0 && (await page.$$(`.case.refusee[data-colonne="${ailleurs}"]`)).length === 6,
    `the knight refused in column ${ailleurs} is drawn there as a drop`);
  // Game mode at once is a dead end: the hint says so and how to go back, and undo does.
  await page.click(t("mode-jeu"));
  await page.click(t("indice"));
  const impasse = await message(page);
  verifier(impasse.startsWith("Cette disposition ne peut plus réussir : ") && impasse.includes("Annulez (u)") &&
    (await sorteDuMessage(page)).sorte === "indice_sans_issue", "an early game mode: " + impasse);
  await page.click(t("annuler"));
  verifier(await page.isVisible(t("mode-jeu")) && await page.isEnabled(t("mode-jeu")), "undo does not go back before game mode");
  await suivreLesIndices(page);
  verifier(await page.isVisible(t("reussi")), "hints do not solve challenge 55");
  await page.click(t("onglet-defis"));
  verifier((await page.getAttribute(t("defi-55"), "data-mention")) === "au_par" &&
    (await page.textContent(`${t("defi-55")} .fait`)).startsWith("✓ au par : "), "card 55 after its win: " + await page.textContent(`${t("defi-55")} .fait`));
  await page.close();
}

export { defis, parcours, deuxTemps };
