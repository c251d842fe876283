// Saves a PNG of each removal page, rendered by headless Chromium at the installer's window
// size and filled with sample runtimes as the program fills it, for each language:
//   node screenshots.js OUT_DIR "en de ..."     (default: every language of the build)
// Writes OUT_DIR/<locale>/<picture>.png; prints one line per picture.
'use strict';
const fs = require('fs');
const path = require('path');
const { Browser } = require('../../../ui/test/page/webdriver');
const { makePageFolder, STANDIN, openPage, buildLocales } = require('./pageFolder');

const versions = ['Quor(TM) 6 Update 45', 'Quor 7 Update 45 (64-bit)', 'Quor 7 Update 21'];
const shots = [
  ['quorscrub.html', 'quorscrub.png', ''],
  ['quorscrub_versions.html', 'quorscrub_versions.png',
    versions.map((text, i) => `addListItem('${i}', '${text}');`).join('') + "updateListItems('110');"],
  ['quorscrub_progress.html', 'quorscrub_progress.png',
    `showProgressView(1); setStatus('${versions[1]}', '2', '3');`],
  ['quorscrub_progress.html', 'quorscrub_progress_done.png', 'showProgressView(0);'],
  ['quorscrub_complete.html', 'quorscrub_complete.png',
    `addListItem('uninstalledList', '${versions[0]}'); addListItem('uninstalledList', '${versions[1]}');` +
    `addListItem('remainingList', '${versions[2]}');`],
  ['quorscrub_drs.html', 'quorscrub_drs.png', versions.map((text) => `addListItem('${text}');`).join('')],
];

(async () => {
  const out = process.argv[2];
  const locales = (process.argv[3] || '').split(/\s+/).filter(Boolean);
  const folder = makePageFolder();
  const browser = await Browser.start();
  try {
    await browser.cdp('Page.addScriptToEvaluateOnNewDocument', { source: STANDIN });
    for (const locale of locales.length > 0 ? locales : buildLocales()) {
      fs.mkdirSync(path.join(out, locale), { recursive: true });
      for (const [page, file, script] of shots) {
        await openPage(browser, folder, page, `?locale=${locale}`);
        if (script) await browser.run(script);
        await browser.run("document.activeElement && document.activeElement.blur && document.activeElement.blur()");
        // Let the progress animation move off its start.
        await new Promise((resolve) => setTimeout(resolve, 400));
        const shot = await browser.cdp('Page.captureScreenshot', { format: 'png' });
        fs.writeFileSync(path.join(out, locale, file), Buffer.from(shot.data, 'base64'));
        console.log(`${locale} ${page}: ${path.join(out, locale, file)}`);
      }
    }
  } finally {
    await browser.quit();
    fs.rmSync(folder, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
