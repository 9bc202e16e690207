#!/usr/bin/env node
// The page as its player meets it, in a real headless browser: node navigateur.mjs SITE PROGRAM
// Serves SITE on 127.0.0.1 and drives Chromium (found on PATH, or $PLATEAU_CHROMIUM) through
// the page's data-test marks: a game played with clicks, a refused drop, undo and redo, a save
// compared with the native PROGRAM's, refused and accepted files, a reload with its history, the
// save form's rules, the typical turn in the console view and its files kept, the challenges (the
// gallery, hints to a success, the next one, links shared and followed, a new one), the phone's
// one-screen turn and its taps, the focus, two tabs, axe-core in every view, a storm of clicks and
// keys, and a reload with the network cut. No message may reach the browser's console.
import { createRequire } from "node:module";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const ici = path.dirname(fileURLToPath(import.meta.url));
const [site, natif] = process.argv.slice(2).map((p) => path.resolve(p));
// Say what is missing in words a newcomer can act on, not as a stack trace or an ENOENT.
function manque(texte) {
  console.error(texte);
  process.exit(1);
}
if (!site || !natif) manque("usage: node navigateur.mjs SITE PROGRAMME_NATIF");
if (!fs.existsSync(path.join(site, "index.html")))
  manque(`the site is not built: no ${path.join(site, "index.html")} (cmake --build --preset web)`);
if (!fs.existsSync(natif))
  manque(`the native program that the page's saves are compared with is missing: ${natif}\n` +
         "build it first: cmake -S . -B build && cmake --build build --target plateau");
const exiger = createRequire(path.join(ici, "..", "x.js"));
let chromium, AXE;
try {
  ({ chromium } = exiger("playwright-core"));
  AXE = fs.readFileSync(exiger.resolve("axe-core/axe.min.js"), "utf8");
} catch {
  manque("the page's test packages are missing: npm ci --prefix web (scripts/dependances.sh does it)");
}
const PACK = path.join(ici, "..", "..", "defis");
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

