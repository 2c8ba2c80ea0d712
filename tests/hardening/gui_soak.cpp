// gui_soak.cpp — a bounded soak of the real form, meant for a sanitizer build on the offscreen
// platform: random presses and double clicks on the board, typing (markup, commas, long pastes)
// into the edit boxes, SET, PLAY, mode switches and repaints, with the message boxes recorded and
// now and then shown for real and dismissed. Fails when one of the program's handlers (every
// action but a paste, which the line edit handles alone) takes longer than a second, or
// when the heap in use grows after the first minute by more than a small allowance;
// AddressSanitizer, UBSan and LeakSanitizer (at exit) fail it on any report.
//
//   VARDEL_SOAK_SECONDS  length of the run (default 120)
//   VARDEL_SOAK_SEED     seed of the random actions (default: from the clock; printed)
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"

namespace {

constexpr qint64 kSlowActionMs = 1000;
constexpr std::size_t kLongestRealBoxText = 4096;
// Allowed growth of the heap in use from the second half of the first minute to the last half
// minute, each the median of its samples (a long paste's copies come and go): Qt's caches (glyphs,
// text layouts) still settling. A leak of 100 bytes per action exceeds it over the minute between
// them. The resident memory is only reported: the sanitizers' allocator keeps freed memory in its
// quarantine and free lists, and it climbs by 10 to 20 MiB over two minutes with the heap flat.
constexpr long kGrowthAllowanceKb = 4 * 1024;

// The bytes allocated and not yet freed, as the AddressSanitizer allocator counts them (this
// program is built only with the sanitizers).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
long HeapInUseKb() { return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024); }

long Median(std::vector<long> samples) {
  const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Records every box; every so often shows the real one and dismisses it from a timer, by its
// OK button, Return or Escape.
class SoakPresenter : public MessagePresenter {
 public:
  SoakPresenter(std::mt19937& random) : random_(random) {}

  void Present(MessageKind kind, const std::string& title, const std::string& text) override {
    ++recorded;
    // A box quoting all 32,767 characters an edit box holds takes a third of a second to lay
    // out in a plain build and several times that under the sanitizers; those are recorded only
    // (tests/app/plain_text_test.cpp shows such a box).
    if (real_ == nullptr || text.size() > kLongestRealBoxText || random_() % 8 != 0) return;
    ++shownForReal;
    const int how = static_cast<int>(random_() % 3);
    QTimer::singleShot(0, [how] { Dismiss(how); });
    real_->Present(kind, title, text);
  }

  void SetReal(MessagePresenter* real) { real_ = real; }
  long recorded = 0, shownForReal = 0;

 private:
  static void Dismiss(int how) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {  // not open yet
      QTimer::singleShot(0, [how] { Dismiss(how); });
      return;
    }
    if (how == 0)
      box->button(QMessageBox::Ok)->click();
    else
      QTest::keyClick(box, how == 1 ? Qt::Key_Return : Qt::Key_Escape);
  }

  std::mt19937& random_;
  MessagePresenter* real_ = nullptr;
};

class Soak {
 public:
  Soak(TForm1& form, std::mt19937& random) : form_(form), random_(random) {}

  // Runs one random action; returns its name. The clock runs from the first event the action
  // sends, so the time the soak spends making up a long paste is not counted.
  const char* Step() {
    clock.start();
    const int pick = Pick(100);
    if (pick < 35) return Press();
    if (pick < 55) return Type();
    if (pick < 58) return Paste();
    if (pick < 66) return ValidSetup();
    if (pick < 76) return Click(form_.Button2, "SET");
    if (pick < 84) return Click(form_.Button1, "PLAY");
    if (pick < 92) return Click(form_.RadioButtons[Pick(3)], "mode");
    form_.repaint();
    return "repaint";
  }

  long pastedChars = 0;
  QElapsedTimer clock;
  qint64 longestKeyMs = 0;  // typing: the longest single key

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  const char* Press() {
    const Board& board = form_.board();
    QPoint at(Pick(1000) - 50, Pick(600) - 50);   // anywhere, panel and outside included
    if (board.ThreadCount > 0 && Pick(4) != 0) {  // most presses near a thread
      const int i = Pick(board.ThreadCount);
      at = QPoint(board.OriginX - 5 + Pick(760), board.RowY(i) - 15 + Pick(31));
    }
    const Qt::MouseButton button = Pick(5) == 0 ? Qt::RightButton : Qt::LeftButton;
    // Through the window, which hands a press to the widget under it, as the system does.
    QWindow* window = form_.windowHandle();
    if (Pick(6) == 0) {
      QTest::mouseDClick(window, button, Qt::NoModifier, at);
      return "double click";
    }
    QTest::mouseClick(window, button, Pick(8) == 0 ? Qt::ShiftModifier : Qt::NoModifier, at);
    return "press";
  }

