// The console view: the classic dialogue, byte for byte, in a terminal of the page, in an
// instance of the module of its own. Its input is read a line at a time as a terminal's is; the
// files it saves can be downloaded, and files can be put there for it to read or start from.
"use strict";

(function () {
  const DOSSIER = "/partie";
  const $ = (id) => document.getElementById(id);
  let terminal = null;
  let instance = null;
  let ligne = ""; // what is typed and not yet handed over
  let pret = []; // bytes handed over and not yet read
  let fin = false; // Ctrl-D on an empty line
  let attente = null; // the read that waits for a line
  let decodeur = new TextDecoder("utf-8");
  const deposes = new Map(); // files put there by the user: name -> bytes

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

  function listerFichiers() {
    if (!instance) return;
    const liste = $("fichiers-console");
    let noms = [];
    try {
      noms = instance.FS.readdir(DOSSIER).filter((n) => n !== "." && n !== ".." && !n.startsWith(".plateau-"));
    } catch (e) {
      return;
    }
    const vus = Array.from(liste.querySelectorAll("a")).map((a) => a.textContent).join("\n");
    if (vus === noms.join("\n")) return;
    liste.replaceChildren();
    for (const nom of noms) {
      let octets;
      try {
        octets = instance.FS.readFile(DOSSIER + "/" + nom);
      } catch (e) {
        continue;
      }
      const li = document.createElement("li");
      const a = document.createElement("a");
      a.textContent = nom;
      a.download = nom;
      a.href = URL.createObjectURL(new Blob([octets], { type: "application/octet-stream" }));
      li.appendChild(a);
      liste.appendChild(li);
    }
  }

  function terminer() {
    if (!instance) return;
    listerFichiers();
    instance = null;
    terminal.write("\r\n[Le dialogue est terminé : « Relancer le dialogue » le reprend.]\r\n");
  }

  async function lancer() {
    if (!terminal) {
      terminal = new Terminal({ convertEol: true, cols: 100, rows: 30, scrollback: 5000 });
      terminal.open($("terminal"));
      terminal.onData(frappe);
    }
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
      if (f.size > (1 << 20) || f.name.includes("/")) continue;
      deposes.set(f.name, new Uint8Array(await f.arrayBuffer()));
      if (instance) instance.FS.writeFile(DOSSIER + "/" + f.name, deposes.get(f.name));
      if (![...$("depart").options].some((o) => o.value === f.name)) {
        const o = document.createElement("option");
        o.value = f.name;
        o.textContent = f.name;
        $("depart").appendChild(o);
      }
    }
    $("depot").value = "";
    listerFichiers();
  }

  let lance = false;
  window.plateauConsole = {
    montrer() {
      if (!lance) {
        lance = true;
        lancer();
      } else if (terminal) {
        terminal.focus();
      }
    },
  };
  // A deferred script: the page is parsed.
  $("relancer").addEventListener("click", () => { lance = true; lancer(); });
  $("depot").addEventListener("change", deposer);
})();
