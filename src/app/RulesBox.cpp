// RulesBox.cpp — the rules box's controls.
#include "app/RulesBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/FormFonts.h"
#include "play/FormConstants.h"

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

RulesBox::RulesBox(const FrontEndCore& core, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RulesBox"));
  setWindowTitle(QString::fromUtf8(kProgramName));
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose);
  const QString title = FromUtf8(core.Text(MessageId::HowToPlayTitle));
  setAccessibleName(title);
  // The default's texts are Japanese: they are set in the Japanese face, as the panel's are.
  const bool japanese = core.language() == Language{};
  const QFont text = japanese ? JapaneseFace(FormFont(QStringLiteral("Tahoma"), 13))
                              : FormFont(QStringLiteral("Tahoma"), 13);

  auto* heading = new QLabel(title, this);
  heading->setObjectName(QStringLiteral("RulesTitle"));
  QFont headingFont = text;
  headingFont.setBold(true);
  headingFont.setPixelSize(16);
  heading->setFont(headingFont);
  auto* rules = new QLabel(FromUtf8(core.Text(MessageId::HowToPlay)), this);
  rules->setObjectName(QStringLiteral("RulesText"));
  rules->setFont(text);
  rules->setWordWrap(true);
  rules->setTextFormat(Qt::PlainText);
  rules->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  rules->setFixedWidth(560);
  setAccessibleDescription(rules->text());

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setText(FromUtf8(core.Text(MessageId::Close)));
  close->setFont(text);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(rules);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  close->setDefault(true);
  close->setFocus();
}

RulesBox* RulesBox::Open(const FrontEndCore& core, QWidget* parent) {
  auto* box = new RulesBox(core, parent);
  // Closed, the box gives the focus back to the control that had it (a window manager would give
  // it to the window, not always to the same control).
  const QPointer<QWidget> before = QApplication::focusWidget();
  connect(box, &QDialog::finished, parent, [parent, before] {
    parent->activateWindow();
    if (before) before->setFocus(Qt::OtherFocusReason);
  });
  box->open();
  return box;
}
