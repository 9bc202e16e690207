// The page as a whole: the phone's one-screen turn and its taps, the focus, two tabs, axe-core in every
// view, and the page with the network cut.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { env, t, fautes, verifier, dialogue, plateauDeLaPage, ouvrirPage, recharger, message, enregistrer,
  casesDeJeu, codeNatif, sorteDuMessage, suivreLesIndices } from "./commun.mjs";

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
  verifier((await message(page)) === "En colonne 2 : rien ne peut être posé sur le chevalier.", "a tap on a refused column: " + await message(page));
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
    await page.addScriptTag({ content: env.AXE });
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
    fs.writeFileSync(path.join(env.dossier, "faux.xml"), "<jeu>");
    await page.setInputFiles(t("ouvrir"), path.join(env.dossier, "faux.xml"));
    await page.waitForFunction(() => document.querySelector('[data-test="message"]').textContent.includes("faux.xml"));
    await examiner("open");
    await page.click(t("onglet-defis"));
    await examiner("challenges");
    await page.click(t("defi-1"));
    await examiner("a challenge");
    await suivreLesIndices(page);
    await page.click(t("partager"));
    await examiner("a challenge solved and shared");
    await page.click(t("partager-resultat"));
    await page.click(t("ajouter-au-pack"));
    await page.click(t("pack-lien"));
    await examiner("its result shared, added to my pack, my pack's link");
    await page.click(t("onglet-defis"));
    await page.click(t("defi-du-jour"));
    await examiner("the day's challenge, in two stages");
    await page.click(t("mode-jeu"));
    await page.click(t("indice"));
    await examiner("a dead end in two stages");
    await page.click(t("onglet-defis"));
    await page.click(t("creer-defi"));
    await page.click(t("mode-jeu"));
    await page.click(t("piece-9"));
    await page.click(t("colonne-0"));
    await page.click(t("autre-solution"));
    await examiner("the workshop, its other solution shown");
    await page.evaluate((h) => { location.hash = h; }, "pack=" + (await page.evaluate(() => localStorage.getItem("plateau-mon-pack")))
      .split("\n").filter((l) => l && !l.startsWith("#")).join("."));
    await page.waitForFunction(() => location.hash === "");
    await examiner("a pack's link and its gallery");
    await page.click(t("onglet-console"));
    await page.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("(4)"));
    await examiner("console");
    await contexte.close();
  }
}

async function horsLigne() {
  const contexte = await env.navigateur.newContext({ acceptDownloads: true });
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
  await lien.goto(env.url + "#defi=" + codeNatif(path.join(env.PACK, "defi-07.xml")));
  await lien.waitForFunction(() => document.body.dataset.pret === "oui", null, { timeout: 15000 });
  verifier((await lien.textContent("#titre-defi")).startsWith("Défi 7,"), "offline: a link does not play its challenge");
  // The console's library comes from the cache too.
  await lien.click(t("onglet-console"));
  await lien.waitForFunction(() => document.querySelector('[data-test="console-texte"]').textContent.includes("(4)"), null, { timeout: 15000 })
    .catch(() => fautes.push("offline: the console does not start"));
  await contexte.close();
}
export { telephone, focus, deuxOnglets, acces, horsLigne };
