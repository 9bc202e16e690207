// The challenges in the page: the gallery of the pack (its pictures, tiers, pars and the player's
// marks, moved through by the arrow keys and filtered by tier), a challenge played from it, from a
// link or from the generator, the one that comes next, the way back to the challenge in progress,
// its link to share, and the win noted in the record. The module decides and words everything;
// free play and the challenge in progress each keep their own game, so that neither is lost to
// the other.
"use strict";


// The challenges' view has a message line of its own: a link refused lands there.
function direDefis(texte) {
  $("message-defis").textContent = texte || "";
}

// The free game, set aside before a challenge takes the board, so that free play finds it again.
function garerLeJeuLibre() {
  if (etat && !etat.defi) ecrire(MEMOIRE_LIBRE, appeler("page_journal"));
}

// Back to free play from a challenge: the challenge kept for "Continuer", and the free game taken
// up where it was left, if one was.
function revenirAuJeuLibre() {
  if (ecrit && ecrit.startsWith("plateau-defi ")) ecrire(MEMOIRE_DEFI, ecrit);
  reprendre(MEMOIRE_LIBRE);
  montrer();
  garder();
  focusAuCurseur();
}

// A challenge played, or taken up: the game's view shows it, the focus on the cursor's column.
function jouerDans(effet) {
  const joue = effet.sorte === "defi_commence" || effet.sorte === "defi_repris";
  if (joue) {
    montrerVue("vue-jeu");
    $("partage").hidden = true;
  }
  if (effet.sorte === "defi_refuse") direDefis(effet.message);
  apres(effet);
  if (joue) focusAuCurseur();
  return effet.change;
}
function jouerPack(numero, quel = 0) {
  garerLeJeuLibre();
  return jouerDans(json("page_jouer_pack", ["number", "number"], [quel, numero]));
}
const graine = () => crypto.getRandomValues(new Uint32Array(1))[0];
function nouveauDefi(difficulte) {
  garerLeJeuLibre();
  return jouerDans(json("page_nouveau_defi", ["number", "number"], [difficulte, graine()]));
}
// The challenge that the module says comes next, from the record's wins.
function defiSuivant() {
  garerLeJeuLibre();
  return jouerDans(json("page_suivant", ["number"], [graine()]));
}

// The challenge in progress, from the gallery: the one on the board, or the one kept while free
// play went on.
function texteAContinuer() {
  if (etat && etat.defi) return etat.defi.reussi ? "" : appeler("page_journal");
  return lire(MEMOIRE_DEFI) || "";
}
function montrerContinuer() {
  const texte = texteAContinuer();
  let libelle = "";
  if (texte) {
    confierTexte(texte);
    libelle = json("page_continuer").texte;
  }
  $("continuer").textContent = libelle;
  $("continuer").hidden = !libelle;
}
function continuer() {
  if (etat.defi) {
    montrerVue("vue-jeu");
    return focusAuCurseur();
  }
  garerLeJeuLibre();
  if (reprendre(MEMOIRE_DEFI) === true) {
    montrer();
    garder();
    montrerVue("vue-jeu");
    focusAuCurseur();
  } else {
    direDefis($("message").textContent);
    montrerContinuer();
  }
}

// A challenge solved: the win noted in the record (with what another tab kept meanwhile), the
// gallery's marks again, and the focus on what comes next.
function gagner() {
  jourLocal();
  const r = noterVictoire();
  if (r.message) dire(r.message);
  marquerGalerie();
  setTimeout(() => { if (!$("reussi").hidden) $("defi-suivant").focus(); }, 0);
}

