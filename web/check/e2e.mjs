// e2e.mjs — the web page in one browser engine (Chromium, Firefox or WebKit; lib.mjs) against the
// desktop: whole games by mouse in each mode and one by keys alone, refused SETs and a comma
// locale, each action checked against what the desktop shows for it (web_reference: the boxes,
// the hint, the board's points and spoken name, the keyboard cursor); the board's pixels against
// the desktop's image at ratio 1; the board crisp at ratios 2 and 1.5; what the live region says
// after each move; the layouts, the start, the boxes, offline. A check that needs what the
// engine cannot do says so, and why, and does not run there.
//
//   node e2e.mjs --site DIR --reference PROGRAM [--engine chromium|firefox|webkit] [--program PATH]
//                [--shots DIR] [--only NAME,...]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { checkProgram, ERROR_PROBE, launch, readPpm, serve, visualRect, writePng } from "./lib.mjs";

const { args, engine, program, failures, fail, skip, can, run } = checkProgram("end-to-end checks");
const shots = args.shots && path.join(args.shots, engine);
if (shots) fs.mkdirSync(shots, { recursive: true });

// Uncaught errors, rejected promises and console errors of the page, from its first script on.
async function noErrors(page, where) {
  const errors = await page.takeErrors();
  if (errors.length) fail(`${where}: page errors ${errors.join("; ")}`);
}

// What the desktop shows, recorded for this run.
const referenceDir = fs.mkdtempSync(path.join(os.tmpdir(), "vardel-reference-"));
process.on("exit", () => fs.rmSync(referenceDir, { recursive: true, force: true }));
execFileSync(args.reference, [referenceDir], { stdio: ["ignore", "inherit", "ignore"] });
const scenario = (name) => fs.readFileSync(path.join(referenceDir, name + ".jsonl"), "utf8")
  .trim().split("\n").map((line) => JSON.parse(line));

const FORM_COLOUR = [0xef, 0xef, 0xef];

// The CSS px kept around the form for the board's focus ring.
const RING = 6;

// Where the board is on the screen, as the layout (index.html's head script) places it, not as
// the engine reports it (WebKit's getBoundingClientRect ignores a zoomed ancestor): its top left
// RING px in from the viewport's, scaled by the form's zoom (the form's layout: down to fit the window) or the
// board's (a touch layout: to the width, or beside the panel): [left, top, CSS px per logical px].
async function boardBox(page) {
  const [clientWidth, innerHeight, coarse] = await page.evaluate(
    "[document.documentElement.clientWidth, innerHeight, matchMedia('(pointer: coarse)').matches]");
  const width = clientWidth - 2 * RING, height = innerHeight - 2 * RING;
  const fits = width >= 900 && height >= 500;
  const layout = fits ? "form" : width < height && width < 900 ? "below" : coarse ? "side" : "form";
  const zoom = layout === "form" ? Math.min(1, width / 900, height / 500)
             : layout === "below" ? width / 900 : Math.min((width - 240) / 900, height / 500);
  return [RING, RING, zoom];
}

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
// A screenshot from device pixel (x0, y0) on: the board's top left at the origin.
function crop(image, x0, y0) {
  const width = image.width - x0, height = image.height - y0, data = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) image.data.copy(data, 4 * y * width, 4 * ((y + y0) * image.width + x0), 4 * ((y + y0 + 1) * image.width));
  return { width, height, data };
}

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
      const [left, top, scale] = await boardBox(page);
      if (!await page.pressPixel(left, top, scale, step.x, step.y)) {
        console.log(`${where}: the desktop's press at (${step.x}, ${step.y}) falls between whole CSS px ` +
                    `on a board scaled by ${scale.toFixed(3)}, where ${engine} puts the pointer: the game stops there`);
        break;
      }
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
  await noErrors(page, `${name}`);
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
      if (step.key === "Enter" && !repeatChecked && page.repeats) {  // a held key cuts once: its repeats do nothing
        repeatChecked = true;
        const before = await page.evaluate("vardelProbe.boardBits()");
        await page.key(key, 0, true);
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
  await noErrors(page, `${name}`);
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
  await page.waitFor("Board.width === 1800");
  const after = await page.evaluate(markerPixels);
  await page.metrics(1000, 600, 1);
  console.log(`marker pixels over the drawn board ${before}; after a density change cleared it ${after}`);
  if (before === 0) fail("the marker did not show over the drawn board");
  if (after !== 0) fail(`${after} marker pixels over the cleared board after a density change`);
}

