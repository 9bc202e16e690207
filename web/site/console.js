// The console view: the classic dialogue, byte for byte, in a terminal of the page, in an
// instance of the module of its own. Its input is read a line at a time as a terminal's is; the
// files it saves can be downloaded and stay for the next run and the next visit, and files can be
// put there for it to read or start from. The terminal's library loads when the view first opens,
// so that it is not on the way to the game's first board. What the browser kept of the files is
// read with the game's module: a name that the console's folder cannot hold, or bytes that do not
// read, are left out with a sentence, and a kept text that is no list of files is set aside; none
// of them stops the dialogue.
"use strict";

(function () {
  const DOSSIER = "/partie";
  const MEMOIRE = "plateau-console-fichiers"; // the console's files: name -> bytes in base64
  const GARDE_MAX = 1 << 20; // the most that the browser's storage is asked to keep of them
  const $ = (id) => document.getElementById(id);
  // The view's words, which the game's script took from the module's table.
  const mot = (nom) => (window.plateauMots && window.plateauMots[nom]) || "";
  let jeu = null; // the game's module, whose readers judge what was kept
  let terminal = null;
  let mesure = null; // a character's width in the terminal's font, for fitting it to the page
  let course = null; // the dialogue that runs: its module, its input, its wait for a line
  let ligne = ""; // what is typed and not yet handed over
  const deposes = new Map(); // the console's files, put there by the user or saved: name -> bytes

  function dire(texte) {
    if (texte) $("message-console").textContent = texte;
  }
  // A name as the console's folder can hold it: "" when it can, else the sentence that drops it.
  function refusDuNom(nom) {
    if (!jeu) return "";
    const octets = new TextEncoder().encode(nom);
    const p = jeu.ccall("page_tampon", "number", ["number"], [octets.length]);
    jeu.HEAPU8.set(octets, p);
    return jeu.ccall("page_nom_garde", "string", [], []);
  }
  function illisible(sorte, nom = "") {
    const octets = new TextEncoder().encode(nom);
    const p = jeu.ccall("page_tampon", "number", ["number"], [octets.length]);
    jeu.HEAPU8.set(octets, p);
    return jeu.ccall("page_garde_illisible", "string", ["string"], [sorte]);
  }

  // The files kept from earlier runs and visits, each checked; what does not read is said.
  function lireGardes() {
    let texte = null;
    try {
      texte = localStorage.getItem(MEMOIRE);
    } catch (e) {
      return;
    }
    if (texte === null) return;
    let gardes = null;
    try {
      gardes = JSON.parse(texte);
    } catch (e) {
      gardes = null;
    }
    if (gardes === null || typeof gardes !== "object" || Array.isArray(gardes)) {
      if (mettreDeCote(MEMOIRE)) dire(illisible("console"));
      return;
    }
    const refus = [];
    for (const nom of Object.keys(gardes)) {
      const b64 = gardes[nom];
      const pourquoi = refusDuNom(nom);
      if (pourquoi) {
        refus.push(pourquoi);
        continue;
      }
      try {
        if (typeof b64 !== "string" || b64.length > 2 * GARDE_MAX) throw new Error();
        deposes.set(nom, Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)));
      } catch (e) {
        refus.push(illisible("fichier", nom));
      }
    }
    if (refus.length > 0) {
      dire(refus.join(" "));
      garder(); // what is left out is said once, and not kept again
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

  // The terminal's library and its styles, fetched from the site when the view first opens; a
  // failed fetch is tried again at the next opening.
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
        js.onerror = () => {
          css.remove();
          js.remove();
          rejeter(new Error("xterm.js"));
        };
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

  // The dialogue's wait for input, served from what is handed over; at the end of input (Ctrl-D
  // on an empty line) it reads nothing, and ends.
  function servir(c) {
    if (!c.attente) return;
    if (c.pret.length > 0) {
      const { octets, n, resoudre } = c.attente;
      c.attente = null;
      const k = Math.min(n, c.pret.length);
      c.module.HEAPU8.set(c.pret.slice(0, k), octets);
      c.pret = c.pret.slice(k);
      resoudre(k);
    } else if (c.fin) {
      c.fin = false;
      const { resoudre } = c.attente;
      c.attente = null;
      resoudre(0);
      // At the end of input the dialogue ends at once; its last output comes before this.
      setTimeout(() => terminer(c), 200);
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
    course.pret = course.pret.concat(Array.from(new TextEncoder().encode(texte)));
  }

  // A terminal's line discipline: echo, Backspace, Enter hands the line over, Ctrl-D hands over
  // what is typed, or ends the input on an empty line.
  function frappe(donnees) {
    if (!course || course.finie) return;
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
          course.fin = true;
        }
      } else if (c >= " " || c === "\t") {
        ligne += c;
        terminal.write(c);
      }
    }
    servir(course);
  }

  // The files of the run, taken into the ones kept, then listed for download.
  function relever() {
    if (!course) return;
    let noms = [];
    try {
      noms = course.module.FS.readdir(DOSSIER).filter((n) => n !== "." && n !== ".." && !n.startsWith(".plateau-"));
    } catch (e) {
      return;
    }
    let change = false;
    for (const nom of noms) {
      let octets;
      try {
        if (!course.module.FS.isFile(course.module.FS.stat(DOSSIER + "/" + nom).mode)) continue;
        octets = course.module.FS.readFile(DOSSIER + "/" + nom);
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

  // A run's end: its files listed, and the terminal says so. Only the run that is shown.
  function terminer(c) {
    if (c.finie) return;
    c.finie = true;
    if (c !== course) return;
    listerFichiers();
    terminal.write("\r\n" + mot("terminal_fini") + "\r\n");
  }

  // A run of the dialogue in an instance of its own. A run that a new one replaces gets the end of
  // its input, so that it ends and its instance goes; one start at a time, the last asked winning.
  let lancement = Promise.resolve();
  function lancer() {
    lancement = lancement.then(lancerMaintenant, lancerMaintenant);
    return lancement;
  }
  async function lancerMaintenant() {
    if (!terminal) {
      try {
        await chargerBibliotheque();
      } catch (e) {
        bibliotheque = null;
        lance = false;
        $("journal").textContent = "";
        $("terminal").textContent = mot("terminal_absent");
        return;
      }
      $("terminal").textContent = "";
      // Rows a little taller than the font's own: DejaVu Sans Mono draws "_" under its line, which
      // a row of the font's height cuts off.
      terminal = new Terminal({ convertEol: true, cols: colonnes(), rows: 30, scrollback: 5000,
        fontFamily: "'DejaVu Sans Mono', monospace", fontSize: 14, lineHeight: 1.2 });
      terminal.open($("terminal"));
      terminal.onData(frappe);
      window.addEventListener("resize", ajuster);
    }
    const avant = course;
    if (avant && !avant.finie) {
      avant.finie = true;
      avant.fin = true;
      servir(avant);
    }
    relever();
    course = null;
    ajuster();
    terminal.reset();
    $("journal").textContent = "";
    ligne = "";
    const c = { module: null, pret: [], fin: false, attente: null, finie: false, decodeur: new TextDecoder("utf-8") };
    const module = await creerPlateau({
      print: () => {},
      printErr: (t) => { if (c === course) terminal.write(t + "\r\n"); },
      onExit: () => terminer(c),
    });
    c.module = module;
    module.lireConsole = (octets, n) => new Promise((resoudre) => {
      c.attente = { octets, n, resoudre };
      if (c === course) listerFichiers();
      servir(c);
    });
    module.ecrireConsole = (octets) => {
      if (c !== course) return;
      const texte = c.decodeur.decode(octets, { stream: true });
      terminal.write(texte);
      journaliser(texte);
    };
    module.FS.mkdir(DOSSIER);
    for (const [nom, octets] of deposes) {
      try {
        module.FS.writeFile(DOSSIER + "/" + nom, octets);
      } catch (e) {
        deposes.delete(nom); // a name checked when kept, which the folder still refuses
      }
    }
    module.FS.chdir(DOSSIER);
    module.ccall("page_brancher_console", null, [], []);
    const args = [];
    if ($("dessin").checked) args.push("--dessin");
    if ($("depart").value && deposes.has($("depart").value)) args.push("--", $("depart").value);
    course = c;
    module.callMain(args);
    terminal.focus();
  }

  async function deposer() {
    const refus = [];
    for (const f of $("depot").files) {
      const pourquoi = refusDuNom(f.name);
      if (f.size > (1 << 20) || pourquoi) {
        if (pourquoi) refus.push(pourquoi);
        continue;
      }
      let octets;
      try {
        octets = new Uint8Array(await f.arrayBuffer());
      } catch (e) {
        continue;
      }
      deposes.set(f.name, octets);
      try {
        if (course && !course.finie) course.module.FS.writeFile(DOSSIER + "/" + f.name, octets);
      } catch (e) {
        // the next run has it
      }
      ajouterDepart(f.name);
    }
    $("depot").value = "";
    dire(refus.join(" "));
    garder();
    listerFichiers();
  }

  let lance = false;
  window.plateauConsole = {
    // The game's module is there: what was kept is read with it.
    preparer(module) {
      jeu = module;
      lireGardes();
      for (const nom of [...deposes.keys()].sort()) ajouterDepart(nom);
    },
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
  $("relancer").addEventListener("click", () => { lance = true; lancer(); });
  // Ctrl-D, for a keyboard that has none: what is typed goes, or on an empty line input ends.
  $("fin-saisie").addEventListener("click", () => {
    frappe("\x04");
    if (terminal) terminal.focus();
  });
  $("depot").addEventListener("change", deposer);
})();
