// DisplayStart.cpp — catches Qt's fatal "no platform plugin" message while the application starts.
#include "platform/DisplayStart.h"

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
std::vector<HeldMessage> held;  // the platform plugin's messages since ExpectDisplay()
QtMessageHandler previousHandler = nullptr;

bool FromPlatformPlugin(const QMessageLogContext& context) {
  return context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0;
}

// The platform's reason: its warnings, or else the first line of the fatal message.
QString Reason(const QString& fatal) {
  QStringList parts;
  for (const HeldMessage& message : held)
    if (message.type != QtDebugMsg && message.type != QtInfoMsg)
      parts.push_back(message.text.simplified());
  parts.removeAll(QString());
  if (parts.isEmpty()) parts.push_back(fatal.section(QLatin1Char('\n'), 0, 0).simplified());
  return parts.join(QStringLiteral("; "));
}

void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  {
    std::lock_guard<std::mutex> lock(heldLock);
    if (type == QtFatalMsg) {
      // No display: one line, and an exit that is neither success nor a crash.
      const QByteArray line =
          QStringLiteral("Vardel: cannot open a display: %1\n").arg(Reason(text)).toUtf8();
      std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
      std::fflush(stderr);
      std::_Exit(EXIT_FAILURE);
    }
    if (FromPlatformPlugin(context)) {
      held.push_back({type, context.category, text});
      return;
    }
  }
  previousHandler(type, context, text);
}

}  // namespace

void ExpectDisplay() {
  held.clear();
  previousHandler = qInstallMessageHandler(WhileOpening);
}

void DisplayOpened() {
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
