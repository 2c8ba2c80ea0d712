// page.js — the page's side of the game: routes the page's events to the game (WebForm.cpp) and
// shows what the game draws and says. No rule of the game is here.
"use strict";

var VardelPage = (function () {
  const $ = (id) => document.getElementById(id);
  const board = $("Board"), marker = $("Marker"), box = $("MessageBox");
  const boardContext = board.getContext("2d");
  const scratch = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
  const latinFamily = 'Tahoma, "DejaVu Sans", sans-serif';
  const japaneseFamily = 'IPAGothic, "IPA Gothic", sans-serif';
  const messages = [];
  let ratio = window.devicePixelRatio || 1;

  // The user's decimal separator, from the browser's language.
  function decimalSeparator() {
    const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
    const decimal = parts.find((p) => p.type === "decimal");
    return decimal ? decimal.value : ".";
  }

  // A text made only of characters from U+3000 up is set in the Japanese face, as on the desktop.
  const japaneseOnly = (text) => text.length > 0 && [...text].every((c) => c.codePointAt(0) >= 0x3000);

  function setHint(caption) {
    const label = $("Label2");
    label.textContent = caption;
    label.setAttribute("aria-label", "Position value " + caption);
  }

  function openNextMessage() {
    if (box.open || messages.length === 0) return;
    const { text, error } = messages.shift();
    $("MessageText").textContent = text;  // plain text, never markup
    $("MessageIcon").textContent = error ? "\u2716" : "";
    box.showModal();
    $("MessageOk").focus();
  }
  function showMessage(text, error) {
    messages.push({ text, error });
    openNextMessage();
  }
  // Closing a box puts the focus back where it was when the box opened (the browser does that
  // as the box closes, before any later input).
  box.addEventListener("close", openNextMessage);

  // The game's image of the board, in device pixels, onto the canvas.
  function showImage(pointer, width, height) {
    if (board.width !== width || board.height !== height) {
      board.width = width;
      board.height = height;
    }
    const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
    boardContext.putImageData(new ImageData(bytes, width, height), 0, 0);
    drawMarker();
  }

  // A text's box on the brush colour, written into the game's image: the box is as wide as the
  // text and as high as the canvas font's line, the baseline at the font's ascent below its top.
  function setText(pointer, width, height, r, x, y, text, red, green, blue) {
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
    const heap = Module.HEAPU8;
    for (let row = Math.max(0, y0); row < Math.min(height, y1); ++row) {
      const from = Math.max(0, x0), to = Math.min(width, x1);
      if (to <= from) break;
      const source = ((row - y0) * (x1 - x0) + (from - x0)) * 4;
      heap.set(pixels.subarray(source, source + (to - from) * 4), pointer + (row * width + from) * 4);
    }
  }

  function announce(name, description, spoken) {
    board.setAttribute("aria-label", name);
    $("BoardDescription").textContent = description;
    if (spoken) $("Announcer").textContent = name + ". " + description;
  }

  // The keyboard cursor's marker while the board has focus: a triangle above and one below the
  // row, pointing at the place; filled where a key can cut.
  function drawMarker() {
    if (marker.width !== board.width || marker.height !== board.height) {
      marker.width = board.width;
      marker.height = board.height;
    }
    const context = marker.getContext("2d");
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, marker.width, marker.height);
    if (document.activeElement !== board || !Module.calledRun) return;
    const out = Module._malloc(12);
    try {
      if (!Module._vardel_marker(out)) return;
      const [x, y, filled] = Module.HEAP32.subarray(out >> 2, (out >> 2) + 3);
      const half = 6, near = 14, far = 25;
      context.setTransform(ratio, 0, 0, ratio, 0, 0);
      context.lineWidth = 1;
      context.strokeStyle = "#000";
      context.fillStyle = "rgb(176,0,176)";
      for (const side of [-1, 1]) {
        context.beginPath();
        context.moveTo(x + 0.5 - half, y + 0.5 + side * far);
        context.lineTo(x + 0.5 + half, y + 0.5 + side * far);
        context.lineTo(x + 0.5, y + 0.5 + side * near);
        context.closePath();
        if (filled) context.fill();
        context.stroke();
      }
    } finally {
      Module._free(out);
    }
  }

  const cursorMoves = { ArrowUp: 0, ArrowDown: 1, ArrowLeft: 2, ArrowRight: 3, Home: 4, End: 5,
                        PageUp: 6, PageDown: 7 };

  function start() {
    const separator = Module.allocateUTF8(decimalSeparator());
    Module._vardel_start(ratio, separator);
    Module._free(separator);

    $("Button2").addEventListener("click", () => Module._vardel_set());
    $("Button1").addEventListener("click", () => Module._vardel_play());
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
      Module._vardel_press(Math.floor(x), Math.floor(y));
    });
    board.addEventListener("contextmenu", (e) => e.preventDefault());
    board.addEventListener("keydown", (e) => {
      if (e.altKey || e.ctrlKey || e.metaKey) return;
      if (e.key === "Enter" || e.key === " ") {
        e.preventDefault();
        if (!e.repeat) Module._vardel_cut_at_cursor();  // a held key cuts once
      } else if (e.key in cursorMoves) {
        e.preventDefault();
        if (Module._vardel_key(cursorMoves[e.key])) drawMarker();
      }
    });
    board.addEventListener("focus", drawMarker);
    board.addEventListener("blur", drawMarker);
    watchRatio();
    window.addEventListener("resize", ratioChanged);
    $("Button1").disabled = false;
    $("Button2").disabled = false;
    window.vardelReadyAt = performance.now();
  }

  // A change of pixel density (another screen, the browser's zoom) makes the board's image anew
  // at the new density and asks the game to paint, as a system repaint would.
  function ratioChanged() {
    if ((window.devicePixelRatio || 1) === ratio) return;
    ratio = window.devicePixelRatio || 1;
    Module._vardel_repaint(ratio);
    drawMarker();
    watchRatio();
  }
  function watchRatio() {
    matchMedia(`(resolution: ${ratio}dppx)`).addEventListener("change", ratioChanged, { once: true });
  }

  return { setHint, showMessage, showImage, setText, announce, start };
})();

var Module = {
  onRuntimeInitialized: VardelPage.start,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
};
