// The game in the page: the board drawn by the picture module with a grid of cells over it, the
// controls, keys and help built from the module's table of commands, and the views. The
// challenges are in defis.js, what the page keeps in memoire.js.
// The module (the same C++ as the full-screen game's) decides everything about the game: which
// commands the context offers, which piece is chosen, how it turns, what a key does, what a
// question asks, whether a level or a code is valid, when a challenge is solved and what comes
// next; every word shown comes from it. This script keeps the browser's part: the page's
// elements, events, files, links and storage.
"use strict";

const TAILLE_MAX = 1 << 20; // the strict loader's own limit
const CHEMIN_SAUVEGARDE = "/sauvegarde.xml"; // in the module's memory, then downloaded
const NOM_MAX = 60; // the most of a file's name that a message quotes

const $ = (id) => document.getElementById(id);
let m = null; // the module
let textes = null; // page_textes: the commands, the pieces, the rotations, the rules
let etat = null; // what page_etat said last
let survol = -1; // the column under the pointer, else -1
let touche = -1; // the column that a first tap showed, which a second tap drops in
let sortePointeur = "mouse"; // of the last press: a touch shows before it drops
let ecrit = null; // the stored game as this tab last wrote or read it
let enAttente = false; // another tab changed the stored game: this one writes nothing until asked
let question = null; // the question open, as the module asked it
// The hint's drop, shown by its ghost until the player acts: the pointer over another column
// does not move it.
let indiceMontre = false;
let marquesMontrees = ""; // the marks' picture over the board, as last drawn

function appeler(nom, types = [], args = []) {
  return m.ccall(nom, "string", types, args);
}
function json(nom, types, args) {
  return JSON.parse(appeler(nom, types, args));
}
// A sentence of the module's on the message line; a result's kind and values go with it, for
// what the page and its tests look for, never in its words.
function dire(texte, effet = null) {
  if (!texte) return;
  const m = $("message");
  m.textContent = texte;
  for (const k of ["sorte", "piece", "colonne", "ligne", "rotation"]) {
    if (effet && effet[k] !== undefined && effet[k] !== -1) m.dataset[k] = String(effet[k]);
    else delete m.dataset[k];
  }
}
const mots = () => textes.mots;
function phrase(sorte, texte, a = 0, b = 0) {
  return appeler("page_phrase", ["string", "string", "number", "number"], [sorte, texte, a, b]);
}
function commande(nom, piece = -1) {
  return json("page_commande", ["string", "number"], [nom, piece]);
}
// A file's name as a message quotes it: its end cut past NOM_MAX characters.
function court(nom) {
  return nom.length > NOM_MAX ? nom.slice(0, NOM_MAX - 1) + "…" : nom;
}

// Hands bytes to the module, for the call that reads them.
function confier(octets) {
  const p = m.ccall("page_tampon", "number", ["number"], [octets.length]);
  m.HEAPU8.set(octets, p);
}

// The game kept after each change, under its key; a write that the browser refuses keeps its
// notice in sight, and the next change tries again.
function garder() {
  if (enAttente) return;
  const texte = appeler("page_journal");
  if (texte === ecrit && !gardeRefusee) return;
  const fait = ecrire(MEMOIRE, texte);
  if (fait) ecrit = texte;
  noterEcriture(fait);
  ecrire(MEMOIRE_ATELIER, etat && etat.contexte === "atelier" ? "1" : "");
}

// The game kept under `cle`, with its history: true when taken up, false when there was none,
// null when it could not be (the module then says why, the text is set aside, and the game
// starts afresh).
function reprendre(cle = MEMOIRE) {
  const texte = lire(cle);
  if (!texte) return false;
  confierTexte(texte);
  const r = json("page_reprendre");
  dire(r.message, r);
  if (!r.change) {
    mettreDeCote(cle);
    return null;
  }
  if (cle === MEMOIRE) ecrit = texte;
  return true;
}

// Another tab wrote the game: this one says so, and writes nothing until the player chooses.
function autreOnglet(e) {
  if (e.key !== MEMOIRE || e.newValue === ecrit) return;
  enAttente = true;
  $("autre-onglet").hidden = false;
}
function prendreAutre() {
  enAttente = false;
  $("autre-onglet").hidden = true;
  m.ccall("page_commencer", null, [], []);
  const r = reprendre();
  montrer();
  if (r === true) dire(mots().autre_onglet_repris);
  else if (r === false) dire(mots().autre_onglet_vide);
  $("annuler").focus();
}
function garderCelleCi() {
  enAttente = false;
  $("autre-onglet").hidden = true;
  ecrit = null;
  garder();
  dire(mots().celle_ci_gardee);
  $("annuler").focus();
}

