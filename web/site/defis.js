// The challenges in the page: the gallery of the pack (its pictures, tiers, pars and the player's
// marks, moved through by the arrow keys and filtered by tier), a challenge played from it, from a
// link or from the generator, the one that comes next, the way back to the challenge in progress,
// its link to share, and the win noted in the record. The module decides and words everything;
// free play and the challenge in progress each keep their own game, so that neither is lost to
// the other.
"use strict";

let pack = null; // page_pack, once the gallery is built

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
function jouerPack(numero) {
  garerLeJeuLibre();
  return jouerDans(json("page_jouer_pack", ["number"], [numero]));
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
  const r = noterVictoire();
  if (r.message) dire(r.message);
  marquerGalerie();
  setTimeout(() => { if (!$("reussi").hidden) $("defi-suivant").focus(); }, 0);
}

// The gallery: the pack's challenges drawn by the picture module, each with its tier and par, the
// ones won marked with the best of their wins.
function construireGalerie() {
  montrerContinuer();
  if (pack) return marquerGalerie();
  pack = json("page_pack");
  const galerie = $("galerie");
  for (const d of pack) {
    const li = document.createElement("li");
    li.dataset.difficulte = String(d.difficulte);
    const b = document.createElement("button");
    b.type = "button";
    b.className = "carte";
    b.dataset.test = "defi-" + d.numero;
    const img = document.createElement("img");
    // The board, its marks and its silhouette: no title (the card has its own) and no legend.
    const svg = appeler("page_image_defi", ["number"], [d.numero])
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
    b.addEventListener("click", () => jouerPack(d.numero));
    li.appendChild(b);
    galerie.appendChild(li);
  }
  filtrer();
  marquerGalerie();
}
function marquerGalerie() {
  if (!pack) return;
  const g = json("page_galerie");
  const faits = new Map(g.cartes.map((c) => [c.numero, c]));
  const enCours = etat && etat.defi && !etat.defi.reussi ? etat.defi.pack : 0;
  for (const b of $("galerie").querySelectorAll(".carte")) {
    const numero = +b.dataset.test.slice(5);
    const x = faits.get(numero);
    b.dataset.reussi = x ? "1" : "0";
    b.dataset.mention = x ? x.mention : "";
    b.dataset.enCours = numero === enCours ? "1" : "0";
    b.querySelector(".fait").textContent = x ? x.texte : numero === enCours ? mots().en_cours : "";
  }
  $("progres").textContent = g.progres;
}

// The gallery filtered by tier ("" for all): the other cards hidden.
function filtrer() {
  const niveau = $("filtre").value;
  for (const li of $("galerie").children) li.hidden = niveau !== "" && li.dataset.difficulte !== niveau;
}

// The arrow keys move the focus from card to card as they are laid out: left and right along the
// rows, up and down a row; Home and End to the first and the last.
function clavierGalerie(e) {
  const cartes = [...$("galerie").querySelectorAll("li:not([hidden]) .carte")];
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
  if (!r.fait) return;
  const lien = location.href.replace(/#.*$/, "") + "#defi=" + r.code;
  $("lien").href = lien;
  $("lien").textContent = lien;
  $("lien-copie").textContent = "";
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
  garerLeJeuLibre();
  confierTexte(fragment);
  const r = json("page_lien");
  if (r.sorte === "aucun") return;
  if (r.sorte === "defi_refuse") {
    montrerVue("vue-defis");
    $("galerie").querySelector(".carte").focus();
  }
  jouerDans(r);
}

function brancherLesDefis() {
  $("nouveau-defi").addEventListener("click", () => nouveauDefi(+$("difficulte").value));
  $("continuer").addEventListener("click", continuer);
  $("filtre").addEventListener("change", filtrer);
  $("galerie").addEventListener("keydown", clavierGalerie);
  window.addEventListener("hashchange", suivreLien);
}

demarrer();
