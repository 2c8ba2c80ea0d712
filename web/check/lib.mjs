// lib.mjs — what the page's checks share: a static server on 127.0.0.1, the three browser
// engines Debian ships behind one small interface (Chromium by playwright-core, Firefox ESR by
// puppeteer-core over its own WebDriver BiDi, WebKitGTK's MiniBrowser by selenium-webdriver over
// WebKitWebDriver, on the X server of DISPLAY), axe-core run in the page, and images read and
// written with pngjs.
import { spawn, spawnSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { createRequire } from "node:module";
import { chromium } from "playwright-core";
import pngjs from "pngjs";

const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".css": "text/css", ".wasm": "application/wasm", ".svg": "image/svg+xml",
                ".png": "image/png", ".webmanifest": "application/manifest+json",
                ".txt": "text/plain; charset=utf-8" };
const compressible = new Set([".html", ".js", ".css", ".wasm", ".svg", ".webmanifest", ".txt"]);

// A file as a host keeps it: its bytes, brotli and gzip copies of a text or WebAssembly file
// (made once, at the highest levels, as a site's build step would), and an ETag of its content;
// made again when the file changes.
const kept = new Map();
function keep(file) {
  const stat = fs.statSync(file);
  const stamp = `${stat.size}:${stat.mtimeMs}`;
  let entry = kept.get(file);
  if (entry?.stamp === stamp) return entry;
  const raw = fs.readFileSync(file);
  entry = { stamp, raw, etag: `"${crypto.createHash("sha1").update(raw).digest("base64url")}"` };
  if (compressible.has(path.extname(file))) {
    entry.br = zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length } });
    entry.gzip = zlib.gzipSync(raw, { level: 9 });
  }
  kept.set(file, entry);
  return entry;
}

// Serves a folder's files on 127.0.0.1 at a free port, as a static host does: brotli or gzip
// where the browser takes it, and every file revalidated by its ETag (no name carries a version:
// the offline worker keeps the copies a visit needs, sw.js); resolves to { url, close }. For the
// checks, the same in every engine: `head`, a script put first in index.html's head (what a page
// is given before its own scripts run); `missing`, names answered 404; `close()` also drops the
// open connections, so that the network is gone for the pages of this server.
export function serve(root, { head = null, missing = [] } = {}) {
  for (const entry of fs.readdirSync(root, { recursive: true, withFileTypes: true }))
    if (entry.isFile()) keep(path.join(entry.parentPath ?? entry.path, entry.name));
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory() ||
        missing.includes(path.relative(root, file))) {
      response.writeHead(404);
      return response.end();
    }
    let entry = keep(file);
    if (head && path.relative(root, file) === "index.html") {
      const raw = Buffer.from(entry.raw.toString("utf8").replace("<head>", `<head>\n<script>${head}</script>`));
      entry = { raw, etag: `"${crypto.createHash("sha1").update(raw).digest("base64url")}"` };
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                      "Cache-Control": "no-cache", ETag: entry.etag, Vary: "Accept-Encoding" };
    if (request.headers["if-none-match"] === entry.etag) {
      response.writeHead(304, headers);
      return response.end();
    }
    const accepted = request.headers["accept-encoding"] ?? "";
    const encoding = entry.br && /\bbr\b/.test(accepted) ? "br" : entry.gzip && /\bgzip\b/.test(accepted) ? "gzip" : null;
    const body = encoding ? entry[encoding] : entry.raw;
    if (encoding) headers["Content-Encoding"] = encoding;
    response.writeHead(200, { ...headers, "Content-Length": body.length });
    response.end(request.method === "HEAD" ? undefined : body);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  const close = () => {
    server.close();
    for (const socket of sockets) socket.destroy();
  };
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close })));
}

