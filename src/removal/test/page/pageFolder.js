// The removal pages with the engine's shared page files, side by side in a temporary folder as
// in the program's resources, and a recording stand-in for the installer's window.external.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const LINK_HOST = 'www.quor.example';
const sources = [path.join(__dirname, '..', '..', '..', 'ui', 'pages'), path.join(__dirname, '..', '..', 'pages')];

// Copies the files; the links script is made from its template as the build makes it.
function makePageFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'qrt-removal-pages-'));
  for (const source of sources) {
    for (const name of fs.readdirSync(source)) {
      if (name.endsWith('.in')) {
        const text = fs.readFileSync(path.join(source, name), 'utf8').replace(/@QRT_WEB_HOST@/g, LINK_HOST);
        fs.writeFileSync(path.join(folder, name.slice(0, -3)), text);
      } else {
        fs.copyFileSync(path.join(source, name), path.join(folder, name));
      }
    }
  }
  return folder;
}

// Installed before any script of a page runs: records every call with its arguments as texts.
// delay really blocks, as the installer's does.
const STANDIN = `(() => {
  const calls = [];
  window.__calls = calls;
  const record = (name, args) => calls.push([name, ...Array.from(args, String)]);
  const external = {
    getLocale() { record('getLocale', arguments); return 'en'; },
    notify() { record('notify', arguments); },
    log() { record('log', arguments); },
    setWindowProp() { record('setWindowProp', arguments); },
    delay(ms) {
      record('delay', arguments);
      const end = Date.now() + Number(ms);
      while (Date.now() < end) {}
    },
  };
  Object.defineProperty(window, 'external', { value: external, configurable: true });
})();`;

// Opens `page` and waits until its texts are in place; the size is the installer's window's.
async function openPage(browser, folder, page) {
  await browser.cdp('Emulation.setDeviceMetricsOverride', { width: 500, height: 354, deviceScaleFactor: 1, mobile: false });
  await browser.open(`file://${folder}/${page}`);
  await browser.until("return document.getElementById('root').style.visibility === 'visible'");
}

module.exports = { makePageFolder, STANDIN, openPage, LINK_HOST };
