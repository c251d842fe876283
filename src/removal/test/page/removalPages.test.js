// The removal pages in headless Chromium with a recording window.external: the calls the
// program makes into each page, and the events each button, link and check box sends back.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const { Browser } = require('../../../ui/test/page/webdriver');
const { makePageFolder, STANDIN, openPage, buildLocales, LINK_HOST } = require('./pageFolder');

const folder = makePageFolder();
let browser;

before(async () => {
  browser = await Browser.start();
  await browser.cdp('Page.addScriptToEvaluateOnNewDocument', { source: STANDIN });
});

after(async () => {
  if (browser) await browser.quit();
  fs.rmSync(folder, { recursive: true, force: true });
});

const open = (page, query) => openPage(browser, folder, page, query);
const run = (script) => browser.run(script);
const calls = () => run('return window.__calls');
const named = (list, name) => list.filter((call) => call[0] === name);
const notified = async () => named(await calls(), 'notify').map((call) => call.slice(1));
const clearCalls = () => run('window.__calls.length = 0');
const text = (id) => run(`return document.getElementById('${id}').textContent`);
const visible = (id) => run(`const e = document.getElementById('${id}'); return getComputedStyle(e).display !== 'none'`);
const click = (selector) => run(`document.querySelector(${JSON.stringify(selector)}).click()`);
const APPS_URL = `https://${LINK_HOST}/olderversions/apps`;

test('prompt: its buttons and links send cancel, next, the list event and the applications page', async () => {
  await open('quorscrub.html');
  assert.match(await text('detected'), /Out-of-date versions of Quor were detected/);
  assert.deepStrictEqual(named(await calls(), 'setWindowProp'), [['setWindowProp', 'title', 'Quor Setup - Out-of-Date Versions']]);
  assert.strictEqual(await run('return document.activeElement.id'), 'uninstall');
  await clearCalls();
  await click('#later');
  await click('#uninstall');
  await click('#manageList a');
  await click('#appsWarning a');
  assert.deepStrictEqual(await notified(), [['cancel'], ['next'], ['a', 'manageListLink'], ['a', APPS_URL]]);
  assert.strictEqual(await run('return location.hash'), '');
});

const rowState = () => run(`return Array.from(document.querySelectorAll('#versionList .item'), (row) =>
  [row.querySelector('input').id, row.querySelector('input').checked, getComputedStyle(row.querySelector('label')).fontWeight,
   row.classList.contains('shaded'), row.querySelector('label').textContent])`);

test('versions: items are added with their index as id, "1" checks and bolds, "0" never unchecks, every second row shaded', async () => {
  await open('quorscrub_versions.html');
  await run("addListItem('0','Quor(TM) 6 Update 45'); addListItem('1','Quor 7 Update 45 (64-bit)'); addListItem('2','Quor 7 Update 21'); updateListItems('010');");
  assert.deepStrictEqual(await rowState(), [
    ['0', false, '400', false, 'Quor(TM) 6 Update 45'],
    ['1', true, '700', true, 'Quor 7 Update 45 (64-bit)'],
    ['2', false, '400', false, 'Quor 7 Update 21'],
  ]);
  await run("updateListItems('100');");
  assert.deepStrictEqual((await rowState()).map((row) => row.slice(1, 3)), [[true, '700'], [true, '400'], [false, '400']]);
});

test('versions: every click in the list sends the boxes in order once and applies them', async () => {
  await open('quorscrub_versions.html');
  await run("addListItem('0','A'); addListItem('1','B'); addListItem('2','C'); updateListItems('100');");
  await clearCalls();
  await click('#versionList input[id="2"]');   // the box
  await click('label[for="0"]');               // a label: its box follows
  await click('#versionList');                 // the list's empty space
  assert.deepStrictEqual(await notified(), [['checkbox_clicked', '101'], ['checkbox_clicked', '001'], ['checkbox_clicked', '001']]);
  assert.deepStrictEqual((await rowState()).map((row) => row.slice(1, 3)), [[false, '400'], [false, '400'], [true, '700']]);
  await clearCalls();
  await click('#back');
  await click('#next');
  assert.deepStrictEqual(await notified(), [['cancel'], ['next']]);
});

