#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class OrdinalOne;
class QLabel;
class QToolButton;
class TransparentControl;
class winSeeAna;

// The floating palette of the full-window view: 700 x 48, no title, a close box, and the tools
// the main window hides under its picture meanwhile (turn and mirror buttons, "Label", the
// transparency slider, the picture-number strip and the two chosen-object name labels). Every
// opening builds a new palette; closing it ends the full-window view.
class winDeity : public QWidget {
  Q_OBJECT

 public:
  // The open palette, built and opened (its Open event run) when none is open; prepare, where
  // given, places it before it first shows, and again when it is open.
  static winDeity* instance(winSeeAna& main, const std::function<void(QWidget*)>& prepare = {});
  // The open palette or nullptr; never builds one.
  static winDeity* existing();

  // ---- Controls, in creation (and tab) order ----
  QLabel* stDeityChosenDotAnaLat = nullptr;
  OrdinalOne* cnvDeitySelectImg = nullptr;
  QLabel* stDeityChosenDotAnaEng = nullptr;
  QToolButton* bbDeityHMir = nullptr;
  QToolButton* bbDeitySS = nullptr;
  QToolButton* bbDeityRCCW = nullptr;
  QToolButton* bbDeityRCW = nullptr;
  TransparentControl* cnvDeityConspicuous = nullptr;
  QToolButton* bbLabel = nullptr;

  // ---- Events and handlers ----
  // Takes over the main window's names state, slider, strip and name labels, and hides the
  // main window's tools.
  void Event_Open();
  // Gives all of it back and ends the full-window view.
  void Event_Close();
  void bbLabel_Action();
  bool stDeityChosenDotAnaLat_MouseDown();
  bool stDeityChosenDotAnaEng_MouseDown();
  void cnvDeitySelectImg_Mouse_Up_SelectImg(int n);
  void cnvDeityConspicuous_ChangeTransparency();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit winDeity(winSeeAna& main);
  void createControls();
  void bindEvents();

  winSeeAna& main_;
  bool closed_ = false;
  static QPointer<winDeity> current_;
};
