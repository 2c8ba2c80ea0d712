// language.mjs — the page in English and its rules box, in one browser engine (Chromium, Firefox
// or WebKit; lib.mjs): with English asked for (?lang=en, or the page's switch) no Japanese
// character in any visible or spoken text of the panel, the boxes, the board's texts, the rules
// or the board's words, through a whole game of each mode and every kind of refused SET; the
// choice kept across a reload (and a browser that keeps nothing still plays, saying nothing); the
// page's lang attributes follow; without a request the form is as it was; "How to play" opens in
// a modal box from its control, by mouse and by keyboard, closes by Escape and by its button,
// gives the focus back, and axe finds nothing in it, in both languages. A check that needs what
// the engine cannot do says so, and why, and does not run there.
//
//   node language.mjs --site DIR [--engine chromium|firefox|webkit] [--program PATH] [--shots DIR]
//                     [--only NAME,...]
import fs from "node:fs";
import path from "node:path";
import { checkProgram, ERROR_PROBE, serve } from "./lib.mjs";

const { args, engine, fail, run } = checkProgram("language checks");
const shots = args.shots && path.join(args.shots, engine);
if (shots) fs.mkdirSync(shots, { recursive: true });

// Kana, kanji, CJK punctuation, full-width forms.
const japanese = /[\u2e80-\uffef]/;
const MODES = { 1: "You first", 2: "You second", 3: "Two players" };

// Every text set on a canvas once the page has readied its first SET is recorded (the core's
// texts on the board: its label and its nim row; before that the page only loads its faces); put
// first in every page, after the error probe.
const RECORD_CANVAS_TEXTS = `{
  window.canvasTexts = [];
  const fill = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
    if (window.vardelPreparedAt !== undefined) window.canvasTexts.push(String(text));
    return fill.call(this, text, ...rest);
  };
}`;

// Uncaught errors, rejected promises and console errors of the page, from its first script on.
async function noErrors(page, where) {
  const errors = await page.takeErrors();
  if (errors.length) fail(`${where}: page errors ${errors.join("; ")}`);
}

// What a player sees and a screen reader is given of the page: the form's visible text, every
// accessible name and description in it, the board's words, the live region, the open boxes.
const TEXTS = `(() => {
  const texts = [document.getElementById("Form1").innerText, Board.getAttribute("aria-label"),
                 BoardDescription.textContent, Announcer.textContent, document.title];
  for (const e of document.querySelectorAll("#Form1 *, #PageBar *, #MessageBox *, #RulesBox *")) {
    if (e.closest("#LanguageSwitch")) continue;  // each language's name in its own language
    for (const a of ["aria-label", "aria-description", "title", "aria-roledescription"])
      if (e.getAttribute(a)) texts.push(e.getAttribute(a));
    for (const a of ["aria-describedby", "aria-labelledby"])
      for (const id of (e.getAttribute(a) ?? "").split(/\\s+/).filter(Boolean))
        texts.push(document.getElementById(id)?.textContent ?? "");
  }
  if (!RulesBox.hidden) texts.push(RulesBox.innerText);
  if (!MessageBox.hidden) texts.push(MessageBox.innerText);
  texts.push(PageBar.innerText.replace(document.querySelector('#LanguageSwitch [lang="ja"]')?.textContent ?? "", ""));
  return texts.filter(Boolean);
})()`;

function noJapanese(where, texts) {
  for (const text of texts)
    if (japanese.test(text)) return fail(`${where}: Japanese in ${JSON.stringify(text.slice(0, 200))}`);
}

const BOX_OPEN = "!MessageBox.hidden";

// Cuts by keys, from the board: Enter at the cursor, or the cursor on to the next place, until
// the game's end opens its box; every text seen along the way.
async function playByKeys(page, where) {
  const seen = [];
  await page.evaluate("Board.focus()");
  for (let k = 0; k < 400 && !(await page.evaluate(BOX_OPEN)); ++k) {
    const before = await page.evaluate("vardelProbe.boardBits()");
    await page.key("Enter");
    if (await page.evaluate(BOX_OPEN)) break;
    if (await page.evaluate("vardelProbe.boardBits()") === before) await page.key(k % 3 ? "ArrowRight" : "ArrowDown");
    seen.push(...await page.evaluate(TEXTS));
  }
  if (!(await page.evaluate(BOX_OPEN))) fail(`${where}: the game did not end`);
  seen.push(...await closeBoxes(page));
  return seen;
}

