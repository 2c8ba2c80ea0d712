// Runs the real window natively on a real Wayland compositor (sway, headless; started by
// wayland_session.sh) and reads back from the compositor what it shows (grim, through the
// screencopy protocol). The compositor's own requests (focus to another client, full screen,
// another output of another scale) and the real pointer and keyboard of its seat (sway's seat
// cursor and wtype's virtual keyboard) act on it: after SET the board stays wherever the
// compositor kept it, a game is played by mouse and by keys, and at scale 2 the board is the one
// X11 shows at QT_SCALE_FACTOR=2 (read from an X server by this program run once more under
// xcb; that case needs DISPLAY, which scripts/test.sh gives it by xvfb-run).
// Without WAYLAND_DISPLAY and SWAYSOCK it is skipped.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "app/Form1.h"
#include "platform/DesktopIdentity.h"
#include "platform/FormFonts.h"
#include "platform/SystemColours.h"

namespace {

constexpr int kSkipped = 77;
const QRect kBoardArea(0, 0, 800, 500);
const QString kAppId = QStringLiteral("io.github.vardel.Vardel");
const QString kSecondOutput = QStringLiteral("HEADLESS-2");

// A tool's standard output; empty with a warning when it failed.
QByteArray Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(' ')),
             process.readAllStandardError().constData());
    return {};
  }
  return process.readAllStandardOutput();
}

QByteArray Sway(const QString& command) { return Run(QStringLiteral("swaymsg"), {command}); }

// The compositor's node of this program's window with the game's app id.
QJsonObject FindNode(const QJsonObject& node) {
  if (node.value(QStringLiteral("app_id")).toString() == kAppId &&
      node.value(QStringLiteral("pid")).toInteger() == QCoreApplication::applicationPid())
    return node;
  for (const char* children : {"nodes", "floating_nodes"})
    for (const QJsonValue& child : node.value(QLatin1String(children)).toArray()) {
      QJsonObject found = FindNode(child.toObject());
      if (!found.isEmpty()) return found;
    }
  return {};
}

QJsonObject WindowNode() {
  const QByteArray tree =
      Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
  return FindNode(QJsonDocument::fromJson(tree).object());
}

// A command for this program's window.
QByteArray SwayOnWindow(const QString& command) {
  return Sway(QStringLiteral("[pid=%1] %2").arg(QCoreApplication::applicationPid()).arg(command));
}

QRect RectOf(const QJsonObject& node) {
  const QJsonObject r = node.value(QStringLiteral("rect")).toObject();
  return QRect(r.value(QStringLiteral("x")).toInt(), r.value(QStringLiteral("y")).toInt(),
               r.value(QStringLiteral("width")).toInt(), r.value(QStringLiteral("height")).toInt());
}

// What the compositor shows of an area of its layout, at the given device pixels per logical
// pixel (the output's scale).
QImage Screen(const QRect& area, qreal scale) {
  const QByteArray png = Run(QStringLiteral("grim"),
                             {QStringLiteral("-s"), QString::number(scale), QStringLiteral("-g"),
                              QStringLiteral("%1,%2 %3x%4")
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height()),
                              QStringLiteral("-")});
  QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

// The compositor's layout: the outputs' rectangles together, in logical pixels.
QRect Layout() {
  const QByteArray outputs =
      Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_outputs")});
  QRect layout;
  for (const QJsonValue& output : QJsonDocument::fromJson(outputs).array())
    layout |= RectOf(output.toObject());
  return layout;
}

// Keys typed on the seat's (virtual) keyboard: each wtype is a keyboard of its own for as long
// as it types (another one, held for the whole test, keeps the seat's keyboard).
void Keys(const QStringList& names) {
  QStringList arguments;
  for (const QString& name : names) arguments << QStringLiteral("-k") << name;
  Run(QStringLiteral("wtype"), arguments);
}

// The board after SET under X11 at QT_SCALE_FACTOR=2, as the X server holds it (this program,
// run with --x11-board FILE).
int SaveX11Board(int argc, char* argv[], const QString& file) {
  QApplication application(argc, argv);
  UseDesktopIdentity();
  RegisterFontSubstitutes();
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  form.Button2->click();
  QTest::qWait(500);
  QImage grabbed = form.screen()->grabWindow(form.winId()).toImage();
  const qreal ratio = form.devicePixelRatioF();
  grabbed =
      grabbed.copy(0, 0, qRound(kBoardArea.width() * ratio), qRound(kBoardArea.height() * ratio));
  return grabbed.save(file, "PNG") ? 0 : 1;
}

}  // namespace

class WaylandTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;
  QProcess other;     // a second client, taking the focus
  QProcess pointer;   // the seat's pointer (virtual_pointer)
  QProcess keyboard;  // a keyboard held on the seat (wtype, sleeping)

  void Pointer(const char* command, QPoint at) {
    const QRect layout = Layout();
    pointer.write(QStringLiteral("%1 %2 %3 %4 %5\n")
                      .arg(QLatin1String(command))
                      .arg(at.x() - layout.x())
                      .arg(at.y() - layout.y())
                      .arg(layout.width())
                      .arg(layout.height())
                      .toLatin1());
    QVERIFY(pointer.waitForReadyRead(10000));
    QCOMPARE(pointer.readLine().trimmed(), QByteArray("ok"));
  }
  // The seat's pointer clicks at a place of the compositor's layout, then rests over the
  // window's top right corner, off the board (the headless compositor draws the cursor into
  // what it shows). It stays over the window: a pointer that enters it again must be seen
  // there before its press is.
  void Click(QPoint at) {
    Pointer("move", at);
    QTest::qWait(200);
    Pointer("click", at);
    Pointer("move", OnScreen().topLeft() + QPoint(890, 5));
  }

  // Where the compositor shows the window's client area.
  QRect OnScreen() { return RectOf(WindowNode()); }
  QRect BoardOnScreen() { return QRect(OnScreen().topLeft(), kBoardArea.size()); }
  QImage BoardArea() { return Screen(BoardOnScreen(), form->devicePixelRatioF()); }
  // The board area as the form drew it last, in device pixels.
  QImage Drawn() const {
    const qreal ratio = form->BoardImage().devicePixelRatio();
    QImage image =
        form->BoardImage()
            .copy(0, 0, qRound(kBoardArea.width() * ratio), qRound(kBoardArea.height() * ratio))
            .convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
  }
  // A pixel of the board's image at a logical place; 0 before there is an image.
  QRgb BoardPixel(int x, int y) const {
    const QImage& image = form->BoardImage();
    if (image.isNull()) return 0;
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(qRound(x * ratio), qRound(y * ratio)) | 0xff000000u;
  }
  QPoint OnScreen(QWidget* widget, QPoint at) {
    return OnScreen().topLeft() + widget->mapTo(form.get(), at);
  }
  void ClickOn(QWidget* widget) { Click(OnScreen(widget, widget->rect().center())); }

  // The screen shows the board after SET: drawn, not the form's colour.
  void ShowsTheBoard(QRgb background) {
    QCOMPARE(BoardPixel(450, 20), background);
    QCOMPARE(BoardPixel(200, 142), qRgb(0, 0, 0));  // a thread
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), Drawn(), 5000);
  }
  void Set() {
    ClickOn(form->Button2);
    QTRY_COMPARE_WITH_TIMEOUT(BoardPixel(450, 20), qRgb(255, 255, 255), 5000);
    ShowsTheBoard(qRgb(255, 255, 255));
  }
  void Play() {
    ClickOn(form->RadioButton(Mode::TwoPeople));  // no computer move changes the board
    QTRY_VERIFY_WITH_TIMEOUT(form->RadioButton(Mode::TwoPeople)->isChecked(), 5000);
    ClickOn(form->Button1);
    QTRY_COMPARE_WITH_TIMEOUT(BoardPixel(450, 20), qRgb(255, 255, 0), 5000);
    ShowsTheBoard(qRgb(255, 255, 0));
  }
  // The pixels stay as they were for a while after what the compositor did.
  void StillShows(const QImage& before, const char* what) {
    QTest::qWait(700);
    const QImage now = BoardArea();
    if (now != before) {
      // Kept beside this program for a look.
      now.save(QCoreApplication::applicationDirPath() +
               QStringLiteral("/wayland-%1.png").arg(QString::fromLatin1(what).replace(' ', '-')));
      QFAIL(qPrintable(QStringLiteral("the board changed after %1").arg(QLatin1String(what))));
    }
    QCOMPARE(Drawn(), before);
  }
  // Another client's window maps and takes the focus, and goes away again.
  void AnotherWindowTakesTheFocus() {
    other.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    other.start(qEnvironmentVariable("VARDEL_PROGRAM"), {});
    QVERIFY(other.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(!form->isActiveWindow(), 10000);
    other.terminate();
    QVERIFY(other.waitForFinished(5000));
    QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 10000);
  }

  // A refused SET: its box opens over the window, modal and parented, and closes by Return on
  // the seat's keyboard. The box runs its own loop: it is watched and answered from there.
  void RefusedSet() {
    const QString count = form->Edits[0]->text();
    form->Edits[0]->setText(QStringLiteral("abc"));
    bool shown = false, parented = false, answered = false;
    QProcess typist;
    QTimer watch;
    watch.setInterval(50);
    connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      shown = true;
      parented = box->parentWidget() == form.get() && box->windowHandle() &&
                 box->windowHandle()->transientParent() == form->windowHandle() && box->isModal();
      if (!answered && box->isActiveWindow()) {
        answered = true;
        typist.start(QStringLiteral("wtype"), {QStringLiteral("-k"), QStringLiteral("Return")});
      }
    });
    watch.start();
    ClickOn(form->Button2);
    QTRY_VERIFY_WITH_TIMEOUT(answered && QApplication::activeModalWidget() == nullptr, 10000);
    watch.stop();
    typist.waitForFinished(5000);
    form->Edits[0]->setText(count);
    QVERIFY(shown);
    QVERIFY2(parented, "the box is modal, a child of the form, and transient for its window");
    QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 5000);
  }

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    for (const char* tool : {"swaymsg", "grim", "wtype"})
      QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
               qPrintable(QStringLiteral("%1 is not installed (scripts/setup.sh installs it)")
                              .arg(QLatin1String(tool))));
    QVERIFY2(!qEnvironmentVariableIsEmpty("VARDEL_PROGRAM"), "VARDEL_PROGRAM names the game");
    pointer.start(qEnvironmentVariable("VARDEL_VIRTUAL_POINTER"), {});
    QVERIFY2(pointer.waitForReadyRead(10000), "VARDEL_VIRTUAL_POINTER names no working pointer");
    QCOMPARE(pointer.readLine().trimmed(), QByteArray("ready"));
    // The pointer rests where each new window opens (centred on the first output): it is over
    // the window from the start, as a player's would be after a click to start it.
    Pointer("move", QPoint(640, 512));
    keyboard.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("600000")});
    QVERIFY(keyboard.waitForStarted(5000));
    // A second output, of scale 2, right of the first.
    Sway(QStringLiteral("create_output"));
    Sway(QStringLiteral("output %1 resolution 2560x2048 position 1280 0 scale 2")
             .arg(kSecondOutput));
    UseDesktopIdentity();  // the app id, as the program gives it
    RegisterFontSubstitutes();
  }
  void init() {
    Sway(QStringLiteral("focus output HEADLESS-1"));  // where the window opens
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!WindowNode().isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 5000);
    QCOMPARE(form->devicePixelRatioF(), 1.0);
    // The pointer leaves and enters the new window: the window knows it is under the pointer
    // before the first click.
    Pointer("move", Layout().topLeft());
    QTest::qWait(100);
    Pointer("move", OnScreen().topLeft() + QPoint(890, 5));
    QTRY_VERIFY_WITH_TIMEOUT(form->underMouse(), 5000);
  }
  void cleanupTestCase() {
    pointer.closeWriteChannel();
    pointer.waitForFinished(5000);
    keyboard.kill();
    keyboard.waitForFinished(5000);
  }
  void cleanup() {
    form.reset();
    if (other.state() != QProcess::NotRunning) {
      other.kill();
      other.waitForFinished(5000);
    }
  }

  // The window as on X11: fixed at 900 x 500, its title, and the app id of the desktop file.
  void theWindowIsFixedAndNamed() {
    const QJsonObject node = WindowNode();
    QCOMPARE(node.value(QStringLiteral("app_id")).toString(), kAppId);
    QCOMPARE(RectOf(node).size(), QSize(900, 500));
    QCOMPARE(form->size(), QSize(900, 500));
    QCOMPARE(form->minimumSize(), form->maximumSize());
  }

  // Each thing the compositor does to the window, after SET (where nothing is lost, the board
  // stays) and during a game: none of them loses what the compositor keeps.
  void compositorRequestsLeaveTheBoard_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("playing");
    for (const char* request : {"a focus change", "a full-screen request", "a refused SET's box"}) {
      QTest::addRow("%s after SET", request) << QString::fromLatin1(request) << false;
      QTest::addRow("%s during a game", request) << QString::fromLatin1(request) << true;
    }
  }
  void compositorRequestsLeaveTheBoard() {
    QFETCH(QString, request);
    QFETCH(bool, playing);
    Set();
    if (playing) Play();
    if (QTest::currentTestFailed()) return;
    const QImage drawn = BoardArea();
    if (request == QLatin1String("a focus change")) {
      AnotherWindowTakesTheFocus();
    } else if (request == QLatin1String("a full-screen request")) {
      // Refused: the fixed window stays 900 x 500.
      SwayOnWindow(QStringLiteral("fullscreen enable"));
      QTest::qWait(500);
      QCOMPARE(form->size(), QSize(900, 500));
      SwayOnWindow(QStringLiteral("fullscreen disable"));
      QTRY_COMPARE_WITH_TIMEOUT(OnScreen().size(), QSize(900, 500), 5000);
    } else {
      RefusedSet();
    }
    if (QTest::currentTestFailed()) return;
    StillShows(drawn, qPrintable(request));
  }

  // A game of two people: a cut by the seat's pointer, then the cursor's keys and Return on the
  // seat's keyboard.
  void aGameByMouseAndByKeys() {
    Set();
    Play();
    if (QTest::currentTestFailed()) return;
    const std::size_t points = form->board().CutPoints[0].size();
    Click(OnScreen(form->BoardArea, QPoint(300, 142)));  // on thread 1
    QTRY_COMPARE_WITH_TIMEOUT(form->board().CutPoints[0].size(), points + 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), Drawn(), 5000);

    form->Edits[7]->setFocus(Qt::OtherFocusReason);
    Keys({QStringLiteral("Tab")});
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form->BoardArea, 5000);
    Keys({QStringLiteral("Right"), QStringLiteral("Return")});
    QTRY_COMPARE_WITH_TIMEOUT(form->board().CutPoints[0].size(), points + 2, 5000);
    // The marker shows over the board: the screen is the board, save where the marker stands.
    QTRY_VERIFY_WITH_TIMEOUT(BoardArea() != Drawn(), 5000);
  }

  // The window moves to an output of scale 2: the board is drawn anew there, in whole device
  // pixels, as X11 shows it at QT_SCALE_FACTOR=2; during a game at once, after SET at the next
  // SET (the image is made anew in the form's colour at the new density).
  void atScale2TheBoardIsX11s_data() {
    QTest::addColumn<bool>("playing");
    QTest::newRow("after SET") << false;
    QTest::newRow("during a game") << true;
  }
  void atScale2TheBoardIsX11s() {
    QFETCH(bool, playing);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      QSKIP("no X server for the reference (scripts/test.sh runs this test under xvfb-run)");
    Set();
    if (playing) Play();
    if (QTest::currentTestFailed()) return;
    SwayOnWindow(QStringLiteral("move container to output %1").arg(kSecondOutput));
    QTRY_COMPARE_WITH_TIMEOUT(form->devicePixelRatioF(), 2.0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(form->BoardImage().devicePixelRatio(), 2.0, 5000);
    if (!playing) {
      // Cleared to the form's colour at the new density, as on the page.
      QTRY_COMPARE_WITH_TIMEOUT(BoardPixel(200, 142), clBtnFace().rgb(), 5000);
      QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), Drawn(), 5000);
      ClickOn(form->Button2);
    }
    QTRY_COMPARE_WITH_TIMEOUT(BoardPixel(200, 142), qRgb(0, 0, 0), 5000);  // a thread
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea().size(), QSize(1600, 1000), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(BoardArea(), Drawn(), 5000);

    if (playing) return;  // the reference is the board after SET
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("x11.png"));
    QProcess x11;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    x11.setProcessEnvironment(environment);
    x11.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--x11-board"), file});
    QVERIFY(x11.waitForFinished(30000));
    QCOMPARE(x11.exitCode(), 0);
    QImage reference(file);
    QVERIFY(!reference.isNull());
    reference = reference.convertToFormat(QImage::Format_RGB32);
    const QImage shown = BoardArea();
    QCOMPARE(reference.size(), shown.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        differing += shown.pixel(x, y) != reference.pixel(x, y);
    std::printf("device pixels that differ from X11 at QT_SCALE_FACTOR=2: %d of %d\n", differing,
                shown.width() * shown.height());
    QCOMPARE(differing, 0);
  }
};

int main(int argc, char* argv[]) {
  if (argc == 3 && qstrcmp(argv[1], "--x11-board") == 0) {
    const QString file = QString::fromLocal8Bit(argv[2]);
    int one = 1;
    return SaveX11Board(one, argv, file);
  }
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("SWAYSOCK")) {
    std::printf("SKIP: no Wayland compositor given; wayland_session.sh starts one\n");
    return kSkipped;
  }
  qputenv("QT_QPA_PLATFORM", "wayland");
  QApplication application(argc, argv);
  WaylandTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "wayland_test.moc"
