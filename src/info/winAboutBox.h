#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QPlainTextEdit;
class StaticURL;

// The About window: the program's picture, name, version line, description, credits, release
// dates, copyright line and a link to the home page. One instance, built on first request.
class winAboutBox : public QDialog {
  Q_OBJECT
 public:
  static winAboutBox* instance();
  static bool exists();
  // Fills the showAboutBox hook.
  static void install();

  QLabel* Icon32 = nullptr;
  QLabel* name = nullptr;
  QLabel* labVersion = nullptr;
  QLabel* description = nullptr;
  QPlainTextEdit* credits = nullptr;
  QLabel* copyright = nullptr;
  StaticURL* homePage = nullptr;
  QLabel* stReleaseDate = nullptr;

  // "Version " major "." minor, " " and the version text when there is one, " QX:Version".
  static QString versionLine(int major, int minor, const QString& version);
  static QString creditsText();
  static QString copyrightText();
  // The link's text and address as the window gives them when it opens.
  static QString homePageText;
  static QString homePageAddress;

  // Hides a control and moves it and every later control (in control order) up by the gap.
  void hideControl(QWidget* control);
  // The controls in their creation order.
  QList<QWidget*> controlOrder() const { return controls_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;

 private:
  winAboutBox();
  void name_Open();
  void labVersion_Open();
  void description_Open();
  void credits_Open();
  void copyright_Open();
  void homePage_Open();
  void stReleaseDate_Open();

  QList<QWidget*> controls_;
  static QPointer<winAboutBox> current_;
};
