// A minimal WebDriver client for headless Chromium through chromedriver: one browser session
// with navigation, script execution, alerts and Chrome DevTools commands.
'use strict';
const { spawn } = require('child_process');
const net = require('net');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// How long a wait for the driver, the browser or a page may take before it counts as a hang: far
// beyond what a quiet machine needs, so that a busy one still passes.
const HANG_GUARD_MS = 120000;

class Browser {
  static async start({ chromium = '/usr/bin/chromium', chromedriver = '/usr/bin/chromedriver' } = {}) {
    const port = await freePort();
    const driver = spawn(chromedriver, [`--port=${port}`, '--allowed-ips=127.0.0.1'], { stdio: 'ignore' });
    const browser = new Browser(driver, `http://127.0.0.1:${port}`);
    try {
      await browser.waitForDriver();
      const session = await browser.request('POST', '/session', {
        capabilities: {
          alwaysMatch: {
            browserName: 'chrome',
            'goog:chromeOptions': {
              binary: chromium,
              args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                     '--allow-file-access-from-files', '--no-first-run', '--window-size=800,600'],
            },
          },
        },
      });
      browser.session = `/session/${session.sessionId}`;
      return browser;
    } catch (error) {
      browser.driver.kill();
      throw error;
    }
  }

  constructor(driver, base) {
    this.driver = driver;
    this.base = base;
    this.session = null;
  }

  async waitForDriver() {
    const end = Date.now() + HANG_GUARD_MS;
    while (Date.now() < end) {
      try {
        const status = await this.request('GET', '/status');
        if (status.ready) return;
      } catch (notYet) {
        // chromedriver is still starting
      }
      await sleep(50);
    }
    throw new Error('chromedriver did not start');
  }

  async request(method, route, body) {
    const response = await fetch(this.base + route, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(HANG_GUARD_MS),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${route}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }

  cdp(cmd, params = {}) {
    return this.request('POST', `${this.session}/goog/cdp/execute`, { cmd, params });
  }
  open(url) {
    return this.request('POST', `${this.session}/url`, { url });
  }
  // Runs `script` (a function body) in the page with `args`; its return value comes back.
  run(script, ...args) {
    return this.request('POST', `${this.session}/execute/sync`, { script, args });
  }
  alertText() {
    return this.request('GET', `${this.session}/alert/text`);
  }
  dismissAlert() {
    return this.request('POST', `${this.session}/alert/dismiss`, {});
  }

  // Polls `script` until it returns a truthy value; that value, or an error after `limitMs`.
  async until(script, limitMs = HANG_GUARD_MS) {
    const started = Date.now();
    for (;;) {
      const value = await this.run(script);
      if (value) return value;
      if (Date.now() - started > limitMs) throw new Error(`timed out waiting for: ${script}`);
      await sleep(20);
    }
  }

  async quit() {
    try {
      if (this.session) await this.request('DELETE', this.session);
    } finally {
      this.driver.kill();
    }
  }
}

module.exports = { Browser };