// --- the engines ------------------------------------------------------------------------------
//
// Each engine's Browser makes Pages (newPage) and each Page offers the same operations: open at
// a CSS viewport, a device pixel ratio and a language; evaluate an expression (awaiting a
// promise); presses of the mouse (taps where the engine emulates touch), keys, typed texts;
// screenshots; reload; whether the browser's own accessibility tree gives an element a role and
// a name (hasRole); close. What an engine cannot do is in `cannot`: a reason per ability, so
// that a check that needs it says why it does not run there.
//   metrics   another viewport and pixel ratio for an open page
//   ratio     a device pixel ratio other than 1 (WebKit: whole ratios, one per browser)
//   touch     touch emulation (taps, a coarse pointer)
//   repeat    a key-down marked as a repeat (a held key)
//   paste     a text of a million characters put into a box at once
//   zoom      the browser's own zoom levels (device scale factors)
export const ENGINES = ["chromium", "firefox", "webkit"];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What a page's errors were, in every engine the same: uncaught errors, rejected promises and
// console.error, collected from the page's first script on (serve's `head`).
export const ERROR_PROBE = `window.vardelErrors = [];
addEventListener("error", (e) => vardelErrors.push(String(e.message || e.error)));
addEventListener("unhandledrejection", (e) => vardelErrors.push("unhandled rejection: " + String(e.reason && (e.reason.message || e.reason))));
{ const error = console.error.bind(console);
  console.error = (...a) => { vardelErrors.push(a.map(String).join(" ")); error(...a); }; }`;

// Starts an engine: "chromium", "firefox" or "webkit" with its program (Chromium's and
// Firefox's; WebKit's driver and MiniBrowser are found by name). Resolves to a Browser.
export async function launch(engine, executablePath, flags = []) {
  if (engine === "chromium") return new ChromiumBrowser(await chromium.launch({ executablePath, headless: true,
    args: ["--no-sandbox", "--disable-gpu", ...flags] }));
  if (engine === "firefox") return new FirefoxBrowser(executablePath);
  if (engine === "webkit") return new WebKitBrowser(executablePath);
  throw new Error(`unknown engine ${engine}`);
}

const keyName = (key) => key === " " ? "Space" : key;

// An element's box on the screen, in CSS px, evaluated in the page: getBoundingClientRect, but
// where the engine reports a box inside a zoomed ancestor unzoomed (WebKit: every figure divided
// by the zoom), taken to the zoom the page's layout set (--zoom on the root; the zoomed element
// is the form, or in a touch layout the board's area).
export const visualRect = `(element) => {
  const b = element.getBoundingClientRect(), root = document.documentElement;
  const zoom = Number(root.style.getPropertyValue("--zoom")) || 1;
  const unzoomed = zoom !== 1 && Math.abs(document.getElementById("Board").getBoundingClientRect().width - 900 * zoom) > 1;
  const zoomed = document.getElementById(root.classList.contains("form") ? "Form1" : "BoardArea");
  const f = unzoomed && zoomed.contains(element) ? zoom : 1;
  return { left: b.left * f, top: b.top * f, right: b.right * f, bottom: b.bottom * f, width: b.width * f, height: b.height * f };
}`;

