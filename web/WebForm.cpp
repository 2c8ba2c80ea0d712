// WebForm.cpp — the game's window in a web page: the panel's controls are the page's elements,
// the board is a canvas. The page (page.js) calls the exported vardel_* functions for its events;
// the game reaches the page through the functions declared with EM_JS below.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "BoardBits.h"
#include "draw/PixelRaster.h"
#include "board/Geometry.h"
#include "board/KeyboardCursor.h"
#include "play/BoardNarration.h"
#include "play/Game.h"
#include "runtime/Conversions.h"
#include "runtime/Exceptions.h"

// clang-format off
EM_JS(char*, js_edit_text, (int number), {
  return allocateUTF8(document.getElementById("Edit" + number).value);
});
EM_JS(int, js_radio_checked, (int mode), {
  return document.getElementById("RadioButton" + mode).checked ? 1 : 0;
});
EM_JS(void, js_set_hint, (const char* caption), { VardelPage.setHint(UTF8ToString(caption)); });
EM_JS(void, js_show_message, (const char* text, int error), {
  VardelPage.showMessage(UTF8ToString(text), error !== 0);
});
EM_JS(void, js_show_image, (const void* pixels, int width, int height), {
  VardelPage.showImage(pixels, width, height);
});
EM_JS(void, js_set_text, (void* pixels, int width, int height, double ratio, int x, int y,
                          const char* text, int r, int g, int b), {
  VardelPage.setText(pixels, width, height, ratio, x, y, UTF8ToString(text), r, g, b);
});
EM_JS(void, js_announce, (const char* name, const char* description, int spoken), {
  VardelPage.announce(UTF8ToString(name), UTF8ToString(description), spoken !== 0);
});
// clang-format on

namespace {

// The form's own colour: the desktop's button face in its default palette.
constexpr TColor kFormColour{0xEF, 0xEF, 0xEF};

// Compared as bytes: a text ending in a letter, digit or any non-ASCII character gets the stop,
// as in the desktop's error box.
std::string ErrorText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

class WebForm : public FormPort {
 public:
  WebForm()
      : canvas_([](PixelRaster& c, int x, int y, const std::string& text, TColor brush) {
          js_set_text(c.data(), c.width(), c.height(), c.ratio(), x, y, text.c_str(), brush.r,
                      brush.g, brush.b);
        }),
        game_(*this) {}

  void Start(double ratio) {
    ratio_ = ratio;
    Route([this] { game_.FormCreate(); });
    Announce(false);
  }

  // The screen's pixel density changed: the board's image is made anew in the form's colour
  // and the page asks the game to paint, as a system repaint does on the desktop.
  void Repaint(double ratio) {
    ratio_ = ratio;
    if (fitted_) {
      canvas_.Fit(ratio_, kFormColour);
      Route([this] { game_.FormPaint(); });
      Show();
    }
  }

  void Set() {
    UserEvent(true, [this] { game_.Button2Click(); });
  }
  void Play() {
    UserEvent(true, [this] { game_.Button1Click(); });
  }
  void Press(int x, int y) {
    UserEvent(false, [this, x, y] { game_.FormMouseDown(x, y); });
  }
  // A cursor key: true when the cursor moved.
  bool Key(int move) {
    Cursor();  // followed up to the board as it stands
    if (!cursor_.Move(game_.board(), static_cast<CursorMove>(move))) return false;
    Announce(false);
    return true;
  }
  // Enter or Space: the cut goes the way a press goes, at a pixel that cuts at the cursor.
  void CutAtCursor() {
    const std::optional<CursorStop> at = Cursor().stop();
    if (at) Press(at->x, at->y);
  }
  // Where the cursor's marker goes (logical pixels) and whether a key can cut there; false when
  // there is no board to show it on.
  bool Marker(int& x, int& y, bool& filled) {
    const Board& b = game_.board();
    const KeyboardCursor& cursor = Cursor();
    if (!fitted_ || b.ThreadCount == 0) return false;
    x = cursor.stop() ? Trunc(b.PixelX(cursor.stop()->position)) : b.OriginX;
    y = b.RowY(cursor.thread());
    filled = cursor.stop().has_value();
    return true;
  }
  const Board& board() const { return game_.board(); }

