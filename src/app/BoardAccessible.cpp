// BoardAccessible.cpp — the board view's accessible interface: role Canvas, its spoken texts, and
// its news as a notification inside it.
#include "app/BoardAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include "app/BoardView.h"

namespace {

// The board's news: what it has to say now, short, as a notification. It has no object of its
// own; the view's interface gives it out as its only child.
class BoardNewsAccessible : public QAccessibleInterface {
 public:
  explicit BoardNewsAccessible(BoardView* view) : view_(view) {}
  // The pointer turns null by itself once the view is destroyed, so each method that reads the
  // view tests it first.
  bool isValid() const override { return !view_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    // Leads back to the BoardAccessible that Qt keeps for the view, so that the two interfaces
    // link both ways.
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    // Read from the view at the moment of asking: new news must be in the view before it is
    // announced.
    return view_ && t == QAccessible::Name ? view_->News() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    return view_ ? QRect(view_->mapToGlobal(QPoint(0, 0)), view_->size()) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !view_ || !view_->isVisible();
    return state;
  }

 private:
  QPointer<BoardView> view_;
};

// Each view's news child, registered with Qt, which owns it until the view lets it go.
QHash<const BoardView*, QAccessible::Id>& NewsIds() {
  static QHash<const BoardView*, QAccessible::Id> ids;
  return ids;
}

// Makes the child on first use: operator[] puts in id 0 for an unknown view, and Qt gives out no
// id of 0. Later calls find the stored id and return the same object. A call after ForgetBoardNews
// would register a new child.
QAccessibleInterface* NewsOf(BoardView* view) {
  QAccessible::Id& id = NewsIds()[view];
  if (id == 0) id = QAccessible::registerAccessibleInterface(new BoardNewsAccessible(view));
  return QAccessible::accessibleInterface(id);
}

class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Canvas) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || t == QAccessible::Description)
      return View()->SpokenText(t == QAccessible::Description);
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? NewsOf(View()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Comparing pointers is enough, since a view has one registered child.
    return child && child == NewsOf(View()) ? 0 : -1;
  }
  // The news covers the same rectangle as the board, so a hit test must not land on it.
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

 private:
  // The cast holds because the factory builds this class for a BoardView only.
  BoardView* View() const { return static_cast<BoardView*>(widget()); }
};

// Null for any other object lets Qt try its other factories.
QAccessibleInterface* BoardAccessibleFactory(const QString&, QObject* object) {
  if (auto* view = qobject_cast<BoardView*>(object)) return new BoardAccessible(view);
  return nullptr;
}

}  // namespace

void InstallBoardAccessibility() {
  // Each view's constructor comes here, but a static is initialised once; the comma turns the void
  // call into a value.
  static const bool installed = (QAccessible::installFactory(&BoardAccessibleFactory), true);
  Q_UNUSED(installed);
}

void AnnounceBoardNews(BoardView* view) {
  QAccessibleInterface* news = NewsOf(view);
  // Hide goes before show, so that a child already showing appears again.
  QAccessibleEvent hidden(news, QAccessible::ObjectHide);
  QAccessible::updateAccessibility(&hidden);
  QAccessibleEvent shown(news, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

void ForgetBoardNews(BoardView* view) {
  // take gives 0 for a view that never had a child, and then there is nothing to delete.
  const QAccessible::Id id = NewsIds().take(view);
  if (id != 0) QAccessible::deleteAccessibleInterface(id);
}
