// The game in the page: the session compiled to WebAssembly, the board drawn by the picture
// module with a grid of cells over it, the controls, the keys, the saves as files, and the
// state kept between visits.
"use strict";

const MEMOIRE = "plateau-etat";
const TAILLE_MAX = 1 << 20; // the strict loader's own limit
const NOMS_ROTATIONS = ["haut gauche", "haut droite", "droite gauche", "droite droite",
  "gauche gauche", "gauche droite"];

const $ = (id) => document.getElementById(id);
let m = null; // the module
let etat = null; // what page_etat said last
let nomsDesCases = [];
let choisie = -1;
let rotation = 1;
let curseur = 0;
let survol = -1; // the column under the pointer, else -1

function appeler(nom, types = [], args = []) {
  return m.ccall(nom, "string", types, args);
}
function json(nom, types, args) {
  return JSON.parse(appeler(nom, types, args));
}
function dire(texte) {
  $("message").textContent = texte;
}

function garder() {
  try {
    localStorage.setItem(MEMOIRE, appeler("page_memoire"));
  } catch (e) {
    // A browser that keeps nothing: the game goes on, and starts afresh next time.
  }
}

function reprendre() {
  let texte = null;
  try {
    texte = localStorage.getItem(MEMOIRE);
  } catch (e) {
    return false;
  }
  if (!texte) {
    return false;
  }
  const octets = new TextEncoder().encode(texte);
  const p = m.ccall("page_tampon", "number", ["number"], [octets.length]);
  m.HEAPU8.set(octets, p);
  return m.ccall("page_reprendre", "number", [], []) === 1;
}

function pieceDuCode(code) {
  if (code >= 1 && code <= 7) return code - 1;
  if (code >= 8 && code <= 14) return 7;
  if (code >= 15 && code <= 21) return 8;
  if (code >= 22 && code <= 28) return 9;
  return -1;
}

// The pieces that can be chosen now: those that the mode lays or takes off.
function jouable(p) {
  return p.a_poser || p.a_retirer;
}

function garderUnChoix() {
  const pieces = etat.pieces;
  if (choisie >= 0 && jouable(pieces[choisie])) return;
  choisie = -1;
  for (const p of pieces) {
    if (jouable(p)) {
      choisir(p.id);
      return;
    }
  }
}

function choisir(id) {
  choisie = id;
  if (etat.pieces[id].tourne) rotation = etat.pieces[id].rotation;
}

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
    b.addEventListener("click", () => { curseur = colonne; poser(); });
    b.addEventListener("pointerenter", () => { survol = colonne; montrerApercu(); });
    b.addEventListener("pointerleave", () => { survol = -1; montrerApercu(); });
    b.addEventListener("focus", () => { curseur = colonne; montrerApercu(); });
    colonnes.appendChild(b);
  }
  const pieces = $("pieces");
  const liste = $("liste-aide");
  for (const p of etat.pieces) {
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
    b.addEventListener("click", () => { choisir(p.id); montrer(); });
    pieces.appendChild(b);
    const li = document.createElement("li");
    li.textContent = p.court + " : " + p.appel + " (" + p.nom + ")";
    liste.appendChild(li);
  }
}

function montrer() {
  etat = json("page_etat");
  garderUnChoix();
  $("image").innerHTML = appeler("page_image_plateau"); // the program's own SVG
  for (const c of $("cases").children) {
    const code = etat.cases[+c.dataset.ligne][+c.dataset.colonne];
    c.dataset.code = String(code);
    const piece = pieceDuCode(code);
    c.setAttribute("aria-label", "ligne " + c.dataset.ligne + ", colonne " + c.dataset.colonne +
      " : " + (piece >= 0 ? etat.pieces[piece].nom : "vide"));
  }
  $("mode").textContent = "Mode : " + etat.mode + " — niveau " + etat.niveau +
    (etat.modifiee ? " — non enregistré" : "");
  for (const b of $("pieces").children) {
    const p = etat.pieces[+b.dataset.test.slice(6)];
    b.disabled = !jouable(p);
    b.setAttribute("aria-pressed", String(p.id === choisie));
    b.lastChild.textContent = p.id + " " + p.nom + (p.sur_le_plateau ? " (posée)" : "");
  }
  const p = choisie >= 0 ? etat.pieces[choisie] : null;
  $("rotation").textContent = String(p && p.tourne ? rotation : 0);
  $("tourner").disabled = !(p && p.tourne && p.a_poser);
  $("tourner").setAttribute("aria-label", p && p.tourne
    ? "Tourner : rotation " + rotation + " (" + NOMS_ROTATIONS[rotation - 1] + ")" : "Tourner");
  $("retirer").disabled = !(p && p.a_retirer);
  $("mode-jeu").disabled = etat.en_jeu;
  $("annuler").disabled = !etat.annuler && $("confirmation").hidden;
  $("retablir").disabled = !etat.retablir;
  $("etiquette-niveau").hidden = etat.en_jeu;
  for (const b of $("colonnes").children) {
    b.classList.toggle("choisie", +b.textContent === curseur);
    b.disabled = !(p && p.a_poser);
  }
  montrerApercu();
}

