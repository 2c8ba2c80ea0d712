// record_board_images.cpp — plays scripted games through the real window and writes the board's
// image after every step as a PNG, so that two builds can be compared file for file (cmp). The
// whole window as the screen shows it (panel included) is written too, once it is first shown
// and after each SET.
// Usage: record_board_images DIR   (offscreen; QT_SCALE_FACTOR chooses the scale)
// Presses go to the native window, which hands them to whatever widget is under the pointer, as
// the window system does; a system repaint is the window hidden and shown again (an expose of the
// whole window). Every message box is recorded in DIR/messages.txt instead of being shown.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QWindow>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "app/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FormFonts.h"
#include "support/RecordingPresenter.h"

namespace {

class Recorder {
 public:
  explicit Recorder(const QString& dir) : dir_(dir) { SetMessagePresenter(&messages_); }

  void NewForm() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) std::fprintf(stderr, "not exposed\n");
    QApplication::processEvents();
    SaveWindow("window-new");
  }

  void Set(const QStringList& texts) {
    for (int e = 0; e < texts.size(); ++e) form_->Edits[e]->setText(texts[e]);
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    Save("set");
    SaveWindow("window-set");
  }
  void Play(Mode mode) {
    form_->RadioButton(mode)->setChecked(true);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    Save("play");
  }
  // The window hidden and shown again: the system repaints all of it.
  void Expose() {
    form_->hide();
    QApplication::processEvents();
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) std::fprintf(stderr, "not exposed\n");
    QApplication::processEvents();
    Save("expose");
  }
  void Press(int x, int y) {
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QApplication::processEvents();
    Save(QString("press-%1-%2").arg(x).arg(y));
  }
  // Presses spread over the threads' rows until a game ends or the steps run out.
  void PlayOut(unsigned seed) {
    const std::size_t shown = messages_.shown.size();
    for (int step = 0; step < 600 && messages_.shown.size() == shown; ++step) {
      seed = seed * 1103515245u + 12345u;
      const Board& b = form_->board();
      const int thread = b.ThreadCount > 0 ? int((seed >> 16) % unsigned(b.ThreadCount)) : 0;
      const int x = 20 + int((seed >> 4) % 760u);
      Press(x, b.ThreadCount > 0 ? b.RowY(thread) + int(seed % 7u) - 3 : 100);
    }
  }
  void Finish() {
    QFile file(dir_ + "/messages.txt");
    if (!file.open(QIODevice::WriteOnly)) return;
    QTextStream out(&file);
    for (const ShownMessage& m : messages_.shown) out << QString::fromStdString(m.text) << "\n";
  }

 private:
  void Save(const QString& what) {
    const QString name =
        QString("%1/%2-%3.png").arg(dir_).arg(step_++, 4, 10, QChar('0')).arg(what);
    const QImage& image = form_->BoardImage();
    if (image.isNull())
      QFile(name + ".null").open(QIODevice::WriteOnly);
    else
      image.save(name);
  }
  void SaveWindow(const QString& what) {
    form_->grab().save(QString("%1/%2-%3.png").arg(dir_).arg(step_++, 4, 10, QChar('0')).arg(what));
  }

  QString dir_;
  int step_ = 0;
  RecordingPresenter messages_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: record_board_images DIR\n");
    return 2;
  }
  RegisterFontSubstitutes();
  QDir().mkpath(argv[1]);
  Recorder r(QString::fromLocal8Bit(argv[1]));

  const QStringList defaults = {"5", "7.5", "4.5", "6.5", "11.5", "13.5", "9.5", "5.5"};
  const QStringList seven = {"7", "100", "3", "2.5", "57.25", "1.999", "9", "31"};
  unsigned seed = 1;
  for (Mode mode : {Mode::UserFirst, Mode::UserSecond, Mode::TwoPeople}) {
    for (const QStringList& texts : {defaults, seven}) {
      r.NewForm();
      r.Expose();  // before anything is drawn
      r.Set(texts);
      r.Expose();  // not playing: the form's colour
      r.Press(100, 142);
      r.Play(mode);
      r.Expose();  // playing: the board again
      r.PlayOut(seed++);
      r.Expose();
      r.Play(mode);  // again on the finished board
      r.Set(texts);
      r.Play(Mode::TwoPeople);
      r.PlayOut(seed++);
    }
  }
  r.Finish();
  return 0;
}
