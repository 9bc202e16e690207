// What the page keeps, filled with hostile values (numbers, booleans, objects, NULs, 200 KB
// strings, the names a kept console file must not have): none stops a win, the gallery or the
// console; a text that does not read is set aside under a key of its own and said once; a full
// storage's notice stays until the game can be kept again; the console's glyphs are whole.
import { t, verifier, ouvrirPage, recharger, message, suivreLesIndices, pixelsClairs } from "./commun.mjs";

const CLES = ["plateau-etat", "plateau-partie-libre", "plateau-defi-en-cours", "plateau-vue", "plateau-palmares",
  "plateau-defis-reussis", "plateau-mon-pack", "plateau-atelier", "plateau-console-fichiers"];
const HOSTILES = ["5", "true", '{"2":{"toString":1}}', "null", "[]", "\u0000", "plateau-defis 2\n\u0000\n",
  "plateau-journal 1\nx\u0000".repeat(3), "é".repeat(200 * 1024),
  JSON.stringify({ "a/b/c": "AAAA", "": "AAAA", ".": "AAAA", "/": "AAAA", "..": "AAAA", "x\u0000y": "AAAA", "t.xml": 5 })];

const lancerConsole = async (page) => {
  await page.click(t("onglet-console"));
  await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("(4)"),
    null, { timeout: 10000 }).catch(() => {});
  return (await page.textContent(t("console-texte"))).includes("(4)");
};

async function stockage(navigateur) {
  for (const hostile of HOSTILES) {
    const nom = JSON.stringify(hostile.slice(0, 24)) + (hostile.length > 24 ? "..." : "");
    const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 800 } });
    await contexte.addInitScript(([cles, v]) => {
      if (sessionStorage.getItem("rempli")) return;
      sessionStorage.setItem("rempli", "1");
      for (const c of cles) localStorage.setItem(c, v);
    }, [CLES, hostile]);
    const page = await ouvrirPage(contexte);
    await page.click(t("onglet-defis"));
    const cartes = await page.$$eval(".galerie .carte", (cs) => cs.length);
    verifier(cartes === 60 && /^0 réussi sur 60\.$/.test(await page.textContent("#progres")),
      `with ${nom} kept the gallery shows ${cartes} cards, ${await page.textContent("#progres")}`);
    await page.click(t("defi-1"));
    await suivreLesIndices(page);
    verifier(await page.isVisible(t("reussi")), `with ${nom} kept a win shows no success`);
    verifier(await lancerConsole(page), `with ${nom} kept the console does not start`);
    // What did not read is kept aside, the win is kept, and nothing is said again.
    const gardes = await page.evaluate(() => Object.keys(localStorage));
    await recharger(page);
    await page.click(t("onglet-defis"));
    verifier((await page.getAttribute(t("defi-1"), "data-reussi")) === "1", `with ${nom} kept the win is not kept`);
    const messages = (await message(page)) + (await page.textContent(t("message-console")));
    verifier(!/mis(e)? de côté|écarté/.test(messages), `with ${nom} kept, a reload says again: ${messages.slice(0, 200)}`);
    if (hostile === "5") {
      verifier(gardes.includes("plateau-palmares.illisible") && gardes.includes("plateau-console-fichiers.illisible"),
        "what did not read is not set aside: " + gardes);
    }
    await contexte.close();
  }
}

