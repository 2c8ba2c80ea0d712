// WebForm.cpp — the page's front end: the panel's controls are the page's elements, the board a
// canvas. The page (page.js) calls the exported vardel_* functions for its events; they go to
// the front-end core, and what the core says goes back through the functions of library.js,
// the board's image once per event and only the part of it that changed.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "BoardBits.h"
#include "KeyNames.h"
#include "board/Geometry.h"
#include "draw/PixelRaster.h"
#include "play/BoardDescription.h"
#include "play/FormConstants.h"
#include "play/FrontEndCore.h"
#include "play/Game.h"

// library.js
extern "C" {
void page_start(const char* title, const char* boxTitle, const char* const* editTexts,
                const char* formColour);
char* page_edit_text(int number);
int page_checked_mode();
void page_set_hint(const char* caption);
void page_show_message(int error, const char* text);
void page_set_text(void* pixels, int width, int height, double ratio, int x, int y,
                   const char* text, int r, int g, int b);
void page_text_area(double ratio, int x, int y, const char* text, int* box);
void page_show_image(const void* pixels, int width, int height, int x, int y, int w, int h);
void page_show_marker(int shown, int filled, const double* corners, const std::uint8_t* colours);
void page_board_text(const char* name, const char* description, const char* news);
}

namespace {

// The user's decimal separator, which the page reads from the browser's language (it may give it
// before the game starts).
std::string separator = ".";

// The language of every text, which the page asks for before it starts the game
// (vardel_language); the default's until then.
Language language;

// A text set by the page's fonts into the raster's image, and where it may write.
void SetPageText(PixelRaster& c, int x, int y, const std::string& text, TColor brush) {
  page_set_text(c.data(), c.width(), c.height(), c.ratio(), x, y, text.c_str(), brush.r, brush.g,
                brush.b);
}
PixelRaster::Rect PageTextArea(const PixelRaster& c, int x, int y, const std::string& text) {
  int box[4];
  page_text_area(c.ratio(), x, y, text.c_str(), box);
  return {box[0], box[1], box[2], box[3]};
}

// A first SET on the boxes' first texts, worked out by the rules alone and drawn on a scratch
// raster that shares the board's stroke shapes, its words made as a screen reader would be given
// them, all of it then thrown away: the browser compiles the module's code as it first runs it,
// and loads the texts' faces at the image's density as they are first set, which the player's
// first SET would otherwise pay for, most of 100 ms. Nothing of the player's image, core or
// canvas is touched.
void WarmFirstSet(double ratio, const std::shared_ptr<StrokeShapes>& shapes) {
  SetInput input;  // the boxes' first texts have a point, whatever the user's separator
  for (std::size_t e = 0; e < input.edits.size(); ++e) input.edits[e] = kDefaultEditTexts[e];
  Game game(language);
  PixelRaster scratch(SetPageText, PixelRaster::Packing::Rgba, PageTextArea, shapes);
  scratch.Fit(ratio, kFormColour);
  for (const Happening& happening : game.Button2Click(input))
    if (const auto* drawing = std::get_if<BoardDrawing>(&happening))
      scratch.Draw([drawing](TCanvas& c) { PaintDrawing(*drawing, c); });
  KeyboardCursor cursor;
  cursor.Follow(game.board());
  cursor.Prepare(game.board());
  DescribeBoard(game.board(), Mode::TwoPeople, game.board().Turn, cursor);
}

class WebForm : public FrontEnd {
 public:
  explicit WebForm(double ratio)
      : shapes_(std::make_shared<StrokeShapes>()),
        canvas_(SetPageText, PixelRaster::Packing::Rgba, PageTextArea, shapes_),
        ratio_(ratio),
        core_(*this, language) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", kFormColour.r, kFormColour.g,
                  kFormColour.b);
    page_start(kWindowTitle, kProgramName, kDefaultEditTexts.data(), colour);
    BoardTextChanged(false);
  }

  FrontEndCore& core() { return core_; }

  // The screen's pixel density changed: the board's image is made anew in the form's colour, as
  // a system repaint clears it on the desktop, and the core applies the paint rule.
  void RatioChanged(double ratio) {
    ratio_ = ratio;
    if (!Fitted()) return;
    canvas_.Fit(ratio_, kFormColour);
    core_.AreaCleared({BoardArea()});
  }

  // Readies the board's image, and the code and faces a first SET uses, before any event needs
  // them, one step a call (the page runs each in a task of its own, so that none holds it up for
  // long); returns whether a step remains. First the image is made in the form's colour: its
  // memory is fresh and costs a first SET hundreds of milliseconds at a phone's density
  // otherwise. Then a first SET is worked out and drawn on a scratch raster (WarmFirstSet),
  // which leaves the image as it is. Once an event has drawn, nothing more is readied.
  bool PrepareStep() {
    switch (preparation_) {
      case Preparation::None:
        canvas_.Fit(ratio_, kFormColour);
        preparation_ = Preparation::Fitted;
        return true;
      case Preparation::Fitted:
        WarmFirstSet(ratio_, shapes_);
        preparation_ = Preparation::Done;
        return false;
      case Preparation::Done:
        break;
    }
    return false;
  }

  // The end of an event: what its drawings changed goes to the page's canvas, once.
  void Flush() {
    for (const PixelRaster::Rect& r : canvas_.TakeDamage())
      page_show_image(canvas_.data(), canvas_.width(), canvas_.height(), r.x0, r.y0, r.x1 - r.x0,
                      r.y1 - r.y0);
  }

 private:
  std::string EditText(int number) const override {
    char* text = page_edit_text(number);
    std::string s(text);
    std::free(text);
    return s;
  }
  std::string DecimalSeparator() const override { return separator; }
  Mode CheckedMode() const override { return static_cast<Mode>(page_checked_mode()); }
  void SetHint(const std::string& caption) override { page_set_hint(caption.c_str()); }
  // The page's box is modal but does not hold up this code: a message is always the last thing
  // an event does, so the event ends as the box opens and nothing else can happen until it is
  // closed.
  void ShowMessage(MessageKind kind, const std::string& text) override {
    page_show_message(kind == MessageKind::Error ? 1 : 0, text.c_str());
  }
  void Draw(const std::function<void(TCanvas&)>& paint) override {
    if (!Fitted() || canvas_.ratio() != ratio_) canvas_.Fit(ratio_, kFormColour);
    preparation_ = Preparation::Done;
    canvas_.Draw(paint);
  }
  // Shown at the end of the event (Flush), a repaint's drawing too.
  void ShowBoard() override {}
  void MarkerChanged(const std::optional<Marker>&, const std::optional<Marker>& now) override {
    double corners[12] = {};
    if (now) {
      int k = 0;
      for (const auto& triangle : now->Triangles())
        for (const Marker::Point& p : triangle) {
          corners[k++] = p.x;
          corners[k++] = p.y;
        }
    }
    const std::uint8_t colours[6] = {Marker::kOutline.r, Marker::kOutline.g, Marker::kOutline.b,
                                     Marker::kFill.r,    Marker::kFill.g,    Marker::kFill.b};
    page_show_marker(now ? 1 : 0, now && now->filled ? 1 : 0, corners, colours);
  }
  void BoardTextChanged(bool) override {
    // The live region says only what changed, an event's news or a key's; the whole board stays
    // in the description.
    const std::string& news = core_.BoardNews();
    page_board_text(core_.BoardName().c_str(), core_.BoardDescription().c_str(),
                    news.empty() ? nullptr : news.c_str());
  }

  // How far the image and the first SET are readied (PrepareStep); an event's drawing ends it.
  enum class Preparation { None, Fitted, Done };
  // Whether the board's image has been made.
  bool Fitted() const { return preparation_ != Preparation::None; }

  std::shared_ptr<StrokeShapes> shapes_;  // the board's, shared with the first SET's scratch
  PixelRaster canvas_;
  double ratio_;
  Preparation preparation_ = Preparation::None;
  FrontEndCore core_;
};