function montrerApercu() {
  for (const c of $("cases").children) {
    c.classList.remove("fantome");
    c.classList.toggle("colonne-choisie", +c.dataset.colonne === (survol >= 0 ? survol : curseur));
  }
  const p = choisie >= 0 ? etat.pieces[choisie] : null;
  if (!p) {
    $("apercu").textContent = "";
    return;
  }
  if (!p.a_poser) {
    $("apercu").textContent = p.sur_le_plateau ? p.nom + " est sur le plateau : « Retirer la pièce » l'enlève." : "";
    return;
  }
  const colonne = survol >= 0 ? survol : curseur;
  const a = json("page_apercu", ["number", "number", "number"], [choisie, rotation, colonne]);
  if (!a.fait) {
    $("apercu").textContent = "En colonne " + colonne + " : " + a.message;
    return;
  }
  for (const [ligne, col] of a.cases) {
    const c = $("cases").children[(5 - ligne) * 6 + col];
    c.classList.add("fantome");
    c.style.setProperty("--couleur", p.fond);
  }
  $("apercu").textContent = "En colonne " + colonne + ", " + p.nom + " reposerait en ligne " + a.ligne + ".";
}

function apres(r) {
  dire(r.message);
  if (r.fait) garder();
  montrer();
}

function poser() {
  if (choisie < 0) return dire("Aucune pièce à poser dans ce mode.");
  const p = etat.pieces[choisie];
  if (!p.a_poser) return dire(p.nom + " est déjà sur le plateau.");
  apres(json("page_poser", ["number", "number", "number"], [choisie, rotation, curseur]));
}

function retirer() {
  if (choisie < 0) return dire("Aucune pièce à retirer dans ce mode.");
  apres(json("page_retirer", ["number"], [choisie]));
}

function cliquerCase(ligne, colonne) {
  const piece = pieceDuCode(etat.cases[ligne][colonne]);
  if (piece >= 0 && jouable(etat.pieces[piece])) {
    choisir(piece);
    montrer();
    return;
  }
  curseur = colonne;
  poser();
}

