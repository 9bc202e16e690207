// The console view: the classic dialogue, byte for byte, in a terminal of the page, in an
// instance of the module of its own. Its input is read a line at a time as a terminal's is; the
// files it saves can be downloaded and stay for the next run and the next visit, and files can be
// put there for it to read or start from. The terminal's library loads when the view first opens,
// so that it is not on the way to the game's first board.
"use strict";

(function () {
  const DOSSIER = "/partie";
  const MEMOIRE = "plateau-console-fichiers"; // the console's files: name -> bytes in base64
  const GARDE_MAX = 1 << 20; // the most that the browser's storage is asked to keep of them
  const $ = (id) => document.getElementById(id);
  // The view's words, which the game's script took from the module's table.
  const mot = (nom) => (window.plateauMots && window.plateauMots[nom]) || "";
  let terminal = null;
  let mesure = null; // a character's width in the terminal's font, for fitting it to the page
  let instance = null;
  let ligne = ""; // what is typed and not yet handed over
  let pret = []; // bytes handed over and not yet read
  let fin = false; // Ctrl-D on an empty line
  let attente = null; // the read that waits for a line
  let decodeur = new TextDecoder("utf-8");
  const deposes = new Map(); // the console's files, put there by the user or saved: name -> bytes

  // The files kept from earlier runs and visits.
  function lireGardes() {
    let gardes = {};
    try {
      gardes = JSON.parse(localStorage.getItem(MEMOIRE) || "{}") || {};
    } catch (e) {
      return;
    }
    for (const [nom, b64] of Object.entries(gardes)) {
      try {
        deposes.set(nom, Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)));
      } catch (e) {
        // a damaged entry is left out
      }
    }
  }
  function garder() {
    const gardes = {};
    let taille = 0;
    for (const [nom, octets] of deposes) {
      let b = "";
      for (let k = 0; k < octets.length; k += 0x8000) b += String.fromCharCode(...octets.subarray(k, k + 0x8000));
      const b64 = btoa(b);
      taille += b64.length + nom.length;
      if (taille > GARDE_MAX) break;
      gardes[nom] = b64;
    }
    try {
      localStorage.setItem(MEMOIRE, JSON.stringify(gardes));
    } catch (e) {
      // a browser that keeps nothing: the files stay until the page is left
    }
  }
  function ajouterDepart(nom) {
    if (![...$("depart").options].some((o) => o.value === nom)) {
      const o = document.createElement("option");
      o.value = nom;
      o.textContent = nom;
      $("depart").appendChild(o);
    }
  }

  // The terminal's library and its styles, fetched from the site when the view first opens.
  let bibliotheque = null;
  function chargerBibliotheque() {
    if (!bibliotheque) {
      bibliotheque = new Promise((resoudre, rejeter) => {
        const css = document.createElement("link");
        css.rel = "stylesheet";
        css.href = "xterm.css";
        document.head.appendChild(css);
        const js = document.createElement("script");
        js.src = "xterm.js";
        js.onload = () => resoudre();
        js.onerror = () => rejeter(new Error("xterm.js"));
        document.head.appendChild(js);
      });
    }
    return bibliotheque;
  }

  // As many columns as the page's width holds: the dialogue's long lines wrap.
  function colonnes() {
    if (!mesure) {
      const s = document.createElement("span");
      s.style.cssText = "position:absolute;visibility:hidden;font:14px 'DejaVu Sans Mono',monospace;white-space:pre";
      s.textContent = "0".repeat(50);
      document.body.appendChild(s);
      mesure = s.getBoundingClientRect().width / 50 || 8.5;
      s.remove();
    }
    const largeur = $("terminal").clientWidth - 12;
    return Math.max(20, Math.min(120, Math.floor(largeur / mesure)));
  }
  function ajuster() {
    if (terminal && !$("vue-console").hidden) {
      const n = colonnes();
      if (n !== terminal.cols) terminal.resize(n, terminal.rows);
    }
  }

  function servir() {
    if (!attente) return;
    if (pret.length > 0) {
      const { octets, n, resoudre } = attente;
      attente = null;
      const k = Math.min(n, pret.length);
      instance.HEAPU8.set(pret.slice(0, k), octets);
      pret = pret.slice(k);
      resoudre(k);
    } else if (fin) {
      fin = false;
      const { resoudre } = attente;
      attente = null;
      resoudre(0);
      // At the end of input the dialogue ends at once; its last output comes before this.
      setTimeout(terminer, 200);
    }
  }

  // The whole text of the run, its last 256 KiB, as the terminal shows it line after line.
  const JOURNAL_MAX = 1 << 18;
  function journaliser(texte) {
    const j = $("journal");
    let t = j.textContent + texte;
    if (t.length > JOURNAL_MAX) t = t.slice(t.length - JOURNAL_MAX);
    j.textContent = t;
  }

  function remettre(texte) {
    pret = pret.concat(Array.from(new TextEncoder().encode(texte)));
  }

  // A terminal's line discipline: echo, Backspace, Enter hands the line over, Ctrl-D hands over
  // what is typed, or ends the input on an empty line.
  function frappe(donnees) {
    if (!instance) return;
    for (const c of donnees) {
      if (c === "\r") {
        terminal.write("\r\n");
        journaliser(ligne + "\n");
        remettre(ligne + "\n");
        ligne = "";
      } else if (c === "\x7f" || c === "\b") {
        if (ligne.length > 0) {
          ligne = ligne.slice(0, -1);
          terminal.write("\b \b");
        }
      } else if (c === "\x04") {
        if (ligne.length > 0) {
          remettre(ligne);
          ligne = "";
        } else {
          fin = true;
        }
      } else if (c >= " " || c === "\t") {
        ligne += c;
        terminal.write(c);
      }
    }
    servir();
  }

  // The files of the run, taken into the ones kept, then listed for download.
  function relever() {
    if (!instance) return;
    let noms = [];
    try {
      noms = instance.FS.readdir(DOSSIER).filter((n) => n !== "." && n !== ".." && !n.startsWith(".plateau-"));
    } catch (e) {
      return;
    }
    let change = false;
    for (const nom of noms) {
      let octets;
      try {
        if (!instance.FS.isFile(instance.FS.stat(DOSSIER + "/" + nom).mode)) continue;
        octets = instance.FS.readFile(DOSSIER + "/" + nom);
      } catch (e) {
        continue;
      }
      const avant = deposes.get(nom);
      if (!avant || avant.length !== octets.length || avant.some((o, k) => o !== octets[k])) {
        deposes.set(nom, octets);
        ajouterDepart(nom);
        change = true;
      }
    }
    if (change) garder();
  }

  const liens = new Map(); // name -> the download's URL, dropped when the file changes
  function listerFichiers() {
    relever();
    const liste = $("fichiers-console");
    const noms = [...deposes.keys()].sort();
    const vus = Array.from(liste.querySelectorAll("a")).map((a) => a.textContent + ":" + a.dataset.taille).join("\n");
    if (vus === noms.map((n) => n + ":" + deposes.get(n).length).join("\n")) return;
    for (const url of liens.values()) URL.revokeObjectURL(url);
    liens.clear();
    liste.replaceChildren();
    for (const nom of noms) {
      const octets = deposes.get(nom);
      const li = document.createElement("li");
      const a = document.createElement("a");
      a.textContent = nom;
      a.download = nom;
      a.dataset.taille = String(octets.length);
      a.href = URL.createObjectURL(new Blob([octets], { type: "application/octet-stream" }));
      liens.set(nom, a.href);
      li.appendChild(a);
      liste.appendChild(li);
    }
  }

  function terminer() {
    if (!instance) return;
    listerFichiers();
    instance = null;
    terminal.write("\r\n" + mot("terminal_fini") + "\r\n");
  }

  async function lancer() {
    if (!terminal) {
      try {
        await chargerBibliotheque();
      } catch (e) {
        bibliotheque = null;
        $("journal").textContent = "";
        $("terminal").textContent = mot("terminal_absent");
        return;
      }
      terminal = new Terminal({ convertEol: true, cols: colonnes(), rows: 30, scrollback: 5000,
        fontFamily: "'DejaVu Sans Mono', monospace", fontSize: 14 });
      terminal.open($("terminal"));
      terminal.onData(frappe);
      window.addEventListener("resize", ajuster);
    }
    ajuster();
    terminal.reset();
    $("journal").textContent = "";
    ligne = "";
    pret = [];
    fin = false;
    attente = null;
    decodeur = new TextDecoder("utf-8");
    const module = await creerPlateau({
      print: () => {},
      printErr: (t) => terminal.write(t + "\r\n"),
      onExit: terminer,
    });
    instance = module;
    module.lireConsole = (octets, n) => new Promise((resoudre) => {
      attente = { octets, n, resoudre };
      listerFichiers();
      servir();
    });
    module.ecrireConsole = (octets) => {
      const texte = decodeur.decode(octets, { stream: true });
      terminal.write(texte);
      journaliser(texte);
    };
    module.FS.mkdir(DOSSIER);
    for (const [nom, octets] of deposes) {
      module.FS.writeFile(DOSSIER + "/" + nom, octets);
    }
    module.FS.chdir(DOSSIER);
    module.ccall("page_brancher_console", null, [], []);
    const args = [];
    if ($("dessin").checked) args.push("--dessin");
    if ($("depart").value) args.push("--", $("depart").value);
    module.callMain(args);
    terminal.focus();
  }

  async function deposer() {
    for (const f of $("depot").files) {
      if (f.size > (1 << 20) || f.name.includes("/") || f.name.startsWith(".")) continue;
      let octets;
      try {
        octets = new Uint8Array(await f.arrayBuffer());
      } catch (e) {
        continue;
      }
      deposes.set(f.name, octets);
      if (instance) instance.FS.writeFile(DOSSIER + "/" + f.name, octets);
      ajouterDepart(f.name);
    }
    $("depot").value = "";
    garder();
    listerFichiers();
  }

  let lance = false;
  window.plateauConsole = {
    montrer() {
      if (!lance) {
        lance = true;
        lancer();
      } else if (terminal) {
        ajuster();
        terminal.focus();
      }
    },
  };
  // A deferred script: the page is parsed.
  lireGardes();
  for (const nom of [...deposes.keys()].sort()) ajouterDepart(nom);
  $("relancer").addEventListener("click", () => { lance = true; relever(); lancer(); });
  // Ctrl-D, for a keyboard that has none: what is typed goes, or on an empty line input ends.
  $("fin-saisie").addEventListener("click", () => {
    frappe("\x04");
    if (terminal) terminal.focus();
  });
  $("depot").addEventListener("change", deposer);
})();
