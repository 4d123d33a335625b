// The chosen object's names and the interface language of the main window.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "app/App.h"
#include "app/ReadWriteMemory.h"
#include "canvas/AnaCanvas.h"
#include "common/ErrorHandling.h"
#include "common/GeneralMethods.h"
#include "common/ShownText.h"
#include "database/oneAnaObjRecord.h"
#include "mainwindow/winDeity.h"
#include "mainwindow/winSeeAna.h"
#include "platform/UiServices.h"

namespace {
// Changes only the colour of the label's text; the rest of its palette is kept.
void colour(QLabel* label, QRgb rgb) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor(rgb));
  label->setPalette(p);
}

// A label takes no mnemonic mark, so the doubled ampersand is shown single again.
QString shownText(const QString& doubled) {
  QString text = doubled;
  return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}
}  // namespace

// Throws when there is no application or settings memory, so callers need a handler for
// RuntimeException.
qint64 winSeeAna::languageChosen() {
  App* app = App::instance();
  if (!app || !app->recentMemory)
    throw NilObjectException(QStringLiteral("There is no settings memory."));
  return app->recentMemory->languageChosen;
}

// Languages 1 to 3 fall back to ao48 when their own name is empty: language 2 with an empty
// aoJap48 gives ao48. A number outside 0 to 3 yields an empty text. The ampersand treatment
// applies to whichever name was picked.
QString winSeeAna::name48For(const oneAnaObjRecord& r, qint64 language) {
  QString text;
  switch (language) {
    case 0:
      text = r.ao48;
      break;
    case 1:
      text = r.aoSpa48.isEmpty() ? r.ao48 : r.aoSpa48;
      break;
    case 2:
      text = r.aoJap48.isEmpty() ? r.ao48 : r.aoJap48;
      break;
    case 3:
      text = r.aoFre48.isEmpty() ? r.ao48 : r.aoFre48;
      break;
    default:
      break;
  }
  return GeneralMethods::rsAmpersandProblem(text);
}

// A failure is reported here and gives an empty name, so callers go on without an exception.
QString winSeeAna::rsLanguageAppropriate48() {
  try {
    if (!chosenAnatomyObject()) throw NilObjectException(QStringLiteral("No object record."));
    return name48For(*chosenAnatomyObject(), languageChosen());
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna rsLanguageAppropriate48");
    return {};
  }
}

// The pair is null when the full-window view is open but its palette is not a winDeity. Callers
// must check: displayAnatomyObject48 throws, while switchLanguage falls back to the window's own
// label.
QPair<QLabel*, QLabel*> winSeeAna::nameLabelsOnScreen() const {
  if (!winDeityOpen()) return {stChosenDotAnaEng, stChosenDotAnaLat};
  // In the full-window view the palette's pair takes these roles.
  auto* palette = qobject_cast<winDeity*>(deity_.data());
  if (!palette) return {nullptr, nullptr};
  return {palette->stDeityChosenDotAnaEng, palette->stDeityChosenDotAnaLat};
}

void winSeeAna::displayAnatomyObject48() {
  try {
    const auto [name, latin] = nameLabelsOnScreen();
    if (!name || !latin) throw NilObjectException(QStringLiteral("The palette is not open."));
    if (!chosenAnatomyObject()) throw NilObjectException(QStringLiteral("No object record."));
    const oneAnaObjRecord& r = *chosenAnatomyObject();
    // Table number 0 means there is no anatomy object to name, so the picture's headings take the
    // labels' place. An empty heading hides its label instead of leaving a blank one.
    if (r.aoTableNum == 0) {
      if (headOne.isEmpty()) {
        name->setVisible(false);
      } else {
        name->setVisible(true);
        colour(name, 0x800000);
        name->setText(headOne);
      }
      if (headTwo.isEmpty()) {
        latin->setVisible(false);
      } else {
        latin->setVisible(true);
        colour(latin, 0x808080);
        latin->setText(headTwo);
      }
      return;
    }
    name->setVisible(true);
    latin->setVisible(true);
    // Blue marks a record with more to read: a nonzero aoForLan or aoHisPer, or a description.
    // Without any of these the name is black.
    const bool moreToRead = r.aoForLan != 0 || r.aoHisPer != 0 || !r.aoDesc.isEmpty();
    colour(name, moreToRead ? 0x0000FF : 0x000000);
    ShownText::show(name, shownText(rsLanguageAppropriate48()));
    // The Latin name does not depend on the chosen language.
    ShownText::show(latin, r.aoLatinPreferOnly);
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: winSeeAna displayAnatomyObject48");
  }
}

// Shared by the four language menu items. Exceptions are not caught here; the menu handlers report
// them and return false.
void winSeeAna::switchLanguage(qint64 n, const QString& title) {
  tiAutoOpen->stop();
  App* app = App::instance();
  if (!app || !app->recentMemory)
    throw NilObjectException(QStringLiteral("There is no settings memory."));
  // The new language must be stored before anything is rebuilt, since the label host and
  // rsLanguageAppropriate48 both read it from the settings.
  app->recentMemory->languageChosen = n;
  LangMenu()->setText(title);
  // The margin names are rebuilt only when they are in use. The old ones are erased first, then
  // the grid is made, then the lines and names; the orientation they were built for is recorded
  // last.
  if (cbLabel->isChecked() && !cbLabel->isHidden()) {
    eraseOutdatedLabelRelatedData();
    rebuildGrid();
    createLinesLabelsFromScratch();
    labelOrientation = myAnatomyCanvas->orientation;
  } else {
    // No names were rebuilt in the new language, so no orientation is on record;
    // withLabelOrientation hands this -1 to the placement at its next step.
    labelOrientation = -1;
  }
  if (myAnatomyCanvas->chosenDot) {
    // The label on screen takes the new name.
    QLabel* name = nameLabelsOnScreen().first;
    if (!name) name = stChosenDotAnaEng;
    ShownText::show(name, shownText(rsLanguageAppropriate48()));
  }
  Event_EnableMenuItems();
}

// The number passed by each of these handlers must match the cases in name48For: 0 for ao48, 1 for
// aoSpa48, 2 for aoJap48 and 3 for aoFre48.
bool winSeeAna::_miEnglish_Action() {
  try {
    switchLanguage(0, "English");
    return true;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::menu("winSeeAna", "miEnglish"));
    return false;
  }
}

bool winSeeAna::_miSpanish_Action() {
  try {
    switchLanguage(1, QStringLiteral("Español"));
    return true;
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: App miSpanish");
    return false;
  }
}

bool winSeeAna::_miJapanese_Action() {
  try {
    switchLanguage(2, QStringLiteral("日本語"));
    return true;
  } catch (const RuntimeException&) {
    UiServices::instance().messageBox("Exception: App miJapanese");
    return false;
  }
}

bool winSeeAna::_miFrench_Action() {
  try {
    switchLanguage(3, QStringLiteral("Français"));
    return true;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::menu("winSeeAna", "miFrench"));
    return false;
  }
}
