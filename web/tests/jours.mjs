#!/usr/bin/env node
// The challenge of the day, the same in the program and in the page: node jours.mjs SITE PROGRAM
// For 400 dates (every day of 2027 and some far ones) the native PROGRAM's `--code --jour DATE`
// and the page's module (SITE's plateau.js and plateau.wasm, under node, through its exports: the
// day set as the page sets it from the player's calendar, then the day's challenge played) give
// the same code; each date's code is its own, and its challenge is of the weekday's tier and kind.
import { createRequire } from "node:module";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const [site, natif] = process.argv.slice(2).map((p) => path.resolve(p));
if (!site || !natif) {
  console.error("usage: node jours.mjs SITE PROGRAMME_NATIF");
  process.exit(1);
}
const creerPlateau = createRequire(import.meta.url)(path.join(site, "plateau.js"));
const m = await creerPlateau({ wasmBinary: fs.readFileSync(path.join(site, "plateau.wasm")), print: () => {}, printErr: () => {} });
m.ccall("page_commencer", null, [], []);
const json = (nom, types = [], args = []) => JSON.parse(m.ccall(nom, "string", types, args));

const deux = (n) => String(n).padStart(2, "0");
const dates = [];
for (let t = Date.UTC(2027, 0, 1); t < Date.UTC(2028, 0, 1); t += 86400000) dates.push(new Date(t));
for (const d of ["1970-01-01", "1970-01-05", "1999-12-31", "2000-02-29", "2024-02-29", "2026-12-31", "2028-01-01",
  "2038-01-19", "2038-01-20", "2099-12-31", "2100-02-28", "2100-03-01", "2400-02-29", "2500-06-15", "3000-01-01",
  "4000-02-29", "5000-12-31", "6543-07-08", "7777-07-07", "8888-08-08", "9000-01-01", "9998-12-31", "9999-01-01",
  "9999-06-30", "9999-12-30", "9999-12-31", "1980-06-01", "1990-10-10", "2001-09-11", "2010-10-10", "2020-02-29",
  "2030-03-30", "2050-05-05", "2075-12-25", "2200-01-01"]) dates.push(new Date(d + "T00:00:00Z"));
// Monday 1, Tuesday and Wednesday 2, Thursday and Friday 3, Saturday 4 and Sunday 5, in two stages.
const NIVEAU = [5, 1, 2, 2, 3, 3, 4];
const fautes = [];
const codes = new Map();
for (const d of dates) {
  const texte = `${d.getUTCFullYear()}-${deux(d.getUTCMonth() + 1)}-${deux(d.getUTCDate())}`;
  m.ccall("page_aujourd_hui", null, ["number", "number", "number"], [d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate()]);
  const joue = json("page_jour");
  const etat = json("page_etat");
  const page = json("page_partager").code;
  const r = spawnSync(natif, ["--code", "--jour", texte]);
  const programme = r.stdout.toString("utf8").trim();
  const niveau = NIVEAU[d.getUTCDay()];
  if (joue.sorte !== "defi_commence") fautes.push(`${texte}: the page says ${joue.message}`);
  if (r.status !== 0 || programme !== page) fautes.push(`${texte}: the program gives ${programme || r.stderr}, the page ${page}`);
  if (!etat.defi || etat.defi.difficulte !== niveau || etat.defi.sorte !== (niveau >= 4 ? "deux-temps" : "simple"))
    fautes.push(`${texte}: tier ${etat.defi && etat.defi.difficulte} in ${etat.defi && etat.defi.sorte}, not ${niveau}`);
  if (codes.has(page)) fautes.push(`${texte}: the same code as ${codes.get(page)}`);
  codes.set(page, texte);
}
if (dates.length !== 400) fautes.push(`${dates.length} dates, not 400`);
for (const f of fautes.slice(0, 20)) console.log("FAIL " + f);
console.log(`the day's challenge on ${dates.length} dates, natively and in the page: ${fautes.length} problem(s)`);
process.exit(fautes.length ? 1 : 0);
