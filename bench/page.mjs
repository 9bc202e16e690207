#!/usr/bin/env node
// The page's weight and speed: node bench/page.mjs [SITE]   (default build-web/site)
// Prints the site's bytes, each file and the whole gzipped as a server would send them; the time
// from the start of loading the page to its first board in headless Chromium (best of five, a
// fresh browser profile each time, so that nothing comes from a cache), on this machine and on a
// slow link (1.6 Mbit/s down, 750 kbit/s up, 150 ms of latency, through Chromium's network
// emulation), served gzipped as a static host serves it; and, in the page, the search that the
// hints make on every challenge of the pack (of each kind), the maker's count on the pack's boards
// and in the workshop after a move, and the generator making a new challenge of each tier (medians
// and worst cases).
import { createRequire } from "node:module";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const ici = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(ici, "..", "build-web", "site"));
const { chromium } = createRequire(path.join(ici, "..", "web", "x.js"))("playwright-core");

let brut = 0;
let compresse = 0;
const fichiers = new Map(); // name -> [bytes, gzipped bytes]
for (const nom of fs.readdirSync(site).sort()) {
  const octets = fs.readFileSync(path.join(site, nom));
  const g = zlib.gzipSync(octets, { level: 9 });
  fichiers.set(nom, [octets, g]);
  brut += octets.length;
  compresse += g.length;
  console.log(`  ${nom.padEnd(24)} ${String(octets.length).padStart(8)} bytes, ${String(g.length).padStart(7)} gzipped`);
}
console.log(`site: ${brut} bytes, ${compresse} gzipped (aim: at most 200 KB)`);

// A static server that sends the files gzipped to a browser that takes them so.
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".svg": "image/svg+xml", ".png": "image/png",
  ".webmanifest": "application/manifest+json" };
const serveur = http.createServer((req, res) => {
  const nom = decodeURIComponent(new URL(req.url, "http://x").pathname.slice(1)) || "index.html";
  const f = fichiers.get(nom);
  if (!f) {
    res.writeHead(404);
    res.end();
    return;
  }
  const gz = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
  res.writeHead(200, { "Content-Type": TYPES[path.extname(nom)] || "application/octet-stream",
    "Cache-Control": "no-store", ...(gz ? { "Content-Encoding": "gzip" } : {}) });
  res.end(gz ? f[1] : f[0]);
});
await new Promise((r) => serveur.listen(0, "127.0.0.1", r));
const url = `http://127.0.0.1:${serveur.address().port}/`;
const navigateur = await chromium.launch({ executablePath: process.env.PLATEAU_CHROMIUM || "/usr/bin/chromium",
  headless: true });

async function premierPlateau(lien) {
  let meilleur = Infinity;
  for (let k = 0; k < 5; ++k) {
    const contexte = await navigateur.newContext();
    const page = await contexte.newPage();
    if (lien) {
      const cdp = await contexte.newCDPSession(page);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: lien.latence,
        downloadThroughput: lien.descente / 8, uploadThroughput: lien.montee / 8 });
    }
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.pret === "oui", null, { timeout: 60000 });
    const ms = await page.evaluate(() => performance.now());
    meilleur = Math.min(meilleur, ms);
    await contexte.close();
  }
  return meilleur;
}
console.log(`first board: ${(await premierPlateau(null)).toFixed(0)} ms after the page started loading (aim: under 1000 ms)`);
console.log(`first board on a slow link (1.6 Mbit/s, 150 ms): ${(await premierPlateau(
  { descente: 1.6e6, montee: 750e3, latence: 150 })).toFixed(0)} ms (aim: at most 1500 ms)`);

// The search and the generator, timed in the page through the module's own functions.
const contexte = await navigateur.newContext();
const page = await contexte.newPage();
await page.goto(url);
await page.waitForFunction(() => document.body.dataset.pret === "oui");
const mesures = await page.evaluate(async () => {
  // An instance of the page's module of its own, so that the game on the page stays as it is.
  const m = await creerPlateau();
  m.ccall("page_commencer", null, [], []);
  const temps = (f) => { const t0 = performance.now(); f(); return performance.now() - t0; };
  const solveur = [];
  const indices = [];
  const pack = JSON.parse(m.ccall("page_pack", "string", ["number"], [0]));
  for (const d of pack) {
    m.ccall("page_jouer_pack", "string", ["number", "number"], [0, d.numero]);
    solveur.push(temps(() => m.ccall("page_resoudre", "string", [], [])));
    indices.push(temps(() => m.ccall("page_commande", "string", ["string", "number"], ["indice", -1])));
  }
  // The maker's count after a move: every kind's search of a board, here each of the pack's.
  const createur = pack.map((d) => temps(() => m.ccall("page_compter", "string", ["string"], [d.code])));
  // And as the workshop makes it after a move: each challenge of the pack solved by its hints,
  // taken into the workshop, its last drop undone and the board counted again.
  const atelier = [];
  for (const d of pack) {
    m.ccall("page_jouer_pack", "string", ["number", "number"], [0, d.numero]);
    for (let k = 0; k < 14; ++k) {
      const e = JSON.parse(m.ccall("page_commande", "string", ["string", "number"], ["indice", -1]));
      const suite = e.sorte === "indice_pose" ? "poser" : e.sorte === "indice_retrait" ? "retirer"
        : e.sorte === "indice_passer_en_jeu" ? "mode_jeu" : null;
      if (!suite) break;
      m.ccall("page_commande", "string", ["string", "number"], [suite, -1]);
    }
    m.ccall("page_atelier", "string", [], []);
    atelier.push(temps(() => {
      m.ccall("page_commande", "string", ["string", "number"], ["annuler", -1]);
      m.ccall("page_avis", "string", [], []);
    }));
  }
  const sortes = pack.map((d) => d.sorte);
  const generateur = { 1: [], 2: [], 3: [], 4: [], 5: [] };
  for (let graine = 1; graine <= 20; ++graine) {
    for (const difficulte of [1, 2, 3, 4, 5]) {
      generateur[difficulte].push(temps(() => m.ccall("page_nouveau_defi", "string", ["number", "number"],
        [difficulte, graine * 7919])));
    }
  }
  return { solveur, indices, generateur, createur, atelier, sortes };
});
await contexte.close();
const mediane = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const dire = (quoi, l, but) => console.log(`${quoi}: median ${mediane(l).toFixed(1)} ms, worst ${Math.max(...l).toFixed(1)} ms (aim: ${but})`);
for (const sorte of [...new Set(mesures.sortes)]) {
  const de = (l) => l.filter((_, k) => mesures.sortes[k] === sorte);
  dire(`search of a challenge of the pack, ${sorte}, in the page`, de(mesures.solveur), "at most 50 ms");
  dire(`hint on a challenge of the pack, ${sorte}, in the page`, de(mesures.indices), "at most 50 ms");
}
dire("maker's count on the pack's boards, in the page", mesures.createur, "median at most 20 ms");
dire("the workshop's count after a move (an undo), in the page", mesures.atelier, "median at most 20 ms");
for (const d of [1, 2, 3, 4, 5]) {
  dire(`new challenge of tier ${d}, in the page (20 seeds)`, mesures.generateur[d],
    d === 5 ? "median at most 100 ms, the slowest 1 s" : "median under 100 ms");
}
await navigateur.close();
serveur.close();
