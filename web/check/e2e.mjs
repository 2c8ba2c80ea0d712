// e2e.mjs — the web page in a real headless Chromium against the desktop: whole games by mouse
// in each mode and one by keys alone, refused SETs and a comma locale, each action checked
// against what the desktop shows for it (web_reference: the boxes, the hint, the board's points
// and spoken name, the keyboard cursor); the board's pixels against the desktop's image at ratio
// 1; the board crisp at ratios 2 and 1.5; what the live region says after each move.
//
//   node e2e.mjs --site DIR --reference PROGRAM --chromium PROGRAM [--shots DIR] [--new-only | --figures-only]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, readPpm, serve, writePng } from "./lib.mjs";

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  a.startsWith("--") ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
const failures = [];
const fail = (what) => {
  failures.push(what);
  console.log("FAIL " + (what.length > 600 ? what.slice(0, 600) + "..." : what));
};
const shots = args.shots;
if (shots) fs.mkdirSync(shots, { recursive: true });

// What the desktop shows, recorded for this run.
const referenceDir = fs.mkdtempSync(path.join(os.tmpdir(), "vardel-reference-"));
process.on("exit", () => fs.rmSync(referenceDir, { recursive: true, force: true }));
execFileSync(args.reference, [referenceDir], { stdio: ["ignore", "inherit", "ignore"] });
const scenario = (name) => fs.readFileSync(path.join(referenceDir, name + ".jsonl"), "utf8")
  .trim().split("\n").map((line) => JSON.parse(line));

const FORM_COLOUR = [0xef, 0xef, 0xef];

// The page's state as a player and a screen reader meet it, the open boxes closed one by one.
async function observe(page, closeByKey) {
  const boxes = [];
  for (let k = 0; k < 5 && await page.evaluate("!MessageBox.hidden"); ++k) {
    // From the board the focus reaches OK a moment after the box opens (page.js).
    await page.waitFor("document.activeElement !== MessageWindow", 2000).catch(() => {});
    boxes.push(await page.evaluate(`({ error: MessageIcon.textContent !== "",
      title: MessageTitle.textContent, text: MessageText.textContent, news: MessageNews.textContent,
      focusedOk: document.activeElement === MessageOk })`));
    if (closeByKey) await page.key("Enter");
    else await page.clickOn("#MessageOk");
  }
  return page.evaluate(`(() => {
    return { boxes: ${JSON.stringify(boxes)}, hint: Label2.textContent,
             board: vardelProbe.boardBits(),
             name: Board.getAttribute("aria-label"), cursor: vardelProbe.marker(),
             description: BoardDescription.textContent,
             live: ${JSON.stringify(boxes[0]?.news ?? "")} || Announcer.textContent };
  })()`);
}