test('versions: a name is shown as text, and an escaped quote cannot add a statement', async () => {
  await open('quorscrub_versions.html');
  await clearCalls();
  // As the program sends it: the name "<b>Q'); host.notify('next'); ('" escaped for the literal.
  await run(String.raw`addListItem('0','\x3cb\x3eQ\x27); host.notify(\x27next\x27); (\x27');`);
  assert.deepStrictEqual((await rowState())[0][4], "<b>Q'); host.notify('next'); ('");
  assert.strictEqual(await run("return document.querySelectorAll('#versionList b').length"), 0);
  assert.deepStrictEqual(await notified(), []);
});

test('progress: running view with the status line, finished view with the link and the button', async () => {
  await open('quorscrub_progress.html');
  await clearCalls();
  await run("showProgressView(1); setStatus('Quor 7 Update 45 (64-bit)','2','3');");
  assert.strictEqual(await text('status'), 'Uninstalling Quor 7 Update 45 (64-bit) (2 of 3)...');
  const running = [];
  for (const id of ['working', 'status', 'activity', 'doneText', 'viewList', 'next']) running.push(await visible(id));
  assert.deepStrictEqual(running, [true, true, true, false, false, false]);
  await run('showProgressView(0);');
  const finished = [];
  for (const id of ['working', 'status', 'activity', 'doneText', 'viewList', 'next']) finished.push(await visible(id));
  assert.deepStrictEqual(finished, [false, false, false, true, true, true]);
  assert.deepStrictEqual(named(await calls(), 'setWindowProp'),
    [['setWindowProp', 'closeButton', '0'], ['setWindowProp', 'closeButton', '1']]);
  await clearCalls();
  await click('#viewList a');
  await click('#next');
  assert.deepStrictEqual(await notified(), [['a', 'viewListLink'], ['next']]);
});

test('complete: the removed and the remaining versions in their own lists; next', async () => {
  await open('quorscrub_complete.html');
  await run("addListItem('uninstalledList', 'Quor 7 Update 45 (64-bit)'); addListItem('uninstalledList', 'Quor(TM) 6 Update 45');" +
            "addListItem('remainingList', 'Quor 7 Update 21');");
  const items = (id) => run(`return Array.from(document.querySelectorAll('#${id} li'), (li) => li.textContent)`);
  assert.deepStrictEqual(await items('uninstalledList'), ['Quor 7 Update 45 (64-bit)', 'Quor(TM) 6 Update 45']);
  assert.deepStrictEqual(await items('remainingList'), ['Quor 7 Update 21']);
  assert.deepStrictEqual([await visible('uninstalledNone'), await visible('remainingNone')], [false, false]);
  await open('quorscrub_complete.html');
  await run("addListItem('uninstalledList', 'Quor 7 Update 45 (64-bit)');");
  assert.deepStrictEqual([await visible('uninstalledNone'), await visible('remainingNone')], [false, true]);
  await clearCalls();
  await click('#next');
  assert.deepStrictEqual(await notified(), [['next']]);
});

test('DRS: the versions found, and its button sends next', async () => {
  await open('quorscrub_drs.html');
  await run("addListItem('Quor(TM) 6 Update 45'); addListItem('Quor 7 Update 45 (64-bit)');");
  assert.deepStrictEqual(await run("return Array.from(document.querySelectorAll('#versionList li'), (li) => li.textContent)"),
    ['Quor(TM) 6 Update 45', 'Quor 7 Update 45 (64-bit)']);
  await clearCalls();
  await click('#next');
  assert.deepStrictEqual(await notified(), [['next']]);
});

const PAGES = ['quorscrub', 'quorscrub_versions', 'quorscrub_progress', 'quorscrub_complete', 'quorscrub_drs'];

