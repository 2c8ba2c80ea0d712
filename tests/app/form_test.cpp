// Drives the real main window headless: its controls, the routing of its events, what it draws,
// and whole games in each mode, with message boxes captured instead of shown.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <memory>

#include "app/Form1.h"
#include "draw/DrawBoard.h"
#include "platform/AppTitle.h"
#include "platform/DesktopIdentity.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "platform/SystemColours.h"
#include "runtime/Exceptions.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingPresenter.h"

namespace {

// Counts the presses that reach a widget itself.
class PressCounter : public QObject {
 public:
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
      ++presses;
    return false;
  }
};

// Records, with each message box, what the board told a screen reader while the box was open.
class BoardReadingPresenter : public MessagePresenter {
 public:
  explicit BoardReadingPresenter(QWidget* board) : board_(board) {}
  void Present(MessageKind, const std::string&, const std::string&) override {
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(board_);
    read << board->text(QAccessible::Name) << board->text(QAccessible::Description);
  }
  QStringList read;

 private:
  QWidget* board_;
};

// What a game leaves behind, to compare a game played with keys with one played with presses.
struct GameRecord {
  QStringList messages;
  std::array<std::vector<double>, kMaxThreads> points;
  int turn = 0;
  QString hint;
  QImage image;
};

}  // namespace

class FormTest : public QObject {
  Q_OBJECT

 private:
  RecordingPresenter messages;
  std::unique_ptr<TForm1> form;

