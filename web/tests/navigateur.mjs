#!/usr/bin/env node
// The page as its player meets it, in a real headless browser: node navigateur.mjs SITE PROGRAM
// Serves SITE on 127.0.0.1 and drives Chromium (found on PATH, or $PLATEAU_CHROMIUM) through
// the page's data-test marks: a game played with clicks, a refused drop, undo and redo, a save
// compared with the native PROGRAM's, refused and accepted files, a reload, the typical turn in
// the console view, a storm of clicks and keys, and a reload with the network cut. No message
// may reach the browser's console.
import { createRequire } from "node:module";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const ici = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(path.join(ici, "..", "x.js"))("playwright-core");
const [site, natif] = process.argv.slice(2).map((p) => path.resolve(p));
const t = (n) => `[data-test="${n}"]`;
const fautes = [];
const verifier = (ok, texte) => { if (!ok) fautes.push(texte); };
const dossier = fs.mkdtempSync(path.join(os.tmpdir(), "plateau-navigateur-"));

// The native dialogue fed `reponses`, then a save: its file, and the board that opening it shows.
function dialogue(reponses) {
  const d = fs.mkdtempSync(path.join(dossier, "natif-"));
  spawnSync(natif, [], { input: reponses + "4 natif.xml 0\n", cwd: d });
  const octets = fs.readFileSync(path.join(d, "natif.xml"));
  const plateau = spawnSync(natif, [path.join(d, "natif.xml")], { input: "" }).stdout
    .toString("latin1").split("\n").slice(0, 6).map((l) => l.trim());
  fs.rmSync(d, { recursive: true, force: true });
  return { octets, plateau };
}

async function plateauDeLaPage(page) {
  const cases = await page.$$eval(`${t("plateau")} [data-code]`,
    (els) => els.map((e) => [+e.dataset.ligne, +e.dataset.colonne, e.dataset.code]));
  const lignes = [[], [], [], [], [], []];
  for (const [l, c, v] of cases) lignes[5 - l][c] = v;
  return lignes.map((l) => l.join(" "));
}

function chromiumDuSysteme() {
  if (process.env.PLATEAU_CHROMIUM) return process.env.PLATEAU_CHROMIUM;
  for (const d of (process.env.PATH || "").split(":")) {
    for (const nom of ["chromium", "chromium-browser"]) {
      if (fs.existsSync(path.join(d, nom))) return path.join(d, nom);
    }
  }
  return "/usr/bin/chromium";
}

const serveur = spawn("python3", ["-m", "http.server", "0", "--bind", "127.0.0.1", "-d", site],
  { stdio: ["ignore", "pipe", "pipe"] });
const url = await new Promise((resoudre, rejeter) => {
  const lu = (b) => { const m = /port (\d+)/.exec(b.toString()); if (m) resoudre(`http://127.0.0.1:${m[1]}/`); };
  serveur.stdout.on("data", lu);
  serveur.stderr.on("data", lu);
  setTimeout(() => rejeter(new Error("the server did not start")), 5000);
});
const navigateur = await chromium.launch({ executablePath: chromiumDuSysteme(), headless: true,
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync"] });

async function ouvrirPage(contexte) {
  const page = await contexte.newPage();
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warning") fautes.push("browser console: " + m.text());
  });
  page.on("pageerror", (e) => fautes.push("page error: " + e.message));
  await page.goto(url);
  await page.waitForSelector(`${t("plateau")} [data-code]`, { timeout: 15000 });
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  return page;
}

const message = (page) => page.textContent(t("message"));

async function enregistrer(page, nom, niveau) {
  await page.click(t("enregistrer"));
  await page.fill(t("nom-fichier"), nom);
  if (niveau !== undefined && await page.isVisible(t("niveau"))) await page.fill(t("niveau"), String(niveau));
  const [telechargement] = await Promise.all([page.waitForEvent("download"), page.click(t("valider"))]);
  verifier(telechargement.suggestedFilename() === nom, "the download is named " + telechargement.suggestedFilename());
  return fs.readFileSync(await telechargement.path());
}

