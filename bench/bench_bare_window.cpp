// The floor of bench/startup_time.sh: a bare Qt main window, shown at once, in a process started
// as the viewer's is. It holds nothing but an empty central widget.
// Usage: bench_bare_window [WIDTH HEIGHT]   (the viewer's main window's size; default 800 × 650)
#include <QApplication>
#include <QMainWindow>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int width = 800;
  int height = 650;
  if (argc == 3) {
    width = qBound(1, QString::fromLocal8Bit(argv[1]).toInt(), 10000);
    height = qBound(1, QString::fromLocal8Bit(argv[2]).toInt(), 10000);
  }
  QMainWindow window;
  window.setWindowTitle("Bare Window");
  window.setCentralWidget(new QWidget(&window));
  window.resize(width, height);
  window.show();
  return app.exec();
}
