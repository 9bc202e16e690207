// What every group of the page's checks shares: the place of the site, the native program and the
// temporary folder, the faults found, and the ways a player's acts and the page's state are read
// (through the page's data-test marks).
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

// Set once by navigateur.mjs before any group runs: url, natif, dossier, PACK, AXE, navigateur.
export const env = {};
export const t = (n) => `[data-test="${n}"]`;
export const fautes = [];
export const verifier = (ok, texte) => { if (!ok) fautes.push(texte); };

// The native dialogue fed `reponses`, then a save: its file, and the board that opening it shows.
export function dialogue(reponses) {
  const d = fs.mkdtempSync(path.join(env.dossier, "natif-"));
  spawnSync(env.natif, [], { input: reponses + "4 natif.xml 0\n", cwd: d });
  const octets = fs.readFileSync(path.join(d, "natif.xml"));
  const plateau = spawnSync(env.natif, [path.join(d, "natif.xml")], { input: "" }).stdout
    .toString("latin1").split("\n").slice(0, 6).map((l) => l.trim());
  fs.rmSync(d, { recursive: true, force: true });
  return { octets, plateau };
}

export async function plateauDeLaPage(page) {
  const cases = await page.$$eval(`${t("plateau")} [data-code]`,
    (els) => els.map((e) => [+e.dataset.ligne, +e.dataset.colonne, e.dataset.code]));
  const lignes = [[], [], [], [], [], []];
  for (const [l, c, v] of cases) lignes[5 - l][c] = v;
  return lignes.map((l) => l.join(" "));
}

// A page of the site (`suite` after its address: a link's fragment), once its first board is drawn;
// whatever reaches the browser's console is a fault.
export async function ouvrirPage(contexte, suite = "") {
  const page = await contexte.newPage();
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warning") fautes.push("browser console: " + m.text());
  });
  page.on("pageerror", (e) => fautes.push("page error: " + e.message));
  await page.goto(env.url + suite);
  await page.waitForSelector(`${t("plateau")} [data-code]`, { timeout: 15000 });
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  return page;
}
export async function recharger(page) {
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
}

export const message = (page) => page.textContent(t("message"));

export async function enregistrer(page, nom, niveau) {
  await page.click(t("enregistrer"));
  await page.fill(t("nom-fichier"), nom);
  if (niveau !== undefined && await page.isVisible(t("niveau"))) await page.fill(t("niveau"), String(niveau));
  const [telechargement] = await Promise.all([page.waitForEvent("download"), page.click(t("valider"))]);
  verifier(telechargement.suggestedFilename() === nom, "the download is named " + telechargement.suggestedFilename());
  return fs.readFileSync(await telechargement.path());
}

// The cells of the board that pieces of play cover, by the table of the cells' texts.
let textesDesCases = null;
const deJeu = (code) => {
  textesDesCases ??= JSON.parse(spawnSync(env.natif, ["--commandes"]).stdout.toString("utf8")).cases;
  return /^(Cu|e1|e2|E |[\\/][12E])$/.test(textesDesCases[+code]);
};
export async function casesDeJeu(page) {
  return page.$$eval(`${t("plateau")} [data-code]`, (els) => els.map((e) => [e.dataset.code, e.dataset.silhouette === "1"]))
    .then((l) => l.map(([code, s]) => [deJeu(code), s]));
}
export const codeNatif = (...args) => spawnSync(env.natif, ["--code", ...args]).stdout.toString("utf8").trim();

// The kind of the message line's sentence and its values, as the module gave them.
export const sorteDuMessage = (page) => page.$eval(t("message"), (m) => ({ ...m.dataset }));

// Follows the hints to the end: a drop where the hint sets piece, rotation and column, the piece
// it names taken off first, or game mode when the hint says so. The number of moves played.
export async function suivreLesIndices(page, limite = 14) {
  let coups = 0;
  for (let k = 0; k < limite && !(await page.isVisible(t("reussi"))); ++k) {
    await page.click(t("indice"));
    const m = await sorteDuMessage(page);
    if (m.sorte === "indice_pose") {
      await page.click(t("colonne-" + m.colonne));
    } else if (m.sorte === "indice_retrait") {
      await page.click(t("retirer"));
    } else if (m.sorte === "indice_passer_en_jeu") {
      await page.click(t("mode-jeu"));
      continue;
    } else {
      fautes.push("hint: " + await message(page));
      break;
    }
    ++coups;
  }
  return coups;
}

// Whether the page fits its window: nothing to scroll, either way.
export const defilement = (page) => page.evaluate(() => ({
  haut: document.documentElement.scrollHeight - window.innerHeight,
  large: document.documentElement.scrollWidth - window.innerWidth }));

// The buttons in sight whose words run past their inside (padding included): their names.
export const debordants = (page) => page.$$eval("button", (bs) => bs.filter((b) => b.offsetParent !== null &&
  (b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight)).map((b) => b.dataset.test || b.id));

// How many pixels of a part of the page, as the screen shows it, are light (for light text on a
// dark ground): the screenshot read back in the page through a canvas.
export async function pixelsClairs(page, clip) {
  const png = (await page.screenshot({ clip })).toString("base64");
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let k = 0; k < d.length; k += 4) n += d[k] + d[k + 1] + d[k + 2] > 384 ? 1 : 0;
    return n;
  }, png);
}

// Every part of the page's text, as a reader sees it: how many times `texte` is in it.
export const fois = (page, texte) => page.evaluate((x) => document.body.innerText.split(x).length - 1, texte);