  void Set(const QStringList& texts = {}) {
    for (int e = 0; e < texts.size(); ++e) form->Edits[e]->setText(texts[e]);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
  }
  void Play(Mode mode) {
    form->RadioButton(mode)->setChecked(true);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
  }
  // A press on the board: the board view lies at the form's origin, so its pixels are the form's.
  void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(form->BoardArea, button, Qt::NoModifier, QPoint(x, y));
    QTest::mouseRelease(form->BoardArea, button, Qt::NoModifier, QPoint(x, y));
  }
  // What the window system delivers for a double click: press, release, double click, release.
  void DoubleClick(int x, int y, Qt::MouseButton button) {
    Press(x, y, button);
    const QPointF at(x, y);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, form->BoardArea->mapToGlobal(at), button,
                       button, Qt::ControlModifier);
    QApplication::sendEvent(form->BoardArea, &second);
    QTest::mouseRelease(form->BoardArea, button, Qt::NoModifier, QPoint(x, y));
  }
  // A repaint the window system asks for: the window hidden and shown again is exposed whole.
  void SystemRepaint() {
    form->hide();
    QApplication::processEvents();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
  }
  // What the window system sends when part of a window that stayed on the screen is uncovered.
  void Uncover(const QRect& area) {
    QPaintEvent exposed{QRegion(area)};
    QSpontaneKeyEvent::setSpontaneous(&exposed);
    qApp->notify(form->windowHandle(), &exposed);  // sendEvent would make it the program's own
    QApplication::processEvents();
  }
  QString Hint() const { return form->Label2->text(); }
  const std::vector<double>& Points(int thread) const { return form->board().CutPoints[thread]; }
  QString BoardText(QAccessible::Text t) const {
    return QAccessible::queryAccessibleInterface(form->BoardArea)->text(t);
  }
  QStringList Texts() const {
    QStringList texts;
    for (const ShownMessage& s : messages.shown) texts << QString::fromStdString(s.text);
    return texts;
  }
  // The board image's colour at a logical pixel, at whatever scale the screen has.
  QRgb Pixel(int x, int y) const {
    const QImage& image = form->BoardImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(qFloor(x * ratio), qFloor(y * ratio));
  }
  // Keys go where the keyboard focus is, as the window system sends them.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), modifiers);
  }
  void MakeActive() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }
  // From Edit8, Tab moves on to the board.
  void FocusBoard() {
    MakeActive();
    form->Edits[7]->setFocus(Qt::OtherFocusReason);
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->BoardArea);
  }
  GameRecord Record() const {
    GameRecord r{Texts(), form->board().CutPoints, form->board().Turn, Hint(),
                 form->BoardImage().copy()};
    return r;
  }
  QImage GrabbedBoardArea() const {
    const QImage image = form->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.copy(0, 0, qRound(800 * ratio), qRound(500 * ratio));
  }
  QImage BoardImageArea() const {
    const QImage& image = form->BoardImage();
    const qreal ratio = image.devicePixelRatio();
    return image.copy(0, 0, qRound(800 * ratio), qRound(500 * ratio))
        .convertToFormat(QImage::Format_RGB32);
  }
  QRgb Grabbed(int x, int y) const {
    const QImage image = form->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(qFloor(x * ratio), qFloor(y * ratio));
  }

 private slots:
  void initTestCase() {
    RegisterFontSubstitutes();
    SetMessagePresenter(&messages);
  }
  void init() {
    messages.shown.clear();
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  void controlsStartAsLaidOut() {
    QCOMPARE(form->size(), QSize(900, 500));
    // Centred on the screen, give or take the window frame's margins.
    const QPoint offCentre =
        form->geometry().center() - form->screen()->availableGeometry().center();
    QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2, "not centred");
    QVERIFY(form->windowTitle().contains("Vardel"));
    QVERIFY(form->windowTitle().contains("ver.1.0"));
    QCOMPARE(form->Panel1->geometry(), QRect(800, 0, 100, 500));

    const struct {
      QWidget* control;
      QRect geometry;
      QString text;
      int pixelSize;
    } table[] = {
        {form->Label1, {8, 40, 46, 13}, "糸の本数", 11},
        {form->Label2, {8, 16, 8, 16}, "", 16},
        {form->Button1, {8, 455, 75, 25}, "PLAY", 19},
        {form->RadioButtons[0], {8, 361, 113, 17}, "先手", 11},
        {form->RadioButtons[1], {8, 392, 113, 17}, "後手", 11},
        {form->RadioButtons[2], {8, 424, 113, 17}, "両方", 11},
        {form->Button2, {8, 320, 75, 25}, "SET", 19},
        {form->Edits[0], {8, 59, 50, 31}, "5", 19},
        {form->Edits[1], {8, 111, 50, 24}, "7.5", 13},
        {form->Edits[2], {8, 141, 50, 24}, "4.5", 13},
        {form->Edits[3], {8, 171, 50, 24}, "6.5", 13},
        {form->Edits[4], {8, 201, 50, 24}, "11.5", 13},
        {form->Edits[5], {8, 231, 50, 24}, "13.5", 13},
        {form->Edits[6], {8, 261, 50, 24}, "9.5", 13},
        {form->Edits[7], {8, 288, 50, 24}, "5.5", 13},
    };
    for (const auto& row : table) {
      QCOMPARE(row.control->parentWidget(), form->Panel1);
      QCOMPARE(row.control->geometry(), row.geometry);
      QCOMPARE(row.control->font().pixelSize(), row.pixelSize);
      QString text;
      if (auto* label = qobject_cast<QLabel*>(row.control)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(row.control)) text = button->text();
      if (auto* edit = qobject_cast<QLineEdit*>(row.control)) text = edit->text();
      QCOMPARE(text, row.text);
    }
    QVERIFY(form->Button1->font().bold());
    QVERIFY(form->Button2->font().bold());
    // The form's font is Tahoma (Wine's face) and so are the edit boxes' fonts; the captions in
    // Japanese only and the "ＭＳ ゴシック" controls are set in the installed Japanese Gothic face
    // itself. Each font names one family, which resolves to an installed face.
    QCOMPARE(form->font().family(), QString("Tahoma"));
    QCOMPARE(QFontInfo(form->font()).family(), QString("Tahoma"));
    for (QLineEdit* edit : form->Edits) {
      QCOMPARE(edit->font().families().size(), 1);
      QCOMPARE(QFontInfo(edit->font()).family(), QString("Tahoma"));
    }
    const QWidget* japanese[] = {form->Label1,         form->Label2,          form->Button1,
                                 form->Button2,        form->RadioButtons[0], form->RadioButtons[1],
                                 form->RadioButtons[2]};
    for (const QWidget* control : japanese) {
      QCOMPARE(control->font().families().size(), 1);
      QVERIFY(QFontInfo(control->font()).family().contains("Gothic"));
    }

    QVERIFY(form->RadioButtons[2]->isChecked());
    QVERIFY(!form->RadioButtons[0]->isChecked() && !form->RadioButtons[1]->isChecked());
    QVERIFY(form->RadioButtons[2]->focusPolicy() & Qt::TabFocus);
    QVERIFY(!(form->RadioButtons[0]->focusPolicy() & Qt::TabFocus));
    QVERIFY(!(form->RadioButtons[1]->focusPolicy() & Qt::TabFocus));

    // Tab order: PLAY, the mode buttons, SET, the edit boxes.
    QList<QWidget*> order = {form->Button1, form->RadioButtons[0], form->RadioButtons[1],
                             form->RadioButtons[2], form->Button2};
    for (QLineEdit* e : form->Edits) order << e;
    for (int k = 1; k < order.size(); ++k) {
      QWidget* next = order[k - 1]->nextInFocusChain();
      while (next && !order.contains(next)) next = next->nextInFocusChain();
      QCOMPARE(next, order[k]);
    }
  }

  void boardAreaStaysEmptyUntilSet() {
    form->repaint();
    const QColor face = clBtnFace();
    QVERIFY(form->BoardImage().isNull());
    QCOMPARE(QColor(Grabbed(400, 250)), face);
    // Once the first frame is out the board image is made, all in the form's colour.
    QApplication::processEvents();
    const QImage& image = form->BoardImage();
    QVERIFY(!image.isNull());
    QCOMPARE(image.devicePixelRatio(), form->devicePixelRatioF());
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (QColor(image.pixel(x, y)) != face) QFAIL("the board image is not all form colour");
    form->repaint();
    QCOMPARE(QColor(Grabbed(400, 250)), face);
    Press(208, 355);  // not playing: nothing happens
    QVERIFY(messages.shown.empty());
  }

  void titleFollowsTheExecutableName() {
    const struct {
      const char* path;
      const char* title;
    } cases[] = {{"/usr/bin/Vardel", "Vardel"}, {"C:/Games/Vardel.exe", "Vardel"},
                 {"VARDEL", "Vardel"},          {"/opt/VARDEL.EXE", "Vardel"},
                 {"my.game.bin", "my"},         {"./Mygame", "Mygame"},
                 {"/x/ÉCOLE.app", "École"},     {"/x/.hidden", ""}};
    for (const auto& c : cases)
      QCOMPARE(ApplicationTitleFor(QString::fromUtf8(c.path)), QString::fromUtf8(c.title));
    QCOMPARE(ApplicationTitle(), QString("form_tests"));
  }

  void windowsCarryTheDesktopEntrysIdAndIcon() {
    UseDesktopIdentity();
    QCOMPARE(QGuiApplication::desktopFileName(), QString("io.github.vardel.Vardel"));
    // The icon is the built-in SVG, drawn at any size by Qt's SVG plugin.
    const QImage icon = form->windowIcon().pixmap(QSize(48, 48)).toImage();
    QVERIFY(!icon.isNull());
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x) opaque += qAlpha(icon.pixel(x, y)) == 255;
    QVERIFY2(opaque > icon.width() * icon.height() / 4, "the icon draws next to nothing");
  }

  // The real boxes, looked at while they are open: beside the whole title there is room for a
  // title bar's buttons, and the text, the icon and the one OK button are as they always were.
  void realBoxesAreWideEnoughForTheirTitle() {
    SetMessagePresenter(nullptr);
    const auto restore = qScopeGuard([this] { SetMessagePresenter(&messages); });
    struct Seen {
      QString title, text;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      qsizetype buttons = 0;
      bool ok = false;
      int width = 0, titleWidth = 0;
    };
    const auto look = [](Seen& seen) {
      QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {box->windowTitle(),
                box->text(),
                box->icon(),
                box->buttons().size(),
                box->button(QMessageBox::Ok) != nullptr,
                box->width(),
                QFontMetrics(box->font()).horizontalAdvance(box->windowTitle())};
        box->accept();
      });
    };
    Seen plain, error;
    look(plain);
    ShowMessage("糸の個数は１～７");
    look(error);
    ShowError(std::make_exception_ptr(EConvertError("'abc' は整数ではありません")));

    QCOMPARE(plain.title, QString("form_tests"));
    QCOMPARE(plain.text, QString("糸の個数は１～７"));
    QCOMPARE(plain.icon, QMessageBox::NoIcon);
    QCOMPARE(error.text, QString("'abc' は整数ではありません."));
    QCOMPARE(error.icon, QMessageBox::Critical);
    for (const Seen& seen : {plain, error}) {
      QCOMPARE(seen.buttons, qsizetype(1));
      QVERIFY(seen.ok);
      QVERIFY2(seen.width >= seen.titleWidth + 150,
               qPrintable(QString("%1 px wide, title %2 px").arg(seen.width).arg(seen.titleWidth)));
    }
  }

  void errorDisplayAddsAFullStopAfterALetterOrDigit() {
    const struct {
      const char* message;
      const char* shown;
    } cases[] = {{"'abc' は整数ではありません", "'abc' は整数ではありません."},
                 {"Disk full", "Disk full."},
                 {"Code 7", "Code 7."},
                 {"Done.", "Done."},
                 {"Stop!", "Stop!"},
                 {"a-", "a-"},
                 {"", ""}};
    for (const auto& c : cases)
      QCOMPARE(QString::fromStdString(ErrorDisplayText(c.message)), QString::fromUtf8(c.shown));
  }

  void aBadCountShowsTheErrorDisplayAndTheWindowGoesOn() {
    Set({"abc"});
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown[0].kind, MessageKind::Error);
    QCOMPARE(QString::fromStdString(messages.shown[0].title), QString("form_tests"));
    QCOMPARE(QString::fromStdString(messages.shown[0].text),
             QString("'abc' は整数ではありません."));
    Set({"5"});
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(form->board().ThreadCount, 5);
  }

  void setMessagesArePlainBoxes() {
    Set({"8"});
    Set({"5", "7.5", "4.5", "150", "11.5", "200"});
    Set({"2", "150", "abc"});
    QCOMPARE(Texts(), QStringList({"糸の個数は１～７", "Edit4 の値150が大きすぎます。",
                                   "'abc' は浮動小数点数ではありません."}));
    QCOMPARE(messages.shown[0].kind, MessageKind::Plain);
    QCOMPARE(messages.shown[1].kind, MessageKind::Plain);
    QCOMPARE(messages.shown[2].kind, MessageKind::Error);
    QCOMPARE(form->board().ThreadCount, 0);  // nothing stored by a refused SET
  }

  void pressesOnThePanelNeverReachTheBoard() {
    PressCounter counter;
    form->BoardArea->installEventFilter(&counter);
    QTest::mousePress(form->Panel1, Qt::LeftButton, {}, QPoint(50, 5));
    QTest::mousePress(form->Label1, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(form->RadioButtons[0], Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(form->Edits[3], Qt::LeftButton);
    QVERIFY(form->RadioButtons[0]->isChecked());
    // Through the window, as the system delivers them: the panel's side and the board's side.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, QPoint(850, 5));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, QPoint(801, 250));
    QCOMPARE(counter.presses, 0);
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, Qt::ShiftModifier, QPoint(400, 30));
    QTest::mouseClick(form->windowHandle(), Qt::MiddleButton, {}, QPoint(10, 490));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, QPoint(799, 499));
    QCOMPARE(counter.presses, 3);
    form->BoardArea->removeEventFilter(&counter);
  }

  void anyButtonCutsAndADoubleClickCutsTwice() {
    Set();
    Play(Mode::TwoPeople);
    Press(57, 142, Qt::RightButton);
    QCOMPARE(Points(0), (std::vector<double>{0, 1, 7.5}));
    QCOMPARE(form->board().Turn, 1);
    // The second press of the double click lies 0.10 below the first cut: the end rule cuts again.
    DoubleClick(208, 355, Qt::MiddleButton);
    QCOMPARE(Points(3), (std::vector<double>{0, 2.3977272727272725, 3.3977272727272725, 11.5}));
    QCOMPARE(form->board().Turn, 1);
  }

  void setDrawsTheBoardOnWhiteAndARepaintClearsIt() {
    Set();
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    QCOMPARE(Pixel(500, 30), white);
    QCOMPARE(Pixel(50, 71), qRgb(255, 0, 0));  // the reference bar
    // Thread 3's ticks stand at 146 and 263, not at the neighbouring columns.
    for (int x : {88, 146, 205, 263, 322}) {
      QCOMPARE(Pixel(x, 276), black);
      QCOMPARE(Pixel(x - 1, 276), white);
      QCOMPARE(Pixel(x + 1, 276), white);
    }
    QCOMPARE(Pixel(381, 284), black);  // the thread line's end
    QCOMPARE(Pixel(390, 284), white);

    // Paints the program asks for itself, grabs and renders of the window show the image and
    // never change it.
    const QImage drawn = form->BoardImage().copy();
    form->repaint();
    form->BoardArea->repaint();
    form->update();
    QApplication::processEvents();
    QCOMPARE(QColor(Grabbed(146, 276)), QColor(black));
    QImage rendered(form->size(), QImage::Format_RGB32);
    form->render(&rendered);
    QCOMPARE(QColor(rendered.pixel(146, 276)), QColor(black));
    QVERIFY(form->BoardImage() == drawn);

    SystemRepaint();  // not playing, so the form's colour shows
    QCOMPARE(QColor(Pixel(500, 30)), clBtnFace());
    QCOMPARE(QColor(Grabbed(146, 276)), clBtnFace());
  }

  void tickMarksCoverExactlyTheirDevicePixels() {
    Set();
    const QImage& image = form->BoardImage();
    const int ratio = qRound(image.devicePixelRatio());
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    const int y = 276 * ratio;
    for (int x : {87, 145, 203, 261, 319, 377}) {  // thread 1's ticks, row at 142
      const int yTick = 136 * ratio;
      QCOMPARE(image.pixel(x * ratio - 1, yTick), white);
      for (int k = 0; k < ratio; ++k) QCOMPARE(image.pixel(x * ratio + k, yTick), black);
      QCOMPARE(image.pixel((x + 1) * ratio, yTick), white);
    }
    QCOMPARE(image.pixel(146 * ratio, y), black);
    QCOMPARE(image.pixel(147 * ratio, y), white);
  }

  void thinLinesHaveOneDeviceWidthAtAnyScale() {
    Set();
    RecordingCanvas recorded;
    DrawBoard(form->board(), recorded);
    const QImage& image = form->BoardImage();
    const qreal ratio = image.devicePixelRatio();
    const int width = qMax(1, qRound(ratio));
    const auto black = [&](int dx, int dy) { return image.pixel(dx, dy) == qRgb(0, 0, 0); };
    // The device pixels through the middle of a logical pixel.
    const auto device = [ratio](int logical) { return qFloor((logical + 0.5) * ratio); };
    // The black run across a line, searched within two logical pixels of where it should lie;
    // `along` picks the device pixel on the line, `across` the one across it.
    const auto run = [&](int expected, auto pixelAt) {
      int first = -1, count = 0;
      for (int d = qFloor((expected - 2) * ratio); d < qCeil((expected + 3) * ratio); ++d)
        if (pixelAt(d)) {
          if (first < 0) first = d;
          ++count;
        } else if (first >= 0) {
          break;
        }
      return std::pair{first, count};
    };

    struct Line {
      int x0, y0, x1, y1;
    };
    std::vector<Line> threads, ticks;
    int pen = 1, x = 0, y = 0;
    for (const CanvasCall& call : recorded.calls) {
      if (call.kind == CanvasCall::Kind::PenWidth) pen = call.a;
      if (call.kind == CanvasCall::Kind::MoveTo) x = call.a, y = call.b;
      if (call.kind == CanvasCall::Kind::LineTo) {
        if (pen == 1) (y == call.b ? threads : ticks).push_back({x, y, call.a, call.b});
        x = call.a, y = call.b;
      }
    }
    QCOMPARE(threads.size(), std::size_t(5));
    QCOMPARE(ticks.size(), std::size_t(6 + 3 + 5 + 10 + 12));

    int checked = 0;
    for (const Line& t : threads)
      for (int lx = t.x0; lx <= t.x1; ++lx) {
        const bool onTick = std::any_of(ticks.begin(), ticks.end(), [&](const Line& k) {
          return k.y0 < t.y0 && t.y0 < k.y1 && qAbs(k.x0 - lx) <= 1;
        });
        if (onTick) continue;
        const auto [first, count] = run(t.y0, [&](int d) { return black(device(lx), d); });
        QVERIFY2(count == width && qAbs(first - t.y0 * ratio) <= 1,
                 qPrintable(QString("thread row %1 at x %2: %3 device pixels from %4")
                                .arg(t.y0)
                                .arg(lx)
                                .arg(count)
                                .arg(first)));
        ++checked;
      }
    for (const Line& k : ticks)
      for (int ly = k.y0; ly <= k.y1; ++ly) {
        if (qAbs(ly - (k.y0 + k.y1) / 2) <= 1) continue;  // where the thread line crosses
        const auto [first, count] = run(k.x0, [&](int d) { return black(d, device(ly)); });
        QVERIFY2(count == width && qAbs(first - k.x0 * ratio) <= 1,
                 qPrintable(QString("tick at x %1, y %2: %3 device pixels from %4")
                                .arg(k.x0)
                                .arg(ly)
                                .arg(count)
                                .arg(first)));
        ++checked;
      }
    QVERIFY(checked > 1500);
  }

  void controlsHaveSpokenNames() {
    const auto name = [](QWidget* w) {
      return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    QCOMPARE(name(form->Edits[0]), QString("Number of threads"));
    for (int e = 1; e < 8; ++e)
      QCOMPARE(name(form->Edits[e]), QString("Length of thread %1").arg(e));
    QCOMPARE(name(form->Button2), QString("SET"));
    QCOMPARE(name(form->Button1), QString("PLAY"));
    QCOMPARE(name(form->RadioButtons[0]), QString("先手"));
    QCOMPARE(name(form->RadioButtons[1]), QString("後手"));
    QCOMPARE(name(form->RadioButtons[2]), QString("両方"));
    QVERIFY(!QAccessible::queryAccessibleInterface(form->RadioButtons[1])
                 ->text(QAccessible::Description)
                 .isEmpty());
    Set();
    Play(Mode::TwoPeople);
    QCOMPARE(name(form->Label2), QString("Position value 2"));
  }

  void playDrawsOnYellowAndRepaintsRedrawIt() {
    Set();
    Play(Mode::UserSecond);
    const QRgb yellow = qRgb(255, 255, 0);
    QCOMPARE(Pixel(500, 30), yellow);
    QCOMPARE(Pixel(203, 142), qRgb(0, 0, 255));  // the computer's cut at x 203.57
    SystemRepaint();
    QCOMPARE(Pixel(500, 30), yellow);
    QCOMPARE(Pixel(203, 142), qRgb(0, 0, 255));
    QCOMPARE(Grabbed(500, 30), yellow);
  }

  void computerOpensInSecondMode() {
    Set();
    Play(Mode::UserSecond);
    QCOMPARE(Points(0), (std::vector<double>{0, 3.2142857142857144, 7.5}));
    QCOMPARE(form->board().Turn, 1);
    QCOMPARE(Hint(), QString("0"));
    QVERIFY(messages.shown.empty());
  }

  void userFirstThenTheComputerAnswers() {
    Set();
    Play(Mode::UserFirst);
    QCOMPARE(form->board().Turn, 0);
    QCOMPARE(Hint(), QString("2"));
    Press(208, 355);
    QCOMPARE(Points(3), (std::vector<double>{0, 3.3977272727272725, 11.5}));
    QCOMPARE(Points(4), (std::vector<double>{0, 1.0384615384615385, 13.5}));
    QCOMPARE(form->board().Turn, 0);
    QCOMPARE(Hint(), QString("2"));
    QVERIFY(messages.shown.empty());
  }

  void endsOfGames_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QPoint>>("presses");
    QTest::addColumn<int>("switchToAfterFirst");  // -1: no switch
    QTest::addColumn<QString>("hintAtPlay");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("turnAtEnd");
    QTest::addColumn<QString>("hintAtEnd");

    QTest::newRow("the user wins")
        << "3.5" << int(Mode::UserFirst) << QList<QPoint>{{399, 332}} << -1 << "2"
        << "Congratulation!! You win!!" << 0 << "2";
    QTest::newRow("the computer wins at PLAY")
        << "2.5" << int(Mode::UserSecond) << QList<QPoint>{} << -1 << "1"
        << "Computer win!!" << 0 << "1";
    QTest::newRow("the computer's reply wins")
        << "4.5" << int(Mode::UserFirst) << QList<QPoint>{{60, 332}} << -1 << "3"
        << "Computer win!!" << 1 << "3";
    QTest::newRow("two people") << "3.5" << int(Mode::TwoPeople)
                                << QList<QPoint>{{57, 332}, {505, 332}} << -1 << "2"
                                << "Congratulation!! 後手 win!!" << 1 << "1";
    QTest::newRow("switch to 先手 before the last cut")
        << "3.5" << int(Mode::TwoPeople) << QList<QPoint>{{57, 332}, {505, 332}}
        << int(Mode::UserFirst) << "2"
        << "Computer win!!" << 1 << "1";
    QTest::newRow("switch to 先手 and the computer ends it")
        << "4.5" << int(Mode::TwoPeople) << QList<QPoint>{{60, 332}, {195, 332}}
        << int(Mode::UserFirst) << "3"
        << "Congratulation!! You win!!" << 0 << "2";
  }

  void endsOfGames() {
    QFETCH(QString, length);
    QFETCH(int, mode);
    QFETCH(QList<QPoint>, presses);
    QFETCH(int, switchToAfterFirst);
    QFETCH(QString, hintAtPlay);
    QFETCH(QString, message);
    QFETCH(int, turnAtEnd);
    QFETCH(QString, hintAtEnd);

    Set({"1", length});
    form->RadioButton(Mode(mode))->setChecked(true);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    if (Mode(mode) != Mode::UserSecond) QCOMPARE(Hint(), hintAtPlay);
    for (int k = 0; k < presses.size(); ++k) {
      Press(presses[k].x(), presses[k].y());
      if (k == 0 && switchToAfterFirst >= 0) {
        QRadioButton* other = form->RadioButton(Mode(switchToAfterFirst));
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(6, 8));
        QVERIFY(other->isChecked());
      }
    }
    QCOMPARE(Texts(), QStringList{message});
    QCOMPARE(messages.shown[0].kind, MessageKind::Plain);
    QCOMPARE(QString::fromStdString(messages.shown[0].title), QString("form_tests"));
    QCOMPARE(form->board().Turn, turnAtEnd);
    QCOMPARE(Hint(), hintAtEnd);
    QVERIFY(form->board().Playing);

    // After the end, presses inside the pieces cut nothing and say nothing.
    const auto before = Points(0);
    for (int x : {40, 100, 250, 400, 500, 600}) Press(x, 332);
    QCOMPARE(Points(0), before);
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(form->board().Turn, turnAtEnd);

    // PLAY on the finished board restarts the turn order and finds nothing to cut.
    Play(Mode::TwoPeople);
    QCOMPARE(form->board().Turn, 0);
    QCOMPARE(Hint(), QString("0"));
    QCOMPARE(messages.shown.size(), std::size_t(1));
  }

  void twoPeopleSeeTheValueAfterEachCut() {
    Set({"1", "3.5"});
    Play(Mode::TwoPeople);
    Press(57, 332);
    QCOMPARE(form->board().Turn, 1);
    QCOMPARE(Hint(), QString("1"));
  }

  void playBeforeTheFirstSet() {
    Play(Mode::TwoPeople);
    QCOMPARE(Hint(), QString("0"));
    QCOMPARE(QColor(Pixel(500, 30)), QColor(255, 255, 0));
    Press(100, 100);
    QVERIFY(messages.shown.empty());
    // The computer has nothing to cut, and the end test then finds the game over.
    Play(Mode::UserSecond);
    QCOMPARE(Texts(), QStringList{"Computer win!!"});
    QCOMPARE(form->board().Turn, 0);
  }

  void playInMidGameKeepsTheCuts() {
    Set();
    Play(Mode::TwoPeople);
    Press(57, 142);
    QCOMPARE(form->board().Turn, 1);
    QCOMPARE(Hint(), QString("5"));
    Play(Mode::TwoPeople);
    QCOMPARE(Points(0), (std::vector<double>{0, 1, 7.5}));
    QCOMPARE(form->board().Turn, 0);
    QCOMPARE(Hint(), QString("5"));
  }

  void setDuringAGameStopsIt() {
    Set();
    Play(Mode::TwoPeople);
    Press(57, 142);
    Set();
    QCOMPARE(Points(0), (std::vector<double>{0, 7.5}));
    QVERIFY(!form->board().Playing);
    QCOMPARE(Pixel(500, 30), qRgb(255, 255, 255));
    Press(208, 355);
    QCOMPARE(Points(3), (std::vector<double>{0, 11.5}));
    QCOMPARE(form->board().Turn, 1);
    QCOMPARE(Hint(), QString("5"));
  }

  void tabReachesTheBoardAfterEdit8AndNoClickDoes() {
    MakeActive();
    // The window opens with the focus on PLAY, the first stop of the round, not on the board.
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    // The whole round by Tab: the panel's order as it was, then the board, then PLAY again.
    form->Button1->setFocus(Qt::OtherFocusReason);
    QList<QWidget*> expected = {form->RadioButtons[2], form->Button2};
    for (QLineEdit* e : form->Edits) expected << e;
    expected << form->BoardArea << form->Button1;
    for (QWidget* next : expected) {
      Key(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form->BoardArea);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form->Edits[7]);
    QCOMPARE(form->BoardArea->focusPolicy(), Qt::TabFocus);

    // A click on the board, through the window as the system delivers it, reaches the form and
    // leaves the focus where it was.
    Set();
    Play(Mode::TwoPeople);
    form->Edits[2]->setFocus(Qt::OtherFocusReason);
    PressCounter counter;
    form->BoardArea->installEventFilter(&counter);
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, QPoint(208, 355));
    QCOMPARE(counter.presses, 1);
    QCOMPARE(Points(3), (std::vector<double>{0, 3.3977272727272725, 11.5}));
    QCOMPARE(QApplication::focusWidget(), form->Edits[2]);
    form->BoardArea->removeEventFilter(&counter);
  }

  void keysPlayAWholeGameAsPressesDo_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("lengths");
    QTest::newRow("先手") << int(Mode::UserFirst) << QStringList{"5"};
    QTest::newRow("後手") << int(Mode::UserSecond) << QStringList{"3", "9.5", "4.5", "13"};
    QTest::newRow("両方") << int(Mode::TwoPeople) << QStringList{"5"};
  }

  // A game played with keys alone, then the same cuts pressed with the mouse on a new window:
  // the same messages, cut points (bit for bit), turn, hint and board image.
  void keysPlayAWholeGameAsPressesDo() {
    QFETCH(int, mode);
    QFETCH(QStringList, lengths);
    Set(lengths);
    Play(Mode(mode));
    FocusBoard();
    QList<QPoint> pixels;
    int moves = 0;
    for (int step = 0; step < 400 && messages.shown.empty(); ++step) {
      const KeyboardCursor& cursor = form->Cursor();
      if (!cursor.stop()) {  // nothing to cut on this thread: the next one, or back to the top
        const int thread = cursor.thread();
        Key(Qt::Key_Down);
        if (form->Cursor().thread() == thread)
          for (int k = 0; k < 7; ++k) Key(Qt::Key_Up);
        continue;
      }
      // Wander a little along the thread, differently each move, then cut.
      for (int k = 0; k < (moves * 5) % 9; ++k) Key(Qt::Key_Right);
      if (moves % 3 == 1) Key(Qt::Key_PageDown);
      if (moves % 4 == 3) Key(Qt::Key_End);
      const CursorStop at = *form->Cursor().stop();
      const int thread = form->Cursor().thread();
      const std::vector<double> before = Points(thread);
      Key(moves % 2 ? Qt::Key_Return : Qt::Key_Space);
      ++moves;
      pixels << QPoint(at.x, at.y);
      // The key cut exactly at the cursor (the computer may have cut the thread since).
      QCOMPARE(std::count(Points(thread).begin(), Points(thread).end(), at.position),
               std::count(before.begin(), before.end(), at.position) + 1);
    }
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QVERIFY(moves >= 2);
    const GameRecord byKeys = Record();

    // On the finished board no key cuts anything.
    for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter, Qt::Key_Left, Qt::Key_Right,
                    Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                    Qt::Key_PageDown, Qt::Key_Return})
      Key(key);
    QVERIFY(form->board().CutPoints == byKeys.points);
    QCOMPARE(messages.shown.size(), std::size_t(1));

    messages.shown.clear();
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    Set(lengths);
    Play(Mode(mode));
    for (const QPoint& p : pixels) Press(p.x(), p.y());
    const GameRecord byPresses = Record();
    QCOMPARE(byPresses.messages, byKeys.messages);
    for (int i = 0; i < kMaxThreads; ++i) {
      QCOMPARE(byPresses.points[i].size(), byKeys.points[i].size());
      QVERIFY(std::memcmp(byPresses.points[i].data(), byKeys.points[i].data(),
                          byKeys.points[i].size() * sizeof(double)) == 0);
    }
    QCOMPARE(byPresses.turn, byKeys.turn);
    QCOMPARE(byPresses.hint, byKeys.hint);
    QVERIFY(byPresses.image == byKeys.image);
  }

  void cursorKeysStopAtTheEdges() {
    Set();
    Play(Mode::TwoPeople);
    FocusBoard();
    const auto at = [this] {
      return std::make_pair(form->Cursor().thread(), form->Cursor().stop()->position);
    };
    QCOMPARE(at(), std::make_pair(0, 1.0));
    Key(Qt::Key_Up);
    Key(Qt::Key_Left);
    Key(Qt::Key_Home);
    QCOMPARE(at(), std::make_pair(0, 1.0));
    Key(Qt::Key_End);
    QCOMPARE(at(), std::make_pair(0, 6.5));
    Key(Qt::Key_Right);
    QCOMPARE(at(), std::make_pair(0, 6.5));
    for (int k = 0; k < 9; ++k) Key(Qt::Key_Down);
    QCOMPARE(form->Cursor().thread(), 4);
    Key(Qt::Key_End);
    QCOMPARE(at(), std::make_pair(4, 12.5));
    Key(Qt::Key_Home);
    QCOMPARE(at(), std::make_pair(4, 1.0));
    QVERIFY(messages.shown.empty());
    for (int i = 0; i < 5; ++i) QCOMPARE(Points(i).size(), std::size_t(2));  // nothing was cut
  }

  void theMarkerShowsOnlyWhileTheBoardHasFocus() {
    Set();
    Play(Mode::UserFirst);
    MakeActive();
    form->Edits[7]->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = GrabbedBoardArea();
    QCOMPARE(unfocused, BoardImageArea());  // without focus, exactly the board's own image
    Key(Qt::Key_Tab);
    const QImage focused = GrabbedBoardArea();
    QVERIFY(focused != unfocused);
    // Every changed pixel lies in the marker's area: above and below thread 1's row at x 84,
    // clear of the ticks and the thread line (rows 132 to 152).
    const qreal ratio = focused.devicePixelRatio();
    QRect changed;
    for (int y = 0; y < focused.height(); ++y)
      for (int x = 0; x < focused.width(); ++x)
        if (focused.pixel(x, y) != unfocused.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    const QRect logical(qFloor(changed.left() / ratio), qFloor(changed.top() / ratio),
                        qCeil((changed.right() + 1) / ratio) - qFloor(changed.left() / ratio),
                        qCeil((changed.bottom() + 1) / ratio) - qFloor(changed.top() / ratio));
    QVERIFY2(QRect(76, 115, 17, 55).contains(logical), qPrintable(QString("changed %1,%2 %3x%4")
                                                                      .arg(logical.x())
                                                                      .arg(logical.y())
                                                                      .arg(logical.width())
                                                                      .arg(logical.height())));
    for (int y = 132; y <= 152; ++y)
      for (int x = 76; x <= 92; ++x)
        QCOMPARE(focused.pixel(qFloor(x * ratio), qFloor(y * ratio)),
                 unfocused.pixel(qFloor(x * ratio), qFloor(y * ratio)));
    Key(Qt::Key_Tab);  // on to PLAY: the marker goes
    QCOMPARE(QApplication::focusWidget(), form->Button1);
    QCOMPARE(GrabbedBoardArea(), unfocused);
  }

  // Under X a held key repeats as a release and a press at one time stamp, and Qt flags only
  // some of them as repeats: Enter and Space cut once for each time they are pressed down, as a
  // held button does; the arrow keys repeat.
  void aHeldCutKeyCutsOnceAndArrowsRepeat() {
    Set({"1", "100"});
    Play(Mode::TwoPeople);
    FocusBoard();
    const auto send = [this](QEvent::Type type, int key, quint64 time, bool flagged) {
      QKeyEvent event(type, key, Qt::NoModifier, QString(), flagged);
      event.setTimestamp(time);
      QApplication::sendEvent(form->BoardArea, &event);
    };
    // Held down, then repeating: every third repeat flagged, the others not.
    const auto hold = [&](int key, quint64 time, int repeats) {
      send(QEvent::KeyPress, key, time, false);
      for (int r = 1; r <= repeats; ++r) {
        send(QEvent::KeyRelease, key, time + 40 * r, r % 3 == 0);
        send(QEvent::KeyPress, key, time + 40 * r, r % 3 == 0);
      }
      send(QEvent::KeyRelease, key, time + 40 * repeats + 25, false);  // let go
    };
    quint64 time = 10000;
    for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter}) {
      const std::size_t before = Points(0).size();
      hold(key, time, 8);
      QCOMPARE(Points(0).size(), before + 1);
      hold(key, time += 1000, 0);  // pressed again: a new cut
      QCOMPARE(Points(0).size(), before + 2);
      time += 1000;
    }
    QCOMPARE(form->board().Turn, 0);  // six cuts, each passing the turn on
    const std::vector<CursorStop> stops = ReachableCuts(form->board(), 0);
    Key(Qt::Key_Home);
    hold(Qt::Key_Right, time, 5);
    QCOMPARE(form->Cursor().stop()->position, stops[6].position);
    QVERIFY(messages.shown.empty());
  }

  // The marker shows only over a drawn board, never over an area a system repaint cleared to the
  // form's colour (not playing: nothing draws the board there again).
  void theMarkerNeverShowsOverAClearedArea() {
    const auto formColourOnly = [this] {
      const QImage seen = GrabbedBoardArea();
      for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
          if (QColor(seen.pixel(x, y)) != clBtnFace()) return false;
      return true;
    };
    Set();
    FocusBoard();
    QVERIFY(GrabbedBoardArea() != BoardImageArea());  // the marker over the drawn board
    Uncover(QRect(0, 0, 900, 500));
    QCOMPARE(QApplication::focusWidget(), form->BoardArea);
    QVERIFY(formColourOnly());
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    QVERIFY(formColourOnly());
    form->Button2->click();  // SET draws the board again: the marker comes back with it
    QCOMPARE(QApplication::focusWidget(), form->BoardArea);
    QVERIFY(GrabbedBoardArea() != BoardImageArea());
  }

  // A refused SET changes nothing on the board, and so nothing a screen reader is told.
  void aRefusedSetLeavesTheSpokenBoardAlone() {
    Set();
    Play(Mode::TwoPeople);
    Press(57, 142);
    const QString name = BoardText(QAccessible::Name);
    const QString description = BoardText(QAccessible::Description);
    QCOMPARE(name, QString("Board. First player cut thread 1 at 1.00"));
    Set({"9"});
    QCOMPARE(Texts().size(), 1);  // the refusal
    QCOMPARE(BoardText(QAccessible::Name), name);
    QCOMPARE(BoardText(QAccessible::Description), description);
    Set({"5"});  // accepted: the board is new
    QCOMPARE(BoardText(QAccessible::Name), QString("Board"));
    QVERIFY(BoardText(QAccessible::Description) != description);
  }

  void theBoardIsReadInWords() {
    QCOMPARE(BoardText(QAccessible::Name), QString("Board"));
    QVERIFY(BoardText(QAccessible::Description).startsWith("No threads yet."));
    QCOMPARE(QAccessible::queryAccessibleInterface(form->BoardArea)->role(), QAccessible::Canvas);
    Set();
    QCOMPARE(BoardText(QAccessible::Name), QString("Board"));
    QVERIFY(BoardText(QAccessible::Description)
                .startsWith("Press PLAY to start. Cursor at thread 1, piece 1 of 1, 1.00 units "
                            "from the left end; a cut here leaves 1.00 and 6.50. 5 threads."));

    Play(Mode::UserFirst);
    QVERIFY(BoardText(QAccessible::Description).startsWith("Your turn."));
    Press(208, 355);
    QCOMPARE(BoardText(QAccessible::Name),
             QString("Board. You cut thread 4 at 3.40. Computer cut thread 5 at 1.04"));
    const QString description = BoardText(QAccessible::Description);
    QVERIFY2(description.startsWith("Your turn.") &&
                 description.contains("Thread 4: 2 pieces, 3.40 and 8.10; all can be cut.") &&
                 description.contains("Thread 5: 2 pieces, 1.04 and 12.46; piece 2 can be cut."),
             qPrintable(description));

    // The cursor keys change where the description says the cursor is.
    FocusBoard();
    Key(Qt::Key_Right);
    QVERIFY2(BoardText(QAccessible::Description)
                 .contains("Cursor at thread 1, piece 1 of 1, 1.07 units from the left end; a "
                           "cut here leaves 1.07 and 6.43."),
             qPrintable(BoardText(QAccessible::Description)));

    // Two people: who cut, and who is next. PLAY forgets the last cut.
    Play(Mode::TwoPeople);
    QCOMPARE(BoardText(QAccessible::Name), QString("Board"));
    QVERIFY(BoardText(QAccessible::Description).startsWith("The first player's turn."));
    Press(300, 30);  // cuts nothing, and changes nothing
    QCOMPARE(BoardText(QAccessible::Name), QString("Board"));
    Press(57, 142);
    QCOMPARE(BoardText(QAccessible::Name), QString("Board. First player cut thread 1 at 1.00"));
    Press(300, 30);
    QCOMPARE(BoardText(QAccessible::Name), QString("Board. First player cut thread 1 at 1.00"));
    QVERIFY(BoardText(QAccessible::Description).startsWith("The second player's turn."));
    // The mode is read as it stands, as the end messages read it.
    QTest::mouseClick(form->RadioButtons[1], Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(BoardText(QAccessible::Description).startsWith("Your turn."));

    // The last cut is told before the box that ends the game opens.
    BoardReadingPresenter reader(form->BoardArea);
    SetMessagePresenter(&reader);
    const auto restore = qScopeGuard([this] { SetMessagePresenter(&messages); });
    Set({"1", "3.5"});
    Play(Mode::UserFirst);
    Press(399, 332);
    QCOMPARE(reader.read.size(), 2);
    QCOMPARE(reader.read[0], QString("Board. You cut thread 1 at 1.75"));
    QVERIFY2(reader.read[1].startsWith("The game is over: no piece can be cut. Cursor at thread 1, "
                                       "where nothing can be cut."),
             qPrintable(reader.read[1]));
  }

  // Each control as a screen reader finds it: its role and name, and no window or client area
  // between it and the form (on AT-SPI a client area is a frame, which a screen reader takes for
  // a window of its own, keeping quiet about the focus inside it).
  void everyControlHasItsNameAndRoleInsideTheWindow() {
    const struct {
      QWidget* widget;
      QAccessible::Role role;
      QString name;
    } controls[] = {
        {form->Panel1, QAccessible::Grouping, "Game controls"},
        {form->Button1, QAccessible::Button, "PLAY"},
        {form->RadioButtons[0], QAccessible::RadioButton, "先手"},
        {form->RadioButtons[1], QAccessible::RadioButton, "後手"},
        {form->RadioButtons[2], QAccessible::RadioButton, "両方"},
        {form->Button2, QAccessible::Button, "SET"},
        {form->Edits[0], QAccessible::EditableText, "Number of threads"},
        {form->Edits[1], QAccessible::EditableText, "Length of thread 1"},
        {form->Edits[7], QAccessible::EditableText, "Length of thread 7"},
        {form->BoardArea, QAccessible::Canvas, "Board"},
    };
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    for (const auto& control : controls) {
      QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(control.widget);
      QVERIFY(seen);
      QCOMPARE(seen->role(), control.role);
      QCOMPARE(seen->text(QAccessible::Name), control.name);
      QAccessibleInterface* above = seen->parent();
      while (above && above != window) {
        QVERIFY2(above->role() != QAccessible::Window && above->role() != QAccessible::Client,
                 qPrintable(control.name + " lies in a window of its own"));
        above = above->parent();
      }
      QCOMPARE(above, window);
    }
  }

  // While playing, the board's notification says what changed, short: what a screen reader
  // speaks when the view shows it (on the offscreen platform no screen reader listens, and Qt
  // passes no event on; scripts/test.sh listens with Orca on an X server).
  void theBoardsNotificationSaysWhatChanged() {
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(form->BoardArea);
    QCOMPARE(board->childCount(), 1);
    QAccessibleInterface* news = board->child(0);
    QVERIFY(news);
    QCOMPARE(news->role(), QAccessible::Notification);
    QCOMPARE(news->parent(), board);
    QCOMPARE(board->indexOfChild(news), 0);

    const struct {
      const char* step;
      std::function<void()> act;
      QString said;
    } steps[] = {
        {"SET", [this] { Set(); }, "5 threads. Press PLAY to start."},
        {"PLAY", [this] { Play(Mode::UserFirst); }, "5 threads. Your turn."},
        {"a cut", [this] { Press(208, 355); },
         "You cut thread 4 at 3.40. Computer cut thread 5 at 1.04. Your turn."},
        {"to the board", [this] { FocusBoard(); },
         "You cut thread 4 at 3.40. Computer cut thread 5 at 1.04. Your turn."},
        {"Right", [this] { Key(Qt::Key_Right); }, "Thread 1, piece 1 of 1, at 1.07."},
        {"a press that cuts nothing", [this] { Press(300, 30); },
         "Thread 1, piece 1 of 1, at 1.07."},
        {"End", [this] { Key(Qt::Key_End); }, "Thread 1, piece 1 of 1, at 6.50."},
    };
    for (const auto& step : steps) {
      step.act();
      QVERIFY2(news->text(QAccessible::Name) == step.said,
               qPrintable(QStringLiteral("%1: %2").arg(step.step, news->text(QAccessible::Name))));
    }
  }

  // The client area stays 900 x 500: no maximise button, no resizing, and a request to maximise
  // or to fill the screen is undone.
  void theWindowKeepsItsSize() {
    QCOMPARE(form->minimumSize(), QSize(900, 500));
    QCOMPARE(form->maximumSize(), QSize(900, 500));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
      form->setWindowState(state);
      QTRY_COMPARE(form->windowState() & state, Qt::WindowStates());
      QCOMPARE(form->size(), QSize(900, 500));
    }
  }

  void aPressExactlyOnACutPointIsNotAMove() {
    Set();
    Play(Mode::TwoPeople);
    Press(147, 284);
    QCOMPARE(form->board().Turn, 1);
    const QString hint = Hint();
    Press(147, 284);
    QCOMPARE(Points(2), (std::vector<double>{0, 2.1666666666666665, 6.5}));
    QCOMPARE(form->board().Turn, 1);
    QCOMPARE(Hint(), hint);
  }
};

QTEST_MAIN(FormTest)
#include "form_test.moc"
