// web_reference.cpp — what the desktop shows for a scripted game, for the web page's end-to-end
// tests to compare with: the game core behind the desktop's own message boxes (their text, kind
// and title through the presenter seam) and the desktop's canvas (QtCanvas on the desktop's font
// and colours, at ratio 1). It plays the scenarios below with seeded random presses or cursor keys
// and writes, for each, the actions and what must be seen after each one: the hint, the boxes,
// the board's points, the board's spoken name, the cursor; and images of the board as PPM files.
//
//   web_reference OUTPUT_DIR [VARDEL_PROGRAM=Vardel]
#include <QApplication>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BoardBits.h"
#include "KeyNames.h"
#include "board/Geometry.h"
#include "platform/AppTitle.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "platform/QtCanvas.h"
#include "platform/SystemColours.h"
#include "play/FormConstants.h"
#include "play/FrontEndCore.h"
#include "runtime/Conversions.h"
#include "strategy/Nim.h"
#include "support/RandomPresses.h"

namespace {

std::string Json(const std::string& s) {
  std::string out = "\"";
  for (const unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

struct Box {
  bool error;
  std::string title, text;
};

QString titleSource = QStringLiteral("Vardel");

// The desktop's boxes as they would open: kind, title and text.
class CapturingPresenter : public MessagePresenter {
 public:
  std::vector<Box> boxes;
  void Present(MessageKind kind, const std::string&, const std::string& text) override {
    // The title of the desktop program's boxes: the application title of its executable.
    boxes.push_back(
        {kind == MessageKind::Error, ApplicationTitleFor(titleSource).toStdString(), text});
  }
};

// The desktop's form as far as the core and a screen reader see it, without the window: the
// desktop's own front-end core behind the desktop's canvas and message boxes.
class ReferenceForm : public FrontEnd {
 public:
  ReferenceForm() : canvas_(FormFont(QStringLiteral("Tahoma"), 11), clWindowText()), core_(*this) {
    canvas_.Fit(1, clBtnFace());
  }

  std::array<std::string, 8> edits = DefaultEdits();
  Mode mode = Mode::TwoPeople;
  std::string separator = ".";
  std::string hint;

  FrontEndCore& core() { return core_; }
  const QImage& image() const { return canvas_.Image(); }

 private:
  static std::array<std::string, 8> DefaultEdits() {
    std::array<std::string, 8> e;
    for (int i = 0; i < 8; ++i) e[i] = kDefaultEditTexts[i];
    return e;
  }
  std::string EditText(int number) const override { return edits.at(number - 1); }
  std::string DecimalSeparator() const override { return separator; }
  Mode CheckedMode() const override { return mode; }
  void SetHint(const std::string& caption) override { hint = caption; }
  void ShowMessage(MessageKind kind, const std::string& text) override {
    ::ShowMessage(kind, text);
  }
  void Draw(const std::function<void(TCanvas&)>& paint) override { canvas_.Draw(paint); }
  void ShowBoard() override {}
  void MarkerChanged(const std::optional<Marker>&, const std::optional<Marker>&) override {}
  void BoardTextChanged(bool) override {}

  QtCanvas canvas_;
  FrontEndCore core_;
};

const char* kKeyNames[] = {"ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
                           "Home",    "End",       "PageUp",    "PageDown"};

class Scenario {
 public:
  Scenario(const std::string& dir, const std::string& name, CapturingPresenter& boxes)
      : dir_(dir), name_(name), boxes_(boxes), out_(dir + "/" + name + ".jsonl") {}

  ReferenceForm& form() { return form_; }

  void Edits(const std::array<std::string, 8>& edits) {
    form_.edits = edits;
    std::string line = "{\"do\":\"edits\",\"edits\":[";
    for (int i = 0; i < 8; ++i) line += (i ? "," : "") + Json(edits[i]);
    out_ << line << "]}\n";
  }
  void Mode(::Mode mode) {
    form_.mode = mode;
    out_ << "{\"do\":\"mode\",\"mode\":" << static_cast<int>(mode) << "}\n";
  }
  void Set(bool image = false) {
    form_.core().Set();
    Write("{\"do\":\"set\"", image);
  }
  void Play(bool image = false) {
    form_.core().Play();
    Write("{\"do\":\"play\"", image);
  }
  void Press(int x, int y, bool image = false) {
    form_.core().Press(x, y);
    Write("{\"do\":\"press\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y), image);
  }
  void Key(const char* name) {
    form_.core().BoardKey(KeyNamed(name), KeyStroke::Press);
    Write(std::string("{\"do\":\"key\",\"key\":\"") + name + "\"", false);
  }
  void Cut(bool image = false) {
    form_.core().BoardKey(Key::Enter, KeyStroke::Press);
    Write("{\"do\":\"key\",\"key\":\"Enter\"", image);
  }
  bool ended() const { return ended_; }

 private:
  void Write(std::string line, bool image) {
    line += ",\"expect\":{\"hint\":" + Json(form_.hint) +
            ",\"board\":" + Json(BoardBits(form_.core().board())) +
            ",\"name\":" + Json(form_.core().BoardName()) + ",\"boxes\":[";
    for (std::size_t k = 0; k < boxes_.boxes.size(); ++k) {
      const Box& b = boxes_.boxes[k];
      line += (k ? "," : "") + std::string("{\"error\":") + (b.error ? "true" : "false") +
              ",\"title\":" + Json(b.title) + ",\"text\":" + Json(b.text) + "}";
    }
    line += "]";
    for (const Box& b : boxes_.boxes)
      if (b.text.find("win!!") != std::string::npos) ended_ = true;
    boxes_.boxes.clear();
    const Board& board = form_.core().board();
    if (const std::optional<Marker> marker = form_.core().MarkerAtCursor())
      line += ",\"cursor\":[" + std::to_string(marker->x) + "," + std::to_string(marker->y) + "," +
              (marker->filled ? "1" : "0") + "]";
    if (image) {
      const std::string file = name_ + "-" + std::to_string(++images_) + ".ppm";
      WritePpm(dir_ + "/" + file, form_.image());
      line += ",\"image\":" + Json(file) + ",\"regions\":" + Regions(board);
    }
    out_ << line << "}}\n";
  }
  // Boxes around the crosses and the texts of the board, where the two front ends may differ:
  // [x0, y0, x1, y1] with x1, y1 exclusive, in logical pixels.
  static std::string Regions(const Board& board) {
    auto box = [](int x0, int y0, int x1, int y1) {
      return "[" + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) + "," +
             std::to_string(y1) + "]";
    };
    std::string crosses;
    for (int i = 0; i < board.ThreadCount; ++i) {
      const std::vector<double>& p = board.CutPoints[i];
      const int y = board.RowY(i);
      for (std::size_t j = 1; j + 1 < p.size(); ++j) {
        const Extended X = board.PixelX(p[j]);
        crosses +=
            (crosses.empty() ? "" : ",") + box(Trunc(X - kCrossHalf) - 4, y - kCrossHalf - 4,
                                               Trunc(X + kCrossHalf) + 5, y + kCrossHalf + 5);
      }
    }
    const int labelX = board.OriginX + board.UnitPixels + kScaleLabelGap;
    // The Japanese label's glyphs reach above its box on the desktop.
    const std::string text = box(labelX, board.OriginY - 9, labelX + 60, board.OriginY + 15) + "," +
                             box(kNimRowX, kNimRowY, kClientWidth - 1, kNimRowY + 20);
    return "{\"crosses\":[" + crosses + "],\"text\":[" + text + "]}";
  }
  static void WritePpm(const std::string& path, const QImage& image) {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << image.width() << " " << image.height() << "\n255\n";
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        const char rgb[3] = {static_cast<char>(qRed(p)), static_cast<char>(qGreen(p)),
                             static_cast<char>(qBlue(p))};
        f.write(rgb, 3);
      }
  }

  std::string dir_, name_;
  CapturingPresenter& boxes_;
  ReferenceForm form_;
  std::ofstream out_;
  int images_ = 0;
  bool ended_ = false;
};

// Presses like a player's: mostly inside a random piece of a random row, sometimes anywhere
// along it or off it, until the game ends.
void PlayByMouse(Scenario& s, std::uint64_t seed) {
  Rng rng(seed);
  int presses = 0;
  while (!s.ended() && presses < 400) {
    const Pixel press = PlayerLikePress(rng, s.form().core().board());
    ++presses;
    s.Press(press.x, press.y, presses == 3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: web_reference OUTPUT_DIR [VARDEL_PROGRAM]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  RegisterFontSubstitutes();
  QApplication::setFont(FormFont(QStringLiteral("Tahoma"), 11));
  const std::string dir = argv[1];
  if (argc > 2) titleSource = QString::fromLocal8Bit(argv[2]);
  CapturingPresenter boxes;
  SetMessagePresenter(&boxes);

  {  // Two people by mouse on the default lengths.
    Scenario s(dir, "mouse-two-people", boxes);
    s.Set(true);
    s.Play(true);
    PlayByMouse(s, 11);
  }
  {  // Against the computer, the user first, on lengths of one's own.
    Scenario s(dir, "mouse-user-first", boxes);
    s.Edits({"4", "9.25", "3", "12.5", "7", "", "", ""});
    s.Mode(Mode::UserFirst);
    s.Set(true);  // the board as first set: a page readying its first SET leaves nothing on it
    s.Play();
    PlayByMouse(s, 22);
  }
  {  // The computer first, on seven threads.
    Scenario s(dir, "mouse-user-second", boxes);
    s.Edits({"7", "5.5", "8", "10.75", "3.5", "6", "14", "2.5"});
    s.Mode(Mode::UserSecond);
    s.Set();
    s.Play();
    PlayByMouse(s, 33);
  }
  {  // Refused SETs in mid-game: no number, a thread count out of range, a length too long; they
     // leave the board and its last cut as they were. Then one accepted.
    Scenario s(dir, "refused-set", boxes);
    s.Set();
    s.Play();
    const Board& b = s.form().core().board();
    s.Press(b.OriginX + 3 * b.UnitPixels, b.RowY(0));
    s.Edits({"5", "7.5", "4.5", "abc", "11.5", "13.5", "9.5", "5.5"});
    s.Set();
    s.Edits({"9", "7.5", "4.5", "6.5", "11.5", "13.5", "9.5", "5.5"});
    s.Set();
    s.Edits({"2", "1000", "4.5", "", "", "", "", ""});
    s.Set();
    s.Edits({"2", "3", "4.5", "", "", "", "", ""});
    s.Set(true);
  }
  {  // By keys alone, the user first: cursor keys picked at random, a cut now and then.
    Scenario s(dir, "keys-user-first", boxes);
    s.Mode(Mode::UserFirst);
    s.Set();
    s.Play();
    Rng rng(44);
    for (int k = 0; k < 600 && !s.ended(); ++k) {
      if (rng.Uniform(0, 3) == 0)
        s.Cut(k == 12);
      else
        s.Key(kKeyNames[rng.Uniform(0, 7)]);
    }
  }
  {  // A comma locale: lengths with commas; a point is refused, and the message says so.
    Scenario s(dir, "comma-locale", boxes);
    s.form().separator = ",";
    s.Edits({"3", "7.5", "4,5", "6,25", "", "", "", ""});
    s.Set();
    s.Edits({"3", "7,5", "4,5", "6,25", "", "", "", ""});
    s.Set();
    s.Play();
    PlayByMouse(s, 55);
  }
  std::printf("form colour %s text colour %s\n", clBtnFace().name().toStdString().c_str(),
              clWindowText().name().toStdString().c_str());
  return 0;
}
