// page.js — the page's side: maps the page's events to the core (WebForm.cpp) and shows what the
// core tells it through library.js. No rule of the game, and none of its texts, is here.
import createVardel from "./vardel.js";
import { languagesAsked, showLanguage } from "./language.js";

const $ = (id) => document.getElementById(id);
const board = $("Board"), marker = $("Marker"), box = $("MessageBox");
const boardContext = board.getContext("2d");
const scratch = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
const latinFamily = 'Tahoma, "DejaVu Sans", sans-serif';
const japaneseFamily = 'IPAGothic, "IPA Gothic", sans-serif';
const messages = [];
let ratio = 1;      // device pixels per logical pixel of the board, as the core draws it
let vardel = null;  // the module, once it runs
let used = false;   // whether the player has done anything on the page yet
let separatorRead = null;  // when the separator was read and what it took (ms), for the checks

// The user's decimal separator, from the browser's language, which only reading the lengths
// (SET) needs. The first use of the browser's number formats costs tens of milliseconds: a worker
// pays that at the start, off this thread and off the module's load, and the separator is then
// read here at once. An event that comes before the worker is done reads it itself. The worker is
// made as the page's script first runs, so that its work is done while the module loads.
// Any tag the browser reports reads one: a missing tag, or one the number formats refuse
// (WebKitGTK under LANG=C reports "C", which Intl.NumberFormat throws on), reads ".".
let separator = null;
function separatorOf(tag) {
  if (typeof tag !== "string" || tag === "") return ".";
  try {
    const decimal = new Intl.NumberFormat(tag).formatToParts(1.5).find((p) => p.type === "decimal");
    return decimal ? decimal.value : ".";
  } catch {
    return ".";
  }
}
function decimalSeparator() {
  if (separator === null) {
    const start = performance.now();
    separator = separatorOf(navigator.language);
    separatorRead = { at: start, took: performance.now() - start };
  }
  return separator;
}
let separatorGiven = false;
function giveSeparator() {
  if (separatorGiven || !vardel) return;
  separatorGiven = true;
  withText(decimalSeparator(), (text) => vardel._vardel_separator(text));
}
try {
  const warm = new Worker(URL.createObjectURL(new Blob(
    [`try { new Intl.NumberFormat(${JSON.stringify(String(navigator.language))}).formatToParts(1.5); } catch {} postMessage(0);`],
    { type: "text/javascript" })));
  warm.onmessage = () => {
    warm.terminate();
    decimalSeparator();
    giveSeparator();
  };
} catch {}  // no workers: the first event reads it

// --- layout -----------------------------------------------------------------------------------
// The layout is chosen before the page is first drawn, by the script in index.html's head.
const FORM_WIDTH = @FORM_WIDTH@;

// The board's canvases are as many pixels as the device pixels they cover, whatever the zoom
// and the scale, so that the board is never resampled. The core draws at the ratio that gives
// that image width: the largest ratio r with ceil(900 r) equal to the box's width.
let deviceBox = null;  // [width, height] in device pixels, once known
let boxKnown;
const firstBox = new Promise((resolve) => { boxKnown = resolve; });

function ratioFor(width) {
  let r = width / FORM_WIDTH;
  const step = Number.EPSILON * r;
  while (Math.ceil(FORM_WIDTH * r) > width) r -= step;
  while (Math.ceil(FORM_WIDTH * (r + step)) <= width) r += step;
  return r;
}

function boxChanged(width, height) {
  if (deviceBox && deviceBox[0] === width && deviceBox[1] === height) return;
  deviceBox = [width, height];
  for (const canvas of [board, marker]) {
    canvas.width = width;
    canvas.height = height;
  }
  ratio = ratioFor(width);
  boxKnown();
  // A new pixel density (another screen, the browser's zoom, a new scale) clears the board's
  // image to the form's colour at that density, as a system repaint would.
  if (vardel) vardel._vardel_ratio(ratio);
}

// The board's box on the screen, in CSS px. The layout scales the form, or on a touch screen the
// board's area, by --zoom (index.html's head). WebKit reports the box of an element inside a zoomed
// ancestor unzoomed (every figure divided by the zoom): there the box is taken to the zoom the
// layout set itself.
function boardRect() {
  const rect = board.getBoundingClientRect();
  const zoom = Number(document.documentElement.style.getPropertyValue("--zoom")) || 1;
  if (zoom === 1 || Math.abs(rect.width - FORM_WIDTH * zoom) <= 1 || Math.abs(rect.width - FORM_WIDTH) > 1) return rect;
  return { left: rect.left * zoom, top: rect.top * zoom, width: rect.width * zoom, height: rect.height * zoom };
}