WebForm* form = nullptr;
std::string boardBits;

// Runs one of the page's events and shows what it drew.
template <typename Event>
void Dispatch(Event event) {
  event(form->core());
  form->Flush();
}

}  // namespace

extern "C" {

// The page's texts in the language asked for (language.js): before the game starts, the language
// by its code, 1 when there are texts in it (else the default's stay, and 0); then a text by its
// name in that language, and the codes of every language, and each one's own name.
EMSCRIPTEN_KEEPALIVE int vardel_language(const char* code) {
  if (form) return 0;  // the game's texts are made in one language
  const std::optional<Language> asked = LanguageNamed(code);
  language = asked.value_or(Language{});
  return asked ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* vardel_text(const char* name) {
  static constexpr std::pair<std::string_view, MessageId> kPageTexts[] = {
      {"ThreadsCaption", MessageId::ThreadsCaption},
      {"UserFirstCaption", MessageId::UserFirstCaption},
      {"UserSecondCaption", MessageId::UserSecondCaption},
      {"TwoPeopleCaption", MessageId::TwoPeopleCaption},
      {"HowToPlayTitle", MessageId::HowToPlayTitle},
      {"HowToPlay", MessageId::HowToPlay},
      {"Close", MessageId::Close},
      {"LanguageChoice", MessageId::LanguageChoice},
  };
  static std::string text;
  text.clear();
  for (const auto& [key, id] : kPageTexts)
    if (key == name) text = MessageText(id, {}, language);
  return text.c_str();
}
// "code name" for each language, one a line, the default's first; the page's own first of all.
EMSCRIPTEN_KEEPALIVE const char* vardel_languages() {
  static std::string list;
  list = std::string(LanguageCode(language)) + "\n";
  for (const Language each : Languages())
    list += std::string(LanguageCode(each)) + " " + MessageText(MessageId::LanguageName, {}, each) +
            "\n";
  return list.c_str();
}

EMSCRIPTEN_KEEPALIVE void vardel_start(double ratio) {
  if (!form) form = new WebForm(ratio);
}
// The user's decimal separator, which the page reads once the module runs: only reading the
// lengths (SET) needs it, and the page gives it before the first SET.
EMSCRIPTEN_KEEPALIVE void vardel_separator(const char* decimalSeparator) {
  separator = decimalSeparator;
}
// Once the page has started the game, each call in a task of its own until it returns 0.
// What the steps drew is shown once, at the end (an event in between shows it with its own).
EMSCRIPTEN_KEEPALIVE int vardel_prepare() {
  if (form->PrepareStep()) return 1;
  form->Flush();
  return 0;
}
EMSCRIPTEN_KEEPALIVE void vardel_ratio(double ratio) {
  form->RatioChanged(ratio);
  form->Flush();
}
EMSCRIPTEN_KEEPALIVE void vardel_set() {
  Dispatch([](FrontEndCore& core) { core.Set(); });
}
EMSCRIPTEN_KEEPALIVE void vardel_play() {
  Dispatch([](FrontEndCore& core) { core.Play(); });
}
EMSCRIPTEN_KEEPALIVE void vardel_press(int x, int y) {
  Dispatch([x, y](FrontEndCore& core) { core.Press(x, y); });
}
// A key-down on the board, by the key's name; 1 when the board took it.
EMSCRIPTEN_KEEPALIVE int vardel_board_key(const char* name, int repeat) {
  bool taken = false;
  Dispatch([&](FrontEndCore& core) {
    taken = core.BoardKey(KeyNamed(name), repeat ? KeyStroke::Repeat : KeyStroke::Press);
  });
  return taken ? 1 : 0;
}
// Whether a key-down acts anywhere else (a button, a box's OK): a held key acts once.
EMSCRIPTEN_KEEPALIVE int vardel_key_acts(int repeat) {
  return KeyActs(repeat ? KeyStroke::Repeat : KeyStroke::Press) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void vardel_board_focus(int focused) {
  Dispatch([focused](FrontEndCore& core) { core.BoardFocusChanged(focused != 0); });
}
// The board in short, for a player arriving at it (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* vardel_board_summary() {
  static std::string summary;
  summary = form->core().BoardSummary();
  return summary.c_str();
}

// For the tests: the cursor's marker, shown or not, as x, y, filled (1 or 0) in the three ints
// at out, 0 when there is none; the board's geometry (OriginX, OriginY, RowSpacing, UnitPixels,
// ThreadCount); the board as text (BoardBits.h).
EMSCRIPTEN_KEEPALIVE int vardel_marker(int* out) {
  const std::optional<Marker> marker = form->core().MarkerAtCursor();
  if (!marker) return 0;
  out[0] = marker->x;
  out[1] = marker->y;
  out[2] = marker->filled ? 1 : 0;
  return 1;
}
EMSCRIPTEN_KEEPALIVE void vardel_geometry(int* out) {
  const Board& b = form->core().board();
  out[0] = b.OriginX;
  out[1] = b.OriginY;
  out[2] = b.RowSpacing;
  out[3] = b.UnitPixels;
  out[4] = b.ThreadCount;
}
EMSCRIPTEN_KEEPALIVE const char* vardel_board_bits() {
  boardBits = BoardBits(form->core().board());
  return boardBits.c_str();
}

}  // extern "C"
