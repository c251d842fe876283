// Pictures of every HTML page in every language, for people to look at: each page opened in
// headless Chromium with its localisation file, at the size the page asks its window for.
//   node screenshots.js OUT_DIR "en de ..." PAGES_DIR...
// Writes OUT_DIR/<locale>/<page>.png; prints one line per picture.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('./webdriver');

const [out, localeList, ...pageDirs] = process.argv.slice(2);
const locales = localeList.split(/\s+/).filter(Boolean);

// The page's window.external, enough to show it: the locale from the query, the window size
// the page asks for kept aside, a delay that really waits.
const STANDIN = `(() => {
  const query = new URLSearchParams(location.search);
  window.__size = null;
  const external = {
    getLocale() { return query.get('locale') || 'en'; },
    notify() {},
    log() {},
    setWindowProp(name, ...values) {
      if (String(name).toLowerCase() === 'size') window.__size = values.map(Number);
    },
    delay(ms) { const end = Date.now() + Number(ms); while (Date.now() < end) {} },
  };
  Object.defineProperty(window, 'external', { value: external, configurable: true });
})();`;

async function main() {
  // The pages and their shared files side by side, as in the program's resources.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'qrt-page-shots-'));
  const pages = [];
  for (const dir of pageDirs) {
    for (const name of fs.readdirSync(dir)) {
      fs.copyFileSync(path.join(dir, name), path.join(folder, name));
      if (name.endsWith('.html')) pages.push(name.slice(0, -'.html'.length));
    }
  }
  const browser = await Browser.start();
  try {
    await browser.cdp('Page.addScriptToEvaluateOnNewDocument', { source: STANDIN });
    for (const locale of locales) {
      fs.mkdirSync(path.join(out, locale), { recursive: true });
      for (const page of pages.sort()) {
        await browser.request('POST', `${browser.session}/window/rect`, { width: 800, height: 600 });
        await browser.open(`file://${folder}/${page}.html?locale=${locale}`);
        await browser.until("return document.getElementById('root').style.visibility === 'visible'");
        const size = await browser.run('return window.__size');
        if (size && size[0] > 0 && size[1] > 0) {
          // The window's outer size; the page's viewport is what the picture shows.
          await browser.cdp('Emulation.setDeviceMetricsOverride',
            { width: size[0], height: size[1], deviceScaleFactor: 1, mobile: false });
        } else {
          await browser.cdp('Emulation.clearDeviceMetricsOverride');
        }
        const picture = await browser.request('GET', `${browser.session}/screenshot`);
        const file = path.join(out, locale, `${page}.png`);
        fs.writeFileSync(file, Buffer.from(picture, 'base64'));
        console.log(`${locale} ${page}: ${file}`);
      }
    }
  } finally {
    await browser.quit();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