// The device-pixel box as the browser reports it. An emulated pixel ratio (the developer tools'
// device mode) changes devicePixelRatio but not that box: where the two disagree by more than a
// pixel, the box is the CSS box at devicePixelRatio.
let reported = null;
function measure() {
  const rect = boardRect(), r = window.devicePixelRatio || 1;
  const width = rect.width * r, height = rect.height * r;
  if (reported && Math.abs(reported[0] - width) <= 1 && Math.abs(reported[1] - height) <= 1)
    boxChanged(reported[0], reported[1]);
  else boxChanged(Math.round(width), Math.round(height));
}
const observer = new ResizeObserver((entries) => {
  const box = entries[entries.length - 1].devicePixelContentBoxSize?.[0];
  reported = box ? [box.inlineSize, box.blockSize] : null;
  measure();
});
try {
  observer.observe(board, { box: "device-pixel-content-box" });
} catch {
  observer.observe(board);
}
// A new scale leaves the observer silent where the board's box is reported unzoomed (boardRect);
// the layout is chosen anew first (the head's listener came first).
window.addEventListener("resize", measure);
// A new pixel ratio with the same layout (another screen) may leave the observer silent.
function watchRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener("change", () => {
    measure();
    watchRatio();
  }, { once: true });
}
watchRatio();

// A text made only of characters from U+3000 up is set in the Japanese face, as on the desktop.
const japaneseOnly = (text) => text.length > 0 && [...text].every((c) => c.codePointAt(0) >= 0x3000);

// The message box: one at a time, modal. While it is open its layer takes every press, the focus
// stays on OK (Tab and Shift+Tab too), Enter or Space presses OK and Escape closes the box as OK
// does; closing it puts the focus back where it was. The form is not made inert: that would make
// its every element anew for a screen reader, which may then hold on to ones that are gone and
// stay silent; the box's aria-modal keeps the screen reader in it.
const ok = $("MessageOk");
let focusBeforeBox = null;
const boxOpen = () => !box.hidden;
function openNextMessage() {
  if (boxOpen() || messages.length === 0) return;
  const { text, error, news } = messages.shift();
  $("MessageNews").textContent = news;  // the event's last cuts, read before the box's text
  const textElement = $("MessageText");
  textElement.textContent = text;  // plain text, never markup
  textElement.lang = [...text].some((c) => c.codePointAt(0) >= 0x3000) ? "ja" : "en";
  $("MessageIcon").textContent = error ? "\u2716" : "";
  focusBeforeBox = document.activeElement;
  box.hidden = false;
  // From the board the focus reaches OK by way of the box, a moment later: a screen reader that
  // took the board for a document of its own says nothing of the first object out of it (Orca in
  // Firefox), and then reads the box with its OK. Meanwhile a key on the box does nothing.
  // There the box's focus reads its text, which its description would repeat; from elsewhere
  // the focus goes to OK at once, and the description says the text with it.
  const boxWindow = $("MessageWindow");
  if (document.activeElement === board) {
    boxWindow.removeAttribute("aria-describedby");
    boxWindow.focus();
    setTimeout(() => {
      if (boxOpen() && document.activeElement === boxWindow) ok.focus();
    }, 100);
  } else {
    boxWindow.setAttribute("aria-describedby", "MessageNews MessageText");
    ok.focus();
  }
}
function closeMessage() {
  if (!boxOpen()) return;
  box.hidden = true;
  $("MessageNews").textContent = "";
  if (focusBeforeBox && focusBeforeBox !== document.body && focusBeforeBox.isConnected) focusBeforeBox.focus();
  focusBeforeBox = null;
  openNextMessage();
}
// A modal box with one button: the button and Escape close it; while it is open the focus stays
// on the button (Tab and Shift+Tab too), or on its window where the box put it.
function holdFocus(layer, boxWindow, button, close) {
  button.addEventListener("click", close);
  layer.addEventListener("keydown", (e) => {
    if (e.key === "Escape") close();
    else if (e.key !== "Tab") return;
    e.preventDefault();
    button.focus();
  });
  document.addEventListener("focusin", (e) => {
    if (!layer.hidden && e.target !== button && e.target !== boxWindow) button.focus();
  });
}
holdFocus(box, $("MessageWindow"), ok, closeMessage);
// A press anywhere else on the box or around it does not take the focus from OK. (Listened for
// on the document: a screen reader calls an element with a listener of its own "clickable".)
document.addEventListener("mousedown", (e) => {
  if (boxOpen() && e.target !== ok) e.preventDefault();
}, true);