// A key as the table of commands names it, or null for one that the page leaves to the browser.
const toucheDe = (cle) => textes.touches_du_navigateur[cle];
function nomDeTouche(e) {
  if (e.altKey || e.metaKey) return null;
  if (e.ctrlKey) return e.key.length === 1 ? "Ctrl-" + e.key.toUpperCase() : null;
  if (toucheDe(e.key)) return toucheDe(e.key);
  return e.key.length === 1 ? e.key : null;
}

// The marks that tests and the shared checks find the controls by.
const marque = (nom) => nom.replace(/_/g, "-");

// The ink that reads best on a colour: dark or light, whichever contrasts more.
function luminance(hex) {
  const canal = (k) => {
    const c = parseInt(hex.slice(1 + 2 * k, 3 + 2 * k), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * canal(0) + 0.7152 * canal(1) + 0.0722 * canal(2);
}
function encreLisible(fond) {
  const l = luminance(fond);
  return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? "#000000" : "#FFFFFF";
}

// The buttons first on a phone's screen: those of every turn.
const ORDRE_DES_ACTIONS = ["tourner", "annuler", "retablir", "retirer", "mode_jeu", "indice", "defi_suivant",
  "recommencer", "partager", "liste", "jeu_libre"];

function construire() {
  const cases = $("cases");
  for (let ligne = 5; ligne >= 0; --ligne) {
    const rangee = document.createElement("div");
    rangee.className = "rangee";
    rangee.setAttribute("role", "row");
    for (let colonne = 0; colonne < 6; ++colonne) {
      const c = document.createElement("div");
      c.className = "case";
      c.setAttribute("role", "gridcell");
      c.dataset.ligne = ligne;
      c.dataset.colonne = colonne;
      c.dataset.code = "0";
      c.addEventListener("click", () => question || cliquerCase(ligne, colonne));
      c.addEventListener("pointerenter", (e) => { if (e.pointerType === "mouse") { survol = colonne; montrerApercu(); } });
      c.addEventListener("pointerleave", () => { survol = -1; montrerApercu(); });
      rangee.appendChild(c);
    }
    cases.appendChild(rangee);
  }
  const colonnes = $("colonnes");
  for (let colonne = 0; colonne < 6; ++colonne) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = String(colonne);
    b.dataset.test = "colonne-" + colonne;
    b.setAttribute("aria-label", textes.colonnes[colonne]);
    b.addEventListener("click", (e) => question || viserColonne(colonne, e));
    b.addEventListener("pointerenter", (e) => { if (e.pointerType === "mouse") { survol = colonne; montrerApercu(); } });
    b.addEventListener("pointerleave", () => { survol = -1; montrerApercu(); });
    b.addEventListener("focus", () => {
      if (question) return;
      m.ccall("page_colonne", null, ["number"], [colonne]);
      montrer();
    });
    colonnes.appendChild(b);
  }
  const pieces = $("pieces");
  for (const p of textes.pieces) {
    const b = document.createElement("button");
    b.type = "button";
    b.className = "piece";
    b.dataset.test = "piece-" + p.id;
    b.title = p.familier;
    const pastille = document.createElement("span");
    pastille.className = "pastille";
    pastille.textContent = p.court;
    pastille.style.background = p.fond;
    pastille.style.color = encreLisible(p.fond);
    pastille.setAttribute("aria-hidden", "true");
    const nom = document.createElement("span");
    nom.className = "nom";
    b.append(pastille, nom);
    b.addEventListener("click", () => question || apres(commande("choisir_piece", p.id)));
    pieces.appendChild(b);
  }
  // A button for each command of the table that has one, those of every turn first.
  const actions = $("actions");
  const rang = (c) => { const k = ORDRE_DES_ACTIONS.indexOf(c.nom); return k < 0 ? ORDRE_DES_ACTIONS.length : k; };
  const boutons = textes.commandes.filter((c) => c.page && c.bouton).sort((a, b) => rang(a) - rang(b));
  for (const c of boutons) {
    if (c.nom === "ouvrir") {
      const etiquette = document.createElement("label");
      etiquette.className = "bouton";
      etiquette.htmlFor = "ouvrir";
      etiquette.textContent = c.bouton;
      const champ = document.createElement("input");
      champ.type = "file";
      champ.id = "ouvrir";
      champ.dataset.test = "ouvrir";
      champ.accept = ".xml,text/xml,application/xml";
      champ.addEventListener("change", ouvrir);
      actions.append(etiquette, champ);
      continue;
    }
    const b = document.createElement("button");
    b.type = "button";
    b.id = marque(c.nom);
    b.dataset.test = marque(c.nom);
    b.title = c.touches_lues + " : " + c.aide;
    b.textContent = c.bouton;
    if (c.nom === "tourner") {
      b.append(mots().rotation_du_bouton);
      const r = document.createElement("span");
      r.id = "rotation";
      r.dataset.test = "rotation";
      r.textContent = "1";
      b.append(r);
      const nom = document.createElement("span");
      nom.id = "nom-rotation";
      nom.className = "nom-rotation";
      b.append(nom);
    }
    b.addEventListener("click", () => lancer(c.nom));
    actions.appendChild(b);
  }
  // The help: the pieces, the rules, the rotations, the keys, all from the table.
  const lignes = (id, l) => {
    for (const texte of l) {
      const li = document.createElement("li");
      li.textContent = texte;
      $(id).appendChild(li);
    }
  };
  lignes("liste-aide", textes.aide.pieces);
  lignes("regles-aide", textes.regles);
  $("rotations-aide").textContent = textes.aide.rotations;
  lignes("touches-aide", textes.aide.touches);
  lignes("escaliers-aide", textes.aide.escaliers);
  $("image-escaliers").innerHTML = textes.aide.image_escaliers; // the program's own SVG
  $("image-escaliers").setAttribute("aria-label", textes.aide.texte_image_escaliers);
}

const cellules = () => $("cases").querySelectorAll(".case");
const cellule = (ligne, colonne) => $("cases").children[5 - ligne].children[colonne];

function montrer() {
  etat = json("page_etat");
  $("image").innerHTML = appeler("page_image_plateau"); // the program's own SVG
  // The marks over the board, the pieces and the ghost: always in sight.
  const marques_ = appeler("page_image_marques");
  if (marques_ !== marquesMontrees) $("marques").innerHTML = marquesMontrees = marques_;
  const silhouette = new Set((etat.defi ? etat.defi.silhouette : []).map(([l, c]) => l * 6 + c));
  const marques = new Map();
  for (const x of etat.defi ? etat.defi.marques : []) for (const [l, c] of x.cases) marques.set(l * 6 + c, x.piece);
  for (const c of cellules()) {
    const ligne = +c.dataset.ligne;
    const colonne = +c.dataset.colonne;
    c.dataset.code = String(etat.cases[ligne][colonne]);
    if (silhouette.has(ligne * 6 + colonne)) c.dataset.silhouette = "1";
    else delete c.dataset.silhouette;
    if (marques.has(ligne * 6 + colonne)) c.dataset.marque = String(marques.get(ligne * 6 + colonne));
    else delete c.dataset.marque;
    c.setAttribute("aria-label", etat.noms_des_cases[ligne][colonne]);
  }
  $("mode").textContent = etat.ligne_du_mode;
  $("mode").hidden = !etat.ligne_du_mode;
  const d = etat.defi;
  $("bandeau-defi").hidden = !d;
  if (d) {
    $("titre-defi").textContent = d.titre;
    $("coups").textContent = d.texte_coups;
  }
  // The success, said once: on its panel, not again on the message line.
  $("reussi").hidden = !(d && d.reussi);
  $("texte-reussi").textContent = d && d.victoire ? d.victoire.texte : "";
  let duMode = 0;
  for (const b of $("pieces").children) {
    const p = etat.pieces[+b.dataset.test.slice(6)];
    const joue = p.a_poser || p.a_retirer;
    duMode += joue && p.montree ? 1 : 0;
    b.hidden = !p.montree;
    b.disabled = !joue;
    b.classList.toggle("hors-mode", !joue);
    b.setAttribute("aria-pressed", String(p.id === etat.choisie));
    b.lastChild.textContent = p.libelle;
  }
  $("choix-pieces").hidden = duMode === 0;
  $("pack-lien").hidden = etat.mon_pack === 0;
  if (!(d && d.reussi)) $("resultat").hidden = true;
  montrerAtelier();
  const p = etat.choisie >= 0 ? etat.pieces[etat.choisie] : null;
  $("rotation").textContent = String(etat.tourne ? etat.rotation : 0);
  $("nom-rotation").textContent = etat.tourne ? " (" + textes.rotations[etat.rotation - 1] + ")" : "";
  // The commands that the context offers, with their labels there; the others are hidden.
  for (const c of textes.commandes) {
    if (!c.page || !c.bouton) continue;
    const offerte = etat.commandes[c.nom] !== undefined;
    const b = c.nom === "ouvrir" ? document.querySelector('label[for="ouvrir"]') : $(marque(c.nom));
    b.hidden = !offerte || (c.nom === "partager" && !etat.partage);
    if (c.nom === "ouvrir") $("ouvrir").hidden = !offerte; // its field goes with its label
    if (offerte && c.nom !== "tourner" && c.nom !== "ouvrir") b.textContent = etat.commandes[c.nom];
  }
  $("tourner").disabled = !(etat.tourne && p && p.a_poser);
  $("retirer").disabled = !etat.peut_retirer;
  $("mode-jeu").disabled = etat.en_jeu;
  $("annuler").disabled = !etat.annuler && $("confirmation").hidden;
  $("retablir").disabled = !etat.retablir;
  $("etiquette-niveau").hidden = etat.en_jeu;
  if (!etat.partage) $("partage").hidden = true;
  for (const b of $("colonnes").children) {
    b.classList.toggle("choisie", +b.textContent === etat.curseur);
    // Still focusable when nothing can be dropped, so that the focus stays where the player is.
    b.setAttribute("aria-disabled", String(!(p && p.a_poser)));
  }
  montrerApercu();
  ajusterPlateau();
}

// The game's view fits the window: when its controls go under the board (a narrow window) and
// the whole runs past the window's bottom, the board gives up that much of its side, down to
// two thirds of it.
function ajusterPlateau() {
  const vue = $("vue-jeu");
  if (vue.hidden) return;
  vue.style.removeProperty("--reduction");
  const plateau = $("plateau").getBoundingClientRect();
  if (document.querySelector(".commandes").getBoundingClientRect().top < plateau.bottom) return;
  // A narrower board makes its lines of text wrap more: a few steps.
  let reduction = 0;
  for (let k = 0; k < 4; ++k) {
    const trop = document.documentElement.scrollHeight - window.innerHeight;
    if (trop <= 0) return;
    reduction = Math.min(reduction + trop, Math.floor(plateau.width / 3));
    vue.style.setProperty("--reduction", reduction + "px");
  }
}

// The workshop: after every move, each kind's count of solutions, with a link to share when it
// has one; and the other solution asked for, drawn on the board until the next change.
let avis = null;
function montrerAtelier() {
  const atelier = etat.contexte === "atelier";
  $("atelier").hidden = !atelier;
  avis = atelier ? json("page_avis") : null;
  const liste = $("solutions");
  liste.replaceChildren();
  if (avis && !avis.defi) {
    const li = document.createElement("li");
    li.textContent = avis.raison;
    liste.appendChild(li);
  }
  for (const a of avis ? avis.sortes : []) {
    const li = document.createElement("li");
    li.dataset.sorte = a.sorte;
    li.dataset.solutions = String(a.solutions);
    li.textContent = a.texte + " ";
    if (a.solutions === 1 && a.code) {
      const b = document.createElement("button");
      b.type = "button";
      b.dataset.test = "partager-" + a.sorte;
      b.textContent = etat.commandes.partager || textes.commandes.find((c) => c.nom === "partager").bouton;
      b.addEventListener("click", () => montrerLien("#defi=" + a.code));
      li.appendChild(b);
    }
    liste.appendChild(li);
  }
  const autre = new Map();
  for (const x of avis ? avis.autre : []) for (const [l, c] of x.cases) autre.set(l * 6 + c, x.piece);
  for (const c of cellules()) {
    const k = +c.dataset.ligne * 6 + +c.dataset.colonne;
    c.classList.toggle("autre", autre.has(k));
    if (autre.has(k)) c.style.setProperty("--autre", textes.pieces[autre.get(k)].fond);
  }
}

function montrerApercu() {
  let apercu = etat.apercu;
  let texte = etat.texte_apercu;
  const vise = indiceMontre || question ? -1 : survol; // under a question the game stays as it is
  const colonne = vise >= 0 ? vise : etat.curseur;
  if (vise >= 0 && vise !== etat.curseur) {
    const a = json("page_apercu_colonne", ["number"], [survol]);
    apercu = a.apercu;
    texte = a.texte_apercu;
  }
  const p = etat.choisie >= 0 ? etat.pieces[etat.choisie] : null;
  const refusee = p && p.a_poser && !apercu.fait;
  for (const c of cellules()) {
    c.classList.remove("fantome");
    c.classList.toggle("colonne-choisie", +c.dataset.colonne === colonne);
    c.classList.toggle("refusee", refusee && +c.dataset.colonne === colonne);
  }
  for (const b of $("colonnes").children) {
    b.classList.toggle("refusee", refusee && +b.textContent === colonne);
  }
  if (p && p.a_poser && apercu.fait) {
    const fond = textes.pieces[p.id].fond;
    for (const [ligne, col] of apercu.cases) {
      const c = cellule(ligne, col);
      c.classList.add("fantome");
      c.style.setProperty("--couleur", fond);
    }
  }
  $("apercu").textContent = texte;
}

// The focus stays on the control used; when that one is gone or disabled, it goes to the next
// sensible one rather than to the page's body.
const SUITES_DU_FOCUS = { "mode-jeu": "annuler", annuler: "retablir", retablir: "annuler",
  retirer: "annuler", tourner: "annuler", confirmer: "annuler", refuser: "annuler",
  recommencer: "annuler", "defi-suivant": "annuler" };
function garderLeFocus(avant) {
  const actif = document.activeElement;
  if (actif && actif !== document.body && utilisable(actif)) return;
  if (!avant || avant === document.body) return;
  const candidats = [SUITES_DU_FOCUS[avant.id], "annuler", "retablir"].filter(Boolean).map($);
  const choisie = document.querySelector('.piece[aria-pressed="true"]');
  if (avant.classList && avant.classList.contains("piece") && choisie) candidats.unshift(choisie);
  if (avant.parentElement === $("colonnes")) candidats.unshift(avant);
  for (const c of candidats.concat([document.querySelector(".colonnes button.choisie")])) {
    if (c && utilisable(c)) {
      c.focus();
      return;
    }
  }
}
function utilisable(el) {
  return !el.disabled && !el.hidden && el.offsetParent !== null;
}

// After a command: the focus follows the cursor when the keys, a hint or a challenge moved it, so
// that Enter drops where the cursor is.
function focusAuCurseur() {
  const b = $("colonnes").children[etat.curseur];
  if (b && document.activeElement !== b && !$("vue-jeu").hidden) b.focus({ preventScroll: true });
}
const dansLesColonnes = (el) => el && el.parentElement === $("colonnes");

// What a command did: its message, the game kept when it changed, and what it leaves to the
// page (a form, a file to choose, a question, the help, the next challenge, the gallery).
function apres(effet) {
  const avant = document.activeElement;
  const curseur = etat ? etat.curseur : 0;
  touche = -1;
  indiceMontre = effet.sorte === "indice_pose";
  // The success goes to its panel, said once: the message line makes room for it.
  if (effet.reussi) dire("\u00a0", { sorte: effet.sorte });
  else dire(effet.message, effet);
  if (effet.change) $("partage").hidden = true;
  switch (effet.suite) {
    case "enregistrer": ouvrirFormulaire(); break;
    case "ouvrir": $("ouvrir").click(); break;
    case "nouvelle":
    case "confirmer": demander(effet.question); return;
    case "aide": basculerAide(); break;
    case "defi_suivant": defiSuivant(); return;
    case "partager_resultat": partagerResultat(); break;
    case "garder_mon_pack": garderMonPack(); break;
    case "liste": montrerVue("vue-defis"); $("onglet-defis").focus(); return;
    default: break;
  }
  if (effet.sorte === "partie_libre") return revenirAuJeuLibre();
  montrer();
  if (effet.change) garder();
  if (effet.reussi) gagner();
  const bouge = etat.curseur !== curseur && (dansLesColonnes(avant) || avant === document.body || !avant);
  if (indiceMontre || bouge) focusAuCurseur();
  else garderLeFocus(avant);
}

function lancer(nom) {
  // While the question is open, Annuler takes it back rather than undoing a move, and the game's
  // other buttons wait for the answer, as its keys do.
  if (nom === "annuler" && !$("confirmation").hidden) return repondre(false);
  if (question) return;
  if (nom === "partager") return partager();
  apres(commande(nom));
}

// A drop in a column: with a mouse or a key at once; at the touch, a first tap shows where the
// piece would rest (or why not), and a second tap on the same column drops it.
function viserColonne(colonne, e) {
  const tactile = (e && e.pointerType ? e.pointerType : sortePointeur) === "touch";
  m.ccall("page_colonne", null, ["number"], [colonne]);
  if (tactile && touche !== colonne && etat.texte_apercu) {
    montrer();
    touche = colonne;
    dire(etat.texte_apercu);
    return;
  }
  apres(commande("poser"));
}

function cliquerCase(ligne, colonne) {
  if (m.ccall("page_cliquer", "number", ["number", "number"], [ligne, colonne]) === 1) {
    touche = -1;
    montrer();
    return;
  }
  viserColonne(colonne, null);
}

// The module's question, with its own words and answers.
function demander(q) {
  question = { ...q, avant: document.activeElement };
  $("question").textContent = q.texte;
  $("confirmer").textContent = q.oui;
  $("refuser").textContent = q.non;
  $("confirmation").hidden = false;
  dire("\u00a0", { sorte: "question" }); // said once, on its panel
  montrer();
  $("confirmer").focus();
}
function fermerConfirmation() {
  $("confirmation").hidden = true;
  question = null;
  montrer();
}
// The answer, to the module; the focus back on the control that asked, when it is still there.
function repondre(oui) {
  const q = question;
  fermerConfirmation();
  if (!q) return;
  apres(json("page_repondre", ["string", "number"], [q.nom, oui ? 1 : 0]));
  if (q.avant && q.avant !== document.body && utilisable(q.avant)) q.avant.focus();
  else if (!utilisable(document.activeElement)) $("annuler").focus();
}

function ouvrirFormulaire() {
  $("formulaire").hidden = false;
  $("niveau").value = etat ? etat.niveau_propose : "0";
  montrer();
  $("nom-fichier").focus();
  $("nom-fichier").select();
}

// The name that the download really gets: the file's own name without its folders, and without
// the characters that systems refuse in a name; the message says that one.
function nomDeTelechargement(tape) {
  let nom = tape.split(/[/\\]/).pop();
  nom = nom.replace(/[\u0000-\u001f\u007f<>:"|?*]/g, "_").replace(/^[.\s]+/, "").replace(/[.\s]+$/, "");
  return nom || mots().nom_par_defaut;
}

function enregistrer(evenement) {
  evenement.preventDefault();
  const nom = nomDeTelechargement($("nom-fichier").value.trim());
  const r = json("page_enregistrer", ["string", "string", "string"],
    [CHEMIN_SAUVEGARDE, $("niveau").value, court(nom)]);
  if (!r.change) return apres(r);
  const octets = m.FS.readFile(CHEMIN_SAUVEGARDE);
  const lien = document.createElement("a");
  lien.href = URL.createObjectURL(new Blob([octets], { type: "application/xml" }));
  lien.download = nom;
  document.body.appendChild(lien);
  lien.click();
  lien.remove();
  setTimeout(() => URL.revokeObjectURL(lien.href), 60000);
  $("formulaire").hidden = true;
  apres(r);
  $("enregistrer").focus();
}

async function ouvrir() {
  const fichier = $("ouvrir").files[0];
  $("ouvrir").value = "";
  if (!fichier) return;
  if (fichier.size > TAILLE_MAX) {
    return dire(phrase("fichier_trop_grand", court(fichier.name), TAILLE_MAX));
  }
  let octets;
  try {
    octets = new Uint8Array(await fichier.arrayBuffer());
  } catch (e) {
    return dire(phrase("fichier_illisible", court(fichier.name)));
  }
  confier(octets);
  apres(json("page_ouvrir", ["string"], [court(fichier.name)]));
}

function basculerAide() {
  $("panneau-aide").hidden = !$("panneau-aide").hidden;
  if (!$("panneau-aide").hidden) $("fermer-aide").focus();
}

// The views: the game, the challenges' gallery, the console; the one shown is kept, for the page
// to open there at the next visit.
const VUES = [["onglet-jeu", "vue-jeu"], ["onglet-defis", "vue-defis"], ["onglet-console", "vue-console"]];
function montrerVue(vue) {
  for (const [o, v] of VUES) {
    $(o).setAttribute("aria-pressed", String(v === vue));
    $(v).hidden = v !== vue;
  }
  ecrire(MEMOIRE_VUE, vue);
  if (vue === "vue-jeu" && etat) ajusterPlateau();
  if (vue === "vue-defis") construireGalerie();
  if (vue === "vue-console" && window.plateauConsole) window.plateauConsole.montrer();
}

function clavier(e) {
  if (!$("vue-jeu") || $("vue-jeu").hidden) return;
  const cible = e.target;
  if (cible && (cible.tagName === "INPUT" || cible.tagName === "SELECT" || cible.tagName === "TEXTAREA")) return;
  const nom = nomDeTouche(e);
  if (nom === null) return;
  // Escape closes what is open; with nothing open it is the context's (back to the list).
  if (nom === toucheDe("Escape")) {
    const ouvert = !$("formulaire").hidden || !$("confirmation").hidden || !$("panneau-aide").hidden;
    e.preventDefault();
    if (ouvert || etat.commandes.liste === undefined) {
      $("formulaire").hidden = true;
      $("panneau-aide").hidden = true;
      if (!$("confirmation").hidden) return repondre(false);
      montrer();
      return;
    }
  }
  const entree = nom === toucheDe("Enter") || nom === toucheDe(" ");
  // Control with a key that runs no command is the browser's (copy, reload...).
  const c = textes.commandes.find((x) => x.page && x.touches.includes(nom) && etat.commandes[x.nom] !== undefined);
  if (nom.startsWith("Ctrl-") && !c) return;
  // An open question takes only its answers, as the screen's does: o or Enter yes, n or u no (as
  // Annuler), Enter and Space on its own buttons theirs; the game's other keys and buttons wait
  // for it, so that nothing changes under the question.
  if (question) {
    if (entree && $("confirmation").contains(cible)) return;
    e.preventDefault();
    if (nom === "o" || nom === "O" || nom === toucheDe("Enter")) repondre(true);
    else if (nom === "n" || nom === "N" || nom === "u") repondre(false);
    return;
  }
  // Enter and Space on a column drop at the cursor, which the focus follows; on another button
  // they are the button's own.
  if (entree && cible && cible.tagName === "BUTTON" && !dansLesColonnes(cible)) return;
  e.preventDefault();
  if (c && c.nom === "partager" && etat.partage) return partager();
  if (entree && dansLesColonnes(cible)) return viserColonne(etat.curseur, null);
  apres(json("page_touche", ["string"], [nom]));
}

function brancher() {
  $("confirmer").addEventListener("click", () => repondre(true));
  $("refuser").addEventListener("click", () => repondre(false));
  $("formulaire").addEventListener("submit", enregistrer);
  $("fermer-formulaire").addEventListener("click", () => { $("formulaire").hidden = true; $("enregistrer").focus(); });
  $("fermer-aide").addEventListener("click", () => { basculerAide(); $("aide").focus(); });
  $("prendre-autre").addEventListener("click", prendreAutre);
  $("garder-celle-ci").addEventListener("click", garderCelleCi);
  document.addEventListener("keydown", clavier);
  document.addEventListener("pointerdown", (e) => { sortePointeur = e.pointerType; }, true);
  window.addEventListener("resize", () => { if (etat) ajusterPlateau(); });
  window.addEventListener("storage", autreOnglet);
  for (const [onglet, vue] of VUES) $(onglet).addEventListener("click", () => montrerVue(vue));
}

async function demarrer() {
  m = await creerPlateau();
  m.ccall("page_commencer", null, [], []);
  textes = json("page_textes");
  window.plateauMots = textes.mots; // the console view's words, from the same table
  construire();
  brancher();
  brancherLesDefis();
  $("avis-stockage").textContent = mots().stockage_refuse;
  jourLocal();
  const avisGardes = [lirePalmares(), lireMonPack()].filter(Boolean).join(" ");
  const repris = reprendre();
  // The workshop taken up with its free game.
  if (repris === true && lire(MEMOIRE_ATELIER) === "1" && !json("page_etat").defi) json("page_atelier");
  montrer();
  if (avisGardes) dire(avisGardes);
  else if (repris === false) dire(mots().bienvenue);
  if (window.plateauConsole) window.plateauConsole.preparer(m);
  montrerVue(vueGardee());
  suivreLien();
  document.body.dataset.pret = "oui";
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
}
