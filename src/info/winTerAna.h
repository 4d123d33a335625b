#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

// The terminology sheet: the chosen object's English (or interface-language) and Latin
// preferred names, synonyms and full lists of names. One instance; it only reads.
class winTerAna : public QDialog {
  Q_OBJECT
 public:
  // The open sheet, or a new one, filled from the chosen object.
  static winTerAna* instance();
  static bool exists();
  // Fills the showTerAna hook.
  static void install();

  QLabel* stEngPO = nullptr;
  QLabel* stEngSyn = nullptr;
  QLabel* stEngFull = nullptr;
  QLabel* stLatPO = nullptr;
  QLabel* stLatSyn = nullptr;
  QLabel* stLatFull = nullptr;
  QPushButton* pbOK = nullptr;

  // Title and the six labels from the main window's chosen object.
  void formatAndFill();
  void pbOK_Action();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;

 private:
  winTerAna();
  void Event_Open();

  static QPointer<winTerAna> current_;
};
