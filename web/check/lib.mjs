// lib.mjs — what the page's checks need without any package: a static server on 127.0.0.1,
// headless Chromium driven over the DevTools protocol (node's built-in WebSocket where it has one,
// node 20 with --experimental-websocket; a minimal client of its own on older node), and PNG/PPM
// images read and written.
import { spawn } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import net from "node:net";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".css": "text/css", ".wasm": "application/wasm" };

// Serves a folder's files on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() })));
}

// Starts headless Chromium with these extra flags; resolves to a Browser.
export async function launch(chromium, flags = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vardel-chromium-"));
  const child = spawn(chromium, ["--headless", "--no-sandbox", "--disable-gpu",
    "--no-first-run", "--no-default-browser-check", "--disable-extensions",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
    `--user-data-dir=${profile}`, ...flags, "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("Chromium did not start:\n" + text)), 30000);
    child.stderr.on("data", (data) => {
      text += data;
      const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    child.on("exit", () => reject(new Error("Chromium exited:\n" + text)));
  });
  const socket = typeof WebSocket === "function" ? new WebSocket(endpoint) : new PlainWebSocket(endpoint);
  await new Promise((resolve, reject) => {
    socket.onopen = resolve;
    socket.onerror = reject;
  });
  return new Browser(child, socket, profile);
}

// Enough of a WebSocket client for the DevTools protocol: text messages, over 127.0.0.1.
class PlainWebSocket {
  constructor(url) {
    const u = new URL(url);
    const key = crypto.randomBytes(16).toString("base64");
    this.socket = net.connect(+u.port, u.hostname, () => this.socket.write(
      `GET ${u.pathname}${u.search} HTTP/1.1\r\nHost: ${u.host}\r\nUpgrade: websocket\r\n` +
      `Connection: Upgrade\r\nSec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`));
    let buffer = Buffer.alloc(0), open = false, parts = [];
    this.socket.on("error", (e) => this.onerror?.(e));
    this.socket.on("data", (data) => {
      buffer = Buffer.concat([buffer, data]);
      if (!open) {
        const end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        if (!/^HTTP\/1\.1 101/.test(buffer.subarray(0, end).toString("latin1")))
          return this.onerror?.(new Error("WebSocket handshake refused"));
        buffer = buffer.subarray(end + 4);
        open = true;
        this.onopen?.();
      }
      for (;;) {
        if (buffer.length < 2) return;
        const fin = buffer[0] & 0x80, opcode = buffer[0] & 0x0f;
        let length = buffer[1] & 0x7f, offset = 2;
        if (length === 126) {
          if (buffer.length < 4) return;
          length = buffer.readUInt16BE(2);
          offset = 4;
        } else if (length === 127) {
          if (buffer.length < 10) return;
          length = Number(buffer.readBigUInt64BE(2));
          offset = 10;
        }
        if (buffer.length < offset + length) return;
        const payload = buffer.subarray(offset, offset + length);
        buffer = buffer.subarray(offset + length);
        if (opcode === 8) return this.socket.end();
        if (opcode === 9) this.frame(10, payload);
        if (opcode === 0 || opcode === 1) {
          parts.push(payload);
          if (fin) {
            const text = Buffer.concat(parts).toString("utf8");
            parts = [];
            this.onmessage?.({ data: text });
          }
        }
      }
    });
  }
  frame(opcode, payload) {  // a client's frames are masked
    const mask = crypto.randomBytes(4);
    const size = payload.length;
    const header = Buffer.alloc(size < 126 ? 2 : size < 65536 ? 4 : 10);
    header[0] = 0x80 | opcode;
    if (size < 126) header[1] = 0x80 | size;
    else if (size < 65536) {
      header[1] = 0x80 | 126;
      header.writeUInt16BE(size, 2);
    } else {
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(size), 2);
    }
    const masked = Buffer.from(payload);
    for (let i = 0; i < masked.length; ++i) masked[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, masked]));
  }
  send(text) { this.frame(1, Buffer.from(text, "utf8")); }
  close() { this.socket.destroy(); }
}

