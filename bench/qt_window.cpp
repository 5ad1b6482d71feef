// The start-up peer: a minimal Qt Widgets program that opens one window, says "idle"
// once its event loop first runs out of work, and quits.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(800, 600);
  window.show();
  QTimer::singleShot(0, [&] {
    std::printf("idle\n");
    std::fflush(stdout);
    window.close();
    app.quit();
  });
  return QApplication::exec();
}