// The open message boxes closed one by one with Enter (on OK, where the focus goes a moment after
// a box opens); what they showed and said.
async function closeBoxes(page) {
  const seen = [];
  for (let k = 0; k < 5 && await page.evaluate(BOX_OPEN); ++k) {
    await page.waitFor("document.activeElement === MessageOk", 2000).catch(() => {});
    seen.push(...await page.evaluate(TEXTS));
    await page.key("Enter");
  }
  if (await page.evaluate(BOX_OPEN)) fail("a message box stays open after Enter");
  return seen;
}

// In English: the captions, the lang attributes, a whole game of each mode, every kind of
// refused SET; the captions inside the panel.
async function english(browser, site) {
  const page = await browser.newPage();
  await page.open(`${site}?lang=en`);
  const state = await page.evaluate(`({ lang: document.documentElement.lang,
    marked: [...document.querySelectorAll("#Form1 [lang], #MessageBox [lang]")].map((e) => e.lang),
    captions: [Label1.textContent, ...[1, 2, 3].map((m) => document.getElementById("Radio" + m + "Label").textContent)],
    translating: document.documentElement.classList.contains("translating") })`);
  console.log(`English: lang ${state.lang}, captions ${JSON.stringify(state.captions)}`);
  if (state.lang !== "en" || state.marked.some((l) => l !== "en")) fail(`English: lang attributes ${state.lang} ${state.marked}`);
  if (JSON.stringify(state.captions) !== JSON.stringify(["Threads", ...Object.values(MODES)]))
    fail(`English: captions ${JSON.stringify(state.captions)}`);
  if (state.translating) fail("English: the captions stay hidden");
  // Each caption's text inside the panel, on one line.
  const fits = await page.evaluate(`(() => {
    const panel = Panel1.getBoundingClientRect();
    return ["Label1", "Radio1Label", "Radio2Label", "Radio3Label"].map((id) => {
      const range = document.createRange();
      range.selectNodeContents(document.getElementById(id));
      const r = range.getBoundingClientRect(), lines = range.getClientRects().length;
      return { id, right: r.right, panel: panel.right - 2, lines };
    });
  })()`);
  for (const f of fits)
    if (f.right > f.panel || f.lines > (f.id === "Label1" ? 1 : 2))
      fail(`English: ${f.id} ends at ${f.right.toFixed(1)}, past the panel's ${f.panel.toFixed(1)} (${f.lines} boxes)`);
  if (shots) await page.screenshot(path.join(shots, "page-en.png"));

  const seen = [];
  for (const mode of [1, 2, 3]) {
    await page.evaluate(`Edit1.value = "3"; Edit2.value = "4.5"; Edit3.value = "3.5"; Edit4.value = "2.5"`);
    await page.clickOn("#Button2");
    await page.clickOn(`#RadioButton${mode}`);
    await page.clickOn("#Button1");
    if (mode === 1 && shots) await page.screenshot(path.join(shots, "page-en-game.png"));
    seen.push(...await playByKeys(page, `English, mode ${mode}`));
  }
  const refusals = [["Edit1", "abc"], ["Edit1", "0"], ["Edit1", "8"], ["Edit2", "x"], ["Edit2", "101"], ["Edit2", "0"]];
  const boxes = [];
  for (const [edit, text] of refusals) {
    await page.evaluate(`Edit1.value = "3"; Edit2.value = "4.5"; ${edit}.value = ${JSON.stringify(text)}`);
    await page.clickOn("#Button2");
    await page.waitFor(BOX_OPEN);
    boxes.push(await page.evaluate("MessageText.textContent"));
    seen.push(...await closeBoxes(page));
  }
  console.log(`English: refused SETs say ${JSON.stringify(boxes)}`);
  if (new Set(boxes).size < 5) fail(`English: the refusals ${JSON.stringify(boxes)}`);
  const canvasTexts = await page.evaluate("canvasTexts");
  if (!canvasTexts.includes("1 unit")) fail(`English: the board's label is not "1 unit" (${canvasTexts.slice(0, 3)})`);
  seen.push(...canvasTexts);
  noJapanese("English, three games and six refusals", seen);
  console.log(`English: ${seen.length} texts seen in three games and six refusals`);
  await noErrors(page, "English");
  await page.close();
}