// The galleries: the pack that comes with the game (0), and the pack of the last pack's link
// followed (1); each challenge drawn by the picture module with its tier and par, the ones won
// marked with the best of their wins.
const packs = [null, null]; // page_pack of each, once built
const GALERIES = ["galerie", "galerie-lien"];
function construireGalerie(quel = 0) {
  montrerContinuer();
  montrerRecord();
  if (packs[quel]) return marquerGalerie();
  packs[quel] = json("page_pack", ["number"], [quel]);
  const galerie = $(GALERIES[quel]);
  galerie.replaceChildren();
  for (const d of packs[quel]) {
    const li = document.createElement("li");
    li.dataset.difficulte = String(d.difficulte);
    const b = document.createElement("button");
    b.type = "button";
    b.className = "carte";
    b.dataset.test = (quel === 0 ? "defi-" : "lien-defi-") + d.numero;
    b.dataset.numero = String(d.numero);
    const img = document.createElement("img");
    // The board, its marks and its silhouette: no title (the card has its own) and no legend.
    const svg = appeler("page_image_defi", ["number", "number"], [quel, d.numero])
      .replace(/width="\d+" height="\d+" viewBox="0 0 \d+ \d+"/, 'width="420" height="410" viewBox="0 50 420 410"');
    img.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);
    img.alt = "";
    img.width = 168;
    img.height = 164;
    const titre = document.createElement("span");
    titre.className = "titre-carte";
    titre.textContent = d.titre;
    const niveau = document.createElement("span");
    niveau.className = "niveau";
    niveau.textContent = d.texte_difficulte;
    const par = document.createElement("span");
    par.className = "par";
    par.textContent = d.texte_par;
    const fait = document.createElement("span");
    fait.className = "fait";
    b.append(img, titre, niveau, par, fait);
    b.addEventListener("click", () => jouerPack(d.numero, quel));
    li.appendChild(b);
    galerie.appendChild(li);
  }
  if (quel === 0) filtrer();
  marquerGalerie();
}
function marquerGalerie() {
  for (const quel of [0, 1]) {
    if (!packs[quel]) continue;
    const g = json("page_galerie", ["number"], [quel]);
    const faits = new Map(g.cartes.map((c) => [c.numero, c]));
    const enCours = etat && etat.defi && !etat.defi.reussi ? etat.defi.code : "";
    for (const b of $(GALERIES[quel]).querySelectorAll(".carte")) {
      const numero = +b.dataset.numero;
      const x = faits.get(numero);
      const code = packs[quel][numero - 1].code;
      b.dataset.reussi = x ? "1" : "0";
      b.dataset.mention = x ? x.mention : "";
      b.dataset.enCours = code === enCours ? "1" : "0";
      b.querySelector(".fait").textContent = x ? x.texte : code === enCours ? mots().en_cours : "";
    }
    $(quel === 0 ? "progres" : "progres-lien").textContent = g.progres;
  }
}

// The gallery filtered by tier ("" for all): the other cards hidden.
function filtrer() {
  const niveau = $("filtre").value;
  for (const li of $("galerie").children) li.hidden = niveau !== "" && li.dataset.difficulte !== niveau;
}

// The arrow keys move the focus from card to card as they are laid out: left and right along the
// rows, up and down a row; Home and End to the first and the last.
function clavierGalerie(e) {
  const cartes = [...e.currentTarget.querySelectorAll("li:not([hidden]) .carte")];
  const k = cartes.indexOf(document.activeElement);
  if (k < 0 || e.altKey || e.ctrlKey || e.metaKey) return;
  const haut = cartes[0].offsetTop;
  const parRang = Math.max(1, cartes.filter((c) => c.offsetTop === haut).length);
  const pas = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -parRang, ArrowDown: parRang }[e.key];
  let vers = pas !== undefined ? k + pas : e.key === "Home" ? 0 : e.key === "End" ? cartes.length - 1 : -1;
  if (vers === -1 && pas === undefined) return;
  e.preventDefault();
  vers = Math.max(0, Math.min(cartes.length - 1, vers));
  cartes[vers].focus();
}

