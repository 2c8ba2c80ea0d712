// figures.mjs — the page's figures in one engine (they never fail: scripts/figures.sh prints
// them as one table with the machine's load): a press (its handlers, and the input to the frame
// after it) in whole games at device ratios 1 and 2, the cold navigation to SET possible (nine
// fresh profiles), the decimal separator read, and the first SET at ratio 3 (five fresh pages).
// Writes its figures as JSON to --out.
//
//   node figures.mjs --site DIR [--engine chromium|firefox|webkit] [--program PATH] [--presses N] [--out FILE]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { ERROR_PROBE, launch, serve } from "./lib.mjs";

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
const engine = args.engine ?? "chromium";
const program = args.program ?? { chromium: "/usr/bin/chromium", firefox: "/usr/bin/firefox-esr", webkit: "WebKitWebDriver" }[engine];

// What a press costs the page, measured from outside its code: a probe on the window times every
// handler of a mousedown (its capture listener runs first, its bubbling one last) and the frame
// after it (the first message after the next animation frame, when that frame's work is done),
// from the input event's own time stamp. Whole games on seven threads of 100 units, from uncut to
// nearly fully cut, against the computer and between two people, at device ratios 1, 2 and 3.
async function pressTimings(browser, site, pressesPerGame, ratios) {
  const out = [];
  const probe = `(() => {
    window.timings = { handlers: [], frames: [] };
    let start = 0;
    window.addEventListener("mousedown", () => { start = performance.now(); }, true);
    window.addEventListener("mousedown", (e) => {
      timings.handlers.push(performance.now() - start);
      const input = e.timeStamp;
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => timings.frames.push(performance.now() - input);
        channel.port2.postMessage(0);
      });
    });
  })()`;
  // A press inside a random piece that can still be cut, as a player would aim.
  const aim = `(() => {
    const g = vardelProbe.geometry(), rows = vardelProbe.boardBits().split("|").slice(1);
    const value = (hex) => { const v = new DataView(new ArrayBuffer(8)); v.setBigUint64(0, BigInt("0x" + hex)); return v.getFloat64(0); };
    const pieces = [];
    rows.forEach((row, i) => {
      const p = row.trim().split(" ").map(value);
      for (let j = 0; j + 1 < p.length; ++j) if (p[j + 1] - p[j] >= 2) pieces.push([i, p[j], p[j + 1]]);
    });
    if (!pieces.length) return null;
    const [i, a, b] = pieces[Math.floor(Math.random() * pieces.length)];
    const at = a + (b - a) * (0.2 + 0.6 * Math.random());
    const box = Board.getBoundingClientRect(), scale = box.width / 900;
    return [box.left + (g.originX + at * g.unit + 0.5) * scale,
            box.top + (g.originY + (i + 1) * g.rowSpacing + 0.5) * scale];
  })()`;
  // The cuts on the board: its cut points less each thread's two ends.
  const crosses = "vardelProbe.boardBits().split('|').slice(1).reduce((n, row) => n + row.trim().split(' ').length - 2, 0)";
  const stats = (values, q) => {
    const sorted = [...values].sort((x, y) => x - y);
    return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  };
  for (const ratio of ratios) {
    const page = await browser.newPage({ ratio });
    for (const mode of [1, 3]) {
      await page.open(site);
      await page.evaluate(probe);
      for (let e = 0; e < 8; ++e) await page.typeInto(`#Edit${e + 1}`, e === 0 ? "7" : "100");
      await page.clickOn(`#RadioButton${mode}`);
      await page.clickOn("#Button2");
      await page.clickOn("#Button1");
      let presses = 0, cuts = 0, games = 1;
      while (presses < pressesPerGame) {
        const at = await page.evaluate(aim);
        if (!at || await page.evaluate("!MessageBox.hidden")) {  // the game is over: a new one
          if (await page.evaluate("!MessageBox.hidden")) await page.clickOn("#MessageOk");
          cuts += await page.evaluate(crosses);
          ++games;
          await page.clickOn("#Button2");
          await page.clickOn("#Button1");
          continue;
        }
        const framesBefore = await page.evaluate("timings.frames.length");
        await page.click(at[0], at[1]);
        await page.waitFor(`timings.frames.length > ${framesBefore}`);
        ++presses;
      }
      const t = await page.evaluate("timings");
      const h = t.handlers.slice(-presses), f = t.frames.slice(-presses);
      cuts += await page.evaluate(crosses);
      const who = mode === 1 ? "against the computer" : "two people";
      console.log(`figure: ${engine}: a press at ratio ${ratio}, ${who}, ${presses} presses (${cuts} cuts, ${games} games): handlers median ` +
                  `${stats(h, 0.5).toFixed(2)} ms, p99 ${stats(h, 0.99).toFixed(2)} ms; input to the ` +
                  `frame after it median ${stats(f, 0.5).toFixed(1)} ms, p90 ${stats(f, 0.9).toFixed(1)} ms`);
      out.push({ ratio, mode, handlers: stats(h, 0.5), handlers99: stats(h, 0.99), frame: stats(f, 0.5), frame90: stats(f, 0.9) });
    }
    await page.close();
  }
  return out;
}