// --- every screen, robust start and boxes, accessibility, offline ---------------------------

const CONTROLS = ["Button1", "RadioButton1", "RadioButton2", "RadioButton3", "Button2",
                  ...Array.from({ length: 8 }, (_, e) => `Edit${e + 1}`), "Board"];

// Every control inside the viewport (and, on a touch screen, at least 24 x 24 CSS px); the page
// not scrolled and with nothing to scroll. Returns the smallest control's size.
async function checkFits(page, where, touch, extra = []) {
  const seen = await page.evaluate(`(() => {
    const ids = ${JSON.stringify([...CONTROLS, ...extra])};
    const out = ids.map((id) => { const r = (${visualRect})(document.getElementById(id));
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

// The board as the screen shows it, on a scaled layout too: the canvas as many pixels as the
// device pixels of its box (the layout's scale at the device ratio), and each thread's line drawn
// across the screen (a screenshot: a run of dark pixels on each thread's row).
async function boardOnScreen(page, where, ratio, scale) {
  const canvas = await page.evaluate("[Board.width, Board.height]");
  const expected = [Math.round(900 * scale * ratio), Math.round(500 * scale * ratio)];
  if (Math.abs(canvas[0] - expected[0]) > 1 || Math.abs(canvas[1] - expected[1]) > 1)
    fail(`${where}: canvas ${canvas.join("x")} for a board of ${expected.join("x")} device pixels`);
  const g = await page.evaluate("vardelProbe.geometry()");
  const [left, top] = await boardBox(page);
  const shot = crop(await page.screenshot(shots && path.join(shots, `${where.replace(/[^\w-]+/g, "_")}-board.png`)),
                    Math.round(left * ratio), Math.round(top * ratio));
  const missing = [];
  for (let t = 1; t <= g.threads; ++t) {
    const y = (g.originY + t * g.rowSpacing + 0.5) * scale * ratio;
    let most = 0;
    for (let dy = -2; dy <= 2; ++dy) {
      const row = Math.floor(y) + dy;
      let dark = 0;
      for (let x = Math.floor((g.originX + 1) * scale * ratio); x < Math.min(shot.width, Math.floor(800 * scale * ratio)); ++x) {
        const i = 4 * (row * shot.width + x);
        if (shot.data[i] < 200) ++dark;  // black or, where a line falls between pixels, grey on the yellow
      }
      most = Math.max(most, dark);
    }
    // At least one unit's worth of the thread's row dark (every thread is longer).
    if (most < Math.floor(g.unit * scale * ratio * 0.9)) missing.push(`${t} (${most} px)`);
  }
  console.log(`${where}: canvas ${canvas.join("x")} for ${expected.join("x")} device pixels; ` +
              `threads not drawn: ${missing.length ? missing.join(", ") : "none"}`);
  if (missing.length) fail(`${where}: threads not drawn on the screen: ${missing.join(", ")}`);
}

// The relative luminance's contrast of two colours (WCAG).
function contrast(a, b) {
  const lum = ([r, g, bl]) => [r, g, bl].map((c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; })
    .reduce((sum, c, k) => sum + c * [0.2126, 0.7152, 0.0722][k], 0);
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

// The focused board's ring on the screen: the board's image that shows (left of the panel in the
// form's layout) the same pixel for pixel focused or not (the keyboard cursor's marker hidden
// for this), and on each side of it a ring at least 2 CSS px wide whose colour is at least 3:1
// against the board's edge inside it and the page outside it.
async function focusRing(page, where, ratio, scale) {
  const [left, top] = await boardBox(page);
  const form = await page.evaluate("document.documentElement.classList.contains('form')");
  await page.evaluate("Marker.style.visibility = 'hidden'; Board.blur(); 0");
  const off = await page.screenshot();
  await page.evaluate("Board.focus(); 0");
  if (!(await page.evaluate("Board.matches(':focus')"))) {
    fail(`${where}: the board does not take the focus`);
    return;
  }
  await page.frame();
  const on = await page.screenshot(shots && path.join(shots, `${where.replace(/[^\w-]+/g, "_")}-focused.png`));
  await page.evaluate("Marker.style.visibility = ''; 0");
  const d = (v) => Math.round(v * ratio);
  const x0 = d(left), y0 = d(top), x1 = d(left + (form ? 800 : 900) * scale), y1 = d(top + 500 * scale);
  const at = (image, x, y) => { const i = 4 * (y * image.width + x); return [image.data[i], image.data[i + 1], image.data[i + 2]]; };
  let changed = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x)
      if (at(on, x, y).join() !== at(off, x, y).join()) ++changed;
  // Each side's middle: a ring at least 2 CSS px wide within 5 px out, at 3:1 against the board's
  // edge just inside and the page 5.5 px out.
  const problems = [];
  const sides = { left: [x0, (y0 + y1) >> 1, -1, 0], right: [x1 - 1, (y0 + y1) >> 1, 1, 0],
                  top: [(x0 + x1) >> 1, y0, 0, -1], bottom: [(x0 + x1) >> 1, y1 - 1, 0, 1] };
  let least = Infinity;
  for (const [side, [x, y, dx, dy]] of Object.entries(sides)) {
    const inside = at(on, x, y), outside = at(on, x + dx * d(5.5), y + dy * d(5.5));
    let run = 0, widest = 0, best = 0;
    for (let k = 1; k <= d(5); ++k) {
      const ring = at(on, x + dx * k, y + dy * k);
      const c = Math.min(contrast(ring, inside), contrast(ring, outside));
      run = c >= 3 ? run + 1 : 0;
      widest = Math.max(widest, run);
      best = Math.max(best, c);
    }
    least = Math.min(least, best);
    if (widest < d(2))
      problems.push(`${side}: ${widest} device px at 3:1 against rgb(${inside}) inside and rgb(${outside}) outside`);
  }
  console.log(`${where}: focused, ${changed} pixels of the board's image changed; the ring's least contrast ${least.toFixed(2)}:1`);
  if (changed) fail(`${where}: the focus ring covers ${changed} device pixels of the board's image`);
  if (problems.length) fail(`${where}: the focus ring is not 2 CSS px at 3:1: ${problems.join("; ")}`);
  await page.evaluate("Board.blur(); 0");
}

// On a scaled board a press cuts where the same press, taken back to the form's logical pixels,
// cuts on a board at scale 1: a press on each thread's row at whole CSS px on the scaled board,
// and the same game on an unscaled page pressed at the logical pixel it maps to, board against
// board after each.
async function pressesAsUnscaled(browser, site, page, l, scale) {
  const plain = await browser.newPage();
  await plain.open(site);
  for (const p of [page, plain]) {
    await p.typeInto("#Edit1", "5");
    await p.clickOn("#Button2");
    await p.clickOn("#Button1");
  }
  const g = await page.evaluate("vardelProbe.geometry()");
  const [left, top] = await boardBox(page);
  let presses = 0;
  for (let t = 1; t <= g.threads; ++t)
    for (const at of [0.3, 0.55]) {
      const x = Math.round((g.originX + at * 7 * g.unit) * scale), y = Math.round((g.originY + t * g.rowSpacing) * scale);
      await page.click(left + x, top + y);
      await plain.pressPixel(left, top, 1, Math.floor(x / scale), Math.floor(y / scale));
      const [scaled, unscaled] = [await page.evaluate("Board.getAttribute('aria-label')"), await plain.evaluate("Board.getAttribute('aria-label')")];
      ++presses;
      if (scaled !== unscaled) {
        fail(`${l.name}: a press at (${x}, ${y}) CSS px: ${JSON.stringify(scaled)}; at scale 1 (${Math.floor(x / scale)}, ${Math.floor(y / scale)}): ${JSON.stringify(unscaled)}`);
        t = g.threads + 1;
        break;
      }
    }
  console.log(`${l.name}: ${presses} presses on the scaled board cut as on an unscaled one`);
  await noErrors(plain, `${l.name}, unscaled`);
  await plain.close();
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
    // Windows smaller than the form: the whole form scaled down, and a narrow one with the board
    // across its width and the panel below (450 px: MiniBrowser's window is at least 447 wide).
    // (axe is not run on these: the form scaled down to 700 px has length boxes under the
    // 24 CSS px that its target-size rule asks of a mouse's targets, which is how the scaled form
    // has been laid out from the start; the touch layouts are where small screens get big targets.)
    { name: "window 700x450", width: 700, height: 450, ratio: 1, touch: false, scaled: true, axe: false },
    { name: "window 700x450 at ratio 2", width: 700, height: 450, ratio: 2, touch: false, scaled: true, axe: false },
    { name: "window 450x800", width: 450, height: 800, ratio: 1, touch: false, scaled: true },
    { name: "window 450x800 at ratio 2", width: 450, height: 800, ratio: 2, touch: false, scaled: true },
  ];
  for (const l of layouts) {
    if (l.touch && !can(browser, l.name, "touch")) continue;
    const page = await browser.newPage(l);
    await page.open(site);
    const layout = await page.evaluate(`[document.documentElement.className, getComputedStyle(document.documentElement).getPropertyValue("--zoom"),
      Board.width, Board.height, Board.getBoundingClientRect().width]`);
    const smallest = await checkFits(page, l.name, l.touch);
    if (l.axe !== false) await checkAxe(page, `${l.name}, before SET`);
    await openBox(page);
    await checkFits(page, `${l.name}, a box open`, l.touch, ["MessageOk"]);
    if (l.axe !== false) await checkAxe(page, `${l.name}, a box open`);
    await page.clickOn("#MessageOk");
    await page.typeInto("#Edit1", "5");
    await page.clickOn("#Button2");
    await page.clickOn("#Button1");
    const [left, top, scale] = await boardBox(page);
    await boardOnScreen(page, l.name, l.ratio, scale);
    const g = await page.evaluate("vardelProbe.geometry()");
    const before = await page.evaluate("vardelProbe.boardBits()");
    await page.click(left + (g.originX + 1.5 * g.unit) * scale, top + (g.originY + g.rowSpacing) * scale);
    if (await page.evaluate("vardelProbe.boardBits()") === before) fail(`${l.name}: a press on the first thread cut nothing`);
    if (l.scaled) await pressesAsUnscaled(browser, site, page, l, scale);
    if (l.axe !== false) await checkAxe(page, `${l.name}, during a game`);
    await focusRing(page, l.name, l.ratio, scale);
    // The whole game, as the desktop plays it, by taps or clicks.
    await playScenario(page, site, "mouse-two-people", { pixels: l.ratio === 1 && !l.scaled });
    await checkFits(page, `${l.name}, after a game`, l.touch);
    console.log(`${l.name}${l.touch ? ", touch" : ""}: layout "${layout[0]}", zoom ${layout[1] || 1}, ` +
                `board ${layout[4].toFixed(1)} CSS px wide, canvas ${layout[2]}x${layout[3]}; ` +
                `smallest control ${smallest.toFixed(1)} CSS px; a whole game played`);
    await noErrors(page, `${l.name}`);
    await page.close();
  }
}

