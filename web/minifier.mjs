#!/usr/bin/env node
// The site's scripts and styles made small for the wire: node minifier.mjs DESTINATION SOURCE...
// Each SOURCE script is written into DESTINATION minified by terser (names within each script
// shortened, the top level's kept: the page's scripts share it), a style sheet without its
// comments and indentation, anything else copied as it is. What a phone downloads before its first
// board is what bench/page.mjs weighs.
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const ici = path.dirname(fileURLToPath(import.meta.url));
const { minify } = createRequire(path.join(ici, "x.js"))("terser");
const [destination, ...sources] = process.argv.slice(2);
for (const source of sources) {
  const cible = path.join(destination, path.basename(source));
  const texte = fs.readFileSync(source, "utf8");
  if (source.endsWith(".js")) {
    const r = await minify(texte, { ecma: 2020, compress: { passes: 2 }, mangle: true, format: { comments: false } });
    fs.writeFileSync(cible, r.code + "\n");
  } else if (source.endsWith(".css")) {
    fs.writeFileSync(cible, texte.replace(/\/\*[\s\S]*?\*\//g, "").split("\n").map((l) => l.trim()).filter(Boolean).join("\n") + "\n");
  } else {
    fs.copyFileSync(source, cible);
  }
}