async function ouvrirPage(contexte, suite = "") {
  const page = await contexte.newPage();
  page.on("console", (m) => {
    if (m.type() === "error" || m.type() === "warning") fautes.push("browser console: " + m.text());
  });
  page.on("pageerror", (e) => fautes.push("page error: " + e.message));
  await page.goto(url + suite);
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
  // Undo and redo after the reload work as before it: the history is kept with the game.
  await page.click(t("annuler"));
  verifier((await plateauDeLaPage(page))[5] === "1 0 6 0 0 0", "undo after a reload: " + (await plateauDeLaPage(page))[5]);
  await page.click(t("retablir"));
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(pose), "redo after a reload gives another board");
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  await page.click(t("annuler"));
  await page.click(t("annuler"));
  verifier((await message(page)).startsWith("Annulé : le passage en jeu"), "two undos after a reload: " + await message(page));
  await page.click(t("retablir"));
  await page.click(t("retablir"));
  verifier(JSON.stringify(await plateauDeLaPage(page)) === JSON.stringify(pose), "two redos after a reload give another board");
  // A refused file shows its line and reason; an accepted one is opened back.
  await page.click(t("nouvelle-partie"));
  await page.click(t("confirmer"));
  verifier((await plateauDeLaPage(page))[5] === "0 0 0 0 0 0", "new game: the board is not empty");
  fs.writeFileSync(path.join(dossier, "abime.xml"), octets.toString("latin1").replace("<ligne>0</ligne>", "<ligne>3</ligne>"), "latin1");
  await page.setInputFiles(t("ouvrir"), path.join(dossier, "abime.xml"));
  await page.waitForFunction(() => document.querySelector('[data-test="message"]').textContent.includes("ligne"));
  verifier((await message(page)).startsWith("abime.xml, ligne 11 :"), "refused file: " + await message(page));
  verifier((await plateauDeLaPage(page))[5] === "0 0 0 0 0 0", "a refused file changed the board");
  // A binary file with a long name: its refusal wraps in the message's box, quotes a short excerpt
  // and a short name, and the page stays as wide as the window, its buttons free.
  const binaire = path.join(dossier, "x".repeat(150) + ".xml");
  fs.writeFileSync(binaire, Buffer.concat([fs.readFileSync(natif).subarray(0, 3000)]));
  await page.setInputFiles(t("ouvrir"), binaire);
  await page.waitForFunction(() => document.querySelector('[data-test="message"]').textContent.includes("rien n'a changé"));
  const refus = await message(page);
  verifier(refus.length < 400 && !refus.includes("x".repeat(100)), "a binary file's refusal is " + refus.length + " characters: " + refus.slice(0, 120));
  const largeur = await page.evaluate(() => document.documentElement.scrollWidth);
  const vue = page.viewportSize().width;
  verifier(largeur <= vue, `after a binary file's refusal the page is ${largeur} pixels wide`);
  await page.click(t("nouvelle-partie"), { timeout: 3000 });
  await page.click(t("refuser"));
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
  // The terminal's library is not on the way to the first board: it comes with its view.
  const avant = await page.evaluate(() => performance.getEntriesByType("resource").map((r) => r.name));
  verifier(!avant.some((n) => /xterm/.test(n)), "the first board loaded " + avant.filter((n) => /xterm/.test(n)));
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
  // The file saved stays after Relancer and after a reload, listed and read by menu choice 3;
  // "Fin de saisie" ends the input as Ctrl-D does.
  for (const comment of ["Relancer", "a reload"]) {
    if (comment === "Relancer") {
      await page.click(t("relancer"));
    } else {
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.pret === "oui");
      await page.click(t("onglet-console"));
    }
    await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("(4)"));
    const listes = await page.$$eval(`${t("console-fichiers")} a`, (as) => as.map((a) => a.textContent));
    verifier(listes.includes("t.xml"), `after ${comment} the console's files are ${listes}`);
    await page.click("#terminal");
    await page.keyboard.type("3 t.xml");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("<dans_le_jeu>"), null, { timeout: 5000 })
      .catch(() => fautes.push(`after ${comment} menu choice 3 does not read t.xml`));
    await page.click(t("fin-saisie"));
    await page.waitForFunction(() => document.querySelector("#terminal").textContent.includes("Le dialogue est terminé"), null, { timeout: 5000 })
      .catch(() => fautes.push(`after ${comment} Fin de saisie does not end the dialogue`));
  }
  await page.close();
}

// Looks: friendly names on whole words, the checkbox beside its label, the controls beside the
// board on a wide screen.
async function apparence(contexte) {
  const page = await ouvrirPage(contexte);
  const nom = await page.textContent(t("piece-3"));
  verifier(nom.includes("cube à appendice 1") && !nom.includes("CUBE_AVEC"), "piece 3's button: " + nom);
  const coupes = await page.$$eval(".piece .nom", (ns) => ns.filter((n) => {
    const r = document.createRange();
    r.selectNodeContents(n);
    const lignes = [...r.getClientRects()].map((x) => Math.round(x.top));
    const mots = n.textContent.split(" ");
    return new Set(lignes).size > mots.length;
  }).length);
  verifier(coupes === 0, coupes + " piece name(s) broken inside a word");
  const boite = async (s) => page.$eval(s, (e) => { const r = e.getBoundingClientRect(); return { g: r.left, d: r.right, h: r.top, b: r.bottom }; });
  const plateau = await boite(t("plateau"));
  const commandes = await boite(".commandes");
  verifier(commandes.g - plateau.d < 60 && commandes.g > plateau.d, `at 1280 x 800 the controls are ${Math.round(commandes.g - plateau.d)} pixels from the board`);
  await page.click(t("onglet-console"));
  const caseACocher = await boite("#dessin");
  const etiquette = await page.$eval("#dessin", (e) => {
    const r = document.createRange();
    r.selectNodeContents(e.parentElement);
    r.setStartAfter(e);
    const x = r.getBoundingClientRect();
    return { g: x.left, h: x.top, b: x.bottom };
  });
  verifier(Math.abs((caseACocher.h + caseACocher.b) / 2 - (etiquette.h + etiquette.b) / 2) < 8 && etiquette.g > caseACocher.d - 1 &&
    etiquette.g - caseACocher.d < 20, "the checkbox is not beside its label");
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
    // A challenge's own commands, in free play: where they serve, or the free play's own key.
    recommencer: [[], async () => (await message(page)) === "Cette commande sert dans un défi."],
    defi_suivant: [[], async () => visible("confirmation")],
    liste: [[], async () => page.isVisible("#vue-jeu")],
    jeu_libre: [[], async () => (await message(page)) === "Cette commande sert dans un défi."],
    ajouter_au_pack: [[], async () => (await message(page)).startsWith("Cette commande sert")],
  };
  // The rows of a game, free or a challenge; the list's are another context's.
  const rangs = table.commandes.filter((c) => c.page && (c.contextes.includes("jeu_libre") || c.contextes.includes("defi")));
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

