// The information and help buttons of the main window, and the information windows it opens.
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "app/AppWindows.h"
#include "app/RememberWinInfo.h"
#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "controls/TransparentControl.h"
#include "database/oneAnaObjRecord.h"
#include "database/oneFolderRecord.h"
#include "mainwindow/winSeeAna.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winSeeAna");

// The shortcut keys are read from the keyboard as the handler runs; Option is Alt here, and
// Ctrl counts too, as window managers often keep Alt-clicks for themselves.
bool shortcutKeysHeld() {
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  if (!keys.testFlag(Qt::ShiftModifier)) return false;
  return keys.testFlag(Qt::AltModifier) || keys.testFlag(Qt::ControlModifier);
}
}  // namespace

QString winSeeAna::divEvazudInfoText() {
  const QStringList lines = {
      "Velmar Viewer",
      "",
      "Version Released: April 01, 2022 (Prior - April 15, 2021; September 01, 2012)",
      "Author: Edric Orlebar MD",
      "",
      "Updates & Manual: https://divevazud.org",
      "",
      "Acknowledgements: The anatomic information embedded of this program ",
      "is derived from the work of many others. ",
      "",
  };
  return lines.join(EOL) + EOL;
}

// ---------------------------------------------------------------- the buttons

bool winSeeAna::labInfo_MouseDown() {
  try {
    return cnvInfo_MouseDown();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, "labInfo", "MouseDown"));
    return false;
  }
}

bool winSeeAna::cnvInfo_MouseDown() {
  AnaCanvas& pane = *myAnatomyCanvas;
  if (developerEnabled() && shortcutKeysHeld()) {
    // As the corner click does: the slider goes opaque first, since at a see-through setting
    // a click on a wide dot does not choose it in the editing mode.
    slider()->outsideMakeOpaque();
    TransparencyOfDots(slider()->opaque0_Transparent100);
    pane.redrawAllDotsOnCanvas();
    if (pane.chosenDot) pane.chosenDot->createChosenPic(50);
    update();
    pbInspect->click();
  }
  QString caption;
  if (pane.indexPictInfo != -1) {
    if (pane.indexPictInfo < 0 || pane.indexPictInfo >= pane.aPictInfo.size() ||
        !pane.aPictInfo.at(pane.indexPictInfo))
      throw OutOfBoundsException(QStringLiteral("No picture %1.").arg(pane.indexPictInfo));
    caption = pane.aPictInfo.at(pane.indexPictInfo)->pictCaption;
  }
  if (pane.totPict == 0)
    showDivEvazudInfo();
  else if (!caption.isEmpty())
    showCaption();
  else
    showFolderInfo();
  return false;
}

void winSeeAna::cnvInfo_Open() {}

bool winSeeAna::sFolderTitle_MouseDown() {
  showFolderInfo();
  return false;
}

void winSeeAna::sFolderTitle_MouseEnter() { sFolderTitle->setCursor(Qt::PointingHandCursor); }

void winSeeAna::sFolderTitle_MouseExit() { sFolderTitle->setCursor(Qt::ArrowCursor); }

void winSeeAna::pbSA_Help_Action() {
  try {
    const AppWindows& h = AppWindows::hooks();
    if (h.showHelp) h.showHelp(2);
  } catch (const RuntimeException& e) {
    // The report's first line and log line name the button as it is; its CONTROL line has
    // always spelt it with a lower-case h.
    Location where = Location::control(kWindow, "pbSA_Help", "Action");
    where.labelled[1].second = QStringLiteral("pbSA_help");
    ErrorHandling::ReportCatch(e, where);
  }
}

// ---------------------------------------------------------------- information windows

void winSeeAna::showAnatomyObjectInfo() {
  if (!myAnatomyCanvas->chosenDot) return;
  const AppWindows& h = AppWindows::hooks();
  if (h.showInform) h.showInform(myAnatomyCanvas->chosenDot->recordID);
}

void winSeeAna::showDivEvazudInfo() {
  try {
    const AppWindows& h = AppWindows::hooks();
    if (h.showInformText) h.showInformText("Zor Viewer", divEvazudInfoText(), true, false);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::window(kWindow, "showDivEvazudInfo"));
  }
}

void winSeeAna::showFolderInfo() {
  try {
    const oneFolderRecord& f = *chosenFolder;
    const QString title = f.title.isEmpty() ? f.name : f.title;
    const QString text = f.desc + EOL + EOL + "Folder Name: " + f.name;
    const AppWindows& h = AppWindows::hooks();
    if (h.showInformText) h.showInformText(title, text, true, true);
  } catch (const RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winSeeAna showFolderInfo", true);
  }
}

void winSeeAna::displayAnaInfoInExistant_winInform() {
  const qint64 id = chosenAnatomyObject()->aoRecordID;
  if (id == 0) return;
  const AppWindows& h = AppWindows::hooks();
  if (h.refreshInform) h.refreshInform();
}

void winSeeAna::showTerminologia() {
  try {
    if (!myAnatomyCanvas->chosenDot) return;
    const AppWindows& h = AppWindows::hooks();
    if (h.showTerAna) h.showTerAna();
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna showTerminologia");
  }
}