// Without a request: the default's lang attributes and captions, as before; the board's label.
async function byDefault(browser, site) {
  const page = await browser.newPage();
  await page.open(site);
  const state = await page.evaluate(`({ lang: document.documentElement.lang,
    captions: [Label1.textContent, ...[1, 2, 3].map((m) => document.getElementById("Radio" + m + "Label").textContent)],
    marked: ["Label1", "Radio1Label", "Radio2Label", "Radio3Label"].map((id) => document.getElementById(id).lang),
    form: Form1.lang, button: RulesButton.textContent, links: [...LanguageSwitch.querySelectorAll("a")].map((a) => [a.lang, a.textContent, a.getAttribute("aria-current")]) })`);
  console.log(`default: ${JSON.stringify(state)}`);
  if (state.lang !== "en" || state.form !== "" || state.marked.some((l) => l !== "ja"))
    fail(`default: lang attributes ${JSON.stringify(state)}`);
  if (JSON.stringify(state.captions) !== JSON.stringify(["糸の本数", "先手", "後手", "両方"])) fail(`default: captions ${state.captions}`);
  if (state.button !== "遊び方") fail(`default: the rules' control says ${state.button}`);
  if (JSON.stringify(state.links) !== JSON.stringify([["ja", "日本語", "true"], ["en", "English", null]]))
    fail(`default: the language switch ${JSON.stringify(state.links)}`);
  await page.clickOn("#Button2");
  if (!(await page.evaluate("canvasTexts")).includes("基準線")) fail("default: the board's label is not 基準線");
  if (shots) await page.screenshot(path.join(shots, "page-ja.png"));
  await noErrors(page, "default");
  await page.close();
}

// The rules box, in each language: opened by a click and by the keyboard (Tab to its control,
// Enter), a modal dialog named by its title, holding the rules; Escape and Close close it and
// the focus goes back to the control; axe finds nothing with it open.
async function rulesBox(browser, site) {
  for (const [lang, title] of [["ja", "遊び方"], ["en", "How to play"]]) {
    const page = await browser.newPage();
    await page.open(`${site}?lang=${lang}`);
    for (const how of ["click", "keys"]) {
      const where = `rules box (${lang}, ${how})`;
      if (how === "click") await page.clickOn("#RulesButton");
      else {
        await page.evaluate("Edit8.focus()");
        for (let k = 0; k < 4 && !(await page.evaluate("document.activeElement === RulesButton")); ++k) await page.key("Tab");
        if (!(await page.evaluate("document.activeElement === RulesButton"))) fail(`${where}: Tab does not reach the control`);
        await page.key("Enter");
      }
      const box = await page.evaluate(`({ open: !RulesBox.hidden, modal: RulesWindow.getAttribute("aria-modal") === "true",
        name: document.getElementById(RulesWindow.getAttribute("aria-labelledby"))?.textContent,
        focus: RulesBox.contains(document.activeElement), text: RulesText.innerText,
        paragraphs: RulesText.querySelectorAll("p").length,
        fits: RulesWindow.getBoundingClientRect().bottom <= innerHeight && RulesWindow.getBoundingClientRect().right <= innerWidth })`);
      // The browser's accessibility tree: a dialog named by the title.
      const dialog = await page.hasRole("#RulesWindow", "alertdialog", title);
      if (!box.open || !box.modal || box.name !== title || !box.focus || !dialog || !box.fits)
        fail(`${where}: ${JSON.stringify({ ...box, text: undefined, dialog })}`);
      if (box.paragraphs < 7 || !/PLAY/.test(box.text)) fail(`${where}: the rules read ${JSON.stringify(box.text.slice(0, 100))}`);
      if (lang === "en") noJapanese(where, [...await page.evaluate(TEXTS)]);
      if (how === "click") {
        if (shots) await page.screenshot(path.join(shots, `rules-${lang}.png`));
        const violations = await page.axe();
        console.log(`axe, ${where} open: ${violations.length} violations${violations.length ? " " + JSON.stringify(violations) : ""}`);
        if (violations.length) fail(`axe, ${where}: ${JSON.stringify(violations)}`);
        await page.key("Escape");
      } else {
        await page.clickOn("#RulesClose");
      }
      const after = await page.evaluate("({ open: !RulesBox.hidden, focus: document.activeElement?.id })");
      if (after.open || after.focus !== "RulesButton") fail(`${where}: after closing ${JSON.stringify(after)}`);
    }
    console.log(`rules box (${lang}): "${title}", opened by click and by keys, closed by Escape and by its button`);
    await noErrors(page, `rules box (${lang})`);
    await page.close();
  }
}

