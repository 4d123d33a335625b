#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "database/oneAnaObjRecord.h"

class AnaCanvas;
class QWidget;

// How the application's commands reach the windows that own them. Each window fills in its
// own hooks when it is built and clears them when it goes; a hook left empty means that window
// does not exist, and the command then has nothing to do.
struct AppWindows {
  // Readies a window (its place, its title) before it first shows, and again when it is open.
  using Prepare = std::function<void(QWidget*)>;

  // The information window winInform: close it.
  std::function<void()> closeInform;
  // The series chooser winChooseAna: close it.
  std::function<void()> closeChooseAna;
  // The series chooser: shows it (built with its open step when none is open), readied by
  // prepare where given, and returns it.
  std::function<QWidget*(const Prepare& prepare)> showChooseAna;
  // The main window: hides its chosen-object names and gives its image pane the series folder
  // of that name in Rar_Azodav; false when it cannot take it.
  std::function<bool(const QString& folderName)> openSeriesFolder;
  // The main window's after-selection step: shows the series its image pane was given.
  std::function<void()> AfterSelectImagesFolder;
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
  // Calls off the main window's picture decodes and waits for those under way, which stop at
  // their next read of their file.
  std::function<void()> endPictureDecodes;
  // The About window winAboutBox, shown modally; returns when it has closed.
  std::function<void()> showAboutBox;
  // The information window in object mode for an object id, placed and shown modally.
  std::function<void(qint64 recordID)> showInform;
  // The information window in text mode: placed, titled, only the text shown; both record ids
  // set to -1 when clearRecordIDs; shown modally when modal, else left up as it is made.
  std::function<void(const QString& title, const QString& text, bool clearRecordIDs, bool modal)>
      showInformText;
  // Refills an open information window with the chosen object (displayAnaInfoInExistant).
  std::function<void()> refreshInform;
  // An open information window titled "Caption" gets the new caption.
  std::function<void(const QString& caption)> refreshInformCaption;
  // The terminology sheet winTerAna of the chosen object, placed at left 20, top 150 of the
  // available area of the screen it opens on.
  std::function<void()> showTerAna;
  // The built-in help topic, in a modal help window (Help.ShowHelp).
  std::function<void(int topic)> showHelp;
  // A plain-text help page in a modal winHelpSimple; sizes 0 size it from the text.
  std::function<void(const QString& page, const QString& title, int width, int height)>
      showHelpSimple;
  // The main window's chosen-object record (chosenAnatomyObject).
  std::function<oneAnaObjRecord()> chosenObjectRecord;
  // The chosen object's 48-character name in the interface language, "&" doubled.
  std::function<QString()> rsLanguageAppropriate48;

  // The main window winSeeAna: its image pane, nullptr when there is no main window.
  std::function<AnaCanvas*()> mainCanvas;
  // The main window's chosen-name label shows a name in red, the Latin-name label emptied.
  std::function<void(const QString& name)> showNewDotName;
  // The main window itself, nullptr when there is none.
  std::function<QWidget*()> mainWindowWidget;

  // The Inspector window: made and opened when it is not open, readied by prepare where given;
  // returns it.
  std::function<QWidget*(const Prepare& prepare)> showInspector;
  // True while the Inspector window exists; never makes it.
  std::function<bool()> inspectorExists;
  // The Inspector's create-dot button pushed; nothing when no Inspector is open.
  std::function<void()> inspectorPressCreateDot;
  // The Inspector's create-dot-at-the-old-spot button pushed; nothing when none is open.
  std::function<void()> inspectorPressCreateDotOldSpot;
  // The main window learns that the Inspector closed (InspectorIsOpen becomes false).
  std::function<void()> inspectorClosed;

  static AppWindows& hooks();

  // The available area of the screen a window opens on from another: the active window's, else
  // the main window's (mainWindowWidget), else the primary screen's (ScreenFit::openerArea).
  static QRect openerArea(const QWidget* window);
};