// The link of the challenge being played, or of the game as one: its code on the message line,
// the link under the board, copied where the browser lets.
function partager() {
  const r = json("page_partager");
  dire(r.message);
  if (r.fait) montrerLien("#defi=" + r.code);
}
function montrerLien(fragment) {
  const lien = location.href.replace(/#.*$/, "") + fragment;
  $("lien").href = lien;
  $("lien").textContent = lien;
  $("lien-copie").textContent = "";
  $("fichier-pack").hidden = true;
  $("partage").hidden = false;
  if (navigator.clipboard && window.isSecureContext) {
    navigator.clipboard.writeText(lien).then(() => { $("lien-copie").textContent = mots().lien_copie; }, () => {});
  }
}

// A link's fragment plays what it names (#defi=CODE): its whole text, decoded, goes to the module
// with its length, to be read to the last byte. A refused one opens the challenges' view with the
// refusal on its message line, and nothing changes.
function suivreLien() {
  const h = location.hash;
  if (h.length <= 1) return;
  let fragment = h.slice(1);
  try {
    fragment = decodeURIComponent(fragment);
  } catch (e) {
    // left as it came: the module says what is wrong with it
  }
  history.replaceState(null, "", location.pathname + location.search);
  jourLocal();
  garerLeJeuLibre();
  confierTexte(fragment);
  const r = json("page_lien");
  if (r.sorte === "aucun") return;
  if (r.sorte === "pack" || r.sorte === "pack_refuse") {
    if (r.sorte === "pack") packs[1] = null;
    montrerVue("vue-defis");
    if (r.sorte === "pack") construireGalerie(1);
    $("pack-du-lien").hidden = !packs[1];
    direDefis(r.message);
    return;
  }
  if (r.sorte === "defi_refuse") {
    montrerVue("vue-defis");
    $("galerie").querySelector(".carte").focus();
  }
  jouerDans(r);
}

// Today on the player's local calendar, for the day's challenge and the streak.
function jourLocal() {
  const d = new Date();
  m.ccall("page_aujourd_hui", null, ["number", "number", "number"], [d.getFullYear(), d.getMonth() + 1, d.getDate()]);
}
function defiDuJour() {
  jourLocal();
  garerLeJeuLibre();
  return jouerDans(json("page_jour"));
}

// The workshop, on the free game: a challenge in progress is kept for "Continuer" first.
function creerDefi() {
  if (etat.defi) {
    if (ecrit && ecrit.startsWith("plateau-defi ")) ecrire(MEMOIRE_DEFI, ecrit);
    m.ccall("page_commencer", null, [], []);
    reprendre(MEMOIRE_LIBRE);
  }
  montrerVue("vue-jeu");
  apres(json("page_atelier"));
  focusAuCurseur();
}

// The record: the streak and what was won, by tier; exported as its text, imported and merged.
function montrerRecord() {
  jourLocal();
  const r = json("page_record");
  $("serie").textContent = String(r.serie);
  $("lignes-record").replaceChildren(...r.lignes.map((l) => {
    const li = document.createElement("li");
    li.textContent = l;
    return li;
  }));
}
function telecharger(texte, nom) {
  const lien = document.createElement("a");
  lien.href = URL.createObjectURL(new Blob([texte], { type: "text/plain" }));
  lien.download = nom;
  document.body.appendChild(lien);
  lien.click();
  lien.remove();
  setTimeout(() => URL.revokeObjectURL(lien.href), 60000);
}
function exporter() {
  telecharger(appeler("page_palmares_texte"), mots().nom_du_palmares);
}
async function importer() {
  const fichier = $("importer").files[0];
  $("importer").value = "";
  if (!fichier) return;
  if (fichier.size > TAILLE_MAX) return direDefis(phrase("fichier_trop_grand", court(fichier.name), TAILLE_MAX));
  let octets;
  try {
    octets = new Uint8Array(await fichier.arrayBuffer());
  } catch (e) {
    return direDefis(phrase("fichier_illisible", court(fichier.name)));
  }
  confier(octets);
  const r = json("page_palmares_importer");
  if (!r.mise_de_cote) ecrire(MEMOIRE_PALMARES, r.texte);
  direDefis(r.message);
  montrerRecord();
  marquerGalerie();
}

// The result of the win, to share: shown, and given to the system's share sheet where the
// browser has one, else copied.
function partagerResultat() {
  const texte = appeler("page_resultat", ["string"], [location.href.replace(/#.*$/, "")]);
  if (!texte) return;
  $("resultat").textContent = texte;
  $("resultat").hidden = false;
  if (navigator.share) {
    navigator.share({ text: texte }).catch(() => {});
  } else if (navigator.clipboard && window.isSecureContext) {
    navigator.clipboard.writeText(texte).then(() => dire(mots().resultat_copie), () => {});
  }
}

// The player's pack: kept after each change, taken up at the start, shared as its link and file.
function garderMonPack() {
  ecrire(MEMOIRE_MON_PACK, json("page_mon_pack").texte);
}
function lireMonPack() {
  const texte = lire(MEMOIRE_MON_PACK);
  if (texte === null) return "";
  confierTexte(texte);
  const r = json("page_mon_pack_lire");
  // One that does not read is set aside whole; one whose bad lines were left out is set aside
  // too, and what was read of it kept.
  if (r.message && mettreDeCote(MEMOIRE_MON_PACK) && !r.mise_de_cote) garderMonPack();
  return r.message;
}
function lienDeMonPack() {
  const r = json("page_mon_pack");
  montrerLien("#" + r.lien);
  const fichier = $("fichier-pack");
  if (fichier.href.startsWith("blob:")) URL.revokeObjectURL(fichier.href);
  fichier.href = URL.createObjectURL(new Blob([r.texte], { type: "text/plain" }));
  fichier.hidden = false;
}

function brancherLesDefis() {
  $("nouveau-defi").addEventListener("click", () => nouveauDefi(+$("difficulte").value));
  $("continuer").addEventListener("click", continuer);
  $("defi-du-jour").addEventListener("click", defiDuJour);
  $("creer-defi").addEventListener("click", creerDefi);
  $("exporter").addEventListener("click", exporter);
  $("importer").addEventListener("change", importer);
  $("pack-lien").addEventListener("click", lienDeMonPack);
  $("filtre").addEventListener("change", filtrer);
  for (const g of GALERIES) $(g).addEventListener("keydown", clavierGalerie);
  window.addEventListener("hashchange", suivreLien);
}

demarrer();
