// The pages' host script and localisation loader in headless Chromium, with a stand-in for the
// installer's window.external that records every call.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('./webdriver');

// The shared page files and the test page, side by side as in the program's resources.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'qrt-pages-'));
for (const source of [path.join(__dirname, '..', '..', 'pages'), path.join(__dirname, '..', 'pages')]) {
  for (const name of fs.readdirSync(source)) fs.copyFileSync(path.join(source, name), path.join(folder, name));
}
const pageUrl = (query) => `file://${folder}/probe.html${query ? '?' + query : ''}`;

// Installed before any script of a page runs. The query chooses the locale ("locale=pt_BR") or
// leaves the page without a host ("nohost"). Calls are recorded with their arguments as texts;
// delay really blocks, as the installer's does. Requests the page makes are recorded too.
const STANDIN = `(() => {
  const query = new URLSearchParams(location.search);
  if (query.has('nohost')) return;
  const calls = [];
  window.__calls = calls;
  const record = (name, args) => calls.push([name, ...Array.from(args, String)]);
  const external = {
    getLocale() { record('getLocale', arguments); return query.get('locale') || 'en'; },
    notify() { record('notify', arguments); },
    log() { record('log', arguments); },
    setWindowProp() {
      record('setWindowProp', arguments);
      calls.push(['rootVisibility', document.getElementById('root').style.visibility]);
    },
    delay(ms) {
      record('delay', arguments);
      const end = Date.now() + Number(ms);
      while (Date.now() < end) {}
    },
  };
  Object.defineProperty(window, 'external', { value: external, configurable: true });
  const open = XMLHttpRequest.prototype.open;
  XMLHttpRequest.prototype.open = function (method, url) {
    calls.push(['request', String(url)]);
    return open.apply(this, arguments);
  };
})();`;

let browser;

before(async () => {
  browser = await Browser.start();
  await browser.cdp('Page.addScriptToEvaluateOnNewDocument', { source: STANDIN });
});

after(async () => {
  if (browser) await browser.quit();
  fs.rmSync(folder, { recursive: true, force: true });
});

async function openProbe(query) {
  await browser.open(pageUrl(query));
  await browser.until("return document.getElementById('root').style.visibility === 'visible'");
  return browser.run('return window.__calls');
}

const text = (id) => browser.run(`return document.getElementById('${id}').textContent`);
const callsNamed = (calls, name) => calls.filter((call) => call[0] === name);

test('texts go to the elements with their ids, the title to the window', async () => {
  const calls = await openProbe();
  assert.strictEqual(await text('heading'), 'Checking the page');
  assert.strictEqual(await browser.run('return document.title'), 'Probe Page');
  assert.deepStrictEqual(callsNamed(calls, 'setWindowProp'), [['setWindowProp', 'title', 'Probe Page']]);
  assert.deepStrictEqual(callsNamed(calls, 'rootVisibility'), [['rootVisibility', 'hidden']]);
  assert.deepStrictEqual(callsNamed(calls, 'getLocale'), [['getLocale']]);
});

test('an id without an element is logged as a warning, "lang" is not', async () => {
  const calls = await openProbe();
  const logs = callsNamed(calls, 'log');
  assert.ok(logs.some((call) => call[1] === 'WARNING' && call[2].includes('"nowhere"')), JSON.stringify(logs));
  assert.ok(!logs.some((call) => call.join(' ').includes('"lang"')), JSON.stringify(logs));
});

test('"&" marks the access key; "&&" and entities stay text', async () => {
  await openProbe();
  const back = await browser.run(
    "const b = document.getElementById('back'); return [b.accessKey, b.innerHTML, b.textContent]");
  assert.deepStrictEqual(back, ['B', '<u class="accesskey">B</u>ack', 'Back']);
  assert.strictEqual(await browser.run("return document.getElementById('next').textContent"), 'Next >');
  assert.match(await text('intro'), /Fish & chips\u00a0too\.$/);
  assert.strictEqual(await browser.run("return document.getElementById('intro').accessKey"), '');
});

test('bracketed labels become "#" links that send "a" with their URL', async () => {
  await openProbe();
  const links = await browser.run(
    "return Array.from(document.querySelectorAll('#intro a'), (a) => [a.getAttribute('href'), a.textContent])");
  assert.deepStrictEqual(links, [['#', 'privacy notes'], ['#', 'help pages']]);
  await browser.run("document.querySelectorAll('#intro a')[0].click(); document.querySelectorAll('#intro a')[1].click();");
  const notified = callsNamed(await browser.run('return window.__calls'), 'notify');
  assert.deepStrictEqual(notified, [
    ['notify', 'a', 'https://www.quor.example/privacy'],
    ['notify', 'a', 'https://www.quor.example/help?from=probe&x=1'],
  ]);
  assert.strictEqual(await browser.run('return location.hash'), '');
});

test('a link key without a URL stays plain text and is logged', async () => {
  const calls = await openProbe();
  assert.strictEqual(await browser.run("return document.querySelectorAll('#help a').length"), 0);
  assert.strictEqual(await text('help'), 'No link for this one.');
  assert.ok(callsNamed(calls, 'log').some((call) => call[1] === 'WARNING' && call[2].includes('"missing"')));
});

test('the loader waits with delay between checks and lets the request complete', async () => {
  const calls = await openProbe();
  const delays = callsNamed(calls, 'delay');
  assert.ok(delays.length >= 1, JSON.stringify(calls));
  assert.ok(delays.every((call) => call[1] === '10'), JSON.stringify(delays));
  // Every wait came before the texts were applied.
  const lastDelay = calls.map((call) => call[0]).lastIndexOf('delay');
  const title = calls.findIndex((call) => call[0] === 'setWindowProp');
  assert.ok(lastDelay < title, JSON.stringify(calls));
});

test('the focus is on the last button', async () => {
  await openProbe();
  assert.strictEqual(await browser.run('return document.activeElement.id'), 'next');
});

test('pt_BR loads its _pt_BR.wxl', async () => {
  const calls = await openProbe('locale=pt_BR');
  assert.strictEqual(await text('heading'), 'Verificação da página');
  assert.strictEqual(await browser.run('return document.title'), 'Página de teste');
  assert.deepStrictEqual(callsNamed(calls, 'request'), [['request', 'probe_pt_BR.wxl']]);
});

test('a locale without its file falls back to English with a warning', async () => {
  const calls = await openProbe('locale=de');
  assert.strictEqual(await text('heading'), 'Checking the page');
  assert.deepStrictEqual(callsNamed(calls, 'request'), [['request', 'probe_de.wxl'], ['request', 'probe_en.wxl']]);
  assert.ok(callsNamed(calls, 'log').some((call) => call[1] === 'WARNING' && call[2].includes('probe_de.wxl')));
});

test('without a host the page still shows, in English, and notify falls back to an alert', async () => {
  await openProbe('nohost');
  assert.strictEqual(await text('heading'), 'Checking the page');
  await browser.run("setTimeout(() => host.notify('next', 'x', true), 0)");
  assert.strictEqual(await browser.alertText(), 'notify(next, x, true)');
  await browser.dismissAlert();
  assert.strictEqual(await browser.run('return host.getLocale()'), 'en');
});
