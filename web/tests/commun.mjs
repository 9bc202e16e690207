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

// Follows the hints to the end: a drop where the hint sets piece, rotation and column, or the piece
// it names taken off first. The number of moves played.
export async function suivreLesIndices(page, limite = 12) {
  let coups = 0;
  for (let k = 0; k < limite && !(await page.isVisible(t("reussi"))); ++k) {
    await page.click(t("indice"));
    const m = await sorteDuMessage(page);
    if (m.sorte === "indice_pose") {
      await page.click(t("colonne-" + m.colonne));
    } else if (m.sorte === "indice_retrait") {
      await page.click(t("retirer"));
    } else {
      fautes.push("hint: " + await message(page));
      break;
    }
    ++coups;
  }
  return coups;
}
