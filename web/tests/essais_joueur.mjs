// The page as a returning player meets it: the keyboard (Enter and Space drop where the cursor
// is, the focus follows it, the gallery by the arrow keys and filtered by tier, a question that
// takes only its answers), a hint's ghost that the pointer does not move, a challenge of one or
// two stages that fits both windows (its question open, before and after its win) with no
// button's words past its edges, its success, its link and its cards' titles said once, and
// coming back: the view left,
// "Continuer", and free play and a challenge that never lose each other's game.
import { env, t, verifier, ouvrirPage, recharger, message, plateauDeLaPage, sorteDuMessage,
  suivreLesIndices, defilement, fois, codeNatif, debordants } from "./commun.mjs";
import path from "node:path";

const actif = (page) => page.evaluate(() => document.activeElement === document.body ? "body"
  : document.activeElement.dataset.test || document.activeElement.id);
const fantomes = (page) => page.$$eval(".case.fantome", (els) => els.map((e) => e.dataset.ligne + "," + e.dataset.colonne).sort().join(" "));

async function clavier(contexte) {
  const page = await ouvrirPage(contexte);
  await page.click(t("onglet-defis"));
  // The gallery by the arrow keys, as its cards are laid out.
  const parRang = await page.$$eval(".galerie .carte", (cs) => cs.filter((c) => c.offsetTop === cs[0].offsetTop).length);
  const chemin = [["ArrowRight", "defi-2"], ["ArrowDown", "defi-" + (2 + parRang)], ["ArrowLeft", "defi-" + (1 + parRang)],
    ["ArrowUp", "defi-1"], ["ArrowLeft", "defi-1"], ["End", "defi-60"], ["Home", "defi-1"]];
  await page.focus(t("defi-1"));
  for (const [touche, attendu] of chemin) {
    await page.keyboard.press(touche);
    verifier((await actif(page)) === attendu, `the gallery: ${touche} goes to ${await actif(page)}, not ${attendu}`);
  }
  // Filtered by tier: only that tier's cards, the arrows among them.
  for (const [niveau, premier] of [["5", 49], ["2", 13]]) {
    await page.selectOption(t("filtre"), niveau);
    const vues = await page.$$eval(".galerie li", (ls) => ls.filter((l) => !l.hidden).map((l) => l.dataset.difficulte));
    verifier(vues.length === 12 && vues.every((d) => d === niveau), `the filter ${niveau} shows ${vues}`);
    await page.focus(t("defi-" + premier));
    await page.keyboard.press("ArrowRight");
    verifier((await actif(page)) === "defi-" + (premier + 1), `filtered by ${niveau}, the arrow goes to ${await actif(page)}`);
  }
  await page.selectOption(t("filtre"), "");
  // A challenge opened by Enter: the focus on the cursor's column, which the arrows move.
  await page.focus(t("defi-13"));
  await page.keyboard.press("Enter");
  verifier((await page.textContent("#titre-defi")).startsWith("Défi 13,") && (await actif(page)) === "colonne-0",
    "Enter on a card: the focus is on " + await actif(page));
  for (let k = 0; k < 4; ++k) await page.keyboard.press("ArrowRight");
  verifier((await actif(page)) === "colonne-4" && (await page.textContent(".colonnes button.choisie")) === "4",
    "after the arrows the focus is on " + await actif(page));
  // Enter and Space drop there, once each.
  for (const touche of ["Enter", " "]) {
    await page.keyboard.press(touche);
    const m = await sorteDuMessage(page);
    verifier(m.sorte === "pose" && m.colonne === "4" && (await page.textContent(t("coups"))).startsWith("1 coup"),
      `${JSON.stringify(touche)} on the cursor's column: ${await message(page)}, ${await page.textContent(t("coups"))}`);
    await page.keyboard.press("u");
  }
  // A hint: the focus on its column, its ghost kept while the pointer goes over another, and Enter
  // drops where it says.
  await page.keyboard.press("i");
  const indice = await sorteDuMessage(page);
  const fantome = await fantomes(page);
  verifier(indice.sorte === "indice_pose" && (await actif(page)) === "colonne-" + indice.colonne && fantome !== "",
    `after a hint in column ${indice.colonne} the focus is on ${await actif(page)}`);
  const ailleurs = (+indice.colonne + 3) % 6;
  await page.hover(t("colonne-" + ailleurs));
  await page.hover(`${t("plateau")} [data-ligne="4"][data-colonne="${ailleurs}"]`);
  verifier((await fantomes(page)) === fantome && (await message(page)).includes("colonne " + indice.colonne),
    `the pointer over column ${ailleurs} moved the hint's ghost: ${await fantomes(page)} for ${fantome}`);
  await page.keyboard.press("Enter");
  const pose = await sorteDuMessage(page);
  verifier(pose.sorte === "pose" && pose.colonne === indice.colonne, `Enter after the hint: ${await message(page)}`);
  // An open question takes only its answers: the game's keys wait (a hint, redo, the arrows, a
  // piece, a drop), Escape or n says no, o or Enter yes; and the board's lines are the game's.
  await page.keyboard.press("z");
  const avant = { coups: await page.textContent(t("coups")), apercu: await page.textContent("#apercu"),
    choisie: await page.$$eval('.piece[aria-pressed="true"]', (bs) => bs.map((b) => b.dataset.test).join()) };
  const question = await page.textContent("#question");
  verifier(await page.isVisible("#confirmation"), "z after a move does not ask");
  await page.evaluate(() => document.activeElement.blur());
  // Keys, and clicks on the game's buttons, a column, a cell and a piece.
  const gestes = ["i", "U", "ArrowRight", "1", "Space", "m", "c"].map((k) => [k, () => page.keyboard.press(k)]).concat(
    [t("indice"), t("colonne-3"), `${t("plateau")} [data-ligne="0"][data-colonne="1"]`, t("piece-2")].map((q) => [q, () => page.click(q)]));
  for (const [touche, geste] of gestes) {
    await geste();
    const apres = { coups: await page.textContent(t("coups")), apercu: await page.textContent("#apercu"),
      choisie: await page.$$eval('.piece[aria-pressed="true"]', (bs) => bs.map((b) => b.dataset.test).join()) };
    verifier(await page.isVisible("#confirmation") && (await page.textContent("#question")) === question &&
      JSON.stringify(apres) === JSON.stringify(avant) && (await sorteDuMessage(page)).sorte === "question",
      `${touche} under the question: ${await message(page)}, ${JSON.stringify(apres)}`);
  }
  for (const [non, oui] of [["Escape", "o"], ["n", "Enter"]]) {
    const coups = await page.textContent(t("coups"));
    const apercu = await page.textContent("#apercu");
    if (await page.isHidden("#confirmation")) await page.keyboard.press("z");
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press(non);
    verifier(await page.isHidden("#confirmation") && (await message(page)) === "Le défi continue." &&
      (await page.textContent(t("coups"))) === coups && (await page.textContent("#apercu")) === apercu,
      `${non} under the question: ${await message(page)}, ${await page.textContent("#apercu")}`);
    await page.keyboard.press("z");
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press(oui);
    verifier(await page.isHidden("#confirmation") && (await page.textContent(t("coups"))).startsWith("0 coup"),
      `${oui} under the question: ${await message(page)}`);
    await page.click(t("indice"));
    await page.click(t("colonne-" + (await sorteDuMessage(page)).colonne));
  }
  // Once the player acts, the pointer shows its own column again.
  await page.hover(t("colonne-" + (ailleurs + 1) % 6));
  await page.hover(t("colonne-" + ailleurs));
  verifier((await page.textContent("#apercu")).startsWith("En colonne " + ailleurs),
    "after a move the pointer's column shows nothing: " + await page.textContent("#apercu"));
  await page.close();
}

