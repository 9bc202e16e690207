#!/usr/bin/env node
// The page's weight and speed: node bench/page.mjs [SITE]   (default build-web/site)
// Prints the site's bytes, each file and the whole gzipped as a server would send them, and the
// time from the start of loading the page to its first board in headless Chromium (best of five,
// a fresh browser profile each time, so that nothing comes from a cache).
import { createRequire } from "node:module";
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const ici = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(ici, "..", "build-web", "site"));
const { chromium } = createRequire(path.join(ici, "..", "web", "x.js"))("playwright-core");

let brut = 0;
let compresse = 0;
for (const nom of fs.readdirSync(site).sort()) {
  const octets = fs.readFileSync(path.join(site, nom));
  const g = zlib.gzipSync(octets, { level: 9 }).length;
  brut += octets.length;
  compresse += g;
  console.log(`  ${nom.padEnd(24)} ${String(octets.length).padStart(8)} bytes, ${String(g).padStart(7)} gzipped`);
}
console.log(`site: ${brut} bytes, ${compresse} gzipped (aim: under 300 KB)`);

const serveur = spawn("python3", ["-m", "http.server", "0", "--bind", "127.0.0.1", "-d", site],
  { stdio: ["ignore", "pipe", "pipe"] });
const url = await new Promise((resoudre) => {
  const lu = (b) => { const m = /port (\d+)/.exec(b.toString()); if (m) resoudre(`http://127.0.0.1:${m[1]}/`); };
  serveur.stdout.on("data", lu);
  serveur.stderr.on("data", lu);
});
const navigateur = await chromium.launch({ executablePath: process.env.PLATEAU_CHROMIUM || "/usr/bin/chromium",
  headless: true });
let meilleur = Infinity;
for (let k = 0; k < 5; ++k) {
  const contexte = await navigateur.newContext();
  const page = await contexte.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.pret === "oui");
  const ms = await page.evaluate(() => performance.now());
  meilleur = Math.min(meilleur, ms);
  await contexte.close();
}
console.log(`first board: ${meilleur.toFixed(0)} ms after the page started loading (aim: under 1000 ms)`);
await navigateur.close();
serveur.kill();