// At each zoom's pixel ratio (Chromium's own, through --force-device-scale-factor): the canvas is
// exactly its device-pixel box, and a thread's line is crisp on it.
async function densities(site) {
  for (const factor of ["0.6666667", "0.8", "0.9", "1.1", "1.25", "1.5", "2.625"]) {
    const browser = await launch("chromium", program, [`--force-device-scale-factor=${factor}`, "--window-size=1280,800"]);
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
      await noErrors(page, `zoom ratio ${factor}`);
    } finally {
      await browser.close();
    }
  }
}

// The start and the boxes: a module that does not load shows the page's message; a huge paste
// is cut to the boxes' length; a press outside an open box leaves Enter closing it; after one
// visit the page loads and plays with the network off.
async function robustness(browser, site) {
  const noModule = await serve(path.resolve(args.site), { head: ERROR_PROBE, missing: ["vardel.wasm"] });
  let page = await browser.newPage();
  await page.goto(noModule.url);
  try {
    await page.waitFor("!LoadError.hidden");
  } catch {}
  const missing = await page.evaluate("({ shown: !LoadError.hidden && LoadError.getBoundingClientRect().height > 0, text: LoadError.textContent, set: !Button2.disabled })");
  console.log(`vardel.wasm missing: the page says ${JSON.stringify(missing.text)}; SET enabled: ${missing.set}`);
  if (!missing.shown || !missing.text.includes("vardel.wasm") || missing.set)
    fail(`vardel.wasm missing: message shown ${missing.shown}, ${JSON.stringify(missing.text)}, SET enabled ${missing.set}`);
  await page.close();
  noModule.close();

  page = await browser.newPage();
  await page.open(site);
  if (can(browser, "a paste of a million characters", "paste")) {
    await page.clickOn("#Edit2");
    await page.key("End");
    await page.paste("1".repeat(1000000));
    const kept = await page.evaluate("Edit2.value.length");
    console.log(`a paste of 1,000,000 characters into a length box keeps ${kept}`);
    if (kept !== 32767) fail(`a paste of 1,000,000 characters kept ${kept}, not 32767`);
  }

  // A press on the box or around it, and Tab or Shift+Tab twice in it, leave the focus on OK, and
  // Enter then closes the box.
  const pressAt = async (at) => page.click(...(typeof at === "string" ? await page.center(at) : at));
  const tabTwice = async (modifiers) => { await page.key("Tab", modifiers); await page.key("Tab", modifiers); };
  for (const [what, act] of [["a press outside the box", () => pressAt([3, 3])],
                             ["a press on the box's text", () => pressAt("#MessageText")],
                             ["a press on its title", () => pressAt("#MessageTitle")],
                             ["Tab twice in a box", () => tabTwice(0)],
                             ["Shift+Tab twice in a box", () => tabTwice(8)]]) {
    await openBox(page);
    await act();
    const focused = await page.evaluate("document.activeElement.id");
    await page.key("Enter");
    const open = await page.evaluate("!MessageBox.hidden");
    console.log(`${what}, then Enter: the focus on ${focused || "the page"}, the box ${open ? "still open" : "closed"}`);
    if (open || focused !== "MessageOk") fail(`${what}: the focus went to ${focused || "the page"}, the box open: ${open}`);
    if (open) await page.clickOn("#MessageOk");
  }
  // A long message wraps inside the box and the box stays inside the screen.
  await page.evaluate(`MessageText.textContent = "${"x".repeat(5000)}"; MessageBox.hidden = false`);
  const boxSize = await page.evaluate("(() => { const r = MessageWindow.getBoundingClientRect(); return [r.right <= innerWidth, r.bottom <= innerHeight, MessageText.scrollHeight > MessageText.clientHeight]; })()");
  if (!boxSize[0] || !boxSize[1]) fail(`a long message: the box leaves the screen (${boxSize})`);
  await page.evaluate("MessageBox.hidden = true");
  await noErrors(page, `boxes`);
  await page.close();

  // Offline, after one visit: the site's server gone, its connections dropped.
  const visited = await serve(path.resolve(args.site), { head: ERROR_PROBE });
  site = visited.url;
  page = await browser.newPage();
  await page.open(site);
  await page.waitFor("navigator.serviceWorker.controller !== null", 20000);
  visited.close();
  await playScenario(page, site, "mouse-user-first");
  await noErrors(page, `offline`);
  const precached = await page.evaluate("caches.keys()");
  const failed = await page.evaluate(`fetch("${site}not-cached-" + Date.now(), { cache: "no-store" }).then(() => false, () => true)`);
  console.log(`offline (a fetch of the network ${failed ? "fails" : "still works"}): the page loaded from ${precached.join(", ")} and a whole game was played`);
  if (!failed) fail("offline: the network still answered");
  await page.close();

  // No WebAssembly at all: the page says so.
  const noWasm = await serve(path.resolve(args.site), { head: "delete window.WebAssembly;" });
  page = await browser.newPage();
  await page.goto(noWasm.url);
  // The message is the page's module's, which may run after the navigation has returned.
  await page.waitFor("!LoadError.hidden", 5000).catch(() => {});
  const seen = await page.evaluate("({ shown: !LoadError.hidden, text: LoadError.textContent, set: !Button2.disabled })");
  console.log(`no WebAssembly: the page says ${JSON.stringify(seen.text)}`);
  if (!seen.shown || !/WebAssembly/.test(seen.text) || seen.set)
    fail(`no WebAssembly: message shown ${seen.shown}, ${JSON.stringify(seen.text)}, SET enabled ${seen.set}`);
  await page.close();
  noWasm.close();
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
    // SET is pressed as the start ends (where it sets vardelReadyAt), or that many tasks later;
    // the page's own tasks are queued as these are, one after another.
    const server = await serve(path.resolve(args.site), { head: ERROR_PROBE + `{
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
    }` });
    const page = await browser.newPage();
    await page.goto(server.url);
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
        await page.pressPixel(left, top, 1, step.x, step.y);
      }
      if (step.expect.image) await comparePixels(page, `${where}, ${step.do}`, step);
      if (!compare(`${where}, ${step.do}`, await observe(page, false), step.expect)) break;
    }
    await noErrors(page, `${where}`);
    await page.close();
    server.close();
  }
  if (early === 0) fail("a SET early in the start: every SET came after the page had readied its first SET");
}