// The rules box (its texts from language.js): opened by its button; closed, the focus goes back
// to the button.
const rulesBox = $("RulesBox");
$("RulesButton").addEventListener("click", () => {
  rulesBox.hidden = false;
  $("RulesClose").focus();
});
holdFocus(rulesBox, $("RulesWindow"), $("RulesClose"), () => {
  if (rulesBox.hidden) return;
  rulesBox.hidden = true;
  $("RulesButton").focus();
});

// What the board says now goes to the live region once the event is over; an event that opens a
// box gives it to the box instead, read with its text (a box's opening would cut it off).
let pendingNews = "";
function sayNews() {
  if (!pendingNews) return;
  const line = document.createElement("p");  // a new node: the same words again are read again
  line.textContent = pendingNews;
  $("Announcer").replaceChildren(line);
  pendingNews = "";
}

// What the core tells the page (library.js calls these).
const page = {
  start(title, boxTitle, edits, formColour) {
    document.title = title;
    $("MessageTitle").textContent = boxTitle;
    edits.forEach((text, e) => { $("Edit" + (e + 1)).value = text; });
    document.documentElement.style.setProperty("--form-colour", formColour);
  },
  editText: (number) => $("Edit" + number).value,
  checkedMode: () => [1, 2, 3].find((m) => $("RadioButton" + m).checked) ?? 3,
  // The text's own node keeps its place in the page: a screen reader that holds on to the text it
  // read is not left with one that is gone.
  setHint(caption) {
    const label = $("Label2");
    if (label.firstChild) label.firstChild.data = caption;
    else label.textContent = caption;
  },
  showMessage(text, error) {
    messages.push({ text, error, news: pendingNews });
    pendingNews = "";
    openNextMessage();
  },
  // The part of the board's image (device pixels) that changed, onto the canvas.
  // The canvas keeps its device-pixel size: an image a pixel wider or higher than it (the core's
  // size at this ratio) loses that pixel.
  showImage(heap, pointer, width, height, x, y, w, h) {
    w = Math.min(w, board.width - x);
    h = Math.min(h, board.height - y);
    if (w <= 0 || h <= 0) return;
    const bytes = new Uint8ClampedArray(heap.buffer, pointer, width * height * 4);
    boardContext.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
  },
  // The device pixels a text's box covers (see setText), and the face it is set in.
  textBox(r, x, y, text) {
    scratch.font = `11px ${latinFamily}`;
    const line = scratch.measureText("Hg");
    const ascent = Math.round(line.fontBoundingBoxAscent);
    const lineHeight = ascent + Math.round(line.fontBoundingBoxDescent);
    const family = japaneseOnly(text) ? japaneseFamily : latinFamily;
    scratch.font = `11px ${family}`;
    const advance = Math.round(scratch.measureText(text).width);
    const first = (v) => Math.ceil(v * r - 0.5);  // the first device pixel whose centre is past v
    return { x0: first(x), y0: first(y), x1: first(x + advance), y1: first(y + lineHeight), family, ascent };
  },
  // A text's box on the brush colour, written into the board's image: the box is as wide as the
  // text and as high as the canvas font's line, the baseline at the font's ascent below its top.
  setText(heap, pointer, width, height, r, x, y, text, red, green, blue) {
    const { x0, y0, x1, y1, family, ascent } = page.textBox(r, x, y, text);
    if (x1 <= x0 || y1 <= y0) return;
    const canvas = scratch.canvas;
    if (canvas.width < x1 - x0 || canvas.height < y1 - y0) {
      canvas.width = Math.max(canvas.width, x1 - x0);
      canvas.height = Math.max(canvas.height, y1 - y0);
    }
    scratch.setTransform(1, 0, 0, 1, 0, 0);
    scratch.fillStyle = `rgb(${red},${green},${blue})`;
    scratch.fillRect(0, 0, x1 - x0, y1 - y0);
    scratch.font = `${11 * r}px ${family}`;
    scratch.fillStyle = "#000";
    scratch.textBaseline = "alphabetic";
    scratch.fillText(text, x * r - x0, (y + ascent) * r - y0);
    const pixels = scratch.getImageData(0, 0, x1 - x0, y1 - y0).data;
    for (let row = Math.max(0, y0); row < Math.min(height, y1); ++row) {
      const from = Math.max(0, x0), to = Math.min(width, x1);
      if (to <= from) break;
      const source = ((row - y0) * (x1 - x0) + (from - x0)) * 4;
      heap.set(pixels.subarray(source, source + (to - from) * 4), pointer + (row * width + from) * 4);
    }
  },
  // The keyboard cursor's marker: two triangles, their corners in logical pixels, outlined and
  // filled in the colours given; filled where a key can cut.
  showMarker(shown, filled, corners, outline, fill) {
    const context = marker.getContext("2d");
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, marker.width, marker.height);
    if (!shown) return;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.lineWidth = 1;
    context.strokeStyle = outline;
    context.fillStyle = fill;
    for (let t = 0; t < 12; t += 6) {
      context.beginPath();
      context.moveTo(corners[t], corners[t + 1]);
      context.lineTo(corners[t + 2], corners[t + 3]);
      context.lineTo(corners[t + 4], corners[t + 5]);
      context.closePath();
      if (filled) context.fill();
      context.stroke();
    }
  },
  // The board's name and description; after a move, what it changed (its cuts, whose turn it is,
  // the cursor's place) is said once, or why a key did nothing.
  boardText(name, description, news) {
    board.setAttribute("aria-label", name);
    $("BoardDescription").textContent = description;
    if (news) {
      if (!pendingNews) queueMicrotask(sayNews);
      pendingNews = news;
    }
  },
};