// A kept game that does not read, and a storage that refuses to keep: the game is never lost
// without a word, and the notice stays while nothing can be kept.
async function stockagePlein(contexte) {
  const page = await ouvrirPage(contexte);
  await page.evaluate(() => localStorage.setItem("plateau-etat", "plateau-journal 1\nce n'est pas un journal\n"));
  await recharger(page);
  verifier((await message(page)).includes("mise de côté") &&
    (await page.evaluate(() => localStorage.getItem("plateau-etat.illisible"))) === "plateau-journal 1\nce n'est pas un journal\n",
    "an unreadable kept game is not set aside: " + await message(page));
  // The browser refuses to keep the game: its notice stays through the next moves.
  await page.evaluate(() => {
    const vrai = Storage.prototype.setItem;
    window.rendreLeStockage = () => { Storage.prototype.setItem = vrai; };
    Storage.prototype.setItem = function (c, v) {
      if (c === "plateau-etat") throw new DOMException("plein", "QuotaExceededError");
      return vrai.call(this, c, v);
    };
  });
  for (const [piece, colonne] of [[0, 0], [1, 3], [5, 5]]) {
    await page.click(t("piece-" + piece));
    await page.click(t("colonne-" + colonne));
    verifier(await page.isVisible(t("avis-stockage")), `the full storage's notice is gone after a drop in ${colonne}`);
  }
  await page.evaluate(() => window.rendreLeStockage());
  await page.click(t("annuler"));
  verifier(await page.isHidden(t("avis-stockage")), "the notice stays once the game is kept again");
  const kept = await page.evaluate(() => localStorage.getItem("plateau-etat"));
  await recharger(page);
  verifier((await page.evaluate(() => localStorage.getItem("plateau-etat"))) === kept && (await message(page)).startsWith("La partie reprend"),
    "the game kept again is not taken up");
  await page.close();
}

// The console: its kept files with names that its folder cannot hold dropped with a sentence, the
// dialogue running; and its underscores drawn (DejaVu Sans Mono draws "_" under its line).
async function consoleGardee(contexte) {
  const page = await ouvrirPage(contexte);
  await page.evaluate(() => localStorage.setItem("plateau-console-fichiers",
    JSON.stringify({ "a/b/c": btoa("x"), "": btoa("x"), ".": btoa("x"), "..": btoa("x"), "/": btoa("x"), "bon.xml": btoa("<jeu>"),
      "abime.xml": "%%%" })));
  await recharger(page);
  verifier(await lancerConsole(page), "bad kept names stop the console");
  const dit = await page.textContent(t("message-console"));
  verifier(["« a/b/c »", "« . »", "« .. »", "« / »", "« abime.xml »"].every((n) => dit.includes(n)) && dit.includes("«  »"),
    "the bad kept files are not all said: " + dit);
  const noms = await page.$$eval(`${t("console-fichiers")} a`, (as) => as.map((a) => a.textContent));
  verifier(JSON.stringify(noms) === '["bon.xml"]', "the console's files: " + noms);
  await page.click("#terminal");
  await page.keyboard.type("1 1");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("GRAND_ESCALIER (9)"));
  // The underscore's cell of "GRAND_ESCALIER (9)", as the terminal draws it: light pixels there.
  await page.waitForFunction(() => [...document.querySelectorAll(".xterm-rows > div")]
    .some((r) => r.textContent.includes("GRAND_ESCALIER (9)")), null, { timeout: 5000 }).catch(() => {});
  const cellule = await page.evaluate(() => {
    for (const rangee of document.querySelectorAll(".xterm-rows > div")) {
      const k = rangee.textContent.indexOf("GRAND_ESCALIER (9)");
      if (k < 0) continue;
      // The character's own box across, the row's height down: what the row lets show of it.
      const noeud = document.createTreeWalker(rangee, NodeFilter.SHOW_TEXT).nextNode();
      const avant = rangee.textContent.indexOf(noeud.textContent);
      const plage = document.createRange();
      plage.setStart(noeud, k + 5 - avant);
      plage.setEnd(noeud, k + 6 - avant);
      const c = plage.getBoundingClientRect();
      const r = rangee.getBoundingClientRect();
      return { x: c.left, y: r.top, width: c.width, height: r.height };
    }
    return null;
  });
  verifier(cellule !== null, "the console's row of the large staircase is not found");
  if (cellule) {
    const clairs = await pixelsClairs(page, cellule);
    verifier(clairs >= 3, `the console draws ${clairs} pixels of "_" in its cell (${JSON.stringify(cellule)})`);
  }
  await page.close();
}

export { stockage, stockagePlein, consoleGardee };