// The cells of the board that pieces of play cover, by the table of the cells' texts.
const TEXTES_DES_CASES = JSON.parse(spawnSync(natif, ["--commandes"]).stdout.toString("utf8")).cases;
const deJeu = (code) => /^(Cu|e1|e2|E |[\\/][12E])$/.test(TEXTES_DES_CASES[+code]);
async function casesDeJeu(page) {
  return page.$$eval(`${t("plateau")} [data-code]`, (els) => els.map((e) => [e.dataset.code, e.dataset.silhouette === "1"]))
    .then((l) => l.map(([code, s]) => [deJeu(code), s]));
}
const codeNatif = (argument) => spawnSync(natif, ["--code", argument]).stdout.toString("utf8").trim();

// The kind of the message line's sentence and its values, as the module gave them.
const sorteDuMessage = (page) => page.$eval(t("message"), (m) => ({ ...m.dataset }));

// Follows the hints to the end: a drop where the hint sets piece, rotation and column, or the piece
// it names taken off first. The number of moves played.
async function suivreLesIndices(page, limite = 12) {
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
  const code = codeNatif(path.join(PACK, "defi-02.xml"));
  verifier(lien === url + "#defi=" + code, "the shared link: " + lien + " for " + code);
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
  const code5 = codeNatif(path.join(PACK, "defi-05.xml"));
  const lue = await ouvrirPage(contexte, "#defi=" + code5);
  verifier((await lue.textContent("#titre-defi")).startsWith("Défi 5"), "the link of challenge 5 plays " + await lue.textContent("#bandeau-defi"));
  verifier(!(await lue.url()).includes("#defi="), "the link stays in the address, and a reload would start it again");
  const plateau5 = await plateauDeLaPage(lue);
  const abimes = [["AAAA", "longueur"], [code5.slice(0, -1) + (code5.endsWith("A") ? "B" : "A"), ""],
    ["!".repeat(20), ""], [code5 + "A", ""], ["", ""]];
  for (const [faux] of abimes) {
    await lue.evaluate((h) => { location.hash = h; }, "defi=" + encodeURIComponent(faux));
    await lue.waitForFunction(() => !location.hash.startsWith("#defi="));
    const dit = await message(lue);
    verifier(dit.startsWith("Ce lien ne porte pas un défi : ") && dit.endsWith("rien n'a changé.") && !dit.includes("\n"),
      `the code ${JSON.stringify(faux)}: ${dit}`);
    verifier(JSON.stringify(await plateauDeLaPage(lue)) === JSON.stringify(plateau5) &&
      (await lue.textContent("#titre-defi")).startsWith("Défi 5"), `the code ${JSON.stringify(faux)} changed the game`);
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
  const partagee = await ouvrirPage(contexte, libre.slice(url.length));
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
    const r = spawnSync(natif, ["--resoudre", nouveau]).stdout.toString("utf8");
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
  verifier((await texte(t("coups"))).includes("le moins possible : "), "no fewest beside the count: " + await texte(t("coups")));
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
    (await texte(`${t("defi-14")} .fait`)).startsWith("✓ réussi en ") && (await texte(`${t("defi-14")} .fait`)).includes("indice"),
    "the card of challenge 14: " + await texte(t("defi-14")));
  verifier((await page.getAttribute(t("defi-13"), "data-reussi")) === "0", "a challenge skipped is marked solved");
  // A new challenge is named by its seed, never by a number like the pack's.
  await page.click(t("nouveau-defi"));
  verifier(/^Défi de la graine \d+, difficulté \d$/.test(await texte("#titre-defi")), "a new challenge's title: " + await texte("#titre-defi"));
  await page.close();
}

