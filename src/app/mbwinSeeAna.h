#pragma once

#include <QMenuBar>

struct MenuDefinition;

// The main window's menu bar: File, Edit, View (hidden), the language menu and Help.
class mbwinSeeAna : public QMenuBar {
  Q_OBJECT
 public:
  // The bar, built on first use; the main window installs it.
  static mbwinSeeAna* instance();
  static QList<MenuDefinition> layout();

  // What the main window's enabling step goes by.
  struct EnableState {
    bool splashVisible = true;  // the splash canvas is shown (no series opened yet)
    bool winDeityOpen = false;  // the full-window view is on
    bool thumbRunning = false;  // thumbnails are being made
    qint64 languageChosen = 0;  // 0 English, 1 Spanish, 2 Japanese, 3 French
  };
  // The main window's menu-enabling rules, applied to this bar's items. A language index outside
  // 0 to 3 shows "Error in winSeeAna - mbwinSeaAna" and leaves the language items as they were.
  static void enableMenuItems(QMenuBar* bar, const EnableState& state);

 protected:
  // The View menu is hidden, yet its shortcuts act: its items also join the bar's window.
  bool event(QEvent* e) override;

 private:
  mbwinSeeAna();
  void shareHiddenShortcuts();
};