// On a phone, where the rules are longer than the screen: the box inside it, scrolling, its
// control finger-sized enough, axe finding nothing.
async function rulesBoxOnPhone(browser, site) {
  const phone = await browser.newPage({ width: 390, height: 844, ratio: 3, touch: true });
  await phone.open(`${site}?lang=en`);
  await phone.clickOn("#RulesButton");
  await phone.waitFor("!RulesBox.hidden");
  const seen = await phone.evaluate(`(() => { const r = RulesWindow.getBoundingClientRect(), b = RulesButton.getBoundingClientRect();
    return { inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
             scrolls: RulesWindow.scrollHeight > RulesWindow.clientHeight, button: [b.width, b.height],
             bar: PageBar.getBoundingClientRect().bottom <= innerHeight }; })()`);
  const violations = await phone.axe();
  console.log(`rules box on a phone: ${JSON.stringify(seen)}, axe ${violations.length} violations`);
  if (!seen.inside || !seen.bar || seen.button[0] < 24 || seen.button[1] < 24 || violations.length)
    fail(`rules box on a phone: ${JSON.stringify(seen)} ${JSON.stringify(violations)}`);
  if (shots) await phone.screenshot(path.join(shots, "rules-en-phone.png"));
  await phone.key("Escape");
  if (await phone.evaluate("!RulesBox.hidden")) fail("rules box on a phone: Escape left it open");
  await noErrors(phone, "rules box on a phone");
  await phone.close();
}

// The choice is kept: across reloads without ?lang, by the address and by the switch; an unknown
// code changes nothing; a browser that keeps nothing plays in the language the address asks for.
async function remembered(browser, site) {
  const page = await browser.newPage();
  // The language the form's texts are marked in (the page itself is marked English).
  const lang = () => page.evaluate("Label1.lang");
  await page.open(site);
  const steps = [];
  await page.clickOn('#LanguageSwitch a[lang="en"]');
  await page.waitFor("Label1.lang === 'en' && window.vardelPreparedAt !== undefined");
  steps.push(["switch to English", await lang(), "en"]);
  await page.open(site);
  steps.push(["reload without ?lang", await lang(), "en"]);
  await page.reload();
  await page.waitFor("window.vardelPreparedAt !== undefined && document.readyState !== 'loading'");
  steps.push(["reload", await lang(), "en"]);
  await page.open(`${site}?lang=xx`);
  steps.push(["?lang=xx (the stored choice stays)", await lang(), "en"]);
  await page.open(site);
  steps.push(["reload after ?lang=xx", await lang(), "en"]);
  await page.open(`${site}?lang=ja`);
  steps.push(["?lang=ja", await lang(), "ja"]);
  await page.open(site);
  steps.push(["reload after ?lang=ja", await lang(), "ja"]);
  for (const [what, got, wanted] of steps) if (got !== wanted) fail(`remembered: ${what}: lang ${got}, not ${wanted}`);
  console.log(`remembered: ${steps.map(([what, got]) => `${what} -> ${got}`).join(", ")}`);
  await noErrors(page, "remembered");
  await page.close();

  // A browser that refuses storage: localStorage throws, from the page's first script on.
  const refusingServer = await serve(path.resolve(args.site), { head: ERROR_PROBE + `
    Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });` });
  const refusing = await browser.newPage();
  await refusing.open(`${refusingServer.url}?lang=en`);
  const refused = await refusing.evaluate("(() => { try { localStorage; return false; } catch { return true; } })()");
  await refusing.clickOn("#Button2");
  const played = await refusing.evaluate("({ lang: Label1.lang, threads: vardelProbe.geometry().threads, box: !MessageBox.hidden, error: !LoadError.hidden })");
  const errors = await refusing.takeErrors();
  console.log(`no storage (localStorage refused: ${refused}): ${JSON.stringify(played)}, page errors ${errors.length}`);
  if (!refused || played.lang !== "en" || played.threads !== 5 || played.box || played.error || errors.length)
    fail(`no storage: refused ${refused}, ${JSON.stringify(played)} ${errors.join("; ")}`);
  await refusing.close();
  refusingServer.close();
}

// English asked for where the game cannot load: the page's message, and the form's captions
// shown (in the default's language, the only one the page has without the game).
async function noGame(browser) {
  const server = await serve(path.resolve(args.site), { head: ERROR_PROBE, missing: ["vardel.wasm"] });
  const page = await browser.newPage();
  await page.goto(`${server.url}?lang=en`);
  await page.waitFor("!LoadError.hidden");
  const seen = await page.evaluate(`({ hidden: document.documentElement.classList.contains("translating"),
    colour: getComputedStyle(Label1).color, bar: PageBar.hidden })`);
  console.log(`no game, English asked for: ${JSON.stringify(seen)}`);
  if (seen.hidden || seen.colour === "rgba(0, 0, 0, 0)" || !seen.bar) fail(`no game, English asked for: ${JSON.stringify(seen)}`);
  await page.close();
  server.close();
}

// Each check, with what it needs of the engine (lib.mjs's abilities).
run([
  ["default", [], byDefault],
  ["English", [], english],
  ["rules box", [], rulesBox],
  ["rules box on a phone", ["touch"], rulesBoxOnPhone],
  ["remembered", [], remembered],
  ["no game", [], noGame],
], { head: RECORD_CANVAS_TEXTS });