// The save form: the level by the screen's rule, the name that the download really gets.
async function formulaire(contexte) {
  const page = await ouvrirPage(contexte);
  await page.click(t("piece-0"));
  await page.click(t("colonne-2"));
  for (const niveau of ["", "1e3", "1.5", "abc", "99999999999"]) {
    let telecharge = false;
    const ecoute = () => { telecharge = true; };
    page.on("download", ecoute);
    await page.click(t("enregistrer"));
    await page.fill(t("nom-fichier"), "n.xml");
    await page.fill(t("niveau"), niveau);
    await page.click(t("valider"));
    await page.waitForTimeout(200);
    page.off("download", ecoute);
    verifier((await message(page)) === "Le niveau est un nombre entier : rien n'est enregistré." && !telecharge,
      `the level ${JSON.stringify(niveau)}: ${await message(page)}${telecharge ? ", downloaded" : ""}`);
    await page.keyboard.press("Escape");
  }
  for (const [tape, donne] of [["../../etc/x.xml", "x.xml"], ["dossier\\\\y.xml", "y.xml"], ["a:b?.xml", "a_b_.xml"],
    [".cache.xml", "cache.xml"], ["niveau 2.xml", "niveau 2.xml"]]) {
    await page.click(t("enregistrer"));
    await page.fill(t("nom-fichier"), tape);
    await page.fill(t("niveau"), "7");
    const [telechargement] = await Promise.all([page.waitForEvent("download"), page.click(t("valider"))]);
    verifier(telechargement.suggestedFilename() === donne, `the name ${tape} is downloaded as ${telechargement.suggestedFilename()}`);
    verifier((await message(page)) === `Partie enregistrée dans ${donne}.`, `the name ${tape}: ${await message(page)}`);
    const octets = fs.readFileSync(await telechargement.path()).toString("latin1");
    verifier(octets.includes("<niveau>7</niveau>"), "the level 7 is not in the file saved");
  }
  // A stored game that cannot be taken up is said so, and the game starts afresh.
  await page.evaluate(() => localStorage.setItem("plateau-etat", "plateau-journal 1\nce n'est pas un journal\n"));
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  verifier((await message(page)).startsWith("La partie gardée n'a pas pu être reprise : "), "a damaged stored game: " + await message(page));
  verifier((await plateauDeLaPage(page))[5] === "0 0 0 0 0 0", "a damaged stored game left a board");
  await page.click(t("piece-0"));
  await page.click(t("colonne-1"));
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  verifier((await plateauDeLaPage(page))[5] === "0 1 0 0 0 0", "after a damaged stored game the new one is not kept");
  // A kept challenge whose code is damaged, or whose pack number is none.
  for (const entete of ["plateau-defi AAAA 0", "plateau-defi x 99"]) {
    await page.evaluate((e) => localStorage.setItem("plateau-etat", e + "\n" + localStorage.getItem("plateau-etat")), entete);
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.pret === "oui");
    verifier((await message(page)).startsWith("La partie gardée n'a pas pu être reprise : son défi est refusé ("),
      `a kept challenge "${entete}": ${await message(page)}`);
    verifier(await page.isHidden("#bandeau-defi") && (await plateauDeLaPage(page))[5] === "0 0 0 0 0 0",
      `a kept challenge "${entete}" that cannot be taken up left a game`);
    await page.click(t("piece-0"));
    await page.click(t("colonne-1"));
  }
  await page.close();
}

