// Checks that the pages' scripts are ECMAScript 5 (the installer's browser control runs no
// later language) and that every page asks for the control's newest document mode.
//   node es5-check.js FOLDER...
// Every .js file and every inline <script> of every .html file in the folders is parsed as
// ES5; the library objects an ES5 engine lacks are refused too.
'use strict';
const fs = require('fs');
const path = require('path');
const acorn = require('acorn');
const walk = require('acorn-walk');

const LATER_GLOBALS = new Set(['Promise', 'fetch', 'Symbol', 'Map', 'Set', 'WeakMap', 'WeakSet', 'Proxy', 'Reflect']);
const UA_COMPATIBLE = /<meta\s+http-equiv=["']X-UA-Compatible["']\s+content=["']IE=edge["']\s*\/?>/i;

function check(code, where) {
  const problems = [];
  let tree;
  try {
    tree = acorn.parse(code, { ecmaVersion: 5, locations: true });
  } catch (error) {
    return [`${where}: not ES5: ${error.message}`];
  }
  walk.full(tree, (node) => {
    if (node.type === 'Identifier' && LATER_GLOBALS.has(node.name)) {
      problems.push(`${where}:${node.loc.start.line}: uses ${node.name}, which ES5 does not have`);
    }
  });
  return problems;
}

function inlineScripts(html) {
  const scripts = [];
  const pattern = /<script\b([^>]*)>([\s\S]*?)<\/script>/gi;
  let match;
  while ((match = pattern.exec(html)) !== null) {
    if (!/\bsrc\s*=/i.test(match[1])) scripts.push(match[2]);
  }
  return scripts;
}

const problems = [];
let checked = 0;
for (const folder of process.argv.slice(2)) {
  for (const name of fs.readdirSync(folder).sort()) {
    const file = path.join(folder, name);
    if (name.endsWith('.js')) {
      problems.push(...check(fs.readFileSync(file, 'utf8'), file));
      checked++;
    } else if (name.endsWith('.html')) {
      const html = fs.readFileSync(file, 'utf8');
      if (!UA_COMPATIBLE.test(html)) problems.push(`${file}: no <meta http-equiv="X-UA-Compatible" content="IE=edge">`);
      inlineScripts(html).forEach((code, index) => problems.push(...check(code, `${file} (script ${index + 1})`)));
      checked++;
    }
  }
}
for (const problem of problems) console.error(problem);
console.log(`${checked} files checked, ${problems.length} problems`);
process.exit(problems.length === 0 && checked > 0 ? 0 : 1);
