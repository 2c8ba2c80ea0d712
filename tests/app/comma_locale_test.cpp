// The form under a real comma locale (de_DE.UTF-8 from the environment, as a user would start it):
// lengths are read and written with ",", and no conversion depends on the C library's LC_NUMERIC,
// which the toolkit sets from that environment. The locale is generated next to the test when
// the system lacks it; the test is skipped only when that is impossible.
#include <locale.h>
#include <unistd.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "support/RecordingPresenter.h"

namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

bool LocaleAvailable() {
  const locale_t probe = newlocale(LC_ALL_MASK, kCommaLocale, static_cast<locale_t>(nullptr));
  if (probe == static_cast<locale_t>(nullptr)) return false;
  freelocale(probe);
  return true;
}

// Makes de_DE.UTF-8 available: the system's, or one compiled into the build tree with localedef
// (needs the locale sources of Debian's "locales" package), found through LOCPATH.
bool ProvideCommaLocale() {
  if (LocaleAvailable()) return true;
  const std::string dir = VARDEL_TEST_LOCALE_DIR;
  const std::string compiled = dir + "/" + kCommaLocale;
  if (access(compiled.c_str(), R_OK) != 0) {  // not made by an earlier run
    const std::string command =
        "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + compiled + "' >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());  // warnings exit non-zero
  }
  // Only now: the C library remembers a locale it did not find.
  setenv("LOCPATH", dir.c_str(), 1);
  return LocaleAvailable();
}

bool commaLocaleReady = false;

}  // namespace

class CommaLocaleTest : public QObject {
  Q_OBJECT

 private:
  RecordingPresenter messages;
  std::unique_ptr<TForm1> form;

  void Set(const QStringList& texts) {
    for (int e = 0; e < texts.size(); ++e) form->Edits[e]->setText(texts[e]);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    if (!commaLocaleReady) QSKIP("de_DE.UTF-8 is not installed and could not be generated");
    // What the toolkit made of the environment: the C library and Qt both use ",".
    QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QStringLiteral(","));
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    // The program's start-up, as main does it.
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

  void lengthsAreReadAndWrittenWithAComma_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("kind");  // -1: accepted, else the MessageKind shown
    QTest::addColumn<QString>("shown");
    const int plain = static_cast<int>(MessageKind::Plain);
    const int error = static_cast<int>(MessageKind::Error);
    QTest::newRow("150,5 too long")
        << QStringList{"1", "150,5"} << plain << QStringLiteral("Edit2 の値150,5が大きすぎます。");
    QTest::newRow("7,5 accepted") << QStringList{"1", "7,5"} << -1 << QString();
    QTest::newRow("7.5 refused") << QStringList{"1", "7.5"} << error
                                 << QStringLiteral("'7.5' は浮動小数点数ではありません.");
    QTest::newRow("blanks and a sign") << QStringList{" 2", " +7,5 ", "4,5E0"} << -1 << QString();
    QTest::newRow("exponent with a comma") << QStringList{"1", "1,005e2"} << plain
                                           << QStringLiteral("Edit2 の値100,5が大きすぎます。");
    QTest::newRow("fifteen digits") << QStringList{"1", "100,123456789012345"} << plain
                                    << QStringLiteral("Edit2 の値100,123456789012が大きすぎます。");
    QTest::newRow("scientific") << QStringList{"1", "1234567890123456789"} << plain
                                << QStringLiteral("Edit2 の値1,23456789012346E18が大きすぎます。");
    QTest::newRow("count in hexadecimal")
        << QStringList{"$8"} << plain << QStringLiteral("糸の個数は１～７");
    QTest::newRow("count with a comma")
        << QStringList{"1,0"} << error << QStringLiteral("'1,0' は整数ではありません.");
  }

  void lengthsAreReadAndWrittenWithAComma() {
    QFETCH(QStringList, texts);
    QFETCH(int, kind);
    QFETCH(QString, shown);
    Set(texts);
    if (kind < 0) {
      QCOMPARE(messages.shown.size(), std::size_t{0});
      QVERIFY(form->board().ThreadLength[0] == 7.5);  // bit for bit
      return;
    }
    QCOMPARE(messages.shown.size(), std::size_t{1});
    QCOMPARE(static_cast<int>(messages.shown[0].kind), kind);
    QCOMPARE(QString::fromStdString(messages.shown[0].text), shown);
  }

  // The edit boxes start with "7.5" and the like, written with ".": under a comma locale SET
  // with the start-up texts shows the conversion error for the first length it reads.
  void defaultTextsAreRefusedUnderACommaLocale() {
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCOMPARE(messages.shown.size(), std::size_t{1});
    QCOMPARE(messages.shown[0].kind, MessageKind::Error);
    QCOMPARE(QString::fromStdString(messages.shown[0].text),
             QStringLiteral("'7.5' は浮動小数点数ではありません."));
    QCOMPARE(form->board().ThreadCount, 0);  // a rejected SET leaves the board as it was
    QVERIFY(form->BoardImage().isNull());    // and draws nothing
  }

  // A game on lengths typed with commas: the hint is the position value as usual.
  void aGameRunsOnCommaLengths() {
    Set({"5", "7,5", "4,5", "6,5", "11,5", "13,5"});
    QCOMPARE(messages.shown.size(), std::size_t{0});
    QCOMPARE(form->board().UnitPixels, 54);
    form->RadioButtons[1]->setChecked(true);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(form->board().CutPoints[0][1] == 3.2142857142857144);
    QCOMPARE(form->Label2->text(), QStringLiteral("0"));
    // The board's words are English, and so are their numbers: with a point, as spoken.
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(form->BoardArea);
    QCOMPARE(board->text(QAccessible::Name),
             QStringLiteral("Board. Computer cut thread 1 at 3.21."));
    QCOMPARE(board->child(0)->text(QAccessible::Name),
             QStringLiteral("Computer cut thread 1 at 3.21. Your turn. Thread 1, piece 1 of 2, at "
                            "1.00."));
    const QString description = board->text(QAccessible::Description);
    QVERIFY2(description.contains(QStringLiteral("Thread 1: 2 pieces, 3.21 and 4.29;")) &&
                 !description.contains(QRegularExpression(QStringLiteral("\\d,\\d"))),
             qPrintable(description));
  }
};

int main(int argc, char* argv[]) {
  // Before the application object: it sets the C library's locale from this environment.
  setenv("LC_ALL", kCommaLocale, 1);
  setenv("LANG", kCommaLocale, 1);
  commaLocaleReady = ProvideCommaLocale();
  QApplication application(argc, argv);
  CommaLocaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "comma_locale_test.moc"
