#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QTextBrowser;

// The modal window start-up shows when a support-file check fails: it explains the first failed
// check and lets the user locate the database file or an image folder, or quit.
class winSupportFiles : public QDialog {
  Q_OBJECT
 public:
  // The open instance, or a new one (its controls built and its opening run).
  static winSupportFiles* instance();
  // True while an instance is open; never creates one.
  static bool exists();

  // Shows the window modally and returns when it has closed; the instance then ends.
  void PrepareAndShow();

  // The case shown: 0 nothing to locate, 1 database missing or unreadable, 2 image folder
  // missing, 3 lacking content.
  qint64 locationCirumstance = 0;

  QPushButton* pbQuit = nullptr;
  QPushButton* pbTest = nullptr;
  QLabel* labTitle = nullptr;
  QLabel* cnvLocations = nullptr;
  QPushButton* pbLocateSomething = nullptr;
  QTextBrowser* htmlProblem = nullptr;

  // The page for a case row 'A' to 'E', 'S' for a database that cannot be read, 'W' for one
  // whose changes wait in its -journal or -wal, 'L' for one whose path is too long to be opened
  // or looked up, 'T' for a support folder's name taken by something that is no folder, or 'M'
  // for a support folder that cannot be made (the head, the row's body, the end).
  static QString pageFor(char row);
  static const QString kDesignTitle;
  static const QString kUnreadableTitle;
  // The title for a database whose path is too long for the system to look it up.
  static const QString kPathTooLongTitle;

  void pbQuit_Pressed();
  void pbTest_Pressed();
  void pbLocateSomething_Pressed();

 private:
  winSupportFiles();
  void Event_Opening();

  static QPointer<winSupportFiles> current_;
};