// A held Space types spaces into a text box.
const typing = (element) => element instanceof HTMLInputElement && element.type === "text";

// Calls the core with a text argument.
function withText(text, call) {
  const pointer = vardel.allocateUTF8(text);
  try {
    return call(pointer);
  } finally {
    vardel._free(pointer);
  }
}

function start() {
  languagesAsked().some((asked) => withText(asked, (code) => vardel._vardel_language(code)));
  vardel._vardel_start(ratio);
  showLanguage({
    text: (name) => withText(name, (pointer) => vardel.UTF8ToString(vardel._vardel_text(pointer))),
    languages: () => vardel.UTF8ToString(vardel._vardel_languages()).trim().split("\n").map((line) => {
      const [code, ...name] = line.split(" ");
      return { code, name: name.join(" ") };
    }),
  });
  if (separator !== null) giveSeparator();

  // SET reads the lengths: the separator is there first.
  $("Button2").addEventListener("click", () => {
    giveSeparator();
    vardel._vardel_set();
  });
  $("Button1").addEventListener("click", () => vardel._vardel_play());
  // Presses anywhere on the board, by any button; the board never takes focus from a press.
  // A mouse event's offset is rounded to whole pixels; the pointer's is exact, and its floor is
  // the pixel pressed, as on the desktop.
  // On a scaled board the place is taken back to the form's CSS px.
  let pointer = null;
  const follow = (e) => { pointer = { x: e.clientX, y: e.clientY }; };
  board.addEventListener("pointerdown", follow);
  board.addEventListener("pointermove", follow);
  board.addEventListener("mousedown", (e) => {
    e.preventDefault();
    const exact = pointer && Math.abs(pointer.x - e.clientX) <= 1 && Math.abs(pointer.y - e.clientY) <= 1;
    const rect = boardRect();
    const x = (exact ? pointer.x : e.clientX) - rect.left, y = (exact ? pointer.y : e.clientY) - rect.top;
    const scale = rect.width / FORM_WIDTH;
    vardel._vardel_press(Math.floor(scale === 1 ? x : x / scale), Math.floor(scale === 1 ? y : y / scale));
  });
  board.addEventListener("contextmenu", (e) => e.preventDefault());
  // Every key-down goes by the core first: the board's keys are its own, and a held key's
  // repeats act nowhere else either (they would press a focused button or a box's OK again).
  for (const type of ["keydown", "pointerdown", "input"]) document.addEventListener(type, () => { used = true; }, true);
  document.addEventListener("keydown", (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    const taken = e.target === board
      ? withText(e.key, (name) => vardel._vardel_board_key(name, e.repeat ? 1 : 0))
      : (e.key === "Enter" || e.key === " ") && !typing(e.target) && !vardel._vardel_key_acts(e.repeat ? 1 : 0);
    if (taken) {
      e.preventDefault();
      e.stopPropagation();
    }
  }, { capture: true });
  // Arriving at the board, a player hears it in short: whose turn it is, the cursor's place.
  // A screen reader may take the board for a document of its own and say nothing as the focus
  // reaches it: the live region says it.
  board.addEventListener("focus", () => {
    vardel._vardel_board_focus(1);
    if (!pendingNews) queueMicrotask(sayNews);
    pendingNews = vardel.UTF8ToString(vardel._vardel_board_summary());
  });
  board.addEventListener("blur", () => vardel._vardel_board_focus(0));
  $("Button1").disabled = false;
  $("Button2").disabled = false;
  // What the end-to-end checks read of the core.
  window.vardelProbe = {
    separatorRead: () => separatorRead,
    boardBits: () => vardel.UTF8ToString(vardel._vardel_board_bits()),
    marker() {
      const out = vardel._malloc(12);
      try {
        return vardel._vardel_marker(out) ? Array.from(vardel.HEAP32.subarray(out >> 2, (out >> 2) + 3)) : null;
      } finally {
        vardel._free(out);
      }
    },
    geometry() {
      const out = vardel._malloc(20);
      try {
        vardel._vardel_geometry(out);
        const g = Array.from(vardel.HEAP32.subarray(out >> 2, (out >> 2) + 5));
        return { originX: g[0], originY: g[1], rowSpacing: g[2], unit: g[3], threads: g[4] };
      } finally {
        vardel._free(out);
      }
    },
  };
  window.vardelReadyAt = performance.now();
  // Straight after, each in a task of its own so that none holds the page up for long: the
  // texts' faces loaded at the board's density, the board's image made, a first SET drawn on a
  // scratch raster (WebForm.cpp), not in the first SET; then the offline copy.
  const steps = [() => warmFace(latinFamily), () => warmFace(japaneseFamily)];
  const prepare = () => {
    if (steps.length) steps.shift()();
    else if (!vardel._vardel_prepare()) {
      window.vardelPreparedAt = performance.now();  // for the checks, as vardelReadyAt
      return keepOffline();
    }
    setTimeout(prepare, 0);
  };
  setTimeout(prepare, 0);
}

