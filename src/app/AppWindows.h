#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class AnaCanvas;
class QWidget;

// How the application's commands reach the windows that own them. Each window fills in its
// own hooks when it is built and clears them when it goes; a hook left empty means that window
// does not exist, and the command then has nothing to do.
struct AppWindows {
  // The information window winInform: close it.
  std::function<void()> closeInform;
  // The series chooser winChooseAna: close it.
  std::function<void()> closeChooseAna;
  // The main window winSeeAna: ends the full-window view and shows the series chooser.
  std::function<void()> openNewImageSeries;
  // The main window: switches to the full-window view with the palette winDeity.
  std::function<void()> showDeityPalette;
  // The palette winDeity: close it, which ends the full-window view.
  std::function<void()> closeDeity;
  // The main window's thumbRunning: true while the thumbnail thread runs.
  std::function<bool()> thumbRunning;
  // Asks the thumbnail thread to stop and waits for it to end, at most the given seconds,
  // keeping the windows drawn meanwhile.
  std::function<void(int seconds)> endThumbnails;
  // The About window winAboutBox, shown modally; returns when it has closed.
  std::function<void()> showAboutBox;

  // The main window winSeeAna: its image pane, nullptr when there is no main window.
  std::function<AnaCanvas*()> mainCanvas;
  // The main window itself, nullptr when there is none.
  std::function<QWidget*()> mainWindowWidget;
  // The series chooser winChooseAna: show it (made on first use).
  std::function<void()> showChooseAna;
  // The information window winInform in object mode for an object's record id, at top 50 with
  // its right edge 20 pixels inside the main screen (kept on screen), shown modally.
  std::function<void(qint64 recordID)> showInform;
  // The information window winInform in text mode: lists and note hidden, the text area the
  // window's height less 40, placed as above; modally or left showing where it stands. A null
  // text leaves the text area as it is.
  std::function<void(const QString& title, const QString& text, bool modal)> showInformText;
  // An information window that is open under that title takes the text; none opens.
  std::function<void(const QString& title, const QString& text)> replaceInformText;
  // An open information window is filled again for an object's record id; none opens.
  std::function<void(qint64 recordID)> refreshInform;
  // The terminology sheet winTerAna of the main window's chosen object, at top 150, left 20.
  std::function<void()> showTerAna;
  // Built-in help: shows a help topic.
  std::function<void(int topic)> showHelp;

  static AppWindows& hooks();
};