class BasePage {
  constructor(touch, wholePixels) {
    this.touch = touch;
    this.errors = [];
    // Whether the engine puts the pointer on whole CSS px only (a press at 10.5 lands at 11).
    this.wholePixels = wholePixels;
  }
  // A press inside logical pixel (x, y) of a board whose top left is at (left, top) and which is
  // scaled by `scale` (CSS px per logical pixel): at the pixel's middle, or where the pointer
  // takes whole CSS px only, at the first whole one inside it. False when no whole CSS px falls
  // inside it (a board scaled down has logical pixels narrower than one).
  async pressPixel(left, top, scale, x, y) {
    let px = left + (x + 0.5) * scale, py = top + (y + 0.5) * scale;
    if (this.wholePixels) {
      px = Math.ceil(left + x * scale - 1e-9);
      py = Math.ceil(top + y * scale - 1e-9);
      if (px >= left + (x + 1) * scale || py >= top + (y + 1) * scale) return false;
    }
    await this.click(px, py);
    return true;
  }
  // The page's errors so far, those of pages it showed before included.
  async takeErrors() {
    const now = await this.evaluate("window.vardelErrors ?? []").catch(() => []);
    const all = [...this.errors, ...now];
    return all;
  }
  async keepErrors() {
    this.errors.push(...await this.evaluate("window.vardelErrors ?? []").catch(() => []));
  }
  async waitFor(expression, ms = 10000) {
    const end = Date.now() + ms;
    for (;;) {
      if (await this.evaluate(`!!(${expression})`).catch(() => false)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
      await sleep(10);
    }
  }
  // Loads the page and waits until SET can be pressed.
  async open(url) {
    await this.goto(url);
    // The game runs, and has readied its first SET (in tasks of their own after the start).
    await this.waitFor("window.vardelPreparedAt !== undefined && document.readyState !== 'loading'");
  }
  async goto(url) {
    await this.keepErrors();
    await this.navigate(url);
  }
  // The middle of an element on the screen (visualRect).
  async center(selector) {
    return this.evaluate(`(() => { const r = (${visualRect})(document.querySelector(${JSON.stringify(selector)}));
      return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  }
  async clickOn(selector) {
    const [x, y] = await this.center(selector);
    await this.click(x, y);
  }
  // The screen in device pixels: { width, height, data (RGBA) }.
  async screenshot(file) {
    const bytes = await this.screenshotPng();
    if (file) fs.writeFileSync(file, bytes);
    return pngjs.PNG.sync.read(bytes);
  }
  // The board canvas's own pixels, through a PNG (lossless): { width, height, data (RGBA) }.
  async boardPixels() {
    const url = await this.evaluate('document.getElementById("Board").toDataURL("image/png")');
    return pngjs.PNG.sync.read(Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
  }
  // A frame: whatever the page does on its next frame (a new pixel ratio seen) is done.
  frame() {
    return this.evaluate("new Promise((r) => requestAnimationFrame(() => setTimeout(() => r(0), 0)))");
  }
  // axe-core's violations of WCAG 2.2 A and AA and its best practices, on the page as it is.
  async axe() {
    if (!(await this.evaluate("typeof window.axe === 'object'"))) await this.evaluate(`(() => { ${axeSource}; return 0; })()`);
    return this.evaluate(`window.axe.run(document, { runOnly: { type: "tag", values:
        ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"] } }).then((result) =>
      result.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(" ")) })))`);
  }
}

// --- Chromium: playwright-core, a context (a fresh profile) per page ---------------------------

class ChromiumBrowser {
  constructor(browser) {
    this.browser = browser;
    this.engine = "chromium";
    this.cannot = {};
  }
  // native: the browser's own window and pixel ratio, no emulation.
  async newPage({ width = 1000, height = 600, ratio = 1, locale = "en-US", touch = false, native = false } = {}) {
    const context = await this.browser.newContext(native ? { viewport: null, locale }
      : { viewport: { width, height }, deviceScaleFactor: ratio, locale, hasTouch: touch, isMobile: false });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    return new ChromiumPage(context, page, cdp, touch);
  }
  close() { return this.browser.close(); }
}

const keyCodes = { Enter: 13, " ": 32 };

class ChromiumPage extends BasePage {
  constructor(context, page, cdp, touch) {
    super(touch, false);
    this.repeats = true;  // key(…, autoRepeat)
    this.context = context;
    this.page = page;
    this.cdp = cdp;
  }
  send(method, params) { return this.cdp.send(method, params); }
  async metrics(width, height, ratio) {
    await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: ratio, mobile: false });
    this.overridden = true;
    await this.screenshotPng();  // a frame: the page sees the ratio
  }
  evaluate(expression) { return this.page.evaluate(expression); }
  async navigate(url) { await this.page.goto(url); }
  async reload() {
    await this.keepErrors();
    await this.page.reload();
  }
  // A press: a tap on a touch screen, else a click of the mouse button.
  async click(x, y, button = "left") {
    if (this.touch && button === "left") await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y, { button });
  }
  // A key pressed and released (modifiers: 8 Shift); autoRepeat: a lone key-down that is a
  // repeat, as a held key sends after its first.
  async key(key, modifiers = 0, autoRepeat = false) {
    if (autoRepeat) {
      const base = { key, code: keyName(key), windowsVirtualKeyCode: keyCodes[key], nativeVirtualKeyCode: keyCodes[key] };
      const text = key === "Enter" ? "\r" : key === " " ? " " : undefined;
      await this.send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", text, ...base, autoRepeat: true });
      await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
      return;
    }
    await this.page.keyboard.press(modifiers & 8 ? `Shift+${keyName(key)}` : keyName(key));
  }
  // A key held down: its press, `repeats` auto-repeats (a second key-down of a key already down
  // is a repeat), then its release.
  async hold(key, repeats) {
    for (let k = 0; k <= repeats; ++k) await this.page.keyboard.down(keyName(key));
    await this.page.keyboard.up(keyName(key));
  }
  async typeInto(selector, text) {
    await this.clickOn(selector);
    await this.page.keyboard.press("ControlOrMeta+a");
    if (text === "") await this.page.keyboard.press("Delete");
    else await this.page.keyboard.insertText(text);
  }
  paste(text) { return this.page.keyboard.insertText(text); }
  async hasRole(selector, role, name) {
    const { root } = await this.send("DOM.getDocument", { depth: 0 });
    const { nodeId } = await this.send("DOM.querySelector", { nodeId: root.nodeId, selector });
    const { nodes } = await this.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
    return nodes[0]?.role?.value === role && nodes[0]?.name?.value === name;
  }
  // Device pixels, whether the ratio is the context's (playwright's screenshot) or an override
  // (metrics: DevTools' own, which playwright's would undo).
  async screenshotPng() {
    if (!this.overridden) return this.page.screenshot({ scale: "device", animations: "allow", caret: "initial" });
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }
  close() { return this.context.close(); }
}

const onlyChromiumZooms = "the browser's zoom levels are Chromium's --force-device-scale-factor";

// What an engine driven over a WebDriver (`driver`) cannot do, besides its touch (`touch`: why
// it has none).
const webDriverCannot = (driver, touch) => ({
  touch,
  repeat: `${driver} has no key-down marked as a repeat`,
  paste: `${driver} types a text one key at a time: a million characters take too long`,
  zoom: onlyChromiumZooms,
});

// --- Firefox: puppeteer-core over WebDriver BiDi; a context per page, a browser per language --

class FirefoxBrowser {
  constructor(executablePath) {
    this.executablePath = executablePath;
    this.engine = "firefox";
    this.cannot = webDriverCannot("WebDriver BiDi",
      "Firefox's WebDriver BiDi taps dispatch no pointer event in a headless window (no touch emulation)");
    this.browsers = new Map();
  }
  // navigator.language follows the preference intl.accept_languages, read as the browser starts.
  async browserFor(locale) {
    if (!this.browsers.has(locale)) {
      const puppeteer = (await import("puppeteer-core")).default;
      this.browsers.set(locale, puppeteer.launch({ browser: "firefox", executablePath: this.executablePath,
        headless: true, extraPrefsFirefox: { "intl.accept_languages": locale, "intl.locale.requested": locale,
          // performance.now() to the microsecond, as Chromium's and WebKit's, for the figures
          // (Firefox rounds it to the millisecond otherwise)
          "privacy.reduceTimerPrecision": false } }));
    }
    return this.browsers.get(locale);
  }
  async newPage({ width = 1000, height = 600, ratio = 1, locale = "en-US", touch = false } = {}) {
    if (touch) throw new Error(this.cannot.touch);
    const browser = await this.browserFor(locale);
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: ratio });
    return new FirefoxPage(context, page);
  }
  async close() {
    for (const browser of this.browsers.values()) await (await browser).close();
  }
}

class FirefoxPage extends BasePage {
  constructor(context, page) {
    super(false, true);
    this.context = context;
    this.page = page;
  }
  async metrics(width, height, ratio) {
    await this.page.setViewport({ width, height, deviceScaleFactor: ratio });
    await this.frame();
  }
  evaluate(expression) { return this.page.evaluate(expression); }
  async navigate(url) { await this.page.goto(url); }
  async reload() {
    await this.keepErrors();
    await this.page.reload();
  }
  async click(x, y, button = "left") { await this.page.mouse.click(x, y, { button }); }
  async key(key, modifiers = 0) {
    if (modifiers & 8) await this.page.keyboard.down("Shift");
    await this.page.keyboard.press(key);
    if (modifiers & 8) await this.page.keyboard.up("Shift");
  }
  async typeInto(selector, text) {
    await this.clickOn(selector);
    await this.page.keyboard.down("Control");
    await this.page.keyboard.press("KeyA");
    await this.page.keyboard.up("Control");
    await this.page.keyboard.press("Delete");
    if (text !== "") await this.page.keyboard.type(text);
  }
  // The accessibility tree's nodes of that role and name (BiDi's accessibility locator).
  async hasRole(selector, role, name) {
    for (const node of await this.page.$$(`::-p-aria([name=${JSON.stringify(name)}][role=${JSON.stringify(role)}])`))
      if (await node.evaluate((e, s) => e.matches(s), selector)) return true;
    return false;
  }
  async screenshotPng() { return Buffer.from(await this.page.screenshot({ encoding: "binary" })); }
  close() { return this.context.close(); }
}

// --- WebKit: WebKitWebDriver and its MiniBrowser, selenium-webdriver; a session per page -----
// WebKitGTK takes the language from the environment (LANG) and the device pixel ratio from
// GDK_SCALE, a whole number, as the browser starts: a driver per language and ratio.

const webkitDir = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1", "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1",
                   "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0"].find((d) => fs.existsSync(path.join(d, "MiniBrowser")));

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// A locale the system lacks (only C is there on a fresh machine) is compiled with localedef into
// a folder of its own, given to the browser as LOCPATH: without it WebKit reads "en-US".
function localeDirectory(lang) {
  const [name, charset] = lang.split(".");
  if (lang.startsWith("C.") || spawnSync("locale", ["-a"], { encoding: "utf8" }).stdout.split("\n")
    .some((l) => l.toLowerCase().replace("utf-8", "utf8") === lang.toLowerCase().replace("utf-8", "utf8"))) return {};
  const dir = path.join(os.tmpdir(), `vardel-locales-${process.getuid?.() ?? 0}`);
  if (!fs.existsSync(path.join(dir, lang))) {
    fs.mkdirSync(dir, { recursive: true });
    spawnSync("localedef", ["-i", name, "-f", charset, path.join(dir, lang)], { stdio: "ignore" });
  }
  return { LOCPATH: dir };
}

class WebKitBrowser {
  constructor(driverPath) {
    this.driverPath = driverPath || "WebKitWebDriver";
    this.engine = "webkit";
    this.cannot = {
      ...webDriverCannot("WebKitWebDriver", "WebKitGTK's MiniBrowser has no touch emulation (no touch events, a fine pointer)"),
      metrics: "WebKitGTK's pixel ratio is GDK_SCALE, fixed as the browser starts",
      fractionalRatio: "WebKitGTK's pixel ratio is GDK_SCALE, a whole number",
    };
    this.drivers = new Set();
    if (!process.env.DISPLAY) throw new Error("WebKit needs an X server: run under xvfb-run");
  }
  // A driver of its own for each session, in this language and ratio: a driver reused after a
  // session has ended was seen to leave the next session's request unanswered, with no browser
  // started. It is stopped with its session.
  async startDriver(locale, ratio) {
    const port = await freePort();
    // "C": Debian's C.UTF-8, under which WebKitGTK reports the language "C" (under a plain C it
    // reports "en-US").
    const lang = locale === "C" ? "C.UTF-8" : `${locale.replace("-", "_")}.UTF-8`;
    const env = { ...process.env, LANG: lang, LC_ALL: lang, GDK_SCALE: String(ratio), GDK_DPI_SCALE: "1",
                  ...localeDirectory(lang) };
    delete env.LANGUAGE;
    const child = spawn(this.driverPath, [`--port=${port}`, "--host=127.0.0.1"], { stdio: "ignore", env });
    this.drivers.add(child);
    const url = `http://127.0.0.1:${port}`;
    for (let k = 0; k < 100; ++k) {
      if (await fetch(`${url}/status`).then((r) => r.ok, () => false)) break;
      await sleep(50);
    }
    return { child, url, stop: () => { child.kill(); this.drivers.delete(child); } };
  }
  async newPage({ width = 1000, height = 600, ratio = 1, locale = "en-US", touch = false } = {}) {
    if (touch) throw new Error(this.cannot.touch);
    if (!Number.isInteger(ratio)) throw new Error(this.cannot.fractionalRatio);
    const { Builder } = await import("selenium-webdriver");
    // A MiniBrowser that does not come up within a minute is given up, once, for a new driver.
    for (let attempt = 1; ; ++attempt) {
      const service = await this.startDriver(locale, ratio);
      try {
        const driver = await withTimeout(new Builder().usingServer(service.url).withCapabilities({ browserName: "MiniBrowser",
          "webkitgtk:browserOptions": { binary: path.join(webkitDir, "MiniBrowser"), args: ["--automation"] } }).build(),
          60000, "MiniBrowser's session");
        await driver.manage().setTimeouts({ script: 120000, pageLoad: 60000 });
        const page = new WebKitPage(driver, ratio, service);
        await page.metrics(width, height, ratio);
        return page;
      } catch (error) {
        service.stop();
        if (attempt === 2) throw error;
        console.log(`WebKit: ${error.message}; a new driver`);
      }
    }
  }
  async close() {
    for (const child of this.drivers) child.kill();
    this.drivers.clear();
  }
}

