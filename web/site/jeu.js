// The game in the page: the board drawn by the picture module with a grid of cells over it, and
// the controls, keys and help built from the module's table of commands. The module (the same
// C++ as the full-screen game's) decides everything about the game: which piece is chosen, how
// it turns, what a key does, whether a level is valid. This script keeps the browser's part: the
// page's elements, events, files and storage.
"use strict";

const MEMOIRE = "plateau-etat";
const TAILLE_MAX = 1 << 20; // the strict loader's own limit
const CHEMIN_SAUVEGARDE = "/sauvegarde.xml"; // in the module's memory, then downloaded

const $ = (id) => document.getElementById(id);
let m = null; // the module
let textes = null; // page_textes: the commands, the pieces, the rotations, the rules
let etat = null; // what page_etat said last
let survol = -1; // the column under the pointer, else -1

function appeler(nom, types = [], args = []) {
  return m.ccall(nom, "string", types, args);
}
function json(nom, types, args) {
  return JSON.parse(appeler(nom, types, args));
}
function dire(texte) {
  if (texte) $("message").textContent = texte;
}
function commande(nom, piece = -1) {
  return json("page_commande", ["string", "number"], [nom, piece]);
}

// Hands bytes to the module, for the call that reads them.
function confier(octets) {
  const p = m.ccall("page_tampon", "number", ["number"], [octets.length]);
  m.HEAPU8.set(octets, p);
}

function garder() {
  try {
    localStorage.setItem(MEMOIRE, appeler("page_journal"));
  } catch (e) {
    // A browser that keeps nothing: the game goes on, and starts afresh next time.
  }
}

// The game kept at the last visit, with its history; false when there is none to take up.
function reprendre() {
  let texte = null;
  try {
    texte = localStorage.getItem(MEMOIRE);
  } catch (e) {
    return false;
  }
  if (!texte) return false;
  confier(new TextEncoder().encode(texte));
  const r = json("page_reprendre");
  if (!r.change) {
    dire("La partie gardée n'a pas pu être reprise : " + r.message + ".");
    return null;
  }
  return true;
}

// A key as the table of commands names it, or null for one that the page leaves to the browser.
const NOMS_DES_TOUCHES = {
  ArrowLeft: "Gauche", ArrowRight: "Droite", ArrowUp: "Haut", ArrowDown: "Bas",
  Enter: "Entrée", " ": "Espace", Delete: "Suppr", Escape: "Échap",
};
function nomDeTouche(e) {
  if (e.altKey || e.metaKey) return null;
  if (e.ctrlKey) return e.key.length === 1 ? "Ctrl-" + e.key.toUpperCase() : null;
  if (NOMS_DES_TOUCHES[e.key]) return NOMS_DES_TOUCHES[e.key];
  return e.key.length === 1 ? e.key : null;
}

// The marks that tests and the shared checks find the controls by.
const marque = (nom) => nom.replace(/_/g, "-");

