// The page's free game as its player meets it: a game played with clicks and keys, saves compared with
// the native dialogue's, files refused and opened, the save form, the console view, every key of the
// table, a storm of clicks and keys, and 1,024 moves kept over a reload.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { env, t, fautes, verifier, dialogue, plateauDeLaPage, ouvrirPage, recharger, message, enregistrer,
  casesDeJeu, codeNatif, sorteDuMessage, suivreLesIndices } from "./commun.mjs";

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
  fs.writeFileSync(path.join(env.dossier, "partie.xml"), octets);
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
  fs.writeFileSync(path.join(env.dossier, "abime.xml"), octets.toString("latin1").replace("<ligne>0</ligne>", "<ligne>3</ligne>"), "latin1");
  await page.setInputFiles(t("ouvrir"), path.join(env.dossier, "abime.xml"));
  await page.waitForFunction(() => document.querySelector('[data-test="message"]').textContent.includes("ligne"));
  verifier((await message(page)).startsWith("abime.xml, ligne 11 :"), "refused file: " + await message(page));
  verifier((await plateauDeLaPage(page))[5] === "0 0 0 0 0 0", "a refused file changed the board");
  // A binary file with a long name: its refusal wraps in the message's box, quotes a short excerpt
  // and a short name, and the page stays as wide as the window, its buttons free.
  const binaire = path.join(env.dossier, "x".repeat(150) + ".xml");
  fs.writeFileSync(binaire, Buffer.concat([fs.readFileSync(env.natif).subarray(0, 3000)]));
  await page.setInputFiles(t("ouvrir"), binaire);
  await page.waitForFunction(() => document.querySelector('[data-test="message"]').textContent.includes("rien n'a changé"));
  const refus = await message(page);
  verifier(refus.length < 400 && !refus.includes("x".repeat(100)), "a binary file's refusal is " + refus.length + " characters: " + refus.slice(0, 120));
  const largeur = await page.evaluate(() => document.documentElement.scrollWidth);
  const vue = page.viewportSize().width;
  verifier(largeur <= vue, `after a binary file's refusal the page is ${largeur} pixels wide`);
  await page.click(t("nouvelle-partie"), { timeout: 3000 });
  await page.click(t("refuser"));
  await page.setInputFiles(t("ouvrir"), path.join(env.dossier, "partie.xml"));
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
  const d = fs.mkdtempSync(path.join(env.dossier, "t-"));
  spawnSync(env.natif, [], { input: "1 1 9 3 2\n4 t.xml\n", cwd: d });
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
  const chemin = path.join(env.dossier, "tempete.xml");
  fs.writeFileSync(chemin, octets);
  const r = spawnSync(env.natif, [chemin], { input: "" });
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
  const table = JSON.parse(spawnSync(env.natif, ["--commandes"]).stdout.toString("utf8"));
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
  for (const [tape, donne] of [["../../etc/x.xml", "x.xml"], ["env.dossier\\\\y.xml", "y.xml"], ["a:b?.xml", "a_b_.xml"],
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
export { partie, console_, apparence, tempete, touchesDeLaTable, formulaire, histoire };
