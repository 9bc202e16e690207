#!/usr/bin/env node
// The page as its player meets it, in a real headless browser: node navigateur.mjs SITE PROGRAM
// Serves SITE on 127.0.0.1 and drives Chromium (found on PATH, or $PLATEAU_CHROMIUM) through
// the page's data-test marks: a game played with clicks, a refused drop, undo and redo, a save
// compared with the native PROGRAM's, refused and accepted files, a reload with its history, the
// save form's rules, the typical turn in the console view and its files kept, the challenges (the
// gallery, hints to a success, the next one, links shared and followed, a new one), the phone's
// one-screen turn and its taps, the focus, two tabs, axe-core in every view, a storm of clicks and
// keys, and a reload with the network cut. No message may reach the browser's console. The groups
// of checks are in essais_*.mjs, what they share in commun.mjs.
import { createRequire } from "node:module";
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { env, fautes, ouvrirPage, verifier } from "./commun.mjs";
import { partie, console_, apparence, tempete, touchesDeLaTable, formulaire, histoire } from "./essais_jeu.mjs";
import { defis, parcours, deuxTemps } from "./essais_defis.mjs";
import { telephone, focus, deuxOnglets, acces, horsLigne } from "./essais_page.mjs";
import { clavier, ajustement, retour } from "./essais_joueur.mjs";
import { stockage, stockagePlein, consoleGardee } from "./essais_stockage.mjs";
import { jour, atelier } from "./essais_partage.mjs";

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

env.PACK = path.join(ici, "..", "..", "defis");
env.dossier = fs.mkdtempSync(path.join(os.tmpdir(), "plateau-navigateur-"));
env.natif = natif;
env.AXE = AXE;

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

env.url = url;
env.navigateur = navigateur;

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
  clavier: enContexte(clavier),
  ajustement: () => ajustement(navigateur),
  retour: enContexte(retour),
  stockage: () => stockage(navigateur),
  stockagePlein: enContexte(stockagePlein),
  consoleGardee: enContexte(consoleGardee),
  jour: () => jour(navigateur),
  atelier: enContexte(atelier),
  deuxTemps: async () => {
    for (const [w, h] of [[1280, 800], [390, 844]]) {
      await enContexte(deuxTemps, { viewport: { width: w, height: h }, hasTouch: w < 500, isMobile: w < 500 })();
    }
  },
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
  fs.rmSync(env.dossier, { recursive: true, force: true });
}
for (const f of fautes.slice(0, 20)) console.log("FAIL " + f);
console.log(`the page in a browser, ${fautes.length} problem(s)`);
process.exit(fautes.length ? 1 : 0);