function construire() {
  const cases = $("cases");
  for (let ligne = 5; ligne >= 0; --ligne) {
    for (let colonne = 0; colonne < 6; ++colonne) {
      const c = document.createElement("div");
      c.className = "case";
      c.setAttribute("role", "gridcell");
      c.dataset.ligne = ligne;
      c.dataset.colonne = colonne;
      c.dataset.code = "0";
      c.addEventListener("click", () => cliquerCase(ligne, colonne));
      c.addEventListener("pointerenter", () => { survol = colonne; montrerApercu(); });
      c.addEventListener("pointerleave", () => { survol = -1; montrerApercu(); });
      cases.appendChild(c);
    }
  }
  const colonnes = $("colonnes");
  for (let colonne = 0; colonne < 6; ++colonne) {
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = String(colonne);
    b.dataset.test = "colonne-" + colonne;
    b.setAttribute("aria-label", "Poser la pièce choisie en colonne " + colonne);
    b.addEventListener("click", () => {
      m.ccall("page_colonne", null, ["number"], [colonne]);
      apres(commande("poser"));
    });
    b.addEventListener("pointerenter", () => { survol = colonne; montrerApercu(); });
    b.addEventListener("pointerleave", () => { survol = -1; montrerApercu(); });
    b.addEventListener("focus", () => {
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
    const pastille = document.createElement("span");
    pastille.className = "pastille";
    pastille.textContent = p.court;
    pastille.style.background = p.fond;
    pastille.style.color = p.encre;
    const nom = document.createElement("span");
    b.append(pastille, nom);
    b.addEventListener("click", () => apres(commande("choisir_piece", p.id)));
    pieces.appendChild(b);
  }
  // A button for each command of the table that has one.
  const actions = $("actions");
  for (const c of textes.commandes) {
    if (!c.page || !c.bouton) continue;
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
      b.append(" : rotation ");
      const r = document.createElement("span");
      r.id = "rotation";
      r.dataset.test = "rotation";
      r.textContent = "1";
      b.append(r);
    }
    b.addEventListener("click", () => lancer(c.nom));
    actions.appendChild(b);
  }
  // The help: the pieces, the rules, the rotations, the keys, all from the table.
  const liste = $("liste-aide");
  for (const p of textes.pieces) {
    const li = document.createElement("li");
    li.textContent = p.court + " : " + p.familier + " (" + p.nom + "), " + p.taille + ", " +
      (p.depart ? "choix de pièce" : "en jeu");
    liste.appendChild(li);
  }
  for (const r of textes.regles) {
    const li = document.createElement("li");
    li.textContent = r;
    $("regles-aide").appendChild(li);
  }
  $("rotations-aide").textContent = "Les six rotations d'un escalier : " +
    textes.rotations.map((r, k) => (k + 1) + " " + r).join(", ") +
    " ; le premier mot dit où est le bout, le second de quel côté montent les marches.";
  for (const c of textes.commandes) {
    if (!c.page) continue;
    const li = document.createElement("li");
    li.textContent = c.touches_lues + " : " + c.aide + (c.clic ? " ; " + c.clic : "");
    $("touches-aide").appendChild(li);
  }
}

function montrer() {
  etat = json("page_etat");
  $("image").innerHTML = appeler("page_image_plateau"); // the program's own SVG
  for (const c of $("cases").children) {
    const ligne = +c.dataset.ligne;
    const colonne = +c.dataset.colonne;
    c.dataset.code = String(etat.cases[ligne][colonne]);
    const piece = etat.pieces_des_cases[ligne][colonne];
    c.setAttribute("aria-label", "ligne " + ligne + ", colonne " + colonne + " : " +
      (piece >= 0 ? etat.pieces[piece].nom : "vide"));
  }
  $("mode").textContent = "Mode : " + etat.mode + " — niveau " + etat.niveau +
    (etat.modifiee ? " — non enregistré" : "");
  for (const b of $("pieces").children) {
    const p = etat.pieces[+b.dataset.test.slice(6)];
    b.disabled = !(p.a_poser || p.a_retirer);
    b.setAttribute("aria-pressed", String(p.id === etat.choisie));
    b.lastChild.textContent = p.id + " " + p.nom + (p.sur_le_plateau ? " (posée)" : "");
  }
  const p = etat.choisie >= 0 ? etat.pieces[etat.choisie] : null;
  $("rotation").textContent = String(etat.tourne ? etat.rotation : 0);
  $("tourner").disabled = !(etat.tourne && p.a_poser);
  $("tourner").setAttribute("aria-label", etat.tourne
    ? "Tourner : rotation " + etat.rotation + " (" + textes.rotations[etat.rotation - 1] + ")"
    : "Tourner");
  $("retirer").disabled = !(p && p.a_retirer);
  $("mode-jeu").disabled = etat.en_jeu;
  $("annuler").disabled = !etat.annuler && $("confirmation").hidden;
  $("retablir").disabled = !etat.retablir;
  $("etiquette-niveau").hidden = etat.en_jeu;
  for (const b of $("colonnes").children) {
    b.classList.toggle("choisie", +b.textContent === etat.curseur);
    b.disabled = !(p && p.a_poser);
  }
  montrerApercu();
}

function montrerApercu() {
  let apercu = etat.apercu;
  let texte = etat.texte_apercu;
  const colonne = survol >= 0 ? survol : etat.curseur;
  if (survol >= 0 && survol !== etat.curseur) {
    const a = json("page_apercu_colonne", ["number"], [survol]);
    apercu = a.apercu;
    texte = a.texte_apercu;
  }
  const p = etat.choisie >= 0 ? etat.pieces[etat.choisie] : null;
  for (const c of $("cases").children) {
    c.classList.remove("fantome");
    c.classList.toggle("colonne-choisie", +c.dataset.colonne === colonne);
  }
  if (p && p.a_poser && apercu.fait) {
    const fond = textes.pieces[p.id].fond;
    for (const [ligne, col] of apercu.cases) {
      const c = $("cases").children[(5 - ligne) * 6 + col];
      c.classList.add("fantome");
      c.style.setProperty("--couleur", fond);
    }
  }
  $("apercu").textContent = texte;
}

// What a command did: its message, the game kept when it changed, and what it leaves to the
// page (a form, a file to choose, a question, the help).
function apres(effet) {
  dire(effet.message);
  if (effet.change) garder();
  switch (effet.suite) {
    case "enregistrer": ouvrirFormulaire(); break;
    case "ouvrir": $("ouvrir").click(); break;
    case "nouvelle": demanderNouvelle(); return;
    case "aide": basculerAide(); break;
    default: break;
  }
  montrer();
}

function lancer(nom) {
  // While the question is open, Annuler takes it back rather than undoing a move.
  if (nom === "annuler" && !$("confirmation").hidden) {
    fermerConfirmation();
    return dire("La partie continue.");
  }
  apres(commande(nom));
}

function cliquerCase(ligne, colonne) {
  if (m.ccall("page_cliquer", "number", ["number", "number"], [ligne, colonne]) === 1) {
    montrer();
    return;
  }
  apres(commande("poser"));
}

function demanderNouvelle() {
  $("confirmation").hidden = false;
  montrer();
  $("confirmer").focus();
}
function fermerConfirmation() {
  $("confirmation").hidden = true;
  montrer();
}

function ouvrirFormulaire() {
  $("formulaire").hidden = false;
  $("niveau").value = etat ? etat.niveau_propose : "0";
  montrer();
  $("nom-fichier").focus();
  $("nom-fichier").select();
}

function enregistrer(evenement) {
  evenement.preventDefault();
  const nom = $("nom-fichier").value.trim() || "partie.xml";
  const r = json("page_enregistrer", ["string", "string", "string"],
    [CHEMIN_SAUVEGARDE, $("niveau").value, nom]);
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
}

async function ouvrir() {
  const fichier = $("ouvrir").files[0];
  $("ouvrir").value = "";
  if (!fichier) return;
  if (fichier.size > TAILLE_MAX) {
    return dire(fichier.name + " : plus de " + TAILLE_MAX + " octets, ce n'est pas un état sauvegardé ; rien n'a changé.");
  }
  confier(new Uint8Array(await fichier.arrayBuffer()));
  apres(json("page_ouvrir", ["string"], [fichier.name]));
}

function basculerAide() {
  $("aide").hidden = !$("aide").hidden;
  if (!$("aide").hidden) $("fermer-aide").focus();
}

function clavier(e) {
  if (!$("vue-jeu") || $("vue-jeu").hidden) return;
  const cible = e.target;
  if (cible && (cible.tagName === "INPUT" || cible.tagName === "SELECT" || cible.tagName === "TEXTAREA")) return;
  const nom = nomDeTouche(e);
  if (nom === null) return;
  if (nom === "Échap") {
    $("formulaire").hidden = true;
    $("confirmation").hidden = true;
    $("aide").hidden = true;
    e.preventDefault();
    montrer();
    return;
  }
  // Enter and Space on a button are the button's own.
  if ((nom === "Entrée" || nom === "Espace") && cible && cible.tagName === "BUTTON") return;
  // Control with a key that runs no command is the browser's (copy, reload...).
  if (nom.startsWith("Ctrl-") && !textes.commandes.some((c) => c.page && c.touches.includes(nom))) return;
  e.preventDefault();
  if (nom === "u" && !$("confirmation").hidden) return lancer("annuler");
  apres(json("page_touche", ["string"], [nom]));
}

function brancher() {
  $("confirmer").addEventListener("click", () => {
    $("confirmation").hidden = true;
    apres(json("page_nouvelle"));
  });
  $("refuser").addEventListener("click", () => { fermerConfirmation(); dire("La partie continue."); });
  $("formulaire").addEventListener("submit", enregistrer);
  $("fermer-formulaire").addEventListener("click", () => { $("formulaire").hidden = true; });
  $("fermer-aide").addEventListener("click", basculerAide);
  document.addEventListener("keydown", clavier);
  for (const [onglet, vue] of [["onglet-jeu", "vue-jeu"], ["onglet-console", "vue-console"]]) {
    $(onglet).addEventListener("click", () => {
      for (const [o, v] of [["onglet-jeu", "vue-jeu"], ["onglet-console", "vue-console"]]) {
        $(o).setAttribute("aria-pressed", String(o === onglet));
        $(v).hidden = v !== vue;
      }
      if (vue === "vue-console" && window.plateauConsole) window.plateauConsole.montrer();
    });
  }
}

async function demarrer() {
  m = await creerPlateau();
  m.ccall("page_commencer", null, [], []);
  textes = json("page_textes");
  construire();
  brancher();
  const repris = reprendre();
  montrer();
  if (repris === true) dire("La partie reprend où elle en était.");
  else if (repris === false) dire("Choisissez une pièce, puis une colonne.");
  document.body.dataset.pret = "oui";
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
}

demarrer();
