// The window in English and the rules box: with English asked for, no Japanese character in any
// caption, spoken name or description of the panel and the board, nor in any box of a whole game
// of each mode or of a refused SET; the captions fit their controls and the board's label fits
// where the default's does; F1 opens "How to play" in a modal box over the window, in either
// language, that Escape and its Close button close, the focus going back where it was.
// With VARDEL_SHOTS set to a folder, the window and the box are saved there as PNGs.
#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>
#include <memory>

#include "app/Form1.h"
#include "app/RulesBox.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "strategy/Nim.h"
#include "support/JapaneseText.h"
#include "support/RecordingPresenter.h"

namespace {

Language English() { return LanguageNamed("en").value_or(Language{}); }

bool HasJapanese(const QString& text) { return ::HasJapanese(text.toStdString()); }

// Every name, description and value the window gives a screen reader, down its whole tree.
void AccessibleTexts(QAccessibleInterface* node, QStringList& texts, int depth = 0) {
  if (!node || depth > 8) return;
  for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
    texts << node->text(kind);
  for (int i = 0; i < node->childCount(); ++i) AccessibleTexts(node->child(i), texts, depth + 1);
}

void SaveShot(QWidget* widget, const char* name) {
  const QByteArray folder = qgetenv("VARDEL_SHOTS");
  if (!folder.isEmpty()) widget->grab().save(QString::fromUtf8(folder + "/" + name + ".png"));
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

  RecordingPresenter messages;
  std::unique_ptr<TForm1> form;

  void Open(Language language) {
    form = std::make_unique<TForm1>(language);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  QStringList WindowTexts() const {
    QStringList texts;
    AccessibleTexts(QAccessible::queryAccessibleInterface(form.get()), texts);
    for (const QWidget* child : form->findChildren<QWidget*>()) {
      if (const auto* label = qobject_cast<const QLabel*>(child)) texts << label->text();
      if (const auto* button = qobject_cast<const QAbstractButton*>(child)) texts << button->text();
    }
    texts << form->windowTitle();
    return texts;
  }
  // Presses in the middle of the first piece that can be cut until none can.
  void PlayToTheEnd() {
    for (int move = 0; move < 200 && !IsGameOver(form->board()); ++move) {
      const Board& b = form->board();
      for (int i = 0, done = 0; i < b.ThreadCount && !done; ++i)
        for (int j = 0; j + 1 < b.PointCount(i) && !done; ++j)
          if (IsLive(b.PieceLength(i, j))) {
            const double middle = (b.CutPoints[i][j] + b.CutPoints[i][j + 1]) / 2;
            QTest::mouseClick(form->BoardArea, Qt::LeftButton, {},
                              QPoint(static_cast<int>(Trunc(b.PixelX(middle))), b.RowY(i)));
            done = 1;
          }
    }
    QVERIFY(IsGameOver(form->board()));
  }
  RulesBox* OpenedBox() const { return form->findChild<RulesBox*>(QStringLiteral("RulesBox")); }

 private slots:
  void initTestCase() {
    RegisterFontSubstitutes();
    SetMessagePresenter(&messages);
    QVERIFY2(English() != Language{}, "po/en.po was not compiled in");
  }
  void init() { messages.shown.clear(); }
  void cleanup() { form.reset(); }

  void englishShowsAndSaysNoJapaneseInAWholeGameOfEachModeNorInARefusedSet() {
    Open(English());
    QCOMPARE(form->Label1->text(), QStringLiteral("Threads"));
    QCOMPARE(form->RadioButton(Mode::UserFirst)->text(), QStringLiteral("You first"));
    QCOMPARE(form->RadioButton(Mode::UserSecond)->text(), QStringLiteral("You second"));
    QCOMPARE(form->RadioButton(Mode::TwoPeople)->text(), QStringLiteral("Two players"));
    for (const Mode mode : {Mode::UserFirst, Mode::UserSecond, Mode::TwoPeople}) {
      form->Edits[0]->setText(QStringLiteral("3"));
      form->Edits[1]->setText(QStringLiteral("5.5"));
      form->Edits[2]->setText(QStringLiteral("4"));
      form->Edits[3]->setText(QStringLiteral("3.25"));
      form->Button2->click();
      SaveShot(form.get(), "window-en-set");
      form->RadioButton(mode)->click();
      form->Button1->click();
      PlayToTheEnd();
      QVERIFY(!messages.shown.empty());
    }
    QCOMPARE(messages.shown.size(), 3u);  // each game's end
    const struct {
      int edit;
      const char* text;
    } refusals[] = {{1, "abc"}, {1, "9"}, {2, "x"}, {2, "1000"}, {2, "0"}};
    for (const auto& refusal : refusals) {
      form->Edits[refusal.edit - 1]->setText(QString::fromLatin1(refusal.text));
      form->Button2->click();
      form->Edits[0]->setText(QStringLiteral("3"));
      form->Edits[1]->setText(QStringLiteral("5.5"));
    }
    QCOMPARE(messages.shown.size(), 3u + std::size(refusals));
    for (const ShownMessage& shown : messages.shown)
      QVERIFY2(!::HasJapanese(shown.text) && !::HasJapanese(shown.title), shown.text.c_str());
    for (const QString& text : WindowTexts()) QVERIFY2(!HasJapanese(text), qPrintable(text));
  }

  void theDefaultKeepsItsJapaneseCaptions() {
    Open(Language{});
    QCOMPARE(form->Label1->text(), QStringLiteral("糸の本数"));
    QCOMPARE(form->RadioButton(Mode::UserFirst)->text(), QStringLiteral("先手"));
    QCOMPARE(form->RadioButton(Mode::UserSecond)->text(), QStringLiteral("後手"));
    QCOMPARE(form->RadioButton(Mode::TwoPeople)->text(), QStringLiteral("両方"));
  }

  // Each caption within the part of its control the panel shows; the board's label no wider
  // than the default's, so it fits wherever that does.
  void englishCaptionsFitTheirControls() {
    Open(English());
    const QFontMetrics label(form->Label1->font());
    QVERIFY2(label.horizontalAdvance(form->Label1->text()) <= form->Label1->width(),
             qPrintable(form->Label1->text()));
    QVERIFY(label.height() <= form->Label1->height() + 1);
    const int panelInside = form->Panel1->contentsRect().right();
    for (QRadioButton* button : form->RadioButtons) {
      const QStyle* style = button->style();
      const int text = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                       style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button) +
                       QFontMetrics(button->font()).horizontalAdvance(button->text());
      QVERIFY2(button->x() + text <= panelInside, qPrintable(button->text()));
    }
    const QFont board = form->font();
    QVERIFY(QFontMetrics(board).horizontalAdvance(QStringLiteral("1 unit")) <=
            QFontMetrics(JapaneseFace(board)).horizontalAdvance(QStringLiteral("基準線")));
    form->Button2->click();
    SaveShot(form.get(), "window-en");
  }

  void f1OpensTheRulesInAModalBoxThatEscapeAndCloseClose_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("ja") << false;
    QTest::newRow("en") << true;
  }
  void f1OpensTheRulesInAModalBoxThatEscapeAndCloseClose() {
    QFETCH(bool, english);
    const Language language = english ? English() : Language{};
    Open(language);
    form->activateWindow();
    form->Edits[2]->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->Edits[2]);
    for (const bool byEscape : {true, false}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
      RulesBox* box = nullptr;
      QTRY_VERIFY((box = OpenedBox()) && box->isVisible());
      QVERIFY(box->isModal());
      QCOMPARE(box->parentWidget(), form.get());
      QCOMPARE(box->windowTitle(), QStringLiteral("Vardel"));
      const auto* rules = box->findChild<QLabel*>(QStringLiteral("RulesText"));
      const auto* title = box->findChild<QLabel*>(QStringLiteral("RulesTitle"));
      QVERIFY(rules && title);
      QCOMPARE(rules->text().toStdString(), MessageText(MessageId::HowToPlay, {}, language));
      QCOMPARE(title->text(), english ? QStringLiteral("How to play") : QStringLiteral("遊び方"));
      QCOMPARE(box->accessibleName(), title->text());
      QVERIFY(rules->height() < box->screen()->availableGeometry().height());
      QStringList texts;
      AccessibleTexts(QAccessible::queryAccessibleInterface(box), texts);
      QVERIFY(texts.join(' ').contains(rules->text()));
      if (english)
        for (const QString& text : texts) QVERIFY2(!HasJapanese(text), qPrintable(text));
      SaveShot(box, english ? "rules-en" : "rules-ja");
      // The box has the focus, on its Close button.
      QTRY_COMPARE(QApplication::activeWindow(), box);
      QVERIFY(box->isAncestorOf(QApplication::focusWidget()));
      if (byEscape) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      } else {
        auto* close = box->findChild<QPushButton*>();
        QVERIFY(close);
        QCOMPARE(close->text(), english ? QStringLiteral("Close") : QStringLiteral("閉じる"));
        close->click();
      }
      QTRY_VERIFY(!OpenedBox());
      QTRY_COMPARE(QApplication::focusWidget(), form->Edits[2]);
    }
  }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
