// X11TestMain.h — the main of a Qt Test program that needs a real X server: without one it says
// so and ends with ctest's skip code (SKIP_RETURN_CODE 77).
#pragma once

#include <QApplication>
#include <QtTest>
#include <cstdio>

inline constexpr int kSkippedWithoutX = 77;

template <typename Test>
int RunOnAnXServer(int argc, char* argv[]) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (qEnvironmentVariableIsEmpty("DISPLAY") ||
      (!platform.isEmpty() && !platform.startsWith("xcb"))) {
    std::printf(
        "SKIP: no X server given (DISPLAY is empty or QT_QPA_PLATFORM is \"%s\"); "
        "scripts/test.sh runs this test under xvfb-run\n",
        platform.constData());
    return kSkippedWithoutX;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  Test test;
  return QTest::qExec(&test, argc, argv);
}
