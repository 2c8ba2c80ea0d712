// Typed text in the real message boxes: markup, image references and deeply nested tables are
// shown exactly as typed, never laid out as rich text. Drives the real form and the real
// QMessageBox headless; each box is read and closed from a timer inside its modal loop.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/Form1.h"
#include "platform/AppTitle.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"

namespace {

struct SeenBox {
  bool seen = false;
  QString title;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  Qt::TextFormat labelFormat = Qt::AutoText;
  QString labelText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QSize size;                    // the box's own size, without the window frame
  QRect screen;                  // what its screen has room for
  QRect geometry;                // where it opened, without the window frame
  QRect owner;                   // where the window it belongs to is
  bool labelShownWhole = false;  // the label's text is all on view, or reached by scrolling
};

// Waits for the next modal box to open, reads it and closes it with its OK button.
void ReadAndCloseNextBox(SeenBox& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {  // not open yet: look again on the next turn of the loop
      ReadAndCloseNextBox(seen);
      return;
    }
    seen.seen = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.format = box->textFormat();
    seen.icon = box->icon();
    seen.size = box->size();
    seen.screen = box->screen()->availableGeometry();
    seen.geometry = box->geometry();
    if (box->parentWidget()) seen.owner = box->parentWidget()->window()->geometry();
    if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.labelFormat = label->textFormat();
      seen.labelText = label->text();
      // The label has the room its text asks for: no line cut at the right, none below. It is
      // on view in the box, or in a scrolling area whose range covers what the box cannot show.
      const bool roomy = label->isVisibleTo(box) &&
                         label->width() >= label->minimumSizeHint().width() &&
                         label->height() >= label->heightForWidth(label->width());
      const auto* scroller = qobject_cast<const QScrollArea*>(
          label->parentWidget() ? label->parentWidget()->parentWidget() : nullptr);
      if (label->parentWidget() == box)
        seen.labelShownWhole = roomy && box->rect().contains(label->geometry());
      else if (scroller)
        seen.labelShownWhole =
            roomy && scroller->isVisibleTo(box) &&
            scroller->horizontalScrollBar()->maximum() + scroller->viewport()->width() >=
                label->width() &&
            scroller->verticalScrollBar()->maximum() + scroller->viewport()->height() >=
                label->height();
    }
    box->button(QMessageBox::Ok)->click();
  });
}

struct HeldReturn {
  bool opened = false;
  bool openAfterRepeats = false;
  bool closedByOwnPress = false;
};

// Waits for the next modal box, sends it a held Return's repeats (a release and a press at the
// same time, flagged as a repeat by Qt or not), then a press of its own; closes it if still open.
void PressReturnInNextBox(HeldReturn& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->focusWidget()) {
      PressReturnInNextBox(seen);
      return;
    }
    seen.opened = true;
    QWidget* target = box->focusWidget();
    const auto send = [target](QEvent::Type type, quint64 time, bool autoRepeat) {
      QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QString(), autoRepeat);
      key.setTimestamp(time);
      QApplication::sendEvent(target, &key);
    };
    for (quint64 time = 1000; time < 1300; time += 33) {
      send(QEvent::KeyRelease, time, false);
      send(QEvent::KeyPress, time, time % 2 == 0);
    }
    seen.openAfterRepeats = box->isVisible();
    send(QEvent::KeyRelease, 1400, false);
    send(QEvent::KeyPress, 2000, false);
    seen.closedByOwnPress = !box->isVisible();
    if (box->isVisible()) box->button(QMessageBox::Ok)->click();
  });
}

QString NestedTables(int depth) {
  QString text;
  for (int k = 0; k < depth; ++k) text += QStringLiteral("<table><tr><td>");
  text += QStringLiteral("1");
  for (int k = 0; k < depth; ++k) text += QStringLiteral("</td></tr></table>");
  return text;
}

// A box is centred over its window along each axis, or as near as its screen lets it be: pushed
// off the centre only by the screen's edge on the window's side (at the top, a title bar's room).
QString OffCentre(const SeenBox& seen) {
  constexpr int kTitleRoom = 64;
  const QRect& box = seen.geometry;
  const QPoint off = box.center() - seen.owner.center();
  const bool across = qAbs(off.x()) <= 1 || (off.x() > 0 && box.left() == seen.screen.left()) ||
                      (off.x() < 0 && box.right() == seen.screen.right());
  const bool down = qAbs(off.y()) <= 1 ||
                    (off.y() > 0 && box.top() <= seen.screen.top() + kTitleRoom) ||
                    (off.y() < 0 && box.bottom() == seen.screen.bottom());
  if (!seen.owner.isValid()) return QStringLiteral("the box has no window");
  if (across && down && seen.screen.contains(box)) return QString();
  return QStringLiteral("box at %1,%2 %3x%4, its window's centre %5,%6, the screen %7,%8 %9x%10")
      .arg(box.x())
      .arg(box.y())
      .arg(box.width())
      .arg(box.height())
      .arg(seen.owner.center().x())
      .arg(seen.owner.center().y())
      .arg(seen.screen.x())
      .arg(seen.screen.y())
      .arg(seen.screen.width())
      .arg(seen.screen.height());
}

}  // namespace

class PlainTextTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    RegisterFontSubstitutes();
    SetMessagePresenter(nullptr);  // the real message boxes
  }

  void typedTextIsShownExactlyAsTyped_data() {
    QTest::addColumn<int>("edit");  // 1 for the count, 2 for the first length
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    const QString notInteger = QStringLiteral("' は整数ではありません.");
    const QString notFloat = QStringLiteral("' は浮動小数点数ではありません.");
    const QString bold = QStringLiteral("<b>X</b>");
    const QString image = QStringLiteral("<img src=\"") + QFINDTESTDATA("plain_text_test.cpp") +
                          QStringLiteral("\" width=400 height=400>");
    const QString tables = NestedTables(14);
    QTest::newRow("bold count") << 1 << bold << "'" + bold + notInteger;
    QTest::newRow("image count") << 1 << image << "'" + image + notInteger;
    QTest::newRow("nested tables count") << 1 << tables << "'" + tables + notInteger;
    const QString longest = QString(bold).repeated(4096).left(32767);  // all an edit box holds
    QTest::newRow("longest bold count") << 1 << longest << "'" + longest + notInteger;
    const QString longestPlain = QString(32767, QLatin1Char('x'));
    QTest::newRow("longest plain length") << 2 << longestPlain << "'" + longestPlain + notFloat;
    const QString longestWords = QStringLiteral("1 ").repeated(16384).left(32767);
    QTest::newRow("longest words length") << 2 << longestWords << "'" + longestWords + notFloat;
    QTest::newRow("bold length") << 2 << bold << "'" + bold + notFloat;
    QTest::newRow("entity length")
        << 2 << QStringLiteral("&lt;1&gt;") << QStringLiteral("'&lt;1&gt;") + notFloat;
  }

  void typedTextIsShownExactlyAsTyped() {
    QFETCH(int, edit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Away from the screen's centre, so that a box centred on the screen is not centred over it.
    const QRect screen = form.screen()->availableGeometry();
    form.move(screen.left() - 250, screen.top() + 10);
    form.Edits[0]->setText(QStringLiteral("1"));
    form.Edits[edit - 1]->setText(typed);
    QCOMPARE(form.Edits[edit - 1]->text(), typed);

    SeenBox seen;
    ReadAndCloseNextBox(seen);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(form.Button2, Qt::LeftButton);  // returns once the box is closed
    qInfo("box shown and closed after %lld ms", static_cast<long long>(clock.elapsed()));

    QVERIFY(seen.seen);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.title, ApplicationTitle());
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.labelText, shown);
    QCOMPARE(seen.labelFormat, Qt::PlainText);
    // However long the text, the box fits its screen and every line of it can be read.
    QVERIFY2(seen.size.height() <= seen.screen.height() && seen.size.width() <= seen.screen.width(),
             qPrintable(QStringLiteral("%1x%2 on a screen of %3x%4")
                            .arg(seen.size.width())
                            .arg(seen.size.height())
                            .arg(seen.screen.width())
                            .arg(seen.screen.height())));
    QVERIFY(seen.labelShownWhole);
    // Short or long, scrolling or not, the box opens over its window.
    const QString offCentre = OffCentre(seen);
    QVERIFY2(offCentre.isEmpty(), qPrintable(offCentre));
  }

  // A Return held down when the box opens (the press that made the last cut) repeats into the
  // box; under X a repeat is a release and a press at the same time, which Qt flags only now and
  // then. The repeats leave the box open; a press of its own closes it.
  void aHeldReturnDoesNotCloseTheBox() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Edits[0]->setText(QStringLiteral("9"));
    HeldReturn seen;
    PressReturnInNextBox(seen);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(seen.opened);
    QVERIFY(seen.openAfterRepeats);
    QVERIFY(seen.closedByOwnPress);
  }

  // The program's own messages go through the same box: plain text too.
  void setMessagesArePlainText() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Edits[0]->setText(QStringLiteral("1"));
    form.Edits[1]->setText(QStringLiteral("150"));
    SeenBox seen;
    ReadAndCloseNextBox(seen);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(seen.seen);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.text, QStringLiteral("Edit2 の値150が大きすぎます。"));
    QCOMPARE(seen.format, Qt::PlainText);
  }
};

QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
