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

// What the user can do about it, from what Qt said and what the environment names.
QString WhatToDo(const QString& reason) {
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  const QString x11 = qEnvironmentVariable("DISPLAY");
  if (reason.contains(QLatin1String("no screens available")))
    return QStringLiteral("choose a platform with a screen (QT_QPA_PLATFORM=wayland or xcb)");
  if (reason.contains(QLatin1String("plugin \"wayland\"")) &&
      !reason.contains(QLatin1String("even though it was found")))
    return QStringLiteral("install qt6-wayland, or start an X server");
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      reason.contains(QLatin1String("platform plugin")))
    return QStringLiteral("unset QT_QPA_PLATFORM or set it to wayland or xcb");
  if (wayland.isEmpty() && x11.isEmpty())
    return QStringLiteral(
        "start it in a desktop session, or name a display in WAYLAND_DISPLAY or DISPLAY");
  QStringList missing;
  if (!wayland.isEmpty())
    missing << QStringLiteral("a Wayland compositor at WAYLAND_DISPLAY=%1").arg(wayland);
  if (!x11.isEmpty()) missing << QStringLiteral("an X server at DISPLAY=%1").arg(x11);
  return QStringLiteral("start %1, or name a running one").arg(missing.join(QLatin1String(" or ")));
}

// No display: one line, and an exit that is neither success nor a crash. Called with heldLock
// taken.
[[noreturn]] void CannotOpen(const QString& last) {
  const QString reason = Reason(last);
  const QByteArray line = QStringLiteral("Vardel: cannot open a display: %1 \u2014 %2\n")
                              .arg(reason, WhatToDo(reason))
                              .toUtf8();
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