// 1,024 moves kept over a reload: all of them undone one by one, then nothing more.
async function histoire(contexte) {
  const page = await ouvrirPage(contexte);
  const appuyer = async (k) => page.keyboard.press(k);
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  await appuyer("0");
  await appuyer("Enter"); // the knight in column 0: a first move
  await appuyer("m");
  await appuyer("l"); // the cube goes in column 1, beside the knight
  for (let k = 0; k < 520; ++k) {
    await appuyer("2");
    await appuyer("Enter");
    await appuyer("2");
    await appuyer("x");
  }
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  let faits = 0;
  for (let k = 0; k < 1030; ++k) {
    await appuyer("u");
    if ((await message(page)) === "Rien à annuler.") break;
    ++faits;
  }
  verifier(faits === 1024, faits + " moves undone after a reload, not 1,024");
  verifier((await plateauDeLaPage(page))[5] === "0 0 0 0 0 0" || (await plateauDeLaPage(page))[5] === "1 0 0 0 0 0",
    "1,024 undos: " + (await plateauDeLaPage(page))[5]);
  for (let k = 0; k < 1024; ++k) await appuyer("U");
  verifier((await plateauDeLaPage(page))[5] === "1 0 0 0 0 0" && (await page.textContent("#mode")).includes("en jeu"),
    "1,024 redos: " + (await plateauDeLaPage(page))[5]);
  await page.close();
}

// A phone: the board, the pieces of the mode, Tourner, Annuler and the message on one screen,
// targets of 44 px; a first tap on a column shows, a second drops.
async function telephone(navigateur_) {
  const contexte = await navigateur_.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  const page = await ouvrirPage(contexte);
  const ecran = async (quand) => {
    const boites = await page.evaluate(() => {
      const b = (el) => { const r = el.getBoundingClientRect(); return { nom: el.dataset.test || el.id, haut: r.top, bas: r.bottom, l: r.width, h: r.height }; };
      const els = [document.querySelector('[data-test="plateau"]'), document.querySelector('[data-test="tourner"]'),
        document.querySelector('[data-test="annuler"]'), document.querySelector('[data-test="message"]'),
        ...[...document.querySelectorAll(".piece")].filter((p) => p.offsetParent !== null),
        ...document.querySelectorAll(".colonnes button")];
      return { boites: els.map(b), defile: window.scrollY };
    });
    for (const x of boites.boites) {
      verifier(x.bas <= 844 && x.haut >= 0, `${quand}: ${x.nom} is off the phone's screen (${Math.round(x.haut)} to ${Math.round(x.bas)})`);
      if (x.nom !== "plateau" && x.nom !== "message") verifier(x.h >= 44 && x.l >= 44, `${quand}: ${x.nom} is ${Math.round(x.l)} x ${Math.round(x.h)}`);
    }
  };
  await ecran("piece-choice mode");
  await page.tap(t("colonne-2"));
  verifier((await plateauDeLaPage(page))[5] === "0 0 0 0 0 0", "a first tap on a column dropped the piece");
  verifier((await message(page)).includes("reposerait en ligne 0"), "a first tap: " + await message(page));
  await page.tap(t("colonne-2"));
  verifier((await plateauDeLaPage(page))[5] === "0 0 1 0 0 0", "a second tap does not drop: " + (await plateauDeLaPage(page))[5]);
  // The princess chosen next: a tap on the knight's column says why not, and marks the column.
  await page.tap(t("colonne-2"));
  verifier((await message(page)) === "En colonne 2 : Rien ne peut être posé sur le chevalier.", "a tap on a refused column: " + await message(page));
  verifier((await page.$$(".case.refusee")).length === 6, "a refused column is not marked on the board");
  await page.tap(t("colonne-2"));
  verifier((await message(page)) === "Rien ne peut être posé sur le chevalier.", "a second tap on a refused column: " + await message(page));
  await page.tap(t("mode-jeu"));
  await page.tap(t("piece-9"));
  await ecran("game mode");
  const largeur = await page.evaluate(() => document.documentElement.scrollWidth);
  verifier(largeur <= 390, "the phone's page is " + largeur + " pixels wide");
  // The console fits the width.
  await page.tap(t("onglet-console"));
  await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("(4)"));
  const console_ = await page.evaluate(() => document.documentElement.scrollWidth);
  verifier(console_ <= 390, "the phone's console is " + console_ + " pixels wide");
  await page.tap(t("onglet-defis"));
  const defis_ = await page.evaluate(() => document.documentElement.scrollWidth);
  verifier(defis_ <= 390, "the phone's gallery is " + defis_ + " pixels wide");
  await contexte.close();
}