// A challenge of each kind fits each window without scrolling, before and after its win and its
// link; its success and its link are said once, and a card's title once.
async function ajustement(navigateur) {
  for (const [w, h] of [[1280, 800], [390, 844]]) {
    const contexte = await navigateur.newContext({ viewport: { width: w, height: h }, hasTouch: w < 500, isMobile: w < 500 });
    const page = await ouvrirPage(contexte);
    await page.click(t("onglet-defis"));
    const titres = await page.$$eval(".galerie .carte", (cs) => cs.map((c) => {
      const svg = decodeURIComponent(c.querySelector("img").src.split(",")[1]);
      const haut = +/viewBox="0 (\d+)/.exec(svg)[1];
      const titre = /<text[^>]*y="(\d+)"[^>]*>(Défi \d+[^<]*)</.exec(svg);
      return { carte: c.querySelector(".titre-carte").textContent, dans_l_image: titre && +titre[1] > haut ? titre[2] : "" };
    }));
    verifier(titres.every((x) => x.carte && !x.dans_l_image), `at ${w} x ${h} a card's picture shows its title again: ` +
      titres.filter((x) => x.dans_l_image).map((x) => x.dans_l_image).slice(0, 3));
    for (const defi of ["defi-13", "defi-55"]) {
      await page.click(t("onglet-defis"));
      await page.click(t(defi));
      const avant = await defilement(page);
      verifier(avant.haut <= 0 && avant.large <= 0, `at ${w} x ${h} ${defi} scrolls by ${JSON.stringify(avant)} before its win`);
      await suivreLesIndices(page);
      const victoire = await page.textContent("#texte-reussi");
      await page.click(t("partager"));
      const lien = await page.textContent(t("lien"));
      const apres = await defilement(page);
      verifier(apres.haut <= 0 && apres.large <= 0, `at ${w} x ${h} ${defi} scrolls by ${JSON.stringify(apres)} after its win`);
      verifier((await fois(page, victoire)) === 1 && (await fois(page, lien)) === 1,
        `at ${w} x ${h} the success is said ${await fois(page, victoire)} times, the link ${await fois(page, lien)}`);
      await page.click(t("recommencer"));
    }
    // A challenge in two stages, whose commands are the most: after two moves, with the restart's
    // question open, with the longest piece's name chosen, and after its win; no button's words
    // run past its edges.
    await page.click(t("onglet-defis"));
    await page.click(t("defi-37"));
    const tenir = async (quand) => {
      const d = await defilement(page);
      const trop = await debordants(page);
      verifier(d.haut <= 0 && d.large <= 0 && trop.length === 0,
        `at ${w} x ${h} challenge 37 ${quand} scrolls by ${JSON.stringify(d)}, words run past ${trop} (under the board: "${await page.textContent("#apercu")}")`);
    };
    for (let k = 0; k < 2; ++k) {
      await page.click(t("indice"));
      const colonne = t("colonne-" + (await sorteDuMessage(page)).colonne);
      await page.click(colonne);
      if (w < 500) await page.click(colonne);
    }
    await tenir("after two moves");
    await page.keyboard.press("z");
    await tenir("with its question open");
    await page.click(t("refuser"));
    await page.click(t("piece-4"));
    await tenir("with the piece 4 chosen");
    await suivreLesIndices(page);
    await tenir("after its win");
    await contexte.close();
  }
}