// A text face's first use at a size loads it, which takes milliseconds: done once for
// each face at the board's density before the first SET sets a text in it.
function warmFace(family) {
  scratch.font = `11px ${family}`;
  scratch.measureText("Hg");
  scratch.font = `${11 * ratio}px ${family}`;
  scratch.fillStyle = "#000";
  scratch.fillText(family === japaneseFamily ? "\u7cf8" : "0123456789.", 0, 11 * ratio);
  scratch.getImageData(0, 0, 1, 1);
}

// The page says so when the game cannot run here: no WebAssembly, or a module that does not load.
function cannotStart(why) {
  document.documentElement.classList.remove("translating");  // the default's captions, then
  const message = $("LoadError");
  message.textContent = why;
  message.hidden = false;
}
if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
  cannotStart("Vardel cannot run in this browser: it has no WebAssembly. Please use a current version of Chrome, Edge, Firefox or Safari.");
} else {
  const failed = (error) => {
    console.error(error);
    cannotStart("Vardel could not load its game engine (vardel.wasm). Check the connection and reload the page.");
  };
  const module = createVardel({
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // The module the head's script compiled while the page loaded; else fetched and compiled now.
    instantiateWasm(imports, receive) {
      (window.vardelWasm ?? Promise.reject(new Error("no streaming compilation")))
        .catch(() => fetch("vardel.wasm", { credentials: "same-origin" }).then((response) => {
          if (!response.ok) throw new Error(`vardel.wasm: HTTP ${response.status}`);
          return response.arrayBuffer();
        }).then((bytes) => WebAssembly.compile(bytes)))
        .then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled)))
        .catch(failed);
      return {};
    },
  });
  // The game starts in a task of its own, not in the frame that first gives the board's size.
  Promise.all([module, firstBox]).then(([m]) => {
    vardel = m;
    setTimeout(start, 0);
  }, failed);
}

// Offline: the service worker keeps the page's files (built by workbox-build, sw.js). A new
// build's worker takes over as soon as it is installed; a page that nobody has used yet then
// loads again to be the new build's, one already in use stays as it is until the next load.
// It is registered once the game runs (start), so that its copies of the files do not compete
// with the page's own load.
const offline = "serviceWorker" in navigator && location.protocol !== "file:";
if (offline) {
  const hadWorker = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (hadWorker && !used) location.reload();
  });
}
function keepOffline() {
  if (offline) navigator.serviceWorker.register("sw.js").catch((error) => console.warn("no offline copy:", error));
}
