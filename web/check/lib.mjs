// lib.mjs — what the page's checks share: a static server on 127.0.0.1, headless Chromium (the
// system's, /usr/bin/chromium) driven by playwright-core, axe-core run in the page, and images
// read and written with pngjs.
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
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
// the offline worker keeps the copies a visit needs, sw.js); resolves to { url, close }.
export function serve(root) {
  for (const entry of fs.readdirSync(root, { recursive: true, withFileTypes: true }))
    if (entry.isFile()) keep(path.join(entry.parentPath ?? entry.path, entry.name));
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      return response.end();
    }
    const entry = keep(file);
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
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() })));
}

// Starts headless Chromium with these extra flags; resolves to a Browser.
export async function launch(executablePath, flags = []) {
  const browser = await chromium.launch({ executablePath, headless: true,
    args: ["--no-sandbox", "--disable-gpu", ...flags] });
  return new Browser(browser);
}

class Browser {
  constructor(browser) { this.browser = browser; }
  // A page in a context of its own (a fresh profile): CSS viewport, device pixel ratio, the
  // browser's language, touch.
  // native: the browser's own window and pixel ratio, no emulation.
  async newPage({ width = 1000, height = 600, ratio = 1, locale = "en-US", touch = false, native = false } = {}) {
    const context = await this.browser.newContext(native ? { viewport: null, locale }
      : { viewport: { width, height }, deviceScaleFactor: ratio, locale, hasTouch: touch, isMobile: false });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    return new Page(context, page, cdp, touch);
  }
  close() { return this.browser.close(); }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const keyCodes = { Enter: 13, " ": 32 };

export class Page {
  constructor(context, page, cdp, touch) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    this.touch = touch;
    this.errors = [];
    page.on("pageerror", (e) => this.errors.push(e.message));
    page.on("console", (m) => { if (m.type() === "error") this.errors.push(m.text()); });
  }
  send(method, params) { return this.cdp.send(method, params); }
  // Another CSS viewport and device pixel ratio for this page, as a new screen or zoom gives.
  metrics(width, height, ratio) {
    return this.send("Emulation.setDeviceMetricsOverride",
                     { width, height, deviceScaleFactor: ratio, mobile: false });
  }
  evaluate(expression) { return this.page.evaluate(expression); }
  async waitFor(expression, ms = 10000) {
    await this.page.waitForFunction(expression, null, { timeout: ms, polling: 10 });
  }
  // Loads the page and waits until SET can be pressed.
  async open(url) {
    await this.page.goto(url);
    // The game runs, and has readied its first SET (in tasks of their own after the start).
    await this.waitFor("window.vardelPreparedAt !== undefined && document.readyState !== 'loading'");
  }
  async center(selector) {
    return this.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)})
      .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  }
  // A press: a tap on a touch screen, else a click of the mouse button.
  async click(x, y, button = "left") {
    if (this.touch && button === "left") await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y, { button });
  }
  async clickOn(selector) {
    const [x, y] = await this.center(selector);
    await this.click(x, y);
  }
  // A key pressed and released (modifiers: 8 Shift); autoRepeat: a lone key-down that is a
  // repeat, as a held key sends after its first.
  async key(key, modifiers = 0, commands, autoRepeat = false) {
    if (autoRepeat) {
      const base = { key, code: key === " " ? "Space" : key, windowsVirtualKeyCode: keyCodes[key],
                     nativeVirtualKeyCode: keyCodes[key] };
      const text = key === "Enter" ? "\r" : key === " " ? " " : undefined;
      await this.send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", text, ...base, autoRepeat: true });
      await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
      return;
    }
    const name = key === " " ? "Space" : key;
    await this.page.keyboard.press(modifiers & 8 ? `Shift+${name}` : name);
  }
  // A key held down: its press, `repeats` auto-repeats (a second key-down of a key already down
  // is a repeat), then its release.
  async hold(key, repeats) {
    const name = key === " " ? "Space" : key;
    for (let k = 0; k <= repeats; ++k) await this.page.keyboard.down(name);
    await this.page.keyboard.up(name);
  }
  async typeInto(selector, text) {
    await this.clickOn(selector);
    await this.page.keyboard.press("ControlOrMeta+a");
    if (text === "") await this.page.keyboard.press("Delete");
    else await this.page.keyboard.insertText(text);
  }
  // The screen in device pixels: { width, height, data (RGBA) }.
  async screenshot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    const bytes = Buffer.from(data, "base64");
    if (file) fs.writeFileSync(file, bytes);
    return pngjs.PNG.sync.read(bytes);
  }
  // The board canvas's own pixels, through a PNG (lossless): { width, height, data (RGBA) }.
  async boardPixels() {
    const url = await this.evaluate('document.getElementById("Board").toDataURL("image/png")');
    return pngjs.PNG.sync.read(Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
  }
  // axe-core's violations of WCAG 2.2 A and AA and its best practices, on the page as it is.
  async axe() {
    if (!(await this.evaluate("typeof window.axe === 'object'"))) await this.page.addScriptTag({ content: axeSource });
    return this.page.evaluate(async () => {
      const result = await window.axe.run(document, { runOnly: { type: "tag", values:
        ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"] } });
      return result.violations.map((v) => ({ id: v.id, impact: v.impact,
        nodes: v.nodes.map((n) => n.target.join(" ")) }));
    });
  }
  close() { return this.context.close(); }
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

// A check program's frame: its --name value arguments, a fail() that records and prints, and a
// run that serves the site, starts Chromium, runs the checks on them and exits 1 after any
// failure (printing "all <what> passed" otherwise).
export function checkProgram(what) {
  const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
    a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1]?.startsWith("--") ? "" : all[i + 1]]] : pairs, []));
  const failures = [];
  const fail = (message) => {
    failures.push(message);
    console.log("FAIL " + (message.length > 600 ? message.slice(0, 600) + "..." : message));
  };
  async function run(checks) {
    try {
      const server = await serve(path.resolve(args.site));
      const browser = await launch(args.chromium);
      try {
        await checks(browser, server.url);
      } finally {
        await browser.close();
        server.close();
      }
    } catch (e) {
      console.error(e);
      process.exit(1);
    }
    if (failures.length) {
      console.log(`${failures.length} failures`);
      process.exit(1);
    }
    console.log(`all ${what} passed`);
  }
  return { args, fail, run };
}
