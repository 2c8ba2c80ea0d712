#include <QtTest>
class FormTest : public QObject { Q_OBJECT private slots: void starts(); };
void FormTest::starts() { QVERIFY(true); }
QTEST_MAIN(FormTest)
#include "form_test.moc"