function tourner() {
  const p = choisie >= 0 ? etat.pieces[choisie] : null;
  if (!p || !p.tourne) return dire("Seuls les escaliers tournent.");
  rotation = rotation % 6 + 1;
  montrer();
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

function annuler() {
  // While the question is open, this button takes it back rather than undoing a move.
  if (!$("confirmation").hidden) {
    fermerConfirmation();
    return dire("La partie continue.");
  }
  apres(json("page_annuler"));
}

function ouvrirFormulaire() {
  $("formulaire").hidden = false;
  montrer();
  $("nom-fichier").focus();
  $("nom-fichier").select();
}

function enregistrer(evenement) {
  evenement.preventDefault();
  const nom = $("nom-fichier").value.trim() || "partie.xml";
  let niveau = etat.niveau;
  if (!etat.en_jeu) {
    niveau = Number($("niveau").value);
    if (!Number.isInteger(niveau) || niveau < -2147483648 || niveau > 2147483647) {
      return dire("Le niveau est un nombre entier : rien n'est enregistré.");
    }
  }
  const chemin = "/sauvegarde.xml";
  const r = json("page_enregistrer", ["string", "number"], [chemin, niveau]);
  if (!r.fait) return apres(r);
  const octets = m.FS.readFile(chemin);
  const lien = document.createElement("a");
  lien.href = URL.createObjectURL(new Blob([octets], { type: "application/xml" }));
  lien.download = nom;
  document.body.appendChild(lien);
  lien.click();
  lien.remove();
  setTimeout(() => URL.revokeObjectURL(lien.href), 60000);
  $("formulaire").hidden = true;
  garder();
  dire("Partie enregistrée dans " + nom);
  montrer();
}

async function ouvrir() {
  const fichier = $("ouvrir").files[0];
  $("ouvrir").value = "";
  if (!fichier) return;
  if (fichier.size > TAILLE_MAX) {
    return dire(fichier.name + " : plus de " + TAILLE_MAX + " octets, ce n'est pas un état sauvegardé ; rien n'a changé.");
  }
  const octets = new Uint8Array(await fichier.arrayBuffer());
  const p = m.ccall("page_tampon", "number", ["number"], [octets.length]);
  m.HEAPU8.set(octets, p);
  const r = json("page_ouvrir", ["string"], [fichier.name]);
  if (r.fait) choisie = -1;
  apres(r);
}

function basculerAide() {
  $("aide").hidden = !$("aide").hidden;
  if (!$("aide").hidden) $("fermer-aide").focus();
}

function clavier(e) {
  if (!$("vue-jeu") || $("vue-jeu").hidden) return;
  const cible = e.target;
  if (cible && (cible.tagName === "INPUT" || cible.tagName === "SELECT" || cible.tagName === "TEXTAREA")) return;
  if (e.ctrlKey || e.metaKey || e.altKey) return;
  const pieces = etat.pieces;
  const suivante = (pas) => {
    for (let k = 1; k <= 10; ++k) {
      const p = (choisie + pas * k + 20) % 10;
      if (jouable(pieces[p])) { choisir(p); return; }
    }
  };
  let fait = true;
  switch (e.key) {
    case "ArrowLeft": curseur = Math.max(0, curseur - 1); break;
    case "ArrowRight": curseur = Math.min(5, curseur + 1); break;
    case "ArrowUp": suivante(-1); break;
    case "ArrowDown": suivante(1); break;
    case "r": tourner(); break;
    case "Enter":
      if (cible && cible.tagName === "BUTTON") { fait = false; break; } // the button's own
      poser(); break;
    case "x": case "Delete": retirer(); break;
    case "u": annuler(); break;
    case "U": apres(json("page_retablir")); break;
    case "m": apres(json("page_mode_jeu")); break;
    case "s": ouvrirFormulaire(); break;
    case "o": $("ouvrir").click(); break;
    case "n": demanderNouvelle(); break;
    case "?": basculerAide(); break;
    case "Escape": $("formulaire").hidden = true; $("confirmation").hidden = true; $("aide").hidden = true; break;
    default:
      if (/^[0-9]$/.test(e.key)) {
        const p = pieces[+e.key];
        if (jouable(p)) choisir(p.id); else dire(p.nom + " ne se joue pas dans ce mode.");
      } else {
        fait = false;
      }
  }
  if (fait) {
    e.preventDefault();
    montrer();
  }
}

function brancher() {
  $("tourner").addEventListener("click", tourner);
  $("retirer").addEventListener("click", retirer);
  $("mode-jeu").addEventListener("click", () => apres(json("page_mode_jeu")));
  $("annuler").addEventListener("click", annuler);
  $("retablir").addEventListener("click", () => apres(json("page_retablir")));
  $("nouvelle-partie").addEventListener("click", demanderNouvelle);
  $("confirmer").addEventListener("click", () => {
    $("confirmation").hidden = true;
    apres(json("page_reinitialiser"));
  });
  $("refuser").addEventListener("click", () => { fermerConfirmation(); dire("La partie continue."); });
  $("enregistrer").addEventListener("click", ouvrirFormulaire);
  $("formulaire").addEventListener("submit", enregistrer);
  $("fermer-formulaire").addEventListener("click", () => { $("formulaire").hidden = true; });
  $("ouvrir").addEventListener("change", ouvrir);
  $("bouton-aide").addEventListener("click", basculerAide);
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
  const repris = reprendre();
  etat = json("page_etat");
  construire();
  brancher();
  montrer();
  dire(repris ? "La partie reprend où elle en était." : "Choisissez une pièce, puis une colonne.");
  document.body.dataset.pret = "oui";
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
}

demarrer();
