// library.js — everything the core tells the page, in one place: the WebAssembly calls these
// functions (WebForm.cpp declares them) and they hand over to the page's handlers, given to the
// module as `page` when it is made (page.js). Texts cross as UTF-8 in the module's memory.
mergeInto(LibraryManager.library, {
  page_start: function (title, boxTitle, texts, colour) {
    const edits = [];
    for (let e = 0; e < 8; ++e) edits.push(UTF8ToString(HEAPU32[(texts >> 2) + e]));
    Module.page.start(UTF8ToString(title), UTF8ToString(boxTitle), edits, UTF8ToString(colour));
  },
  page_edit_text: function (number) {
    return allocateUTF8(Module.page.editText(number));
  },
  page_checked_mode: function () {
    return Module.page.checkedMode();
  },
  page_set_hint: function (caption) {
    Module.page.setHint(UTF8ToString(caption));
  },
  page_show_message: function (error, text) {
    Module.page.showMessage(UTF8ToString(text), error !== 0);
  },
  page_set_text: function (pixels, width, height, ratio, x, y, text, r, g, b) {
    Module.page.setText(HEAPU8, pixels, width, height, ratio, x, y, UTF8ToString(text), r, g, b);
  },
  page_text_area: function (ratio, x, y, text, out) {
    const box = Module.page.textBox(ratio, x, y, UTF8ToString(text));
    HEAP32.set([box.x0, box.y0, box.x1, box.y1], out >> 2);
  },
  page_show_image: function (pixels, width, height, x, y, w, h) {
    Module.page.showImage(HEAPU8, pixels, width, height, x, y, w, h);
  },
  page_show_marker: function (shown, filled, corners, colours) {
    const rgb = (at) => `rgb(${HEAPU8[at]},${HEAPU8[at + 1]},${HEAPU8[at + 2]})`;
    Module.page.showMarker(shown !== 0, filled !== 0,
                           shown ? Array.from(HEAPF64.subarray(corners >> 3, (corners >> 3) + 12)) : [],
                           rgb(colours), rgb(colours + 3));
  },
  page_board_text: function (name, description, news) {
    Module.page.boardText(UTF8ToString(name), UTF8ToString(description), news ? UTF8ToString(news) : null);
  },
});
