// page.js — the page's side: maps the page's events to the core (WebForm.cpp) and shows what the
// core tells it through library.js. No rule of the game, and none of its texts, is here.
import createVardel from "./vardel.js";

const $ = (id) => document.getElementById(id);
const board = $("Board"), marker = $("Marker"), box = $("MessageBox");
const boardContext = board.getContext("2d");
const scratch = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
const latinFamily = 'Tahoma, "DejaVu Sans", sans-serif';
const japaneseFamily = 'IPAGothic, "IPA Gothic", sans-serif';
const messages = [];
let ratio = window.devicePixelRatio || 1;
let vardel = null;  // the module, once it runs

// The user's decimal separator, from the browser's language.
function decimalSeparator() {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  const decimal = parts.find((p) => p.type === "decimal");
  return decimal ? decimal.value : ".";
}

// A text made only of characters from U+3000 up is set in the Japanese face, as on the desktop.
const japaneseOnly = (text) => text.length > 0 && [...text].every((c) => c.codePointAt(0) >= 0x3000);

function openNextMessage() {
  if (box.open || messages.length === 0) return;
  const { text, error } = messages.shift();
  $("MessageText").textContent = text;  // plain text, never markup
  $("MessageIcon").textContent = error ? "\u2716" : "";
  box.showModal();
  $("MessageOk").focus();
}
// Closing a box puts the focus back where it was when the box opened (the browser does that
// as the box closes, before any later input).
box.addEventListener("close", openNextMessage);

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
  setHint(caption) {
    const label = $("Label2");
    label.textContent = caption;
    label.setAttribute("aria-label", "Position value " + caption);
  },
  showMessage(text, error) {
    messages.push({ text, error });
    openNextMessage();
  },
  // The part of the board's image (device pixels) that changed, onto the canvas.
  showImage(heap, pointer, width, height, x, y, w, h) {
    if (board.width !== width || board.height !== height) {
      board.width = width;
      board.height = height;
      marker.width = width;
      marker.height = height;
    }
    const bytes = new Uint8ClampedArray(heap.buffer, pointer, width * height * 4);
    boardContext.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
  },
  // A text's box on the brush colour, written into the board's image: the box is as wide as the
  // text and as high as the canvas font's line, the baseline at the font's ascent below its top.
  setText(heap, pointer, width, height, r, x, y, text, red, green, blue) {
    scratch.font = `11px ${latinFamily}`;
    const line = scratch.measureText("Hg");
    const ascent = Math.round(line.fontBoundingBoxAscent);
    const lineHeight = ascent + Math.round(line.fontBoundingBoxDescent);
    const family = japaneseOnly(text) ? japaneseFamily : latinFamily;
    scratch.font = `11px ${family}`;
    const advance = Math.round(scratch.measureText(text).width);
    const first = (v) => Math.ceil(v * r - 0.5);  // the first device pixel whose centre is past v
    const x0 = first(x), y0 = first(y), x1 = first(x + advance), y1 = first(y + lineHeight);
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
  // The keyboard cursor's marker: two triangles, their corners in logical pixels; filled where a
  // key can cut.
  showMarker(shown, filled, corners) {
    const context = marker.getContext("2d");
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, marker.width, marker.height);
    if (!shown) return;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.lineWidth = 1;
    context.strokeStyle = "#000";
    context.fillStyle = "rgb(176,0,176)";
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
  boardText(name, description, news) {
    board.setAttribute("aria-label", name);
    $("BoardDescription").textContent = description;
    if (news) $("Announcer").textContent = name + ". " + description;
  },
};

// A new pixel density (another screen, the browser's zoom) clears the board's image to the
// form's colour at that density, as a system repaint would.
function ratioChanged() {
  if ((window.devicePixelRatio || 1) === ratio) return;
  ratio = window.devicePixelRatio || 1;
  vardel._vardel_ratio(ratio);
  watchRatio();
}
function watchRatio() {
  matchMedia(`(resolution: ${ratio}dppx)`).addEventListener("change", ratioChanged, { once: true });
}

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
  withText(decimalSeparator(), (separator) => vardel._vardel_start(ratio, separator));

  $("Button2").addEventListener("click", () => vardel._vardel_set());
  $("Button1").addEventListener("click", () => vardel._vardel_play());
  // Presses anywhere on the board, by any button; the board never takes focus from a press.
  // A mouse event's offset is rounded to whole pixels; the pointer's is exact, and its floor is
  // the pixel pressed, as on the desktop.
  let pointer = null;
  const follow = (e) => { pointer = { x: e.offsetX, y: e.offsetY }; };
  board.addEventListener("pointerdown", follow);
  board.addEventListener("pointermove", follow);
  board.addEventListener("mousedown", (e) => {
    e.preventDefault();
    const exact = pointer && Math.abs(pointer.x - e.offsetX) <= 1 && Math.abs(pointer.y - e.offsetY) <= 1;
    const x = exact ? pointer.x : e.offsetX, y = exact ? pointer.y : e.offsetY;
    vardel._vardel_press(Math.floor(x), Math.floor(y));
  });
  board.addEventListener("contextmenu", (e) => e.preventDefault());
  // Every key-down goes by the core first: the board's keys are its own, and a held key's
  // repeats act nowhere else either (they would press a focused button or a box's OK again).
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
  board.addEventListener("focus", () => vardel._vardel_board_focus(1));
  board.addEventListener("blur", () => vardel._vardel_board_focus(0));
  watchRatio();
  window.addEventListener("resize", ratioChanged);
  $("Button1").disabled = false;
  $("Button2").disabled = false;
  // What the end-to-end checks read of the core.
  window.vardelProbe = {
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
}

createVardel({
  page,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
}).then((module) => {
  vardel = module;
  start();
});