async function partie(contexte) {
  const page = await ouvrirPage(contexte);
  // A game played with clicks.
  for (const [piece, colonne] of [[0, 0], [5, 2], [3, 2]]) {
    await page.click(t("piece-" + piece));
    await page.click(t("colonne-" + colonne));
  }
  // A refused drop, with its sentence; the board stays.
  const avant = await plateauDeLaPage(page);
  await page.click(t("piece-1"));
  await page.click(t("colonne-0"));
  verifier((await message(page)) === "Rien ne peut être posé sur le chevalier.", "refused drop: " + await message(page));
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(avant), "a refused drop changed the board");
  await page.click(t("mode-jeu"));
  await page.click(t("piece-9"));
  await page.click(t("tourner"));
  await page.click(t("tourner"));
  verifier((await page.textContent(t("rotation"))) === "3", "rotation shown: " + await page.textContent(t("rotation")));
  await page.click(t("colonne-3"));
  // Undo and redo.
  const pose = await plateauDeLaPage(page);
  await page.click(t("annuler"));
  verifier((await plateauDeLaPage(page))[5] === "1 0 6 0 0 0", "undo: " + (await plateauDeLaPage(page))[5]);
  await page.click(t("retablir"));
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(pose), "redo gives another board");
  const voulu = dialogue("0 1 0 0\n0 1 5 2\n0 1 3 2\n1 1 9 3 3\n");
  verifier(JSON.stringify(pose) === JSON.stringify(voulu.plateau), "the board differs from the dialogue's: " + pose + " / " + voulu.plateau);
  // A save: the bytes of the dialogue's.
  const octets = await enregistrer(page, "partie.xml");
  verifier(octets.equals(voulu.octets), "the download differs from the dialogue's save");
  fs.writeFileSync(path.join(dossier, "partie.xml"), octets);
  // A reload comes back to the same state.
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(pose), "a reload lost the board");
  verifier((await page.textContent("#mode")).includes("en jeu"), "a reload lost the mode");
  // A refused file shows its line and reason; an accepted one is opened back.
  await page.click(t("nouvelle-partie"));
  await page.click(t("confirmer"));
  verifier((await plateauDeLaPage(page))[5] === "0 0 0 0 0 0", "new game: the board is not empty");
  fs.writeFileSync(path.join(dossier, "abime.xml"), octets.toString("latin1").replace("<ligne>0</ligne>", "<ligne>3</ligne>"), "latin1");
  await page.setInputFiles(t("ouvrir"), path.join(dossier, "abime.xml"));
  await page.waitForFunction(() => document.querySelector('[data-test="message"]').textContent.includes("ligne"));
  verifier((await message(page)).startsWith("abime.xml, ligne 11 :"), "refused file: " + await message(page));
  verifier((await plateauDeLaPage(page))[5] === "0 0 0 0 0 0", "a refused file changed the board");
  await page.setInputFiles(t("ouvrir"), path.join(dossier, "partie.xml"));
  await page.waitForFunction(() => document.querySelector('[data-test="message"]').textContent.includes("ouverte"));
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(pose), "the file opened back differs");
  // Every control is reachable by Tab and names itself.
  const sansNom = await page.$$eval("button, input, select", (els) => els.filter((e) =>
    !e.hidden && e.offsetParent !== null && !(e.getAttribute("aria-label") || e.textContent.trim() || (e.labels && e.labels.length))).length);
  verifier(sansNom === 0, sansNom + " control(s) without a label");
  await page.close();
}

async function console_(contexte) {
  const page = await ouvrirPage(contexte);
  await page.click(t("onglet-console"));
  await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("(4)"));
  await page.click("#terminal");
  await page.keyboard.type("1 1 9 3 2");
  await page.keyboard.press("Enter");
  await page.keyboard.type("4 t.xml");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("Generation fichier xml (t.xml)"));
  const texte = await page.textContent(t("console-texte"));
  verifier(texte.includes("\n0 0 22 22 27 0 \n"), "the console's typical turn does not reach 0 0 22 22 27 0");
  await page.waitForSelector(`${t("console-fichiers")} a`);
  const noms = await page.$$eval(`${t("console-fichiers")} a`, (as) => as.map((a) => a.textContent));
  verifier(noms.includes("t.xml"), "the console's files: " + noms);
  const [telechargement] = await Promise.all([page.waitForEvent("download"),
    page.click(`${t("console-fichiers")} a:text-is("t.xml")`)]);
  const d = fs.mkdtempSync(path.join(dossier, "t-"));
  spawnSync(natif, [], { input: "1 1 9 3 2\n4 t.xml\n", cwd: d });
  verifier(fs.readFileSync(await telechargement.path()).equals(fs.readFileSync(path.join(d, "t.xml"))),
    "the console's save differs from the native dialogue's");
  // Ctrl-D ends it.
  await page.click("#terminal");
  await page.keyboard.press("Control+D");
  await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.length > 0);
  await page.waitForTimeout(300);
  verifier((await page.textContent("#terminal")).includes("Le dialogue est terminé"), "Ctrl-D does not end the dialogue");
  await page.close();
}