// The elements that stay empty until the program fills them.
const emptyElements = () => run(`return Array.from(document.querySelectorAll('[id]'))
  .filter((e) => !/List$|^root$|^activity$|^status$/.test(e.id) && e.tagName !== 'INPUT' && e.textContent.trim() === '')
  .map((e) => e.id)`);

test('every page in every language: its own texts, a text for each of its ids and no text without an element', async () => {
  const locales = buildLocales();
  assert.strictEqual(locales.length, 11);
  for (const locale of locales) {
    for (const page of PAGES) {
      const what = `${page} ${locale}`;
      await open(`${page}.html`, `?locale=${locale}`);
      const list = await calls();
      // A missing file, a text without its element or a link without its address is logged.
      assert.deepStrictEqual(named(list, 'log'), [], what);
      assert.deepStrictEqual(named(list, 'getLocale').length, 1, what);
      const title = named(list, 'setWindowProp').filter((call) => call[1] === 'title');
      assert.strictEqual(title.length, 1, what);
      assert.notStrictEqual(title[0][2].trim(), '', what);
      assert.deepStrictEqual(await emptyElements(), [], what);
      // The texts fit the installer's window: the page's content needs no scroll bar.
      assert.strictEqual(await run("const e = document.querySelector('.page'); return e.scrollHeight <= e.clientHeight"),
        true, what);
    }
  }
});

// The installer calls the page's functions as soon as the document is complete, usually before
// the page has read its localisation file: what they show must survive the texts' arrival, and
// the status line takes the language's format once it is there.
test('the program\'s calls made before the texts arrive', async () => {
  const statusFormat = fs.readFileSync(`${folder}/quorscrub_progress_de.wxl`, 'utf8')
    .match(/<String Id="statusFormat">([^<]*)<\/String>/)[1];
  const cases = [
    ['quorscrub_versions', "addListItem('0','Quor(TM) 6 Update 45'); addListItem('1','Quor 7 Update 45 (64-bit)'); updateListItems('01');",
      async () => assert.deepStrictEqual((await rowState()).map((row) => [row[1], row[4]]),
        [[false, 'Quor(TM) 6 Update 45'], [true, 'Quor 7 Update 45 (64-bit)']])],
    ['quorscrub_progress', "showProgressView(1); setStatus('Quor 7 Update 45 (64-bit)','2','3');",
      async () => {
        assert.strictEqual(await text('status'),
          statusFormat.replace('%1', 'Quor 7 Update 45 (64-bit)').replace('%2', '2').replace('%3', '3'));
        assert.deepStrictEqual([await visible('status'), await visible('next')], [true, false]);
      }],
    ['quorscrub_complete', "addListItem('uninstalledList', 'Quor 7 Update 45 (64-bit)');",
      async () => {
        assert.deepStrictEqual(await run("return Array.from(document.querySelectorAll('#uninstalledList li'), (li) => li.textContent)"),
          ['Quor 7 Update 45 (64-bit)']);
        assert.deepStrictEqual([await visible('uninstalledNone'), await visible('remainingNone')], [false, true]);
      }],
    ['quorscrub_drs', "addListItem('Quor(TM) 6 Update 45');",
      async () => assert.deepStrictEqual(
        await run("return Array.from(document.querySelectorAll('#versionList li'), (li) => li.textContent)"), ['Quor(TM) 6 Update 45'])],
  ];
  for (const [page, script, check] of cases) {
    await open(`${page}.html`, '?locale=de&hold=1');
    assert.strictEqual(await run("return document.getElementById('root').style.visibility"), 'hidden', page);
    await run(script);
    await run('window.__releaseTexts()');
    await browser.until("return document.getElementById('root').style.visibility === 'visible'");
    assert.deepStrictEqual(named(await calls(), 'log'), [], page);
    assert.notStrictEqual((await text('heading')).trim(), '', page);
    await check();
  }
});
