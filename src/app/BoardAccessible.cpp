// BoardAccessible.cpp — the board view's accessible interface: role Canvas, its spoken texts.
#include "app/BoardAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/BoardView.h"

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