 private:
  std::string EditText(int number) const override {
    char* text = js_edit_text(number);
    std::string s(text);
    std::free(text);
    return s;
  }
  bool RadioChecked(Mode mode) const override {
    return js_radio_checked(static_cast<int>(mode)) != 0;
  }
  void SetHint(const std::string& caption) override { js_set_hint(caption.c_str()); }
  // The page's box is modal but does not hold up this code: a message is always the last thing
  // an event does, so the event ends as the box opens and nothing else can happen until it is
  // closed.
  void ShowMessage(const std::string& text) override { js_show_message(text.c_str(), 0); }
  void Draw(const std::function<void(TCanvas&)>& paint) override {
    if (!fitted_ || canvas_.ratio() != ratio_) {
      canvas_.Fit(ratio_, kFormColour);
      fitted_ = true;
    }
    paint(canvas_);
  }
  void ShowDrawing() override {
    cursorStale_ = true;
    narration_.BoardShown();
    Show();
  }
  void CutMade(bool byComputer, int thread, double position, int sideToMove) override {
    narration_.CutMade(CheckedMode(), byComputer, thread, position, sideToMove);
    Announce(false);
  }

  void Show() { js_show_image(canvas_.data(), canvas_.width(), canvas_.height()); }

  // SET, PLAY or a press: the board is announced when the event set it up anew or cut; a refused
  // SET leaves the board, and what a screen reader is told of it, as they were.
  void UserEvent(bool setsUpBoard, const std::function<void()>& handler) {
    narration_.EventStarts(setsUpBoard);
    Route(handler);
    if (narration_.EventEnds() || narration_.CutInEvent()) Announce(true);
  }

  // Runs a handler; an error it lets escape goes to the error box, then the page goes on.
  void Route(const std::function<void()>& handler) {
    try {
      handler();
    } catch (const Exception& e) {
      js_show_message(ErrorText(e.Message()).c_str(), 1);
    } catch (...) {
      js_show_message("", 1);
    }
  }

  Mode CheckedMode() const {
    for (Mode mode : {Mode::UserFirst, Mode::UserSecond})
      if (RadioChecked(mode)) return mode;
    return Mode::TwoPeople;
  }

  const KeyboardCursor& Cursor() {
    if (cursorStale_) {
      cursor_.Follow(game_.board());
      cursorStale_ = false;
    }
    return cursor_;
  }

  // The board's name and description for a screen reader; spoken says the change is news.
  void Announce(bool spoken) {
    const std::string description = narration_.Description(game_.board(), CheckedMode(), Cursor());
    js_announce(narration_.Name().c_str(), description.c_str(), spoken ? 1 : 0);
  }

  PixelRaster canvas_;
  Game game_;
  double ratio_ = 1;
  bool fitted_ = false;
  KeyboardCursor cursor_;
  bool cursorStale_ = true;
  BoardNarration narration_;
};

WebForm* form = nullptr;
std::string boardBits;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void vardel_start(double ratio, const char* decimalSeparator) {
  SetDecimalSeparator(decimalSeparator);
  if (!form) form = new WebForm;
  form->Start(ratio);
}
EMSCRIPTEN_KEEPALIVE void vardel_repaint(double ratio) { form->Repaint(ratio); }
EMSCRIPTEN_KEEPALIVE void vardel_set() { form->Set(); }
EMSCRIPTEN_KEEPALIVE void vardel_play() { form->Play(); }
EMSCRIPTEN_KEEPALIVE void vardel_press(int x, int y) { form->Press(x, y); }
EMSCRIPTEN_KEEPALIVE int vardel_key(int move) { return form->Key(move) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void vardel_cut_at_cursor() { form->CutAtCursor(); }
// The marker as x, y, filled (1 or 0) in the three ints at out; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int vardel_marker(int* out) {
  int x = 0, y = 0;
  bool filled = false;
  if (!form->Marker(x, y, filled)) return 0;
  out[0] = x;
  out[1] = y;
  out[2] = filled ? 1 : 0;
  return 1;
}
// The board's geometry for the tests: OriginX, OriginY, RowSpacing, UnitPixels, ThreadCount.
EMSCRIPTEN_KEEPALIVE void vardel_geometry(int* out) {
  const Board& b = form->board();
  out[0] = b.OriginX;
  out[1] = b.OriginY;
  out[2] = b.RowSpacing;
  out[3] = b.UnitPixels;
  out[4] = b.ThreadCount;
}
// The board as text for the tests (BoardBits.h).
EMSCRIPTEN_KEEPALIVE const char* vardel_board_bits() {
  boardBits = BoardBits(form->board());
  return boardBits.c_str();
}

}  // extern "C"
