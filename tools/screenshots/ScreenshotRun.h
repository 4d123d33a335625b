#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class ShotUi;
class winSeeAna;

// The pictures a screenshot run takes, in order, each of a real window opened the way the
// application opens it: the series chooser the main window opens at start, the main window with
// a series and its margin names in the four interface languages, an information window, the
// terminology sheet, both help windows, the palette, the About window and the Inspector. Runs
// inside the application's event loop and ends it with the Quit command.
class ScreenshotRun {
 public:
  ScreenshotRun(const QString& outFolder, ShotUi& ui);

  // Takes every picture, then quits the application. False (with error()) at the first failure;
  // the application quits then too.
  bool run();
  bool started() const { return started_; }
  bool succeeded() const { return succeeded_; }
  const QString& error() const { return error_; }

 private:
  bool fail(const QString& why);
  // Writes the window's picture as name into the output folder.
  bool save(QWidget* window, const QString& name);
  // The picture of the modal window the step opens; fails when none opens.
  bool saveModal(const QString& what, const QString& name, const std::function<void()>& step);

  bool chooseSeries();
  bool showPictureWithMostDots();
  bool nameTheDots();
  bool chooseRichestName();
  bool mainWindowInEachLanguage();
  bool informationWindows();
  bool helpWindows();
  bool palette();
  bool aboutBox();
  bool inspector();
  // Waits for pictures, margin names and thumbnails of the main window to settle.
  void settleMainWindow();

  QString out_;
  ShotUi& ui_;
  winSeeAna* main_ = nullptr;
  bool started_ = false;
  bool succeeded_ = false;
  QString error_;
};
