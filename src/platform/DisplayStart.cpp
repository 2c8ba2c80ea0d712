// DisplayStart.cpp — catches Qt's fatal "no platform plugin" message while the application starts.
#include "platform/DisplayStart.h"

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;  // every message since ExpectDisplay()
QtMessageHandler previousHandler = nullptr;

// A warning that says something about the display; Qt's note on the runtime folder does not.
bool AboutTheDisplay(const HeldMessage& message) {
  return message.type != QtDebugMsg && message.type != QtInfoMsg &&
         !message.text.startsWith(QLatin1String("QStandardPaths:"));
}

// What went wrong: the warnings given while the display was being opened, or else the first line
// of Qt's last word.
QString Reason(const QString& last) {
  QStringList parts;
  for (const HeldMessage& message : held)
    if (AboutTheDisplay(message)) parts.push_back(message.text.simplified());
  parts.removeAll(QString());
  if (parts.isEmpty()) parts.push_back(last.section(QLatin1Char('\n'), 0, 0).simplified());
  return parts.join(QStringLiteral("; "));
}

// No display: one line, and an exit that is neither success nor a crash. Called with heldLock
// taken.
[[noreturn]] void CannotOpen(const QString& last) {
  const QByteArray line =
      QStringLiteral("Vardel: cannot open a display: %1\n").arg(Reason(last)).toUtf8();
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  std::lock_guard<std::mutex> lock(heldLock);
  if (type == QtFatalMsg) CannotOpen(text);
  held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

void ExpectDisplay() {
  held.clear();
  previousHandler = qInstallMessageHandler(WhileOpening);
}

void DisplayOpened() {
  // A platform can start without a screen (linuxfb with no framebuffer): the first window would
  // then end the program with an abort.
  if (QGuiApplication::screens().isEmpty()) {
    std::lock_guard<std::mutex> lock(heldLock);
    CannotOpen(QStringLiteral("no screens available"));
  }
  qInstallMessageHandler(previousHandler);
  std::vector<HeldMessage> pending;
  {
    std::lock_guard<std::mutex> lock(heldLock);
    pending.swap(held);
  }
  for (const HeldMessage& message : pending) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    previousHandler(message.type, context, message.text);
  }
}
