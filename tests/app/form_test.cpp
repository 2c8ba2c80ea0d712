// Drives the real main window headless: its controls, the routing of its events, what it draws,
// and whole games in each mode, with message boxes captured instead of shown.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "app/Form1.h"
#include "platform/AppTitle.h"
#include "platform/Dialogs.h"
#include "platform/SystemLook.h"
#include "support/RecordingPresenter.h"

namespace {

// Counts the presses that reach the form itself.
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
  void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(form.get(), button, Qt::NoModifier, QPoint(x, y));
    QTest::mouseRelease(form.get(), button, Qt::NoModifier, QPoint(x, y));
  }
  // What the window system delivers for a double click: press, release, double click, release.
  void DoubleClick(int x, int y, Qt::MouseButton button) {
    Press(x, y, button);
    const QPointF at(x, y);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, form->mapToGlobal(at), button, button,
                       Qt::ControlModifier);
    QApplication::sendEvent(form.get(), &second);
    QTest::mouseRelease(form.get(), button, Qt::NoModifier, QPoint(x, y));
  }
  QString Hint() const { return form->Label2->text(); }
  const std::vector<double>& Points(int thread) const { return form->board().CutPoints[thread]; }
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
    const QWidget* japanese[] = {form->Label1,          form->Label2,          form->Button1,
                                 form->Button2,         form->RadioButtons[0], form->RadioButtons[1],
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
    form->installEventFilter(&counter);
    QTest::mousePress(form->Panel1, Qt::LeftButton, {}, QPoint(50, 5));
    QTest::mousePress(form->Label1, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(form->RadioButtons[0], Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(form->Edits[3], Qt::LeftButton);
    QVERIFY(form->RadioButtons[0]->isChecked());
    QCOMPARE(counter.presses, 0);
    QTest::mousePress(form.get(), Qt::RightButton, Qt::ShiftModifier, QPoint(400, 30));
    QTest::mousePress(form.get(), Qt::MiddleButton, {}, QPoint(10, 490));
    QCOMPARE(counter.presses, 2);
    form->removeEventFilter(&counter);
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

    form->repaint();  // as the system would ask: not playing, so the form's colour shows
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
    form->repaint();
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
