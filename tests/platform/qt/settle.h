// For the screenshot tools: lets Qt show what the layer did while the layer's own
// messages keep flowing.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include "plat/user.h"

namespace testing_support {

inline void Settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  plat::MSG m;
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (plat::PeekMessage(&m, plat::HWND{}, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&m);
  }
}

}  // namespace testing_support
