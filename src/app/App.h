#pragma once

#include <QApplication>
#include <QString>

// The single application object. Start-up and shut-down live in run() and the close path;
// constructing it does nothing else, so tests can make one cheaply.
class App : public QApplication {
  Q_OBJECT
 public:
  App(int& argc, char** argv);
  ~App() override;

  // The framework's current application object as an App (nullptr when it is none).
  static App* instance();

  // Starts the application and runs the event loop; returns the exit code.
  int run();

  // Global slots read by the logic-error window.
  QString sGlobalMessage;
  QString sGlobalWindowTitle;
  qint64 iGlobalInteger = 0;
  bool fGlobalBoolean = false;

  // Blocks the calling thread for the given number of milliseconds.
  static void SleepCurrentThread(int milliseconds);
};
