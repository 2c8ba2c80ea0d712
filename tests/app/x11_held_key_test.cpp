// A held Return on the board, on a real X server with the server's own auto-repeat: the keyboard
// is driven by xdotool through the XTEST extension, exactly as a keyboard drives the server. Four
// holds of 1.5 s each cut four times, however the repeats arrive. Needs an X server without a
// window manager (scripts/test.sh starts one) and xdotool; without a server it is skipped.
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "app/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "support/RecordingPresenter.h"
#include "support/X11TestMain.h"

namespace {

// Counts the presses of a key that reach a widget, and how many Qt flagged as repeats.
class KeyCounter : public QObject {
 public:
  explicit KeyCounter(int key) : key_(key) {}
  int presses = 0, flagged = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == key_) {
        ++presses;
        if (key->isAutoRepeat()) ++flagged;
      }
    }
    return false;
  }

 private:
  int key_;
};

}  // namespace

class X11HeldKeyTest : public QObject {
  Q_OBJECT

 private:
  RecordingPresenter messages;
  std::unique_ptr<TForm1> form;

  // Runs xdotool with these arguments and waits for it, the form handling its events meanwhile.
  void XdoTool(const QStringList& arguments, int timeoutMs = 5000) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    QVERIFY2(tool.waitForStarted(), "xdotool did not start");
    QTRY_VERIFY_WITH_TIMEOUT(tool.state() == QProcess::NotRunning, timeoutMs);
    QCOMPARE(tool.exitCode(), 0);
  }

 private slots:
  void initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is not installed (scripts/setup.sh installs it)");
    RegisterFontSubstitutes();
    SetMessagePresenter(&messages);
  }

  void aHeldReturnCutsOncePerHold() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->Edits[0]->setText(QStringLiteral("1"));
    form->Edits[1]->setText(QStringLiteral("100"));
    form->Button2->click();
    form->RadioButton(Mode::TwoPeople)->setChecked(true);  // no computer reply
    form->Button1->click();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Edits[7]->setFocus(Qt::OtherFocusReason);
    XdoTool({QStringLiteral("key"), QStringLiteral("Tab")});
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form->BoardArea, 5000);

    KeyCounter returns(Qt::Key_Return);
    form->BoardArea->installEventFilter(&returns);
    for (int hold = 0; hold < 4; ++hold) {
      XdoTool({QStringLiteral("keydown"), QStringLiteral("Return"), QStringLiteral("sleep"),
               QStringLiteral("1.5"), QStringLiteral("keyup"), QStringLiteral("Return")});
      QTest::qWait(300);
    }
    form->BoardArea->removeEventFilter(&returns);
    std::printf("Return presses seen: %d, flagged as repeats by Qt: %d\n", returns.presses,
                returns.flagged);
    // The server repeated the key while it was held; otherwise this test shows nothing.
    QVERIFY2(returns.presses >= 4 * 5, "the X server did not repeat the held key");
    QCOMPARE(form->board().CutPoints[0].size(), std::size_t(2 + 4));
    QVERIFY(messages.shown.empty());
  }

  void cleanup() { form.reset(); }
};

int main(int argc, char* argv[]) { return RunOnAnXServer<X11HeldKeyTest>(argc, argv); }

#include "x11_held_key_test.moc"
