#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;

// The window that helps the user uninstall: it explains where the support files are and
// offers to remove the whole support folder, after which the application quits.
class winRidSupportFiles : public QWidget {
  Q_OBJECT
 public:
  // The single instance, made on first use.
  static winRidSupportFiles* instance();
  static bool exists();

  QPushButton* pbCancel = nullptr;
  QPushButton* pbOK = nullptr;
  QLabel* labUninstall = nullptr;
  QTextBrowser* html_Info = nullptr;

  // The items besides the support files that the page names one by one; it counts the rest.
  static constexpr int kItemsNamed = 20;

  // The explanation page.
  static QString infoPage();

  void pbCancel_Action();
  void pbOK_Action();

 private:
  winRidSupportFiles();
  void html_Info_Open();

  static QPointer<winRidSupportFiles> current_;
};
