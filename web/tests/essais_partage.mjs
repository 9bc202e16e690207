// A reason to come back, in the page: the day's challenge (its button, #jour, #jour=DATE) on the
// player's calendar, the streak and the record, a result to share that spoils nothing, the record
// exported and imported; the maker's count per kind after every move, its link when a kind has
// one solution, its other solution drawn; my pack, its link and file; a pack's link played with
// its own gallery, progress and order.
import { env, t, verifier, ouvrirPage, recharger, message, suivreLesIndices, codeNatif, plateauDeLaPage } from "./commun.mjs";
import fs from "node:fs";
import path from "node:path";

const JOUR = new Date("2027-01-02T12:00:00"); // a Saturday: tier 4, in two stages
const ecrireDans = (nom, texte) => { const f = path.join(env.dossier, nom); fs.writeFileSync(f, texte); return f; };
async function telecharge(page, selecteur) {
  const [d] = await Promise.all([page.waitForEvent("download"), page.click(selecteur)]);
  return fs.readFileSync(await d.path(), "utf8");
}

async function jour(navigateur) {
  const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  await contexte.clock.setFixedTime(JOUR);
  const page = await ouvrirPage(contexte);
  await page.click(t("onglet-defis"));
  verifier((await page.textContent(t("serie"))) === "0", "the streak at first: " + await page.textContent(t("serie")));
  await page.click(t("defi-du-jour"));
  verifier((await page.textContent("#titre-defi")) === "Défi du jour 2027-01-02, difficulté 4 (expert)",
    "the day's challenge: " + await page.textContent("#titre-defi"));
  // The key c shows its code, the program's own for that day when it has the option.
  await page.keyboard.press("c");
  const code = (await message(page)).replace(/^Code du défi : /, "");
  const natif = codeNatif("--jour", "2027-01-02");
  verifier(/^[A-Za-z0-9_-]{20}$/.test(code) && (natif === "" || natif === code), `the day's code: ${code}, natively ${natif}`);
  await suivreLesIndices(page);
  await page.click(t("partager-resultat"));
  const resultat = await page.textContent(t("resultat"));
  verifier(new RegExp("^Défi du jour 2027-01-02 · expert · \\d+ coups? \\(par \\d+\\) · (sans indice|\\d+ indices?) · série 1\\n" +
    env.url.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "#jour=2027-01-02\\n$").test(resultat) && !resultat.includes(code),
  "the result to share: " + JSON.stringify(resultat));
  // The next day, by its link: the streak goes on; a day missed ends it.
  await contexte.clock.setFixedTime(new Date("2027-01-03T09:00:00"));
  await page.evaluate(() => { location.hash = "jour"; });
  await page.waitForFunction(() => location.hash === "");
  verifier((await page.textContent("#titre-defi")).startsWith("Défi du jour 2027-01-03, difficulté 5 (maître)"), "#jour: " + await page.textContent("#titre-defi"));
  await suivreLesIndices(page);
  await page.click(t("onglet-defis"));
  const record = await page.textContent(t("record"));
  verifier((await page.textContent(t("serie"))) === "2" && record.includes("Série : 2 jours") && record.includes("expert : 1 réussi") &&
    record.includes("maître : 1 réussi"), "the record: " + record);
  // Another day's link plays that day, and counts for no streak; a date that is none is refused.
  for (const [fragment, attendu] of [["jour=2026-12-31", "Défi du jour 2026-12-31, difficulté 3"], ["jour=2027-02-30", null],
    ["jour=2027-01-0", null], ["jour=2027-01-02%00", null]]) {
    await page.evaluate((h) => { location.hash = h; }, fragment);
    await page.waitForFunction(() => location.hash === "");
    if (attendu) verifier((await page.textContent("#titre-defi")).startsWith(attendu), `#${fragment}: ${await page.textContent("#titre-defi")}`);
    else verifier(await page.isVisible("#vue-defis") && (await page.textContent(t("message-defis"))).startsWith("Ce lien ne porte pas un jour : "),
      `#${fragment}: ${await page.textContent(t("message-defis"))}`);
  }
  await contexte.clock.setFixedTime(new Date("2027-01-05T09:00:00"));
  await recharger(page);
  await page.click(t("onglet-defis"));
  verifier((await page.textContent(t("serie"))) === "0" && (await page.textContent(t("record"))).includes("la plus longue : 2 jours"),
    "a day missed: " + await page.textContent(t("record")));
  // Exported, imported elsewhere: the same record; a file that is none changes nothing.
  const texte = await telecharge(page, t("exporter"));
  verifier(texte.startsWith("plateau-defis 2\n") && texte.includes("jour 2027-01-03\n"), "the record exported: " + texte.slice(0, 80));
  const ailleurs = await navigateur.newContext({ viewport: { width: 1280, height: 800 } });
  await ailleurs.clock.setFixedTime(new Date("2027-01-03T20:00:00"));
  const autre = await ouvrirPage(ailleurs);
  await autre.click(t("onglet-defis"));
  await autre.setInputFiles(t("importer"), ecrireDans("faux.txt", "plateau-defis 2\ndefi x\n"));
  await autre.waitForFunction(() => document.querySelector('[data-test="message-defis"]').textContent !== "");
  verifier((await autre.textContent(t("message-defis"))).startsWith("Ce fichier n'est pas un palmarès (ligne 2") &&
    (await autre.textContent(t("serie"))) === "0", "a bad record imported: " + await autre.textContent(t("message-defis")));
  await autre.setInputFiles(t("importer"), ecrireDans("palmares.txt", texte));
  await autre.waitForFunction(() => document.querySelector('[data-test="message-defis"]').textContent.startsWith("Palmarès importé"));
  verifier((await autre.textContent(t("serie"))) === "2", "the record imported: " + await autre.textContent(t("record")));
  await recharger(autre);
  await autre.click(t("onglet-defis"));
  verifier((await autre.textContent(t("serie"))) === "2", "the record imported is not kept");
  await ailleurs.close();
  await contexte.close();
}

