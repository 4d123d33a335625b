/*
 * Shows the chosen object's names in a modal sheet, with three labels for the interface language
 * above three for Latin. The constructor builds the labels and fills them once through Event_Open,
 * taking the object from a hook and the texts from TermRules. A sheet that is already open is
 * therefore reused without a new fill; the next object appears after it is closed, when current_
 * is empty and a new sheet is built.
 */
#include "info/winTerAna.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/ReadWriteMemory.h"
#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "common/ShownText.h"
#include "info/TermRules.h"
#include "platform/Fonts.h"
#include "platform/UiServices.h"

namespace {
QLabel* nameLabel(QWidget* parent, int top, int height, bool multiline, bool latin,
                  const QString& design) {
  auto* label = new QLabel(design, parent);
  label->setTextFormat(Qt::PlainText);  // names from the atlas, never markup
  // Margins of 20 on both sides: 20 + 607 + 20 = 647, the sheet's width.
  label->setGeometry(20, top, 607, height);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(multiline);
  QFont font = Fonts::system();
  font.setItalic(latin);
  label->setFont(font);
  label->setStyleSheet(latin ? "color: rgb(102,102,102);" : "color: black;");
  return label;
}

// Throws when the application object or its settings are absent; both callers call it inside a try
// block.
qint64 languageChosen() {
  App* app = App::instance();
  if (!app || !app->recentMemory) throw NilObjectException("No settings memory.");
  return app->recentMemory->languageChosen;
}

void setPixelSize(QLabel* label, int size) {
  QFont font = label->font();
  // A size of 16 is used as given; 0 or less goes back to the system font's size.
  font.setPixelSize(size > 0 ? size : Fonts::system().pixelSize());
  label->setFont(font);
}
}  // namespace

QPointer<winTerAna> winTerAna::current_;

winTerAna* winTerAna::instance() {
  if (!current_) current_ = new winTerAna();
  return current_;
}

bool winTerAna::exists() { return !current_.isNull(); }

winTerAna::winTerAna() {
  setObjectName("winTerAna");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Terminologia Anatomica");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(647, 252);
  setWindowModality(Qt::ApplicationModal);
  stEngPO = nameLabel(this, 8, 20, false, false, "EngPreferOnly");
  stEngSyn = nameLabel(this, 34, 20, false, false, "EngSynonyms");
  stEngFull = nameLabel(this, 60, 37, true, false, "EngFull");
  stLatPO = nameLabel(this, 109, 20, false, true, "LatPreferOnly");
  stLatSyn = nameLabel(this, 135, 20, false, true, "LatSynonyms");
  stLatFull = nameLabel(this, 163, 37, true, true, "LatFull");
  pbOK = new QPushButton("Done", this);
  pbOK->setGeometry(547, 212, 80, 20);
  pbOK->setFont(Fonts::smallSystem());
  // The default button also answers the Enter key.
  pbOK->setDefault(true);
  connect(pbOK, &QPushButton::clicked, this, [this] { pbOK_Action(); });
  Event_Open();
  ScreenFit::fitWhenShown(this);
}

void winTerAna::Event_Open() {
  try {
    formatAndFill();
    // Language 2 gives the two labels 16 pixels, any other the system size.
    const int size = languageChosen() == 2 ? 16 : 0;
    setPixelSize(stEngFull, size);
    setPixelSize(stEngPO, size);
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winTerAna Open", false);
  }
}

void winTerAna::formatAndFill() {
  try {
    const auto& name48 = AppWindows::hooks().rsLanguageAppropriate48;
    // Set before anything below can throw, so the title stands even when the names can't be read.
    // Without the hook it ends after the colon and blank.
    setWindowTitle(ShownText::bounded("Terminologia Anatomica: " + (name48 ? name48() : QString()),
                                      ShownText::kMaxLabelChars));
    const auto& chosen = AppWindows::hooks().chosenObjectRecord;
    if (!chosen) throw NilObjectException("The main window's chosen object is not available.");
    // All six texts are computed before a label changes, so a failure here leaves every label as
    // it was.
    const TermRules::Texts t = TermRules::compute(chosen(), languageChosen());
    ShownText::show(stLatPO, t.latPO);
    ShownText::show(stLatSyn, t.latSyn);
    ShownText::show(stLatFull, t.latFull);
    // When upperSet is false the upper labels keep what they show and only the Latin ones change.
    if (t.upperSet) {
      ShownText::show(stEngPO, t.engPO);
      ShownText::show(stEngSyn, t.engSyn);
      ShownText::show(stEngFull, t.engFull);
    }
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winTerAna formatAndFill", true);
  }
}

void winTerAna::pbOK_Action() {
  try {
    close();
  } catch (RuntimeException&) {
    ErrorHandling::ShortCatch("Exception: winTerAna pbOK_Action", true);
  }
}

void winTerAna::closeEvent(QCloseEvent* e) {
  QDialog::closeEvent(e);
  // The sheet is deleted later, not during the close, so current_ must not offer it in the
  // meantime.
  if (e->isAccepted() && current_ == this) current_ = nullptr;
}

void winTerAna::done(int result) {
  // Covers Escape, which ends the dialog without a close event.
  if (current_ == this) current_ = nullptr;
  QDialog::done(result);
}

void winTerAna::install() {
  AppWindows::hooks().showTerAna = [] {
    // A new sheet is already filled when this returns. The move then counts from the screen's own
    // corner: for a screen starting at (1920, 0) the sheet goes to (1940, 150).
    winTerAna* sheet = instance();
    // On the screen of the window the user opened it from, from that screen's own origin.
    sheet->move(AppWindows::openerArea(sheet).topLeft() + QPoint(20, 150));
    UiServices::instance().showWindow(sheet, false);
  };
}