async function tempete(contexte, nombre = 2000) {
  const page = await ouvrirPage(contexte);
  let graine = 20261222;
  const hasard = (n) => { graine = (graine * 1103515245 + 12345) % 2147483648; return graine % n; };
  const touches = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "r", "Enter", "x", "u", "U", "m",
    "Escape", "?", "s", "n", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Delete"];
  const boutons = ["tourner", "retirer", "mode-jeu", "annuler", "retablir", "nouvelle-partie", "confirmer",
    "refuser", "aide"];
  // A control hidden or disabled at that moment takes no click, as a player's finds nothing.
  const cliquer = async (selecteur) => {
    const el = await page.$(selecteur);
    if (el && await el.isVisible() && await el.isEnabled()) await el.click();
  };
  for (let k = 0; k < nombre; ++k) {
    const sorte = hasard(10);
    if (sorte < 4) {
      await page.keyboard.press(touches[hasard(touches.length)]);
    } else if (sorte < 6) {
      await cliquer(t("colonne-" + hasard(6)));
    } else if (sorte < 8) {
      await cliquer(t("piece-" + hasard(10)));
    } else if (sorte < 9) {
      await cliquer(t(boutons[hasard(boutons.length)]));
    } else {
      await cliquer(`${t("plateau")} [data-ligne="${hasard(6)}"][data-colonne="${hasard(6)}"]`);
    }
  }
  await page.keyboard.press("Escape");
  const plateau = await plateauDeLaPage(page);
  const enJeu = (await page.textContent("#mode")).includes("en jeu");
  const octets = await enregistrer(page, "tempete.xml", enJeu ? undefined : 1);
  const chemin = path.join(dossier, "tempete.xml");
  fs.writeFileSync(chemin, octets);
  const r = spawnSync(natif, [chemin], { input: "" });
  verifier(r.status === 0, "storm: the board is not one that the rules allow: " + r.stderr);
  const natifs = r.stdout.toString("latin1").split("\n").slice(0, 6).map((l) => l.trim());
  verifier(JSON.stringify(natifs) === JSON.stringify(plateau), "storm: the cells differ from the state saved");
  await page.close();
}

// Every key of the table of commands (the program's own, `plateau --commandes`) does in the page
// what its row says, from a fresh game each time.
const TOUCHES_DU_NAVIGATEUR = { Gauche: "ArrowLeft", Droite: "ArrowRight", Haut: "ArrowUp",
  Bas: "ArrowDown", "Entrée": "Enter", Espace: " ", Suppr: "Delete", "Échap": "Escape",
  "Ctrl-R": "Control+r" };
