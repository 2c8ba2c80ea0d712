// Dialogs.cpp — QMessageBox behind the presenter seam.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QString>

#include "platform/AppTitle.h"
#include "platform/KeyRepeats.h"

namespace {

// A title bar holds the window's icon and buttons beside the title: this much room is left for
// them (openbox's, or Qt's own decorations under Wayland, which centre the title).
constexpr int kTitleBarRoom = 200;

// A box is as wide as its text, which for a short text cuts the title short ("V...el"): an
// empty row across the box's layout makes it wide enough for the whole title as well.
void FitTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont titleFont = box.font();
  titleFont.setBold(true);
  const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

// A title bar and the window's frame take this much of the screen's height above the box.
constexpr int kFrameRoom = 64;

// The window a box belongs to: the active one, or else the first window on view.
QWidget* OwnerWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->isWindow() && !qobject_cast<QMessageBox*>(window))
      return window;
  return nullptr;
}

// A box opens centred over its window, moved only as far as it takes to be whole on the screen
// (room for its title bar left above it).
void CentreOverOwner(QWidget& box) {
  const QScreen* screen = box.screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry().adjusted(0, kFrameRoom / 2, 0, 0);
  const QWidget* owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
  QRect placed(QPoint(0, 0), box.size());
  placed.moveCenter(owner ? owner->geometry().center() : room.center());
  placed.moveLeft(qMax(room.left(), qMin(placed.left(), room.right() + 1 - placed.width())));
  placed.moveTop(qMax(room.top(), qMin(placed.top(), room.bottom() + 1 - placed.height())));
  box.setGeometry(placed);
}

// A message box that never grows past its screen and never cuts its text short: a text too tall
// for the screen, or with a word too wide for the box, is shown whole in a scrolling area.
class ScreenSizedMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // the box takes the size its text asks for, within a width
    const QScreen* screen = this->screen();
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!screen || !grid || !label || label->parentWidget() != this) return;
    const int room = screen->availableGeometry().height() - kFrameRoom;
    const bool tooTall = height() > room;
    const bool tooWide = label->minimumSizeHint().width() > label->width();
    if (tooTall || tooWide) ScrollText(grid, label, room, tooTall, tooWide);
    CentreOverOwner(*this);
  }

 private:
  // Puts the label in a scrolling area with a bar along what does not fit.
  void ScrollText(QGridLayout* grid, QLabel* label, int room, bool tooTall, bool tooWide) {
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("vardel_msgbox_scroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    const int labelWidth = label->width();
    delete grid->replaceWidget(label, scroller);
    scroller->setWidget(label);
    const int barWidth = tooTall ? scroller->verticalScrollBar()->sizeHint().width() : 0;
    const int barHeight = tooWide ? scroller->horizontalScrollBar()->sizeHint().height() : 0;
    scroller->setFixedWidth(labelWidth + barWidth);
    if (!tooTall) {  // one scroll bar, along the line: the lines keep their height
      scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      scroller->setFixedHeight(label->heightForWidth(labelWidth) + barHeight);
    }
    scroller->show();  // made after the box's children were shown
    setFixedSize(width() + barWidth, qMin(room, height() + barHeight));
  }
};

// A key held down when the box opens (the Return that made the last cut) repeats into it: its
// repeats must not close the box before it is seen. Only a press of its own does.
class HeldKeysStayOut : public QObject {
 public:
  explicit HeldKeysStayOut(QWidget* box) : box_(box) { qApp->installEventFilter(this); }
  ~HeldKeysStayOut() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != box_ && !box_->isAncestorOf(widget))) return false;
    if (event->type() == QEvent::KeyRelease) repeats_.Released(*static_cast<QKeyEvent*>(event));
    return event->type() == QEvent::KeyPress &&
           !KeyActs(repeats_.Stroke(*static_cast<QKeyEvent*>(event)));
  }

 private:
  QWidget* box_;
  KeyRepeats repeats_;
};

class MessageBoxPresenter : public MessagePresenter {
 public:
  void Present(MessageKind kind, const std::string& title, const std::string& text) override {
    ScreenSizedMessageBox box(
        kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
        QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
        OwnerWindow());
    // The text quotes what the user typed: shown exactly as typed, never read as markup.
    box.setTextFormat(Qt::PlainText);
    FitTitle(box);
    const HeldKeysStayOut heldKeys(&box);
    box.exec();
  }
};

MessageBoxPresenter realBoxes;
MessagePresenter* current = &realBoxes;

}  // namespace

MessagePresenter* SetMessagePresenter(MessagePresenter* presenter) {
  MessagePresenter* previous = current;
  current = presenter ? presenter : &realBoxes;
  return previous;
}

void ShowMessage(MessageKind kind, const std::string& text) {
  current->Present(kind, ApplicationTitle().toStdString(), text);
}

void ShowError(const std::exception_ptr& error) {
  ShowMessage(MessageKind::Error, ErrorDisplayText(error));
}