// Figures, printed: navigation to SET possible on a fresh profile (median of 9), and the first
// SET at ratio 3.
async function startFigures(browser, site) {
  const loads = [], separators = [];
  for (let k = 0; k < 9; ++k) {
    const page = await browser.newPage();
    await page.open(site);
    loads.push(await page.evaluate("vardelReadyAt"));
    await page.waitFor("vardelProbe.separatorRead() !== null");
    separators.push(await page.evaluate("vardelProbe.separatorRead()"));
    await page.close();
  }
  loads.sort((a, b) => a - b);
  separators.sort((a, b) => a.at - b.at);
  const at = separators[4].at;
  separators.sort((a, b) => a.took - b.took);
  console.log(`figure: ${engine}: the decimal separator read at ${at.toFixed(1)} ms (median), taking ` +
              `${separators[4].took.toFixed(1)} ms (median; ${separators[0].took.toFixed(1)} to ` +
              `${separators[8].took.toFixed(1)}) once a worker has first used the number formats`);
  console.log(`figure: ${engine}: cold navigation to the first SET possible (fresh profile, localhost): median ` +
              `${loads[4].toFixed(1)} ms (min ${loads[0].toFixed(1)}, max ${loads[8].toFixed(1)}) over 9 loads`);
  const sets = [];
  for (let k = 0; k < 5; ++k) {
    const page = await browser.newPage({ width: 1000, height: 600, ratio: 3 });  // WebKit: GDK_SCALE 3
    await page.open(site);
    sets.push(await page.evaluate(`new Promise((resolve) => {
      const start = performance.now();
      Button2.click();
      const handlers = performance.now() - start;
      requestAnimationFrame(() => setTimeout(() => resolve([handlers, performance.now() - start]), 0));
    })`));
    await page.close();
  }
  sets.sort((a, b) => a[0] - b[0]);
  console.log(`figure: ${engine}: the first SET at ratio 3 (canvas 2700x1500): handlers median ${sets[2][0].toFixed(1)} ms ` +
              `(min ${sets[0][0].toFixed(1)}, max ${sets[4][0].toFixed(1)}), to the frame after it ${sets[2][1].toFixed(1)} ms, over 5 fresh loads`);
  return { cold: loads[4], coldMin: loads[0], coldMax: loads[8], firstSet: sets[2][0], firstSetFrame: sets[2][1] };
}


const server = await serve(path.resolve(args.site), { head: ERROR_PROBE });
const browser = await launch(engine, program);
const load = () => os.loadavg()[0];
try {
  const loadBefore = load();
  const start = await startFigures(browser, server.url);
  const presses = await pressTimings(browser, server.url, Number(args.presses ?? 300), [1, 2]);
  const result = { engine, ...start, presses, load: [loadBefore, load()] };
  if (args.out) fs.writeFileSync(args.out, JSON.stringify(result));
} finally {
  await browser.close();
  server.close();
}