async function touchesDeLaTable(contexte) {
  const table = JSON.parse(spawnSync(natif, ["--commandes"]).stdout.toString("utf8"));
  const page = await ouvrirPage(contexte);
  const code = async (l, c) => page.getAttribute(`${t("plateau")} [data-ligne="${l}"][data-colonne="${c}"]`, "data-code");
  const choisie = async () => page.$$eval(".piece[aria-pressed=true]", (bs) => bs.map((b) => b.dataset.test));
  const curseur = async () => page.textContent(".colonnes button.choisie");
  const visible = async (id) => page.isVisible("#" + id);
  const appuyer = async (...touches) => {
    for (const k of touches) {
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      await page.keyboard.press(k);
    }
  };
  // What to do before the key, and what the page must show after it.
  const attentes = {
    colonne_gauche: [["0", "ArrowRight", "ArrowRight", "ArrowRight"], async () => (await curseur()) === "2"],
    colonne_droite: [["0"], async () => (await curseur()) === "1"],
    piece_precedente: [["0"], async () => (await choisie())[0] === "piece-6"],
    piece_suivante: [["0"], async () => (await choisie())[0] === "piece-1"],
    choisir_piece: [[], async (k) => [0, 1, 3, 4, 5, 6].includes(+k) ? (await choisie())[0] === "piece-" + k
      : (await message(page)).includes("ne se joue pas dans ce mode")],
    tourner: [["m", "9"], async () => (await page.textContent(t("rotation"))) === "2"],
    poser: [["0"], async () => (await code(0, 0)) === "1" && (await code(1, 0)) === "1"],
    retirer: [["0", "Enter", "0"], async () => (await code(0, 0)) === "0"],
    mode_jeu: [[], async () => (await page.textContent("#mode")).includes("en jeu")],
    annuler: [["0", "Enter"], async () => (await code(0, 0)) === "0"],
    retablir: [["0", "Enter", "u"], async () => (await code(0, 0)) === "1"],
    enregistrer: [[], async () => visible("formulaire")],
    ouvrir: [[], null],
    nouvelle_partie: [[], async () => visible("confirmation")],
    aide: [[], async () => visible("panneau-aide")],
    indice: [[], async () => (await message(page)).includes("Pas de défi en cours")],
    partager: [[], async () => (await message(page)).includes("Pour partager un défi")],
  };
  const rangs = table.commandes.filter((c) => c.page);
  verifier(JSON.stringify(rangs.map((c) => c.nom).sort()) === JSON.stringify(Object.keys(attentes).sort()),
    "the table's commands and the page test's differ: " + rangs.map((c) => c.nom));
  for (const c of rangs) {
    if (!attentes[c.nom]) continue;
    const [avant, attente] = attentes[c.nom];
    for (const touche of c.touches) {
      // A fresh game, the cursor in column 0.
      await page.click(t("nouvelle-partie"));
      await page.click(t("confirmer"));
      await appuyer("ArrowLeft", "ArrowLeft", "ArrowLeft", "ArrowLeft", "ArrowLeft", ...avant);
      const k = TOUCHES_DU_NAVIGATEUR[touche] || touche;
      let ok;
      if (c.nom === "ouvrir") {
        const [choix] = await Promise.all([page.waitForEvent("filechooser", { timeout: 5000 }).catch(() => null),
          appuyer(k)]);
        ok = choix !== null;
      } else {
        await appuyer(k);
        ok = await attente(touche);
      }
      verifier(ok, `${c.nom} by ${touche}: not done; message ${await message(page)}`);
      await appuyer("Escape");
    }
  }
  await page.close();
}

async function horsLigne() {
  const contexte = await navigateur.newContext({ acceptDownloads: true });
  const page = await ouvrirPage(contexte);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload(); // now under the service worker
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  await contexte.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.pret === "oui", null, { timeout: 15000 });
  await page.click(t("piece-0"));
  await page.click(t("colonne-4"));
  verifier((await plateauDeLaPage(page))[5].split(" ")[4] === "1", "offline: the page does not play");
  await contexte.close();
}

try {
  for (const [w, h] of [[1280, 800], [390, 844]]) {
    const contexte = await navigateur.newContext({ acceptDownloads: true, viewport: { width: w, height: h },
      hasTouch: w < 500, isMobile: w < 500 });
    await partie(contexte);
    const largeur = await (await ouvrirPage(contexte)).evaluate(() => document.documentElement.scrollWidth);
    verifier(largeur <= w, `at ${w} x ${h} the page is ${largeur} pixels wide`);
    await contexte.close();
  }
  const contexte = await navigateur.newContext({ acceptDownloads: true });
  await touchesDeLaTable(contexte);
  await console_(contexte);
  await tempete(contexte);
  await contexte.close();
  await horsLigne();
} catch (e) {
  fautes.push("the page could not be played: " + String(e.stack || e).split("\n").slice(0, 3).join(" "));
} finally {
  await navigateur.close();
  serveur.kill();
  fs.rmSync(dossier, { recursive: true, force: true });
}
for (const f of fautes.slice(0, 20)) console.log("FAIL " + f);
console.log(`the page in a browser, ${fautes.length} problem(s)`);
process.exit(fautes.length ? 1 : 0);