  QString Typed() {
    static const char* const kTexts[] = {
        "<b>X</b>",
        "<img src=\"/usr/share/pixmaps/debian-logo.png\">",
        "<table><tr><td><table><tr><td><table><tr><td>1</td></tr></table></td></tr></table>"
        "</td></tr></table>",
        "&amp;&lt;",
        "7,5",
        "1e400",
        "-3",
        " 2",
        "$7",
        "0",
        "8",
        "abc",
        "100",
        "100.5",
        "1E-7",
        "99999999999",
        "７",
        "3.0",
        "",
    };
    if (Pick(3) == 0) return QString::number(1 + Pick(100)) + (Pick(2) ? ".5" : ".25");
    if (Pick(3) == 0) return QString::number(Pick(9));
    return QString::fromUtf8(kTexts[Pick(std::size(kTexts))]);
  }

  QLineEdit* AnyEdit() { return form_.Edits[Pick(8)]; }

  // A line edit keeps every character typed, pasted or removed for its undo, one command each
  // and never trimmed, until its text is set: after tens of millions of characters that is
  // megabytes of growth that is Qt's by design, not a leak of the program's. Setting the same
  // text drops it (and leaves the cursor at the end, where typing and a paste leave it).
  static void ForgetUndo(QLineEdit* edit) { edit->setText(edit->text()); }