// The live region after a move (or the box it opened, which reads it first) says what it changed
// and no more: the event's cuts (the board's name without "Board. "), or the number of threads of
// a board just set up, then whose turn it is, the description's first sentence, and after a cut
// that leaves the game going the cursor's place; never the description's sentences on the
// threads. Empty when all is well.
function liveSaysNews(seen, mayLackCuts) {
  const cuts = seen.name === "Board" ? "" : seen.name.slice("Board. ".length).replace(/\.$/, "") + ". ";
  if (!cuts && !mayLackCuts && seen.name !== "Board") return `the board's name ${JSON.stringify(seen.name)}`;
  if (!seen.live.startsWith(cuts)) return `the live region ${JSON.stringify(seen.live)} lacks the cuts ${JSON.stringify(cuts)}`;
  const turn = seen.live.slice(cuts.length).replace(cuts ? /^$/ : /^\d threads?\. /, "")
    .replace(cuts ? / Thread \d, (piece \d+ of \d+, at \d+\.\d+|nothing to cut)\.$/ : /^$/, "");
  if (!turn || !seen.description.startsWith(turn) || /Thread \d|Cursor at/.test(turn) ||
      !/^(Your turn|.*'s turn|Press PLAY|The game is over)/.test(turn))
    return `the live region says ${JSON.stringify(seen.live)}, not the cuts and whose turn it is`;
  return "";
}

// Why a cut key did nothing, as the live region says it (the board itself is compared with the
// desktop's all the same).
const refusal = /^(Nothing to cut on thread \d\.|The game is over\.|Press PLAY to start\.|No threads yet\.)$/;

// False when the page went another way than the desktop: what follows would differ too.
function compare(where, seen, expect) {
  const before = failures.length;
  const boxes = seen.boxes.map(({ error, title, text }) => ({ error, title, text }));
  if (JSON.stringify(boxes) !== JSON.stringify(expect.boxes))
    fail(`${where}: boxes ${JSON.stringify(boxes)}, desktop ${JSON.stringify(expect.boxes)}`);
  for (const b of seen.boxes) if (!b.focusedOk) fail(`${where}: the box's OK button lacks focus`);
  for (const field of ["hint", "board", "name"])
    if (seen[field] !== expect[field])
      fail(`${where}: ${field} ${JSON.stringify(seen[field])}, desktop ${JSON.stringify(expect[field])}`);
  if (expect.cursor && JSON.stringify(seen.cursor) !== JSON.stringify(expect.cursor))
    fail(`${where}: cursor ${JSON.stringify(seen.cursor)}, desktop ${JSON.stringify(expect.cursor)}`);
  return failures.length === before;
}

// The board's pixels at ratio 1 against the desktop's image: every pixel outside the crosses
// and the texts identical; the differing ones inside them counted.
async function comparePixels(page, where, step) {
  const web = await page.boardPixels();
  const desk = readPpm(path.join(referenceDir, step.expect.image));
  if (web.width !== desk.width || web.height !== desk.height) {
    fail(`${where}: board ${web.width}x${web.height}, desktop ${desk.width}x${desk.height}`);
    return null;
  }
  const inside = (boxes, x, y) => boxes.some(([x0, y0, x1, y1]) => x >= x0 && x < x1 && y >= y0 && y < y1);
  const counts = { other: 0, crosses: 0, text: 0 };
  const diff = Buffer.alloc(web.data.length);
  for (let y = 0; y < web.height; ++y)
    for (let x = 0; x < web.width; ++x) {
      const i = 4 * (y * web.width + x);
      const same = web.data[i] === desk.data[i] && web.data[i + 1] === desk.data[i + 1] &&
                   web.data[i + 2] === desk.data[i + 2];
      diff[i + 3] = 255;
      if (same) continue;
      diff[i] = 255;
      if (inside(step.expect.regions.text, x, y)) ++counts.text;
      else if (inside(step.expect.regions.crosses, x, y)) ++counts.crosses;
      else ++counts.other;
    }
  console.log(`${where}: pixels differing from the desktop: crosses ${counts.crosses}, ` +
              `text ${counts.text}, elsewhere ${counts.other}`);
  if (counts.other !== 0) fail(`${where}: ${counts.other} pixels differ outside crosses and text`);
  if (shots) {  // desktop | web | differences
    const gap = 10, width = 3 * desk.width + 2 * gap;
    const side = Buffer.alloc(width * desk.height * 4, 255);
    [desk.data, web.data, diff].forEach((image, k) => {
      for (let y = 0; y < desk.height; ++y)
        image.copy(side, 4 * (y * width + k * (desk.width + gap)), 4 * y * desk.width, 4 * (y + 1) * desk.width);
    });
    writePng(path.join(shots, `${where.replace(/[^\w-]+/g, "_")}-desktop-web-diff.png`),
             { width, height: desk.height, data: side });
  }
  return counts;
}

// Device pixels: the width of the first thread's line just right of its start (left of any
// tick or cross), and the number of colours in the band of the threads, left of the panel (a
// blurred line brings in-between colours; the crosses, ticks and lines are drawn in four).
function crispness(image, ratio, g) {
  const colours = new Set();
  const top = Math.floor((g.originY + g.rowSpacing - 12) * ratio);
  const bottom = Math.ceil((g.originY + g.threads * g.rowSpacing + 13) * ratio);
  for (let y = top; y < bottom; ++y)
    for (let x = 0; x < Math.floor(800 * ratio); ++x) {
      const i = 4 * (y * image.width + x);
      colours.add((image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2]);
    }
  const x = Math.floor((g.originX + 1) * ratio) + 1;
  const rowY = g.originY + g.rowSpacing;
  let best = 0, run = 0;
  for (let y = Math.floor(rowY * ratio) - 8; y < Math.floor(rowY * ratio) + 8; ++y) {
    const i = 4 * (y * image.width + x);
    run = image.data[i] + image.data[i + 1] + image.data[i + 2] === 0 ? run + 1 : 0;
    best = Math.max(best, run);
  }
  return { lineWidth: best, colours: colours.size };
}

async function playScenario(page, site, name, { pixels = true, open = true } = {}) {
  if (open) await page.open(site);
  const steps = scenario(name);
  const pixelCounts = [];
  let count = 0;
  for (const step of steps) {
    const where = `${name} #${++count} ${step.do}`;
    if (step.do === "edits") {
      for (let e = 0; e < 8; ++e)
        if (await page.evaluate(`Edit${e + 1}.value`) !== step.edits[e])
          await page.typeInto(`#Edit${e + 1}`, step.edits[e]);
      continue;
    }
    if (step.do === "mode") {
      await page.clickOn(`#RadioButton${step.mode}`);
      continue;
    }
    const liveBefore = await page.evaluate("Announcer.textContent");
    if (step.do === "set") await page.clickOn("#Button2");
    else if (step.do === "play") await page.clickOn("#Button1");
    else if (step.do === "press") {
      // The middle of the logical pixel, on a board that may be scaled.
      const [left, top, scale] = await page.evaluate(
        "(() => { const r = Board.getBoundingClientRect(); return [r.left, r.top, r.width / 900]; })()");
      await page.click(left + (step.x + 0.5) * scale, top + (step.y + 0.5) * scale);
    }
    if (step.expect.image && pixels) {
      const counts = await comparePixels(page, step.expect.image.replace(".ppm", ""), step);
      if (counts) pixelCounts.push(counts);
    }
    const seen = await observe(page, false);
    if (!compare(where, seen, step.expect)) break;
    if (step.do === "set" && step.expect.boxes.length) {
      // A refused SET changes nothing on the board, nor what a screen reader was told of it.
      if (seen.live !== liveBefore)
        fail(`${where}: a refused SET changed the live region to ${JSON.stringify(seen.live)}`);
    } else if (step.do !== "key" || step.key === "Enter") {
      const problem = liveSaysNews(seen, step.do === "press");
      if (problem) fail(`${where}: ${problem}`);
    }
  }
  if (page.errors.length) fail(`${name}: page errors ${page.errors.join("; ")}`);
  return pixelCounts;
}

// By keys alone: the tab order as on the desktop (PLAY, the checked mode, SET, the boxes, the
// board), the mode chosen with arrow keys, SET and PLAY with Space, the board reached with Tab,
// then cursor keys, Enter and Space; every box closed with Enter.
async function keysGame(page, site) {
  const name = "keys-user-first";
  await page.open(site);
  const steps = scenario(name);
  const visited = [];
  const tab = async (shift = false) => {
    await page.key("Tab", shift ? 8 : 0);
    visited.push(await page.evaluate("document.activeElement.id"));
  };
  const mode = steps.find((s) => s.do === "mode")?.mode ?? 3;
  let count = 0, repeatChecked = false, boardBefore = null;
  for (const step of steps) {
    const where = `${name} #${++count} ${step.do}`;
    if (step.do === "mode") continue;
    if (step.do === "set") {
      await tab();
      await tab();
      for (let k = 3; k > mode; --k) await page.key("ArrowUp");
      if (!(await page.evaluate(`RadioButton${mode}.checked && document.activeElement === RadioButton${mode}`)))
        fail(`${where}: the mode did not follow the arrow keys`);
      await tab();
      await page.key(" ");
    } else if (step.do === "play") {
      await tab(true);
      await tab(true);
      await page.key(" ");
      for (let k = 0; k < 11; ++k) await tab();
    } else {
      if (!(await page.evaluate("document.activeElement === Board"))) fail(`${where}: the board lost focus`);
      const key = step.key === "Enter" ? (count % 2 ? "Enter" : " ") : step.key;
      if (step.key === "Enter" && !repeatChecked) {  // a held key cuts once: its repeats do nothing
        repeatChecked = true;
        const before = await page.evaluate("vardelProbe.boardBits()");
        await page.key(key, 0, undefined, true);
        if (await page.evaluate("vardelProbe.boardBits()") !== before)
          fail(`${where}: a repeated ${JSON.stringify(key)} cut`);
      }
      await page.key(key);
    }
    const seen = await observe(page, true);
    if (!compare(where, seen, step.expect)) break;
    // A cut key says what it cut, or, where it cut nothing (the board as it was), why.
    const refused = seen.board === boardBefore && refusal.test(seen.live);
    boardBefore = seen.board;
    if (step.do === "key" && step.key === "Enter" && !refused) {
      const problem = liveSaysNews(seen, true);
      if (problem) fail(`${where}: ${problem}`);
    }
  }
  // Tab, Tab, (arrows), Tab to SET; Shift+Tab twice to PLAY; eleven Tabs to the board.
  const expected = ["Button1", "RadioButton3", "Button2", `RadioButton${mode}`, "Button1",
                    `RadioButton${mode}`, "Button2", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                    "Edit6", "Edit7", "Edit8", "Board"];
  if (JSON.stringify(visited) !== JSON.stringify(expected))
    fail(`${name}: focus went ${visited.join(" ")}, not ${expected.join(" ")}`);
  if (!(await page.evaluate("document.activeElement === Board"))) fail(`${name}: the board lost focus at the end`);
  if (page.errors.length) fail(`${name}: page errors ${page.errors.join("; ")}`);
  console.log(`${name}: ${count} actions by keys alone`);
}

// A held Enter or Space acts once: its repeats neither close a box nor open it again, on the
// board (the cut that wins) or on SET (a refused length).
async function heldKeys(page, site) {
  const countOpens = `window.opens = 0; new MutationObserver(() => { if (!MessageBox.hidden) ++opens; })
    .observe(MessageBox, { attributes: true, attributeFilter: ["hidden"] });`;
  for (const key of ["Enter", " "]) {
    const name = JSON.stringify(key);
    await page.open(site);
    await page.evaluate(countOpens);
    await page.typeInto("#Edit1", "9");
    await page.evaluate("Button2.focus()");
    await page.hold(key, 8);
    const set = await page.evaluate("({ opens, open: !MessageBox.hidden })");
    console.log(`held ${name} on SET with a refused count: the box opened ${set.opens} times, open at the end: ${set.open}`);
    if (set.opens !== 1 || !set.open) fail(`held ${name} on SET: the box opened ${set.opens} times, open at the end: ${set.open}`);

    await page.open(site);
    await page.typeInto("#Edit1", "1");
    await page.typeInto("#Edit2", "2.5");
    await page.clickOn("#Button2");
    await page.clickOn("#Button1");
    await page.evaluate("Board.focus()");
    await page.evaluate(countOpens);
    await page.hold(key, 8);
    const won = await page.evaluate("({ opens, open: !MessageBox.hidden, text: MessageText.textContent })");
    console.log(`held ${name} on the board for the winning cut: the box opened ${won.opens} times, open at the end: ${won.open}`);
    if (won.opens !== 1 || !won.open || !won.text.includes("win!!"))
      fail(`held ${name} for the winning cut: the box opened ${won.opens} times, open at the end: ${won.open}, "${won.text}"`);
  }
}

// The marker shows only over a drawn board: a new pixel density with no game running clears the
// board to the form's colour, and the marker goes with it.
async function markerAfterDensityChange(page, site) {
  const markerPixels = "(() => { const d = Marker.getContext('2d').getImageData(0, 0, Marker.width, Marker.height).data;" +
                       " let n = 0; for (let i = 3; i < d.length; i += 4) if (d[i]) ++n; return n; })()";
  await page.open(site);
  await page.clickOn("#Button2");
  await page.evaluate("Board.focus()");
  const before = await page.evaluate(markerPixels);
  await page.metrics(1000, 600, 2);
  await page.send("Page.captureScreenshot", { format: "png" });
  await page.waitFor("Board.width === 1800");
  const after = await page.evaluate(markerPixels);
  await page.metrics(1000, 600, 1);
  console.log(`marker pixels over the drawn board ${before}; after a density change cleared it ${after}`);
  if (before === 0) fail("the marker did not show over the drawn board");
  if (after !== 0) fail(`${after} marker pixels over the cleared board after a density change`);
}

// What a press costs the page, measured from outside its code: a probe on the window times every
// handler of a mousedown (its capture listener runs first, its bubbling one last) and the frame
// after it (the first message after the next animation frame, when that frame's work is done),
// from the input event's own time stamp. Whole games on seven threads of 100 units, from uncut to
// nearly fully cut, against the computer and between two people, at device ratios 1, 2 and 3.
async function pressTimings(page, site, pressesPerGame) {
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
  for (const ratio of [1, 2, 3]) {
    await page.metrics(1000, 600, ratio);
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
      console.log(`figure: a press at ratio ${ratio}, ${who}, ${presses} presses (${cuts} cuts, ${games} games): handlers median ` +
                  `${stats(h, 0.5).toFixed(2)} ms, p99 ${stats(h, 0.99).toFixed(2)} ms; input to the ` +
                  `frame after it median ${stats(f, 0.5).toFixed(1)} ms, p90 ${stats(f, 0.9).toFixed(1)} ms`);
    }
  }
  await page.metrics(1000, 600, 1);
}

// --- every screen, robust start and boxes, accessibility, offline ---------------------------

const CONTROLS = ["Button1", "RadioButton1", "RadioButton2", "RadioButton3", "Button2",
                  ...Array.from({ length: 8 }, (_, e) => `Edit${e + 1}`), "Board"];

// Every control inside the viewport (and, on a touch screen, at least 24 x 24 CSS px); the page
// not scrolled and with nothing to scroll. Returns the smallest control's size.
async function checkFits(page, where, touch, extra = []) {
  const seen = await page.evaluate(`(() => {
    const ids = ${JSON.stringify([...CONTROLS, ...extra])};
    const out = ids.map((id) => { const r = document.getElementById(id).getBoundingClientRect();
      return { id, left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height }; });
    const e = document.scrollingElement;
    return { out, scroll: [scrollX, scrollY], extent: [e.scrollWidth, e.scrollHeight], view: [innerWidth, innerHeight] };
  })()`);
  const [vw, vh] = seen.view;
  for (const c of seen.out) {
    if (c.left < 0 || c.top < 0 || c.right > vw + 0.01 || c.bottom > vh + 0.01)
      fail(`${where}: ${c.id} at ${c.left.toFixed(1)},${c.top.toFixed(1)}-${c.right.toFixed(1)},${c.bottom.toFixed(1)} is outside the ${vw}x${vh} viewport`);
    if (touch && (c.width < 24 || c.height < 24))
      fail(`${where}: ${c.id} is ${c.width.toFixed(1)}x${c.height.toFixed(1)} CSS px, under 24x24`);
  }
  if (seen.scroll[0] || seen.scroll[1] || seen.extent[0] > vw || seen.extent[1] > vh)
    fail(`${where}: scrolled ${seen.scroll}, page ${seen.extent} in a ${vw}x${vh} viewport`);
  const smallest = seen.out.filter((c) => c.id !== "Board").reduce((a, c) => Math.min(a, c.width, c.height), Infinity);
  return smallest;
}

// axe-core on the page as it is: no violation of WCAG 2.2 A/AA or of its best practices.
async function checkAxe(page, where) {
  const violations = await page.axe();
  console.log(`axe ${where}: ${violations.length} violations` +
              (violations.length ? " " + JSON.stringify(violations) : ""));
  if (violations.length) fail(`axe ${where}: ${JSON.stringify(violations)}`);
}

// A refused SET opens a box (count 9).
async function openBox(page) {
  await page.typeInto("#Edit1", "9");
  await page.clickOn("#Button2");
  await page.waitFor("!MessageBox.hidden");
}

// In each layout: a whole game by taps or clicks against what the desktop shows, every control
// inside the screen and finger-sized on touch screens, nothing to scroll, and axe's checks before
// SET, during a game and with a box open.
async function screens(browser, site) {
  const layouts = [
    { name: "phone portrait 390x844", width: 390, height: 844, ratio: 3, touch: true },
    { name: "phone landscape 844x390", width: 844, height: 390, ratio: 3, touch: true },
    { name: "window 1280x800", width: 1280, height: 800, ratio: 1, touch: false },
    { name: "window 1440x900 at ratio 2", width: 1440, height: 900, ratio: 2, touch: false },
  ];
  for (const l of layouts) {
    const page = await browser.newPage(l);
    await page.open(site);
    const layout = await page.evaluate(`[document.documentElement.className, getComputedStyle(document.documentElement).getPropertyValue("--zoom"),
      Board.width, Board.height, Board.getBoundingClientRect().width]`);
    const smallest = await checkFits(page, l.name, l.touch);
    await checkAxe(page, `${l.name}, before SET`);
    await openBox(page);
    await checkFits(page, `${l.name}, a box open`, l.touch, ["MessageOk"]);
    await checkAxe(page, `${l.name}, a box open`);
    await page.clickOn("#MessageOk");
    await page.typeInto("#Edit1", "5");
    await page.clickOn("#Button2");
    await page.clickOn("#Button1");
    const [left, top, scale] = await page.evaluate(
      "(() => { const r = Board.getBoundingClientRect(); return [r.left, r.top, r.width / 900]; })()");
    const g = await page.evaluate("vardelProbe.geometry()");
    const before = await page.evaluate("vardelProbe.boardBits()");
    await page.click(left + (g.originX + 1.5 * g.unit) * scale, top + (g.originY + g.rowSpacing) * scale);
    if (await page.evaluate("vardelProbe.boardBits()") === before) fail(`${l.name}: a press on the first thread cut nothing`);
    await checkAxe(page, `${l.name}, during a game`);
    await page.evaluate("Board.focus()");
    const outline = await page.evaluate("getComputedStyle(Board).outlineStyle + ' ' + getComputedStyle(Board).outlineWidth");
    if (!outline.startsWith("solid")) fail(`${l.name}: the focused board shows no focus indicator (${outline})`);
    // The whole game, as the desktop plays it, by taps or clicks.
    await playScenario(page, site, "mouse-two-people", { pixels: l.ratio === 1 });
    await checkFits(page, `${l.name}, after a game`, l.touch);
    console.log(`${l.name}${l.touch ? ", touch" : ""}: layout "${layout[0]}", zoom ${layout[1] || 1}, ` +
                `board ${layout[4].toFixed(1)} CSS px wide, canvas ${layout[2]}x${layout[3]}; ` +
                `smallest control ${smallest.toFixed(1)} CSS px; a whole game played`);
    if (page.errors.length) fail(`${l.name}: page errors ${page.errors.join("; ")}`);
    await page.close();
  }
}

// At each zoom's pixel ratio (Chromium's own, through --force-device-scale-factor): the canvas is
// exactly its device-pixel box, and a thread's line is crisp on it.
async function densities(site) {
  for (const factor of ["0.6666667", "0.8", "0.9", "1.1", "1.25", "1.5", "2.625"]) {
    const browser = await launch(args.chromium, [`--force-device-scale-factor=${factor}`, "--window-size=1280,800"]);
    try {
      const page = await browser.newPage({ native: true });
      await page.open(site);
      await page.clickOn("#Button2");
      await page.clickOn("#Button1");
      const seen = await page.evaluate(`new Promise((resolve) => new ResizeObserver((entries) => {
        const box = entries[0].devicePixelContentBoxSize[0];
        resolve({ ratio: devicePixelRatio, box: [box.inlineSize, box.blockSize], canvas: [Board.width, Board.height] });
      }).observe(Board, { box: "device-pixel-content-box" }))`);
      const image = await page.boardPixels();
      const crisp = crispness(image, seen.canvas[0] / 900, await page.evaluate("vardelProbe.geometry()"));
      console.log(`zoom ratio ${seen.ratio}: device-pixel box ${seen.box.join("x")}, canvas ${seen.canvas.join("x")}; ` +
                  `a thread's line ${crisp.lineWidth} device pixels, ${crisp.colours} colours in the threads' band`);
      if (seen.box[0] !== seen.canvas[0] || seen.box[1] !== seen.canvas[1])
        fail(`zoom ratio ${seen.ratio}: canvas ${seen.canvas.join("x")} for a device-pixel box of ${seen.box.join("x")}`);
      if (crisp.colours > 4 || crisp.lineWidth !== Math.max(1, Math.round(seen.canvas[0] / 900)))
        fail(`zoom ratio ${seen.ratio}: a thread's line ${crisp.lineWidth} wide, ${crisp.colours} colours`);
      if (page.errors.length) fail(`zoom ratio ${factor}: page errors ${page.errors.join("; ")}`);
    } finally {
      await browser.close();
    }
  }
}

// The start and the boxes: a module that does not load shows the page's message; a huge paste
// is cut to the boxes' length; a press outside an open box leaves Enter closing it; after one
// visit the page loads and plays with the network off.
async function robustness(browser, site) {
  let page = await browser.newPage();
  await page.page.route("**/vardel.wasm", (route) => route.fulfill({ status: 404, body: "" }));
  await page.page.goto(site);
  try {
    await page.waitFor("!LoadError.hidden");
  } catch {}
  const missing = await page.evaluate("({ shown: !LoadError.hidden && LoadError.getBoundingClientRect().height > 0, text: LoadError.textContent, set: !Button2.disabled })");
  console.log(`vardel.wasm missing: the page says ${JSON.stringify(missing.text)}; SET enabled: ${missing.set}`);
  if (!missing.shown || !missing.text.includes("vardel.wasm") || missing.set)
    fail(`vardel.wasm missing: message shown ${missing.shown}, ${JSON.stringify(missing.text)}, SET enabled ${missing.set}`);
  await page.close();

  page = await browser.newPage();
  await page.open(site);
  await page.clickOn("#Edit2");
  await page.page.keyboard.press("ControlOrMeta+a");
  await page.page.keyboard.insertText("1".repeat(1000000));
  const kept = await page.evaluate("Edit2.value.length");
  console.log(`a paste of 1,000,000 characters into a length box keeps ${kept}`);
  if (kept !== 32767) fail(`a paste of 1,000,000 characters kept ${kept}, not 32767`);

  for (const [what, press] of [["outside the box", [3, 3]], ["on the box's text", null], ["on its title", "title"]]) {
    await openBox(page);
    const at = press === null ? await page.center("#MessageText") : press === "title" ? await page.center("#MessageTitle") : press;
    await page.click(at[0], at[1]);
    const focused = await page.evaluate("document.activeElement.id");
    await page.key("Enter");
    const open = await page.evaluate("!MessageBox.hidden");
    console.log(`a press ${what}, then Enter: the focus on ${focused}, the box ${open ? "still open" : "closed"}`);
    if (open || focused !== "MessageOk") fail(`a press ${what}: the focus went to ${focused || "the page"}, the box open: ${open}`);
    if (open) await page.clickOn("#MessageOk");
  }
  // A long message wraps inside the box and the box stays inside the screen.
  await page.evaluate(`MessageText.textContent = "${"x".repeat(5000)}"; MessageBox.hidden = false`);
  const boxSize = await page.evaluate("(() => { const r = MessageWindow.getBoundingClientRect(); return [r.right <= innerWidth, r.bottom <= innerHeight, MessageText.scrollHeight > MessageText.clientHeight]; })()");
  if (!boxSize[0] || !boxSize[1]) fail(`a long message: the box leaves the screen (${boxSize})`);
  await page.evaluate("MessageBox.hidden = true");
  if (page.errors.length) fail(`boxes: page errors ${page.errors.join("; ")}`);
  await page.close();

  // Offline, after one visit.
  page = await browser.newPage();
  await page.open(site);
  await page.waitFor("navigator.serviceWorker.controller !== null", 20000);
  await page.context.setOffline(true);
  await playScenario(page, site, "mouse-user-first");
  if (page.errors.length) fail(`offline: page errors ${page.errors.join("; ")}`);
  const precached = await page.evaluate("caches.keys()");
  const failed = await page.evaluate(`fetch("${site}not-cached-" + Date.now(), { cache: "no-store" }).then(() => false, () => true)`);
  console.log(`offline (a fetch of the network ${failed ? "fails" : "still works"}): the page loaded from ${precached.join(", ")} and a whole game was played`);
  if (!failed) fail("offline: the network still answered");
  await page.close();

  // No WebAssembly at all: the page says so.
  page = await browser.newPage();
  await page.page.addInitScript(() => { delete window.WebAssembly; });
  await page.page.goto(site);
  const noWasm = await page.evaluate("({ shown: !LoadError.hidden, text: LoadError.textContent, set: !Button2.disabled })");
  console.log(`no WebAssembly: the page says ${JSON.stringify(noWasm.text)}`);
  if (!noWasm.shown || !/WebAssembly/.test(noWasm.text) || noWasm.set)
    fail(`no WebAssembly: message shown ${noWasm.shown}, ${JSON.stringify(noWasm.text)}, SET enabled ${noWasm.set}`);
  await page.close();
}

// A SET pressed while the page is still readying its first SET (tasks of their own after the
// start, one of them a SET rehearsed on the boxes' first texts), after each number of those
// tasks, on other texts than those: the board as the desktop draws it, nothing of the rehearsal
// left on it, and the game going on as there.
async function earlySet(browser, site) {
  const steps = scenario("mouse-user-first");
  const first = steps.findIndex((step) => step.do === "set");
  const edits = steps.find((step) => step.do === "edits").edits;
  const mode = steps.find((step) => step.do === "mode").mode;
  const imaged = steps.findIndex((step, k) => k > first && step.expect?.image);  // after PLAY
  let early = 0;
  for (let tasks = 0; tasks <= 6; ++tasks) {
    const page = await browser.newPage();
    // SET is pressed as the start ends (where it sets vardelReadyAt), or that many tasks later;
    // the page's own tasks are queued as these are, one after another.
    await page.page.addInitScript(`{
      let readyAt;
      Object.defineProperty(window, "vardelReadyAt", { configurable: true, get: () => readyAt, set(at) {
        readyAt = at;
        let left = ${tasks};
        const hop = () => {
          if (left-- > 0) return setTimeout(hop, 0);
          window.earlySetReadied = window.vardelPreparedAt !== undefined;
          ${JSON.stringify(edits)}.forEach((text, e) => { document.getElementById("Edit" + (e + 1)).value = text; });
          RadioButton${mode}.checked = true;
          Button2.click();
        };
        hop();
      } });
    }`);
    await page.page.goto(site);
    // The board once the page has readied all it readies.
    await page.waitFor("window.earlySetReadied !== undefined && window.vardelPreparedAt !== undefined", 10000);
    const readied = await page.evaluate("earlySetReadied");
    if (!readied) ++early;
    const where = `a SET ${tasks} tasks after the start${readied ? " (all readied)" : ""}`;
    // From the SET to the first move whose board the desktop's image shows.
    for (const step of steps.slice(first, imaged + 1)) {
      if (step.do === "play") await page.clickOn("#Button1");
      else if (step.do === "press") {
        const [left, top] = await page.evaluate("(() => { const r = Board.getBoundingClientRect(); return [r.left, r.top]; })()");
        await page.click(left + step.x + 0.5, top + step.y + 0.5);
      }
      if (step.expect.image) await comparePixels(page, `${where}, ${step.do}`, step);
      if (!compare(`${where}, ${step.do}`, await observe(page, false), step.expect)) break;
    }
    if (page.errors.length) fail(`${where}: page errors ${page.errors.join("; ")}`);
    await page.close();
  }
  if (early === 0) fail("a SET early in the start: every SET came after the page had readied its first SET");
}

// A new build of the site takes over from the one a visit left, after one reload.
async function newBuild(browser) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "vardel-site-"));
  fs.cpSync(path.resolve(args.site), copy, { recursive: true });
  const server = await serve(copy);
  const page = await browser.newPage();
  try {
    await page.open(server.url);
    await page.waitFor("navigator.serviceWorker.controller !== null", 20000);
    const index = path.join(copy, "index.html");
    fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<html ", '<html data-build="next" '));
    execFileSync(process.execPath, [path.join(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname), "..", "offline.mjs"), copy],
                 { stdio: "ignore" });
    // One reload; the new build's worker takes over during it and the page, not yet used, loads
    // itself again.
    await page.page.reload();
    let next = false;
    for (let k = 0; k < 100 && !next; ++k) {
      await new Promise((r) => setTimeout(r, 100));
      next = await page.evaluate("document.documentElement.dataset.build === 'next' && window.vardelReadyAt !== undefined").catch(() => false);
    }
    console.log(`a new build after one reload: the page is the ${next ? "new" : "old"} build's`);
    if (!next) fail("a new build: the page was still the old build's 10 s after a reload");
    if (page.errors.length) fail(`a new build: page errors ${page.errors.join("; ")}`);
  } finally {
    await page.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// Figures, printed: navigation to SET possible on a fresh profile (median of 9), and the first
// SET at ratio 3.
async function printFigures(browser, site) {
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
  console.log(`figure: the decimal separator read at ${at.toFixed(1)} ms (median), taking ` +
              `${separators[4].took.toFixed(1)} ms (median; ${separators[0].took.toFixed(1)} to ` +
              `${separators[8].took.toFixed(1)}) once a worker has first used the number formats`);
  console.log(`figure: cold navigation to the first SET possible (fresh profile, localhost): median ` +
              `${loads[4].toFixed(1)} ms (min ${loads[0].toFixed(1)}, max ${loads[8].toFixed(1)}) over 9 loads`);
  const sets = [];
  for (let k = 0; k < 5; ++k) {
    const page = await browser.newPage({ width: 1000, height: 600, ratio: 3 });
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
  console.log(`figure: the first SET at ratio 3 (canvas 2700x1500): handlers median ${sets[2][0].toFixed(1)} ms ` +
              `(min ${sets[0][0].toFixed(1)}, max ${sets[4][0].toFixed(1)}), to the frame after it ${sets[2][1].toFixed(1)} ms, over 5 fresh loads`);
}

async function main() {
  const server = await serve(path.resolve(args.site));
  const figures = {};
  const browser = await launch(args.chromium);
  try {
    // --figures-only: the figures alone (printFigures).
    if ("figures-only" in args) return await printFigures(browser, server.url);
    const page = await browser.newPage();
    // --new-only: the checks of the screens, the start, the boxes and the offline page alone.
    await screens(browser, server.url);
    await robustness(browser, server.url);
    await earlySet(browser, server.url);
    await densities(server.url);
    await newBuild(browser);
    if ("new-only" in args) return;
    await heldKeys(page, server.url);
    await markerAfterDensityChange(page, server.url);
    await keysGame(page, server.url);
    for (const name of ["mouse-two-people", "mouse-user-first", "mouse-user-second", "refused-set"]) {
      const counts = await playScenario(page, server.url, name);
      console.log(`${name}: ${scenario(name).length} actions by mouse`);
      if (counts.length) figures[name] = counts;
    }

    // The paint rule: a new pixel density is a repaint the browser asks for; with a board set but
    // no game running the board area shows the form's colour, as after the desktop's repaint,
    // and while a game runs the whole board is drawn again (checked below).
    await page.metrics(1000, 600, 2);
    await page.send("Page.captureScreenshot", { format: "png" });
    await page.waitFor("Board.width === 1800");
    const repainted = await page.boardPixels();
    let other = 0;
    for (let i = 0; i < repainted.data.length; i += 4)
      if (repainted.data[i] !== FORM_COLOUR[0] || repainted.data[i + 1] !== FORM_COLOUR[1] ||
          repainted.data[i + 2] !== FORM_COLOUR[2]) ++other;
    console.log(`repaint with no game running: ${other} pixels not in the form's colour`);
    if (other !== 0) fail(`repaint with no game running: ${other} pixels not in the form's colour`);
    await page.metrics(1000, 600, 1);

    // A game in progress at ratio 1, 2 and 1.5: screenshots, and the board crisp at each.
    await page.open(server.url);
    const steps = scenario("mouse-two-people");
    let played = 0;
    for (const step of steps) {
      if (step.do === "set") await page.clickOn("#Button2");
      else if (step.do === "play") await page.clickOn("#Button1");
      else if (step.do === "press") {
        await page.click(step.x + 0.5 + (await page.evaluate("Board.getBoundingClientRect().left")),
                         step.y + 0.5 + (await page.evaluate("Board.getBoundingClientRect().top")));
        if (++played === 24) break;
      }
      await observe(page, false);
    }
    await page.evaluate("Board.focus()");  // the keyboard cursor's marker shows
    const geometry = await page.evaluate("vardelProbe.geometry()");
    for (const ratio of [1, 2, 1.5]) {
      await page.metrics(1000, 600, ratio);
      await page.send("Page.captureScreenshot", { format: "png" });  // a frame: the page sees the ratio
      await page.waitFor(`Board.width === ${Math.ceil(900 * ratio)}`);
      // The game in progress as a player sees it, the keyboard cursor's marker showing.
      if (shots && ratio !== 1.5) await page.screenshot(path.join(shots, `game-ratio${ratio}.png`));
      await page.evaluate("Board.blur()");
      const shot = await page.screenshot();
      const board = await page.boardPixels();
      await page.evaluate("Board.focus()");
      const onCanvas = crispness(board, ratio, geometry);
      const onScreen = crispness(shot, ratio, geometry);
      const expected = Math.max(1, Math.round(ratio));
      console.log(`ratio ${ratio}: canvas ${board.width}x${board.height}, a thread's line ` +
                  `${onCanvas.lineWidth} device pixels wide on the canvas, ${onScreen.lineWidth} on the screen; ` +
                  `colours in the threads' band ${onCanvas.colours} (canvas), ${onScreen.colours} (screen)`);
      if (board.width !== Math.ceil(900 * ratio)) fail(`ratio ${ratio}: canvas ${board.width} wide`);
      if (onCanvas.lineWidth !== expected || onScreen.lineWidth !== expected)
        fail(`ratio ${ratio}: a thread's line is ${onCanvas.lineWidth}/${onScreen.lineWidth} device pixels, not ${expected}`);
      if (onCanvas.colours > 4 || onScreen.colours > 4)
        fail(`ratio ${ratio}: ${onCanvas.colours}/${onScreen.colours} colours in the threads' band, not at most 4`);
    }
    await page.metrics(1000, 600, 1);
    if (page.errors.length) fail(`page errors ${page.errors.join("; ")}`);

    await pressTimings(page, server.url, Number(args.presses ?? 500));

    // The comma locale: the browser's language gives the separator.
    const german = await browser.newPage({ locale: "de-DE" });
    await german.open(server.url);
    const language = await german.evaluate("navigator.language");
    console.log(`comma locale: navigator.language ${language}`);
    if (!language.startsWith("de")) fail(`comma locale: the browser's language is ${language}`);
    await playScenario(german, server.url, "comma-locale");
    await german.close();
    await printFigures(browser, server.url);
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.log(`${failures.length} failures`);
    process.exit(1);
  }
  console.log("all end-to-end checks passed");
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