// A promise that fails after ms milliseconds unless it has settled.
function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms / 1000} s`)), ms); })])
    .finally(() => clearTimeout(timer));
}

// The X server has no window manager: the window of the page in use is given the input focus
// (xdotool), else the focus of an element inside it does not show (:focus) once another page's
// window came after it. A busy machine can be slow to hand it over, so the page itself is asked
// (document.hasFocus()) until it has it, the request sent again every half second, for at most
// five seconds.
let focusedWindow = null;
async function focusWindowOf(page) {
  if (focusedWindow === page) return;
  const focus = () => {
    try {
      const browserPid = spawnSync("pgrep", ["-P", String(page.driverProcess.child.pid)], { encoding: "utf8" }).stdout.trim().split("\n")[0];
      const windows = spawnSync("xdotool", ["search", "--pid", browserPid], { encoding: "utf8" }).stdout.trim().split("\n");
      for (const w of windows) spawnSync("xdotool", ["windowfocus", "--sync", w], { stdio: "ignore", timeout: 2000 });
    } catch {}
  };
  for (let k = 0; k < 50; ++k) {
    if (k % 5 === 0) focus();
    if (await page.driver.executeScript("return document.hasFocus()")) {
      focusedWindow = page;
      return;
    }
    await sleep(100);
  }
  throw new Error("MiniBrowser's window did not get the input focus within 5 s");
}

class WebKitPage extends BasePage {
  constructor(driver, ratio, driverProcess) {
    super(false, true);
    this.driverProcess = driverProcess;  // the WebKitWebDriver of this session alone
    this.driver = driver;
    this.ratio = ratio;
  }
  // The window sized so that its viewport is width x height CSS px (the window's own bars
  // taken off as measured).
  async metrics(width, height, ratio) {
    if (ratio !== this.ratio) throw new Error("WebKitGTK's pixel ratio is GDK_SCALE, fixed as the browser starts");
    const window = this.driver.manage().window();
    let w = width, h = height;
    for (let k = 0; k < 3; ++k) {
      await window.setRect({ x: 0, y: 0, width: w, height: h });
      focusedWindow = null;  // a window made anew in size is given the focus again before use
      await sleep(50);
      const [iw, ih] = await this.driver.executeScript("return [innerWidth, innerHeight]");
      if (iw === width && ih === height) return;
      w += width - iw;
      h += height - ih;
    }
    const [iw, ih] = await this.driver.executeScript("return [innerWidth, innerHeight]");
    throw new Error(`MiniBrowser's viewport is ${iw}x${ih}, not ${width}x${height} (its window has a least size)`);
  }
  async evaluate(expression) {
    await focusWindowOf(this);
    const result = await this.driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      try { Promise.resolve((0, eval)(arguments[0])).then((value) => done({ value }), (e) => done({ error: String(e && e.stack || e) })); }
      catch (e) { done({ error: String(e && e.stack || e) }); }`, expression);
    if (result && "error" in result) throw new Error(result.error);
    return result?.value;
  }
  async navigate(url) { await this.driver.get(url); }
  async reload() {
    await this.keepErrors();
    await this.driver.navigate().refresh();
  }
  async click(x, y, button = "left") {
    await focusWindowOf(this);
    const { Origin, Button } = await import("selenium-webdriver/lib/input.js");
    await this.driver.actions().move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT })
      .press(button === "left" ? Button.LEFT : Button.RIGHT).release(button === "left" ? Button.LEFT : Button.RIGHT).perform();
  }
  async key(key, modifiers = 0) {
    await focusWindowOf(this);
    const { Key } = await import("selenium-webdriver");
    const names = { Enter: Key.ENTER, Tab: Key.TAB, Escape: Key.ESCAPE, " ": " ", ArrowUp: Key.ARROW_UP,
      ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, Home: Key.HOME,
      End: Key.END, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN, Delete: Key.DELETE, Backspace: Key.BACK_SPACE };
    const k = names[key] ?? key;
    let a = this.driver.actions();
    if (modifiers & 8) a = a.keyDown(Key.SHIFT);
    a = a.keyDown(k).keyUp(k);
    if (modifiers & 8) a = a.keyUp(Key.SHIFT);
    await a.perform();
  }
  async typeInto(selector, text) {
    const { By, Key } = await import("selenium-webdriver");
    await this.clickOn(selector);
    await this.driver.actions().keyDown(Key.CONTROL).sendKeys("a").keyUp(Key.CONTROL).sendKeys(Key.DELETE).perform();
    if (text !== "") await this.driver.findElement(By.css(selector)).sendKeys(text);
  }
  // WebDriver's computed role and label of the element.
  async hasRole(selector, role, name) {
    const { By } = await import("selenium-webdriver");
    const element = await this.driver.findElement(By.css(selector));
    return await element.getAriaRole() === role && await element.getAccessibleName() === name;
  }
  async screenshotPng() { return Buffer.from(await this.driver.takeScreenshot(), "base64"); }
  async close() {
    await withTimeout(this.driver.quit(), 20000, "MiniBrowser's quit").catch((error) => console.log(`WebKit: ${error.message}`));
    this.driverProcess.stop();
    if (focusedWindow === this) focusedWindow = null;
  }
}

export { sleep };

// --- images -----------------------------------------------------------------------------------

export function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.subarray(0, 64).toString("latin1").match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const width = +header[1], height = +header[2], start = header[0].length;
  const data = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    data[4 * i] = bytes[start + 3 * i];
    data[4 * i + 1] = bytes[start + 3 * i + 1];
    data[4 * i + 2] = bytes[start + 3 * i + 2];
    data[4 * i + 3] = 255;
  }
  return { width, height, data };
}

export function writePng(file, { width, height, data }) {
  const png = new pngjs.PNG({ width, height });
  data.copy(png.data);
  fs.writeFileSync(file, pngjs.PNG.sync.write(png));
}

// A check program's frame, the same in each engine: its --name value arguments (--engine
// chromium|firefox|webkit, --program the engine's program, --site DIR, --only NAME,...), a fail()
// that records and prints, and a run of its checks — [name, what it needs of the engine (the
// Browser's `cannot`), check(browser, site url)] — on the site served with ERROR_PROBE and then
// `head` first in the page; a check that needs what the engine cannot do prints
// `SKIP in <engine>: <check>: <reason>` (as does skip() for a part of one) and does not run.
// Exits 1 after any failure, printing "<engine>: all <what> passed" otherwise.
export function checkProgram(what) {
  const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
    a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1]?.startsWith("--") ? "" : all[i + 1]]] : pairs, []));
  const engine = args.engine ?? "chromium";
  const program = args.program ?? { chromium: "/usr/bin/chromium", firefox: "/usr/bin/firefox-esr",
                                    webkit: "WebKitWebDriver" }[engine];
  const failures = [];
  const fail = (message) => {
    failures.push(message);
    console.log("FAIL " + (message.length > 600 ? message.slice(0, 600) + "..." : message));
  };
  const skipped = [];
  const skip = (check, why) => {
    skipped.push(`${check}: ${why}`);
    console.log(`SKIP in ${engine}: ${check}: ${why}`);
  };
  // Whether the engine can do all of `needs`; says why not where it cannot.
  const can = (browser, check, ...needs) => {
    const missing = needs.filter((n) => browser.cannot[n]);
    if (missing.length) skip(check, missing.map((n) => browser.cannot[n]).join("; "));
    return missing.length === 0;
  };
  async function run(checks, { head = "" } = {}) {
    try {
      const server = await serve(path.resolve(args.site), { head: ERROR_PROBE + head });
      const browser = await launch(engine, program);
      const only = args.only ? args.only.split(",") : null;
      console.log(`engine ${engine} (${program})`);
      try {
        for (const [name, needs, check] of checks) {
          if (only && !only.includes(name)) continue;
          if (!can(browser, name, ...needs)) continue;
          const start = Date.now();
          const before = failures.length;
          try {
            await check(browser, server.url);
          } catch (e) {
            fail(`${name}: ${e.stack || e}`);
          }
          console.log(`== ${name}: ${failures.length === before ? "passed" : "FAILED"} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
        }
      } finally {
        await browser.close();
        server.close();
      }
    } catch (e) {
      console.error(e);
      process.exit(1);
    }
    if (skipped.length) console.log(`not run in ${engine}:\n  ${skipped.join("\n  ")}`);
    if (failures.length) {
      console.log(`${engine}: ${failures.length} failures`);
      process.exit(1);
    }
    console.log(`${engine}: all ${what} passed`);
  }
  return { args, engine, program, failures, fail, skip, can, run };
}
