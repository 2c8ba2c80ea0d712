// BoardNarration.cpp — the board's spoken name and description, and its accessible interface.
#include "app/BoardNarration.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/BoardView.h"
#include "play/BoardDescription.h"

void BoardNarration::EventStarts(bool setsUpBoard) {
  setsUp_ = setsUpBoard;
  shown_ = false;
  cutInEvent_ = false;
  sideToMove_.reset();
}

void BoardNarration::BoardShown() {
  shown_ = true;
  if (setsUp_ && !cutInEvent_) lastCut_.clear();
}

void BoardNarration::CutMade(Mode mode, bool byComputer, int thread, double position,
                             int sideToMove) {
  // The side that cut is the other one; with two people it names who cut.
  const QString cut =
      QString::fromStdString(CutAnnouncement(mode, byComputer, 1 - sideToMove, thread, position));
  // A screen reader reads the board when the event is over: the name keeps every cut of it.
  lastCut_ = cutInEvent_ ? lastCut_ + QStringLiteral(". ") + cut : cut;
  cutInEvent_ = true;
  sideToMove_ = sideToMove;
}

bool BoardNarration::EventEnds() {
  sideToMove_.reset();  // the game has passed the turn on: Turn says who moves
  return setsUp_ && shown_;
}

QString BoardNarration::Name() const {
  return lastCut_.isEmpty() ? QStringLiteral("Board") : QStringLiteral("Board. ") + lastCut_;
}

QString BoardNarration::Description(const Board& board, Mode mode,
                                    const KeyboardCursor& cursor) const {
  return QString::fromStdString(
      DescribeBoard(board, mode, sideToMove_.value_or(board.Turn), cursor));
}

namespace {

class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Canvas) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || t == QAccessible::Description)
      return static_cast<BoardView*>(widget())->SpokenText(t == QAccessible::Description);
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* BoardAccessibleFactory(const QString&, QObject* object) {
  if (auto* view = qobject_cast<BoardView*>(object)) return new BoardAccessible(view);
  return nullptr;
}

}  // namespace

void InstallBoardAccessibility() {
  static const bool installed = (QAccessible::installFactory(&BoardAccessibleFactory), true);
  Q_UNUSED(installed);
}
