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
// delay really blocks, as the installer's does. The page's query may name the locale the host
// answers ("locale=de", English otherwise), and "hold=1" holds back the localisation file until
// the test calls window.__releaseTexts(), as the installer's host functions often come first.
const STANDIN = `(() => {
  const calls = [];
  window.__calls = calls;
  const query = new URLSearchParams(location.search);
  const record = (name, args) => calls.push([name, ...Array.from(args, String)]);
  if (query.get('hold') === '1') {
    const open = XMLHttpRequest.prototype.open;
    const send = XMLHttpRequest.prototype.send;
    const held = [];
    let released = false;
    XMLHttpRequest.prototype.open = function (method, url) {
      this.__url = String(url);
      return open.apply(this, arguments);
    };
    XMLHttpRequest.prototype.send = function () {
      const args = arguments;
      if (released || !/\\.wxl$/.test(this.__url)) return send.apply(this, args);
      held.push(() => send.apply(this, args));
    };
    window.__textsHeld = () => held.length;
    window.__releaseTexts = () => {
      released = true;
      held.splice(0).forEach((go) => go());
    };
  }
  const external = {
    getLocale() { record('getLocale', arguments); return query.get('locale') || 'en'; },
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

// Opens `page` (with an optional query such as "?locale=de") at the installer's window size and
// waits until its texts are in place; with "hold=1" in the query, until the page has loaded and
// asked for its texts, which are then held back.
async function openPage(browser, folder, page, query = '') {
  await browser.cdp('Emulation.setDeviceMetricsOverride', { width: 500, height: 354, deviceScaleFactor: 1, mobile: false });
  await browser.open(`file://${folder}/${page}${query}`);
  if (/[?&]hold=1/.test(query)) {
    await browser.until("return document.readyState === 'complete' && window.__textsHeld() === 1");
  } else {
    await browser.until("return document.getElementById('root').style.visibility === 'visible'");
  }
}

// The installer's languages, as the build lists them.
function buildLocales() {
  const lists = fs.readFileSync(path.join(__dirname, '..', '..', '..', '..', 'CMakeLists.txt'), 'utf8');
  return lists.match(/^set\(QRT_LANGUAGES (.*)\)$/m)[1].split(/\s+/).filter(Boolean);
}

module.exports = { makePageFolder, STANDIN, openPage, buildLocales, LINK_HOST };