// The focus stays on the control used, or goes to the next sensible one, never to the body.
async function focus(contexte) {
  const page = await ouvrirPage(contexte);
  const actif = () => page.evaluate(() => document.activeElement === document.body ? "body"
    : document.activeElement.dataset.test || document.activeElement.id);
  const cas = [["piece-0"], ["colonne-0", "colonne-0"], ["piece-1"], ["colonne-3", "colonne-3"], ["mode-jeu", "annuler"],
    ["piece-9"], ["tourner", "tourner"], ["colonne-1", "colonne-1"], ["colonne-1", "colonne-1"], ["retirer"],
    ["annuler", "annuler"], ["retablir", "annuler"]];
  for (const [bouton, attendu] of cas) {
    if (!(await page.isEnabled(t(bouton)))) continue;
    await page.focus(t(bouton));
    await page.keyboard.press("Enter");
    const a = await actif();
    verifier(a !== "body" && (!attendu || a === attendu), `after ${bouton} the focus is on ${a}`);
  }
  await page.close();
}

// Two tabs: the one whose stored game another changed says so, writes nothing, and takes it up
// when asked.
async function deuxOnglets(contexte) {
  const a = await ouvrirPage(contexte);
  const b = await ouvrirPage(contexte);
  await a.click(t("piece-0"));
  await a.click(t("colonne-4"));
  await b.waitForSelector(t("prendre-autre"), { state: "visible", timeout: 5000 });
  const garde = await a.evaluate(() => localStorage.getItem("plateau-etat"));
  await b.click(t("piece-1"));
  await b.click(t("colonne-0"));
  verifier((await b.evaluate(() => localStorage.getItem("plateau-etat"))) === garde, "a tab overwrote the game of another without asking");
  await b.click(t("prendre-autre"));
  verifier((await plateauDeLaPage(b))[5] === "0 0 0 0 1 0", "the other tab's game is not taken up: " + (await plateauDeLaPage(b))[5]);
  await b.click(t("piece-1"));
  await b.click(t("colonne-0"));
  await a.waitForSelector(t("garder-celle-ci"), { state: "visible", timeout: 5000 });
  await a.click(t("garder-celle-ci"));
  await a.reload();
  await a.waitForFunction(() => document.body.dataset.pret === "oui");
  verifier((await plateauDeLaPage(a))[5] === "0 0 0 0 1 0", "keeping this tab's game: " + (await plateauDeLaPage(a))[5]);
  await a.close();
  await b.close();
}