class Browser {
  constructor(child, socket, profile) {
    this.child = child;
    this.socket = socket;
    this.profile = profile;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    };
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer in 60 s`));
      }, 60000);
      this.pending.set(id, {
        resolve: (v) => { clearTimeout(timer); resolve(v); },
        reject: (e) => { clearTimeout(timer); reject(e); },
      });
    });
  }
  async newPage(width = 1000, height = 600, ratio = 1) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.metrics(width, height, ratio);
    return page;
  }
  async close() {
    try {
      await this.send("Browser.close");
    } catch {}
    this.socket.close();
    await new Promise((resolve) => {
      if (this.child.exitCode !== null) return resolve();
      this.child.on("exit", resolve);
      setTimeout(() => { this.child.kill("SIGKILL"); resolve(); }, 5000);
    });
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const keyCodes = { Tab: 9, Enter: 13, " ": 32, PageUp: 33, PageDown: 34, End: 35, Home: 36,
                   ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Delete: 46, a: 65 };
const keyNames = { " ": "Space", a: "KeyA" };

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.errors = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.exceptionThrown")
        this.errors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
      if (m.method === "Runtime.consoleAPICalled" && m.params.type === "error")
        this.errors.push(m.params.args.map((a) => a.value).join(" "));
    });
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  metrics(width, height, ratio) {
    return this.send("Emulation.setDeviceMetricsOverride",
                     { width, height, deviceScaleFactor: ratio, mobile: false });
  }
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate",
                                   { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(result.exceptionDetails)}`);
    return result.result.value;
  }
  async waitFor(expression, ms = 10000) {
    const end = Date.now() + ms;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
      await sleep(10);
    }
  }
  // Loads the page and waits until SET can be pressed.
  async open(url) {
    await this.send("Page.navigate", { url });
    await this.waitFor("window.vardelReadyAt !== undefined && document.readyState !== 'loading'");
  }
  async center(selector) {
    return this.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)})
      .getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  }
  async click(x, y, button = "left") {
    for (const type of ["mousePressed", "mouseReleased"])
      await this.send("Input.dispatchMouseEvent", { type, x, y, button, clickCount: 1 });
  }
  async clickOn(selector) {
    const [x, y] = await this.center(selector);
    await this.click(x, y);
  }
  async key(key, modifiers = 0, commands, autoRepeat = false) {
    const code = keyCodes[key];
    const text = key === "Enter" ? "\r" : key === " " ? " " : undefined;
    const base = { key, code: keyNames[key] || key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code, modifiers };
    await this.send("Input.dispatchKeyEvent",
                    { type: text ? "keyDown" : "rawKeyDown", text, ...base, commands, autoRepeat });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  }
  // A key held down: its press, `repeats` auto-repeats, then its release.
  async hold(key, repeats) {
    const code = keyCodes[key];
    const text = key === "Enter" ? "\r" : key === " " ? " " : undefined;
    const base = { key, code: keyNames[key] || key, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code };
    for (let k = 0; k <= repeats; ++k)
      await this.send("Input.dispatchKeyEvent",
                      { type: text ? "keyDown" : "rawKeyDown", text, ...base, autoRepeat: k > 0 });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  }
  async typeInto(selector, text) {
    await this.clickOn(selector);
    await this.key("a", 2, ["selectAll"]);
    if (text === "") await this.key("Delete");
    else await this.send("Input.insertText", { text });
  }
  async screenshot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    const bytes = Buffer.from(data, "base64");
    if (file) fs.writeFileSync(file, bytes);
    return decodePng(bytes);
  }
  // The board canvas's own pixels, through a PNG (lossless): { width, height, data (RGBA) }.
  async boardPixels() {
    const url = await this.evaluate('document.getElementById("Board").toDataURL("image/png")');
    return decodePng(Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
  }
}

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

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

export function writePng(file, { width, height, data }) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y)
    data.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  const chunk = (type, body) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(body.length);
    const typed = Buffer.concat([Buffer.from(type, "latin1"), body]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", header), chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]));
}

// 8-bit RGB or RGBA, not interlaced: what Chromium's screenshots are.
export function decodePng(bytes) {
  let offset = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.subarray(offset + 4, offset + 8).toString("latin1");
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6))
        throw new Error("unsupported PNG");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride), current = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? current[i - channels] : 0, b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      current[i] = v & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      out[4 * (y * width + x)] = current[x * channels];
      out[4 * (y * width + x) + 1] = current[x * channels + 1];
      out[4 * (y * width + x) + 2] = current[x * channels + 2];
      out[4 * (y * width + x) + 3] = channels === 4 ? current[x * channels + 3] : 255;
    }
    current.copy(previous);
  }
  return { width, height, data: out };
}