async function atelier(contexte) {
  const page = await ouvrirPage(contexte);
  await page.click(t("onglet-defis"));
  await page.click(t("creer-defi"));
  const solutions = () => page.$$eval(`${t("solutions")} li[data-sorte]`, (ls) => Object.fromEntries(ls.map((l) => [l.dataset.sorte, +l.dataset.solutions])));
  verifier(await page.isVisible(t("solutions")) && Object.keys(await solutions()).length === 0, "the workshop at first counts " + JSON.stringify(await solutions()));
  await page.click(t("piece-0"));
  await page.click(t("colonne-0"));
  await page.click(t("mode-jeu"));
  await page.click(t("piece-9"));
  await page.click(t("colonne-2"));
  const avant = await solutions();
  verifier(avant.simple > 1 && avant["deux-temps"] > 1, "the workshop's count: " + JSON.stringify(avant));
  await page.click(t("autre-solution"));
  const autre = await page.$$(".case.autre");
  verifier(autre.length > 0 && (await message(page)).includes("une autre solution"), "the other solution: " + await message(page));
  await page.click(t("annuler"));
  verifier((await page.$$(".case.autre")).length === 0, "the other solution stays after a move");
  // A board of one solution (a challenge of the pack, opened there): its link, into my pack.
  await page.setInputFiles(t("ouvrir"), path.join(env.PACK, "defi-07.xml"));
  await page.waitForFunction(() => document.querySelector('[data-test="solutions"] li[data-sorte="simple"]'));
  verifier((await solutions()).simple === 1, "defi-07 in the workshop: " + JSON.stringify(await solutions()));
  const code7 = codeNatif(path.join(env.PACK, "defi-07.xml"));
  await page.click(t("partager-simple"));
  verifier((await page.getAttribute(t("lien"), "href")) === env.url + "#defi=" + code7, "the workshop's link: " + await page.getAttribute(t("lien"), "href"));
  await page.click(t("ajouter-au-pack"));
  verifier((await message(page)) === "Ajouté à mon pack (1 défi).", "added to my pack: " + await message(page));
  await page.click(t("onglet-defis"));
  await page.click(t("defi-3"));
  await page.click(t("ajouter-au-pack"));
  await page.click(t("pack-lien"));
  const code3 = codeNatif(path.join(env.PACK, "defi-03.xml"));
  const lien = await page.getAttribute(t("lien"), "href");
  verifier(lien === env.url + "#pack=" + code7 + "." + code3, "my pack's link: " + lien);
  const fichier = await telecharge(page, t("fichier-pack"));
  verifier(fichier.split("\n").filter((l) => l && !l.startsWith("#")).join(" ") === code7 + " " + code3, "my pack's file: " + fichier);
  await recharger(page);
  await page.click(t("pack-lien"));
  verifier((await page.getAttribute(t("lien"), "href")) === lien, "my pack is not kept");
  // A pack's link, one of its codes damaged: its own gallery, the bad one said, played in order.
  const abime = code3.slice(0, -1) + (code3.endsWith("A") ? "B" : "A");
  await page.evaluate((h) => { location.hash = h; }, "pack=" + code3 + "." + abime + "." + code7);
  await page.waitForFunction(() => location.hash === "");
  const cartes = await page.$$eval("#galerie-lien .carte", (cs) => cs.map((c) => c.dataset.test));
  verifier(await page.isVisible("#pack-du-lien") && JSON.stringify(cartes) === '["lien-defi-1","lien-defi-2"]' &&
    (await page.textContent(t("message-defis"))).includes("Le code 2 est écarté"), "a pack's link: " + cartes + ", " + await page.textContent(t("message-defis")));
  await page.click(t("lien-defi-1"));
  // Named as its card is, though the pack that comes with the game holds it too.
  verifier((await page.textContent("#titre-defi")).startsWith("Défi 1 du lien,"), "a link's card played: " + await page.textContent("#titre-defi"));
  await suivreLesIndices(page);
  await page.click(t("defi-suivant"));
  verifier((await plateauDeLaPage(page)).join() !== "" && (await page.textContent("#titre-defi")).startsWith("Défi 2 du lien,"),
    "the next in the link's pack: " + await page.textContent("#titre-defi"));
  await page.click(t("onglet-defis"));
  verifier((await page.textContent("#progres-lien")) === "1 réussi sur 2." &&
    (await page.getAttribute(t("lien-defi-1"), "data-reussi")) === "1", "the link's gallery: " + await page.textContent("#progres-lien"));
  await page.close();
}

export { jour, atelier };