// axe-core in every view: no violation at all.
async function acces(navigateur_) {
  for (const [w, h] of [[1280, 800], [390, 844]]) {
    const contexte = await navigateur_.newContext({ viewport: { width: w, height: h }, bypassCSP: true, acceptDownloads: true });
    const page = await ouvrirPage(contexte);
    await page.addScriptTag({ content: AXE });
    const examiner = async (vue) => {
      const r = await page.evaluate(async () => {
        const res = await window.axe.run(document, { rules: { "label-content-name-mismatch": { enabled: true } } });
        return res.violations.map((v) => v.id + " (" + v.nodes.length + "): " + v.nodes.slice(0, 2).map((n) => n.target.join(" ")).join(", "));
      });
      for (const v of r) fautes.push(`axe at ${w} x ${h}, ${vue}: ${v}`);
    };
    verifier((await page.getAttribute(t("message"), "aria-live")) === "polite" &&
      (await page.getAttribute(t("message"), "role")) === "status", "the message line is not a live region");
    await examiner("free play");
    await page.click(t("piece-0"));
    await page.click(t("colonne-0"));
    await page.click(t("colonne-0"));
    await examiner("a refused drop");
    await page.click(t("aide"));
    await examiner("help");
    await page.click("#fermer-aide");
    await page.click(t("enregistrer"));
    await examiner("save");
    await page.keyboard.press("Escape");
    await page.click(t("nouvelle-partie"));
    await examiner("new game");
    await page.click(t("refuser"));
    fs.writeFileSync(path.join(dossier, "faux.xml"), "<jeu>");
    await page.setInputFiles(t("ouvrir"), path.join(dossier, "faux.xml"));
    await page.waitForFunction(() => document.querySelector('[data-test="message"]').textContent.includes("faux.xml"));
    await examiner("open");
    await page.click(t("onglet-defis"));
    await examiner("challenges");
    await page.click(t("defi-1"));
    await examiner("a challenge");
    await suivreLesIndices(page);
    await page.click(t("partager"));
    await examiner("a challenge solved and shared");
    await page.click(t("onglet-console"));
    await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("(4)"));
    await examiner("console");
    await contexte.close();
  }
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
  // A challenge's link opened offline plays it.
  const lien = await contexte.newPage();
  lien.on("pageerror", (e) => fautes.push("page error: " + e.message));
  await lien.goto(url + "#defi=" + codeNatif(path.join(PACK, "defi-07.xml")));
  await lien.waitForFunction(() => document.body.dataset.pret === "oui", null, { timeout: 15000 });
  verifier((await lien.textContent("#titre-defi")).startsWith("Défi 7,"), "offline: a link does not play its challenge");
  // The console's library comes from the cache too.
  await lien.click(t("onglet-console"));
  await lien.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("(4)"), null, { timeout: 15000 })
    .catch(() => fautes.push("offline: the console does not start"));
  await contexte.close();
}

// The groups of checks, each in a browser context of its own; PLATEAU_ESSAIS=defis,focus runs
// only those named, PLATEAU_ESSAIS_SAUF=tempete,histoire all but those (so that the test command
// can run the long ones beside the rest, and a group added later is never left out).
const enContexte = (essai, options = {}) => async () => {
  const c = await navigateur.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 800 }, ...options });
  await essai(c);
  await c.close();
};
const ESSAIS = {
  partie: async () => {
    for (const [w, h] of [[1280, 800], [390, 844]]) {
      const contexte = await navigateur.newContext({ acceptDownloads: true, viewport: { width: w, height: h },
        hasTouch: w < 500, isMobile: w < 500 });
      await partie(contexte);
      const largeur = await (await ouvrirPage(contexte)).evaluate(() => document.documentElement.scrollWidth);
      verifier(largeur <= w, `at ${w} x ${h} the page is ${largeur} pixels wide`);
      await contexte.close();
    }
  },
  touches: enContexte(touchesDeLaTable, { viewport: { width: 1280, height: 720 } }),
  console: enContexte(console_, { viewport: { width: 1280, height: 720 } }),
  tempete: enContexte(tempete, { viewport: { width: 1280, height: 720 } }),
  defis: enContexte(defis),
  parcours: async () => {
    for (const [w, h] of [[1280, 800], [390, 844]]) {
      await enContexte(parcours, { viewport: { width: w, height: h }, hasTouch: w < 500, isMobile: w < 500 })();
    }
  },
  formulaire: enContexte(formulaire),
  histoire: enContexte(histoire),
  focus: enContexte(focus),
  onglets: enContexte(deuxOnglets),
  apparence: enContexte(apparence),
  telephone: () => telephone(navigateur),
  acces: () => acces(navigateur),
  horsLigne,
};
try {
  const liste = (nom) => (process.env[nom] ? process.env[nom].split(",") : []);
  for (const nom of [...liste("PLATEAU_ESSAIS"), ...liste("PLATEAU_ESSAIS_SAUF")])
    if (!ESSAIS[nom]) throw new Error("no group of checks named " + nom);
  const sauf = liste("PLATEAU_ESSAIS_SAUF");
  const choisis = process.env.PLATEAU_ESSAIS ? liste("PLATEAU_ESSAIS") : Object.keys(ESSAIS).filter((n) => !sauf.includes(n));
  for (const nom of choisis) await ESSAIS[nom]();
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
