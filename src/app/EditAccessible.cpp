// EditAccessible.cpp — a line edit's accessible text that always answers.
#include "app/EditAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Answers from the live QLineEdit and keeps no copy of its text. Ranges and single positions are
// clamped into the shown text. The three boundary questions first turn a negative offset into the
// caret's, then refuse what cannot be answered, and leave the search itself to Qt's base
// interface.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  explicit EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    // Each interface base sits at its own address inside the object and the void pointer loses the
    // type, so the cast to the exact interface must come first.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Shown();
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
    if (!Edit()->isReadOnly()) Edit()->setText(text);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.selectableText = true;
    // Every echo mode but Normal counts as a password here, the same test that Shown and
    // Answerable make.
    state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
    return state;
  }

  // QAccessibleTextInterface
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) Edit()->deselect();
  }
  void setSelection(int selectionIndex, int start, int end) override {
    if (selectionIndex != 0) return;
    start = Clamp(start);
    end = Clamp(end);
    // QLineEdit takes a start and a length, and a negative length selects backwards: start 3 and
    // end 1 give a length of -2, which selects characters 1 and 2.
    Edit()->setSelection(start, end - start);
  }
  void selection(int selectionIndex, int* start, int* end) const override {
    *start = *end = 0;
    if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = *start + static_cast<int>(Edit()->selectedText().size());
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(Clamp(position)); }
  QString text(int start, int end) const override {
    start = Clamp(start);
    end = Clamp(end);
    return end > start ? Shown().mid(start, end - start) : QString();
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int offset) const override {
    const QLineEdit* edit = Edit();
    offset = Clamp(offset);
    const QString shown = Shown();
    const QRect inside = ContentsRect();
    const QFontMetrics metrics(edit->font());
    const int x = inside.x() + metrics.horizontalAdvance(shown.left(offset));
    // At the end of the text there is no character to measure, so offset 3 of "7.5" gets a strip
    // one pixel wide.
    const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 1;
    const QRect local(x, inside.y() + (inside.height() - metrics.height()) / 2, width,
                      metrics.height());
    // Screen readers work in screen coordinates. Only the corner needs mapping, as the size stays
    // the same.
    return QRect(edit->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int) override { setCursorPosition(start); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    Q_UNUSED(offset);
    return QString();
  }
  // An offset the text does not have gets nothing. At the end of the text the piece asked for
  // is the last one, which Qt's boundary search finds from the last character (from the end it
  // searches for ever).
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    offset = Asked(offset);
    if (!Answerable(offset, start, end)) return QString();
    // For "7.5" offset 3 becomes 2, inside the last piece. The test for offset > 0 keeps an empty
    // text at 0 instead of -1.
    if (offset == characterCount() && offset > 0 && EndsSearchForever(boundary)) --offset;
    return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    offset = Asked(offset);
    if (!Answerable(offset, start, end)) return QString();
    return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    offset = Asked(offset);
    if (!Answerable(offset, start, end)) return QString();
    // Nothing follows the end, so the answer is an empty range there, distinct from the -1 and -1
    // of a refused question.
    if (offset >= characterCount()) {
      *start = *end = characterCount();
      return QString();
    }
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
  }

  // QAccessibleEditableTextInterface
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Insertion and deletion come through here too, as an empty range and an empty text, so the
  // read-only test covers all three. Replacing 2 to 3 of "7.5" with "25" gives "7.25" and puts the
  // caret at 4.
  void replaceText(int start, int end, const QString& text) override {
    if (Edit()->isReadOnly()) return;
    start = Clamp(start);
    end = Clamp(end);
    if (end < start) std::swap(start, end);
    QString now = Edit()->text();
    now.replace(start, end - start, text);
    Edit()->setText(now);
    // Must follow setText, which moves the caret to the end of the text.
    Edit()->setCursorPosition(start + static_cast<int>(text.size()));
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
  // The text as it is shown: a password box's is its mask.
  QString Shown() const {
    return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : Edit()->displayText();
  }
  // The upper bound is the length itself, the caret's place after the last character: in "7.5"
  // offset 9 becomes 3 and -1 becomes 0.
  int Clamp(int offset) const { return qBound(0, offset, characterCount()); }
  // -2 (and, as Qt's own interface takes it, -1) stands for the caret.
  int Asked(int offset) const { return offset < 0 ? cursorPosition() : offset; }
  // Sets both ends to -1 before testing, so a refusal needs no further work from the caller.
  // Masked boxes are refused whatever the offset.
  bool Answerable(int offset, int* start, int* end) const {
    *start = *end = -1;
    return Edit()->echoMode() == QLineEdit::Normal && offset >= 0 && offset <= characterCount();
  }
  static bool EndsSearchForever(QAccessible::TextBoundaryType boundary) {
    return boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary;
  }
  QRect ContentsRect() const {
    const QLineEdit* edit = Edit();
    QStyleOptionFrame option;
    option.initFrom(edit);
    // initFrom does not fill in the line width, and the style needs it to place the contents.
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return area.marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0);  // Qt's own margin
  }
};

// A box's text is selected as Tab reaches it, and deselected as the focus leaves it: a screen
// reader told of those selections reads the text again after the focus ("7.5 selected") and
// "Text unselected" before the next one. Only a selection in the box that has the focus, and
// whose focus the screen reader has been told of, is passed on.
QAccessible::UpdateHandler platformUpdates = nullptr;
// A QPointer turns null when its box is destroyed, so a later widget at the same address is not
// mistaken for it.
QPointer<QObject> announcedFocus;
void FilterUpdates(QAccessibleEvent* event);

void PassOn(QAccessibleEvent* event) {
  if (platformUpdates) return platformUpdates(event);
  // With FilterUpdates still installed, updateAccessibility would call it again and recurse
  // without end, so it is taken out for this one call.
  QAccessible::installUpdateHandler(nullptr);  // Qt's own way to the screen reader
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&FilterUpdates);
}

void FilterUpdates(QAccessibleEvent* event) {
  if (event->type() == QAccessible::Focus) {
    announcedFocus = event->object();
  } else if (event->type() == QAccessible::TextSelectionChanged) {
    const QObject* edit = qobject_cast<QLineEdit*>(event->object());
    // A selection sent before its box's Focus event finds announcedFocus still on the former
    // control and is dropped; one sent as the focus leaves fails the focusWidget test. Events from
    // other kinds of widget give a null edit and pass.
    if (edit && (edit != QApplication::focusWidget() || edit != announcedFocus)) return;
  }
  PassOn(event);
}

// Null tells Qt that this factory has no interface for the object, so it goes on looking
// elsewhere.
QAccessibleInterface* EditAccessibleFactory(const QString&, QObject* object) {
  if (auto* edit = qobject_cast<QLineEdit*>(object)) return new EditAccessible(edit);
  return nullptr;
}

}  // namespace

void InstallEditAccessibility() {
  // The static runs this once only. A second installation would hand FilterUpdates back as the
  // previous handler, and PassOn would then call it for ever.
  static const bool installed = [] {
    QAccessible::installFactory(&EditAccessibleFactory);
    platformUpdates = QAccessible::installUpdateHandler(&FilterUpdates);
    return true;
  }();
  Q_UNUSED(installed);
}