  const char* Type() {
    QLineEdit* edit = AnyEdit();
    edit->setFocus();
    if (Pick(2) == 0) QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);  // replace all
    if (Pick(4) == 0) QTest::keyClick(edit, Qt::Key_Backspace);
    // Key by key; characters beyond ASCII come as key events that carry only their text. Each
    // key is an event of its own, timed on its own.
    longestKeyMs = 0;
    for (const QChar c : Typed()) {
      QElapsedTimer key;
      key.start();
      if (c.unicode() < 128) {
        QTest::keyClick(edit, c.toLatin1());
      } else {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
      }
      longestKeyMs = std::max(longestKeyMs, key.elapsed());
    }
    ForgetUndo(edit);
    return "typing";
  }

  const char* Paste() {
    static const char* const kPieces[] = {"<b>X</b>", "7", ",", "<table><tr><td>", "9", "."};
    QString text;
    const int length = 1000 + Pick(40000);  // beyond the 32,767 an edit box keeps
    const QString piece = QString::fromUtf8(kPieces[Pick(std::size(kPieces))]);
    while (text.size() < length) text += piece;
    QApplication::clipboard()->setText(text);
    QLineEdit* edit = AnyEdit();
    clock.start();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    pastedChars += text.size();
    ForgetUndo(edit);
    return "paste";
  }

  // Sane lengths, so that games are played too.
  const char* ValidSetup() {
    form_.Edits[0]->setText(QString::number(1 + Pick(7)));
    for (int e = 1; e < 8; ++e)
      form_.Edits[e]->setText(QString::number(2 + Pick(30)) + (Pick(2) ? ".5" : ""));
    form_.Edits[1 + Pick(7)]->setText(QString::number(40 + Pick(61)));
    return "valid lengths";
  }

  const char* Click(QAbstractButton* button, const char* name) {
    QTest::mouseClick(button, Qt::LeftButton);
    return name;
  }

  TForm1& form_;
  std::mt19937& random_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  RegisterFontSubstitutes();

  const long seconds = EnvNumber("VARDEL_SOAK_SECONDS", 120);
  const auto seed = static_cast<unsigned>(
      EnvNumber("VARDEL_SOAK_SEED", std::chrono::steady_clock::now().time_since_epoch().count()));
  std::printf("gui_soak: seed %u, %ld s\n", seed, seconds);
  std::mt19937 random(seed);

  SoakPresenter presenter(random);
  presenter.SetReal(SetMessagePresenter(&presenter));  // keeps the real boxes at hand

  int failures = 0;
  {
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
      std::fprintf(stderr, "gui_soak: the form was never exposed\n");
      return 1;
    }
    Soak soak(form, random);
    std::map<std::string, long> counts;
    long events = 0;
    qint64 slowest = 0, slowestPaste = 0;
    std::string slowestAction;
    long peakFirstMinuteKb = 0, residentAtMinuteKb = 0, peakAfterKb = 0;
    const qint64 minuteMs = std::min<qint64>(60000, seconds * 1000 / 2);
    std::vector<long> settledHeapKb, lateHeapKb;  // the first minute's second half; the last half minute
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < seconds * 1000) {
      const char* name = soak.Step();
      QApplication::processEvents();
      const qint64 took = name == std::string("typing") ? soak.longestKeyMs : soak.clock.elapsed();
      ++events;
      ++counts[name];
      if (took > slowest && name != std::string("paste")) {
        slowest = took;
        slowestAction = name;
      }
      if (took > kSlowActionMs / 4)
        std::printf("gui_soak: action %ld (%s) took %lld ms; %ld boxes shown so far\n", events,
                    name, static_cast<long long>(took), presenter.shownForReal);
      // A paste is the line edit's own work, not one of the program's handlers: reported only.
      if (name == std::string("paste")) {
        slowestPaste = std::max(slowestPaste, took);
      } else if (took > kSlowActionMs) {
        std::fprintf(stderr, "gui_soak: action %ld (%s) took %lld ms\n", events, name,
                     static_cast<long long>(took));
        ++failures;
      }
      if (events % 50 == 0) {
        const long kb = ResidentKb();
        const qint64 at = run.elapsed();
        if (at < minuteMs) {
          peakFirstMinuteKb = std::max(peakFirstMinuteKb, kb);
          residentAtMinuteKb = kb;
          if (at >= minuteMs / 2) settledHeapKb.push_back(HeapInUseKb());
        } else {
          peakAfterKb = std::max(peakAfterKb, kb);
        }
        if (at >= seconds * 1000 - minuteMs / 2) lateHeapKb.push_back(HeapInUseKb());
      }
    }
    const long endKb = ResidentKb();
    peakAfterKb = std::max(peakAfterKb, endKb);

    std::printf("gui_soak: %ld events in %lld ms;", events, static_cast<long long>(run.elapsed()));
    for (const auto& [name, count] : counts) std::printf(" %s %ld,", name.c_str(), count);
    std::printf(" %ld chars pasted\n", soak.pastedChars);
    std::printf("gui_soak: %ld message boxes, %ld shown for real and dismissed\n",
                presenter.recorded, presenter.shownForReal);
    std::printf("gui_soak: slowest handler %lld ms (%s), slowest paste %lld ms\n",
                static_cast<long long>(slowest), slowestAction.c_str(),
                static_cast<long long>(slowestPaste));
    std::printf(
        "gui_soak: resident %ld KiB at %lld s (peak %ld KiB), peak after %ld KiB, %ld KiB at the "
        "end\n",
        residentAtMinuteKb, static_cast<long long>(minuteMs / 1000), peakFirstMinuteKb, peakAfterKb,
        endKb);
    // A leak grows the heap to the end.
    if (settledHeapKb.empty() || lateHeapKb.empty()) {
      std::fprintf(stderr, "gui_soak: too few samples of the heap\n");
      ++failures;
    } else {
      const long settled = Median(settledHeapKb), late = Median(lateHeapKb);
      std::printf("gui_soak: heap in use %ld KiB before %lld s, %ld KiB in the last %lld s "
                  "(medians of %zu and %zu samples)\n",
                  settled, static_cast<long long>(minuteMs / 1000), late,
                  static_cast<long long>(minuteMs / 2000), settledHeapKb.size(),
                  lateHeapKb.size());
      if (late > settled + kGrowthAllowanceKb) {
        std::fprintf(stderr, "gui_soak: the heap grew by %ld KiB after the first minute\n",
                     late - settled);
        ++failures;
      }
    }
    if (counts["SET"] == 0 || counts["PLAY"] == 0 || counts["press"] == 0) {
      std::fprintf(stderr, "gui_soak: too few actions of some kind\n");
      ++failures;
    }
  }
  SetMessagePresenter(nullptr);
  std::printf("gui_soak: %s\n", failures ? "FAILED" : "passed");
  return failures ? 1 : 0;
}