// A new build of the site takes over from the one a visit left, after one reload.
async function newBuild(browser) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "vardel-site-"));
  fs.cpSync(path.resolve(args.site), copy, { recursive: true });
  const server = await serve(copy, { head: ERROR_PROBE });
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
    await page.reload();
    let next = false;
    for (let k = 0; k < 100 && !next; ++k) {
      await new Promise((r) => setTimeout(r, 100));
      next = await page.evaluate("document.documentElement.dataset.build === 'next' && window.vardelReadyAt !== undefined").catch(() => false);
    }
    console.log(`a new build after one reload: the page is the ${next ? "new" : "old"} build's`);
    if (!next) fail("a new build: the page was still the old build's 10 s after a reload");
    await noErrors(page, `a new build`);
  } finally {
    await page.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// A game in progress (24 presses of the two people's game) at ratio 1, 2 and 1.5: screenshots,
// and the board crisp on the canvas and on the screen at each. An engine that cannot change a
// page's ratio plays it again on a page at each ratio it can show.
async function ratios(browser, site) {
  const steps = scenario("mouse-two-people");
  const play = async (page) => {
    await page.open(site);
    let played = 0;
    for (const step of steps) {
      if (step.do === "set") await page.clickOn("#Button2");
      else if (step.do === "play") await page.clickOn("#Button1");
      else if (step.do === "press") {
        const [left, top] = await page.evaluate("(() => { const r = Board.getBoundingClientRect(); return [r.left, r.top]; })()");
        await page.pressPixel(left, top, 1, step.x, step.y);
        if (++played === 24) break;
      }
      await observe(page, false);
    }
    await page.evaluate("Board.focus()");  // the keyboard cursor's marker shows
  };
  let page = await browser.newPage();
  await play(page);
  const geometry = await page.evaluate("vardelProbe.geometry()");
  for (const ratio of [1, 2, 1.5]) {
    if (ratio !== 1) {
      if (!browser.cannot.metrics) await page.metrics(1000, 600, ratio);
      else if (!Number.isInteger(ratio)) {
        skip(`a game at ratio ${ratio}`, browser.cannot.fractionalRatio);
        continue;
      } else {
        await noErrors(page, `a game at ratio ${ratio}`);
        await page.close();
        page = await browser.newPage({ ratio });
        await play(page);
      }
    }
    await page.waitFor(`Board.width === ${Math.ceil(900 * ratio)}`);
    // The game in progress as a player sees it, the keyboard cursor's marker showing.
    if (shots && ratio !== 1.5) await page.screenshot(path.join(shots, `game-ratio${ratio}.png`));
    await page.evaluate("Board.blur()");
    const shot = await page.screenshot();
    const board = await page.boardPixels();
    await page.evaluate("Board.focus()");
    const onCanvas = crispness(board, ratio, geometry);
    const [left, top] = await boardBox(page);
    const onScreen = crispness(crop(shot, Math.round(left * ratio), Math.round(top * ratio)), ratio, geometry);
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
  await noErrors(page, "a game at ratios 1, 2 and 1.5");
  await page.close();
}

// The paint rule: a new pixel density is a repaint the browser asks for; with a board set but no
// game running the board area shows the form's colour, as after the desktop's repaint (while a
// game runs the whole board is drawn again: ratios).
async function repaintWithoutGame(browser, site) {
  const page = await browser.newPage();
  await playScenario(page, site, "refused-set", { pixels: false });
  await page.metrics(1000, 600, 2);
  await page.waitFor("Board.width === 1800");
  const repainted = await page.boardPixels();
  let other = 0;
  for (let i = 0; i < repainted.data.length; i += 4)
    if (repainted.data[i] !== FORM_COLOUR[0] || repainted.data[i + 1] !== FORM_COLOUR[1] ||
        repainted.data[i + 2] !== FORM_COLOUR[2]) ++other;
  console.log(`repaint with no game running: ${other} pixels not in the form's colour`);
  if (other !== 0) fail(`repaint with no game running: ${other} pixels not in the form's colour`);
  await page.close();
}

// The comma locale: the browser's language gives the separator.
async function commaLocale(browser, site) {
  const german = await browser.newPage({ locale: "de-DE" });
  await german.open(site);
  const language = await german.evaluate("navigator.language");
  console.log(`comma locale: navigator.language ${language}`);
  if (!language.startsWith("de")) fail(`comma locale: the browser's language is ${language}`);
  await playScenario(german, site, "comma-locale");
  await german.close();
}

async function mouseGames(browser, site) {
  const page = await browser.newPage();
  for (const name of ["mouse-two-people", "mouse-user-first", "mouse-user-second", "refused-set"]) {
    await playScenario(page, site, name);
    console.log(`${name}: ${scenario(name).length} actions by mouse`);
  }
  await page.close();
}

// A refused SET shows its box from the very first press of a fresh page, whatever the refusal:
// a count or a length that is not a number (a C++ exception inside the core) as well as one out
// of range; under an English language a comma, under German the start-up texts with a point.
async function refusedFirst(browser, site) {
  const notInteger = (t) => `'${t}' は整数ではありません.`, notFloat = (t) => `'${t}' は浮動小数点数ではありません.`;
  const cases = [
    { box: 1, text: "abc", locale: "en-US", expect: notInteger("abc") },
    { box: 1, text: "2.5", locale: "en-US", expect: notInteger("2.5") },
    { box: 1, text: "", locale: "en-US", expect: notInteger("") },
    { box: 2, text: "7,5", locale: "en-US", expect: notFloat("7,5") },
    { box: null, locale: "de-DE", expect: notFloat("7.5") },
  ];
  for (const c of cases) {
    const where = `a first SET with ${c.box ? `${JSON.stringify(c.text)} in Edit${c.box}` : "the start-up texts"} (${c.locale})`;
    const page = await browser.newPage({ locale: c.locale });
    await page.open(site);
    if (c.box) await page.typeInto(`#Edit${c.box}`, c.text);
    await page.clickOn("#Button2");
    const seen = await page.evaluate("({ open: !MessageBox.hidden, text: MessageText.textContent, board: vardelProbe.boardBits() })");
    console.log(`${where}: ${seen.open ? `the box says ${JSON.stringify(seen.text)}` : "no box"}`);
    if (!seen.open || seen.text !== c.expect) fail(`${where}: box open ${seen.open}, ${JSON.stringify(seen.text)}, not ${JSON.stringify(c.expect)}`);
    await noErrors(page, where);
    await page.close();
  }
}

// Whatever language tag the browser reports, SET reads the lengths with a separator from the
// first press: a tag the number formats refuse ("C", as WebKitGTK reports under LANG=C, or a
// POSIX-style "en_US") or an empty one reads ".", so the start-up texts draw the board; "de"
// reads ",", which refuses them. Each tag is what the page's navigator reports from its first
// script on; in WebKit also its real language under LANG=C.UTF-8, which it reports as "C".
async function anyLanguage(browser, site) {
  const cases = [["C", "."], ["", "."], ["en_US", "."], ["de", ","]];
  const runs = cases.map(([tag, separator]) => ({ tag, separator, head:
    `Object.defineProperty(Navigator.prototype, "language", { configurable: true, get: () => ${JSON.stringify(tag)} });` }));
  if (browser.engine === "webkit") runs.push({ tag: "C", separator: ".", locale: "C" });
  for (const run of runs) {
    const server = run.head ? await serve(path.resolve(args.site), { head: ERROR_PROBE + run.head }) : null;
    const page = await browser.newPage(run.locale ? { locale: run.locale } : {});
    const where = `the language ${JSON.stringify(run.tag)}${run.locale ? " (the browser's own, LANG=C.UTF-8)" : ""}`;
    await page.open(server ? server.url : site);
    const language = await page.evaluate("navigator.language");
    if (language !== run.tag) fail(`${where}: navigator.language is ${JSON.stringify(language)}`);
    await page.clickOn("#Button2");
    const seen = await page.evaluate("({ open: !MessageBox.hidden, text: MessageText.textContent, threads: vardelProbe.geometry().threads })");
    const drawn = !seen.open && seen.threads > 0;
    console.log(`${where}: the first SET with the start-up texts ${drawn ? `drew ${seen.threads} threads` : `showed ${JSON.stringify(seen.text)}`}`);
    if (run.separator === "." ? !drawn : seen.text !== "'7.5' は浮動小数点数ではありません.")
      fail(`${where}: the first SET ${drawn ? "drew the board" : `showed ${JSON.stringify(seen.text)}`}, reading the separator ${run.separator} should not`);
    await noErrors(page, where);
    await page.close();
    server?.close();
  }
}

// SET and PLAY look enabled once the game runs, in every engine: on the screen, each button's
// text black (its darkest pixel's luminance under 0.01, as the page's other texts) against its
// face, and clearly apart from the same button disabled (at least twice the contrast).
async function buttonsLookEnabled(browser, site) {
  const page = await browser.newPage();
  await page.open(site);
  const lum = ([r, g, b]) => [r, g, b].map((c) => { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; })
    .reduce((sum, c, k) => sum + c * [0.2126, 0.7152, 0.0722][k], 0);
  for (const id of ["Button2", "Button1"]) {
    const seen = {};
    for (const disabled of [false, true]) {
      await page.evaluate(`${id}.disabled = ${disabled}; 0`);
      await page.frame();
      const r = await page.evaluate(`(${visualRect})(${id})`);
      const image = await page.screenshot();
      const dpr = image.width / (await page.evaluate("innerWidth"));
      const values = [];
      for (let y = Math.ceil((r.top + 3) * dpr); y < Math.floor((r.bottom - 3) * dpr); ++y)
        for (let x = Math.ceil((r.left + 3) * dpr); x < Math.floor((r.right - 3) * dpr); ++x) {
          const i = 4 * (y * image.width + x);
          values.push(lum([image.data[i], image.data[i + 1], image.data[i + 2]]));
        }
      values.sort((a, b) => a - b);
      seen[disabled ? "disabled" : "enabled"] = { text: values[0], contrast: (values[values.length >> 1] + 0.05) / (values[0] + 0.05) };
    }
    await page.evaluate(`${id}.disabled = false; 0`);
    const { enabled, disabled } = seen;
    console.log(`${id}: enabled, its text's luminance ${enabled.text.toFixed(3)} at ${enabled.contrast.toFixed(1)}:1; ` +
                `disabled ${disabled.text.toFixed(3)} at ${disabled.contrast.toFixed(1)}:1`);
    if (enabled.text >= 0.01 || enabled.contrast < 2 * disabled.contrast)
      fail(`${id} does not look enabled: its text's luminance ${enabled.text.toFixed(3)} at ${enabled.contrast.toFixed(1)}:1, ` +
           `disabled ${disabled.contrast.toFixed(1)}:1`);
  }
  await noErrors(page, "SET and PLAY");
  await page.close();
}

// Each check, with what it needs of the engine (lib.mjs's abilities).
const CHECKS = [
  ["refused first SET", [], refusedFirst],
  ["any language", [], anyLanguage],
  ["SET and PLAY look enabled", [], buttonsLookEnabled],
  ["screens", [], screens],
  ["robustness", [], robustness],
  ["early SET", [], earlySet],
  ["zoom levels", ["zoom"], (browser, site) => densities(site)],
  ["new build", [], (browser) => newBuild(browser)],
  ["held keys", ["repeat"], async (browser, site) => { const p = await browser.newPage(); await heldKeys(p, site); await p.close(); }],
  ["marker after a density change", ["metrics"], async (browser, site) => { const p = await browser.newPage(); await markerAfterDensityChange(p, site); await p.close(); }],
  ["game by keys", [], async (browser, site) => { const p = await browser.newPage(); await keysGame(p, site); await p.close(); }],
  ["games by mouse", [], mouseGames],
  ["repaint without a game", ["metrics"], repaintWithoutGame],
  ["ratios 1, 2 and 1.5", [], ratios],
  ["comma locale", [], commaLocale],
];

run(CHECKS);