// Coming back: the page opens in the view it was left in; the challenge in progress is offered
// back; free play and the challenge keep their own games, and no link destroys the free game.
async function retour(contexte) {
  const page = await ouvrirPage(contexte);
  await page.click(t("piece-0"));
  await page.click(t("colonne-2"));
  const libre = await plateauDeLaPage(page);
  await page.click(t("onglet-defis"));
  verifier(await page.isHidden(t("continuer")), "with no challenge begun, Continuer is offered");
  await page.click(t("defi-13"));
  await page.click(t("indice"));
  await page.click(t("colonne-" + (await sorteDuMessage(page)).colonne));
  const defi = await plateauDeLaPage(page);
  await page.click(t("jeu-libre"));
  await page.click(t("confirmer"));
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(libre), "leaving the challenge does not give the free game back");
  await page.click(t("onglet-defis"));
  await recharger(page);
  verifier(await page.isVisible("#vue-defis"), "a reload does not open the view it was left in");
  verifier((await page.textContent(t("continuer"))) === "Continuer : Défi 13", "coming back: " + await page.textContent(t("continuer")));
  await page.click(t("continuer"));
  verifier((await page.textContent("#titre-defi")).startsWith("Défi 13,") && (await page.textContent(t("coups"))).startsWith("1 coup") &&
    JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(defi), "Continuer: " + await page.textContent("#bandeau-defi"));
  // A link, followed from free play, leaves the free game for afterwards.
  await page.click(t("jeu-libre"));
  await page.click(t("confirmer"));
  await page.evaluate((h) => { location.hash = h; }, "defi=" + codeNatif(path.join(env.PACK, "defi-07.xml")));
  await page.waitForFunction(() => location.hash === "");
  verifier((await page.textContent("#titre-defi")).startsWith("Défi 7,"), "the link plays " + await page.textContent("#titre-defi"));
  await page.click(t("jeu-libre"));
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(libre), "a link destroyed the free game: " + await plateauDeLaPage(page));
  await recharger(page);
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(libre) && await page.isVisible("#vue-jeu"),
    "after a reload the free game is not where it was left");
  await page.close();
}

export { clavier, ajustement, retour };
