// What the page keeps in the browser's storage, which anything may have written (another tab, an
// older page, a player's hand): every kept text is handed to the module, whose strict readers
// decide; a text that does not read is set aside under a key of its own, said once, and never
// thrown away. The game being played, the free game and the challenge set aside while the other
// is played, the view last shown, and the record of the challenges won. A write that the browser
// refuses (a full quota) keeps its notice in sight until the game can be kept again.
"use strict";

const MEMOIRE = "plateau-etat"; // the game being played, with its history and its challenge
const MEMOIRE_LIBRE = "plateau-partie-libre"; // the free game, while a challenge is played
const MEMOIRE_DEFI = "plateau-defi-en-cours"; // the challenge, while free play goes on
const MEMOIRE_VUE = "plateau-vue"; // the view last shown
const MEMOIRE_PALMARES = "plateau-palmares"; // the record, in the program's own text
// The record's first form: pack number -> moves, or {coups, indices}; carried over once.
const MEMOIRE_ANCIENNE = "plateau-defis-reussis";
const MEMOIRE_MON_PACK = "plateau-mon-pack"; // the player's own pack, as a pack file
const MEMOIRE_ATELIER = "plateau-atelier"; // "1" while the free game is the workshop's
const MISES_DE_COTE = 20; // KEY.illisible, KEY.illisible-2... the last one is written over

function lire(cle) {
  try {
    return localStorage.getItem(cle);
  } catch (e) {
    return null;
  }
}
function ecrire(cle, texte) {
  try {
    localStorage.setItem(cle, texte);
    return true;
  } catch (e) {
    return false; // a browser that keeps nothing, or is full
  }
}
function effacer(cle) {
  try {
    localStorage.removeItem(cle);
  } catch (e) {
    // nothing kept, nothing to clear
  }
}

// A kept text that does not read, moved aside under a name of its own; false when the browser
// would not take it, and then it stays where it was.
function mettreDeCote(cle) {
  const texte = lire(cle);
  if (texte === null) return true;
  for (let k = 1; k <= MISES_DE_COTE; ++k) {
    const nom = cle + ".illisible" + (k > 1 ? "-" + k : "");
    if (lire(nom) === null || k === MISES_DE_COTE) {
      if (!ecrire(nom, texte)) return false;
      effacer(cle);
      return true;
    }
  }
  return false;
}

// The notice of a storage that keeps nothing: in sight from a refused write of the game until one
// is taken again.
let gardeRefusee = false;
function noterEcriture(faite) {
  gardeRefusee = !faite;
  const avis = document.getElementById("avis-stockage");
  if (avis) avis.hidden = faite;
}

// Bytes handed to the module, for the call that reads them; a text as UTF-8.
function confierTexte(texte) {
  confier(new TextEncoder().encode(texte));
}

// The record: carried over from its first form once, else read by the module; one that does not
// read is set aside, and its sentence given back to be said.
function lirePalmares() {
  const ancien = lire(MEMOIRE_ANCIENNE);
  if (lire(MEMOIRE_PALMARES) === null && ancien !== null) {
    let r = null;
    try {
      r = JSON.parse(ancien);
    } catch (e) {
      r = null;
    }
    if (r === null || typeof r !== "object" || Array.isArray(r)) {
      mettreDeCote(MEMOIRE_ANCIENNE);
      return appeler("page_garde_illisible", ["string"], ["palmares_ancien"]);
    }
    // Each entry as the module reads it, "NUMERO COUPS INDICES"; anything else is left out.
    const lignes = [];
    for (const k of Object.keys(r)) {
      const v = r[k];
      const [coups, indices] = typeof v === "number" ? [v, -1]
        : v && typeof v === "object" ? [v.coups, v.indices === undefined ? -1 : v.indices] : [NaN, NaN];
      if (/^[0-9]{1,3}$/.test(k) && Number.isInteger(coups) && Number.isInteger(indices)) {
        lignes.push(k + " " + coups + " " + indices);
      }
    }
    confierTexte(lignes.join("\n"));
    if (ecrire(MEMOIRE_PALMARES, json("page_palmares_ancien").texte)) effacer(MEMOIRE_ANCIENNE);
    return "";
  }
  confierTexte(lire(MEMOIRE_PALMARES) || "");
  const r = json("page_palmares_lire");
  if (r.mise_de_cote) mettreDeCote(MEMOIRE_PALMARES);
  return r.message;
}

// The win just made, noted in the record with what the storage holds now (another tab's wins
// included) and kept.
function noterVictoire() {
  confierTexte(lire(MEMOIRE_PALMARES) || "");
  const r = json("page_noter");
  if (r.mise_de_cote && !mettreDeCote(MEMOIRE_PALMARES)) return r;
  if (r.mieux || r.mise_de_cote) ecrire(MEMOIRE_PALMARES, r.texte);
  return r;
}

// The view last shown, when it is one of the page's.
function vueGardee() {
  const v = lire(MEMOIRE_VUE);
  return ["vue-jeu", "vue-defis", "vue-console"].includes(v) ? v : "vue-jeu";
}
