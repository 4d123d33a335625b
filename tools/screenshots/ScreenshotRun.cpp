#include "ScreenshotRun.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTextDocument>
#include <QTextStream>
#include <QToolButton>

#include "Settle.h"
#include "ShotUi.h"
#include "app/AppWindows.h"
#include "app/MenuHandlers.h"
#include "canvas/AnaCanvas.h"
#include "canvas/PictInfo.h"
#include "canvas/PictureCache.h"
#include "chooser/BackdropCanvas.h"
#include "chooser/PreviewLoader.h"
#include "chooser/SeriesListBox.h"
#include "chooser/winChooseAna.h"
#include "database/oneAnaObjRecord.h"
#include "help/Help.h"
#include "info/winInform.h"
#include "inspector/AnaListBox.h"
#include "inspector/Inspector.h"
#include "labels/LabelPlacement.h"
#include "labels/MarginLabelSet.h"
#include "mainwindow/winDeity.h"
#include "mainwindow/winSeeAna.h"

namespace {
// A colourful series whose names read whole in all four languages, found as a user would: the
// chest marked on the body figure, axial gross slices asked for.
const QString kSeries = QStringLiteral("Thorax_Sliced_Axial");
constexpr int kChestTop = 88, kChestBottom = 155;  // rows of the chooser's body figure
const QString kType = QStringLiteral("Slice Gross Anatomy");
const QString kOrientation = QStringLiteral("Axial");
constexpr QSize kMainWindowSize(1000, 760);

// The open top-level window of that name, or nullptr.
QWidget* openWindow(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

// The user's left button going down at one point of a control and up at another.
void drag(QWidget* w, QPointF from, QPointF to) {
  QMouseEvent down(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QCoreApplication::sendEvent(w, &up);
}
void press(QWidget* w) { drag(w, QPointF(3, 3), QPointF(3, 3)); }

// How much the information window and the terminology sheet have to show of an object.
int richness(const oneAnaObjRecord& o) {
  return (o.aoDesc.isEmpty() ? 0 : 2) + (o.aoForLan != 0 ? 1 : 0) + (o.aoHisPer != 0 ? 2 : 0) +
         (o.aoEnglishAll.contains('/') ? 1 : 0) + (o.aoLatinAll.contains('/') ? 1 : 0);
}

// The first row of a list whose word has a note or whose person a biography, or -1.
int firstWithText(const QList<bool>& hasText) { return static_cast<int>(hasText.indexOf(true)); }
}  // namespace

ScreenshotRun::ScreenshotRun(const QString& outFolder, ShotUi& ui) : out_(outFolder), ui_(ui) {}

bool ScreenshotRun::fail(const QString& why) {
  if (error_.isEmpty()) error_ = why;
  return false;
}

bool ScreenshotRun::save(QWidget* window, const QString& name) {
  if (!window || !window->isVisible()) return fail(name + ": its window is not open");
  const QPixmap shot = window->grab();
  const QString path = QDir(out_).filePath(name);
  if (shot.isNull() || !shot.save(path, "PNG")) return fail("cannot write " + path);
  QTextStream(stdout) << path << " (" << window->objectName() << ", " << shot.width() << "x"
                      << shot.height() << ")\n";
  return true;
}

bool ScreenshotRun::saveModal(const QString& what, const QString& name,
                              const std::function<void()>& step) {
  bool taken = false;
  bool ok = false;
  ui_.onModal = [&](QWidget* w) {
    taken = true;
    if (w->objectName() != what)
      ok = fail(name + ": " + w->objectName() + " opened instead of " + what);
    else
      ok = save(w, name);
  };
  step();
  ui_.onModal = nullptr;
  ui_.prepareModal = nullptr;
  Settle::deletions();
  if (!taken) return fail(name + ": " + what + " did not open");
  return ok;
}

void ScreenshotRun::settleMainWindow() {
  Settle::events();
  main_->myAnatomyCanvas->pictureCache().waitForIdle();
  Settle::until([this] { return !main_->thumbRunning; });
  Settle::until([this] { return !main_->labels().hasPendingRebuild(); });
  main_->flushPendingResize();
  Settle::events();
}

bool ScreenshotRun::run() {
  started_ = true;
  const AppWindows& hooks = AppWindows::hooks();
  main_ = qobject_cast<winSeeAna*>(hooks.mainWindowWidget ? hooks.mainWindowWidget() : nullptr);
  succeeded_ = main_ ? chooseSeries() && showPictureWithMostDots() && nameTheDots() &&
                           chooseRichestName() && mainWindowInEachLanguage() &&
                           informationWindows() && helpWindows() && palette() && aboutBox() &&
                           inspector()
                     : fail("the main window did not open");
  // The run ends as the user's would: the Quit command.
  if (main_) main_->myAnatomyCanvas->pictureCache().waitForIdle();
  Settle::deletions();
  MenuHandlers::dispatch("FileQuit", main_);
  return succeeded_;
}

// ---------------------------------------------------------------- the chooser

bool ScreenshotRun::chooseSeries() {
  // At the first start the main window opens the chooser by itself.
  if (!Settle::until([] { return winChooseAna::existing() != nullptr; }))
    return fail("the series chooser did not open at start");
  winChooseAna* chooser = winChooseAna::existing();
  // The chest marked on the figure, then the kind of series: the list ranks by them.
  const int middle = chooser->cnvFilter->width() / 2;
  drag(chooser->cnvFilter, QPointF(middle, kChestTop), QPointF(middle, kChestBottom));
  const int type = chooser->puType->findText(kType);
  const int orientation = chooser->puOrientation->findText(kOrientation);
  if (type < 0 || orientation < 0)
    return fail("the series chooser offers no " + kType + " " + kOrientation);
  chooser->puType->setCurrentIndex(type);
  chooser->puOrientation->setCurrentIndex(orientation);
  Settle::events();
  int row = -1;
  for (int r = 0; r < chooser->lbFolder->rowCount(); ++r)
    if (chooser->lbFolder->cell(r, 2) == kSeries) row = r;
  if (row < 0) return fail("the series chooser does not list " + kSeries);
  chooser->lbFolder->setListIndex(row);
  chooser->lbFolder->scrollToItem(chooser->lbFolder->topLevelItem(row));
  chooser->previewLoader().waitForIdle();
  Settle::events();
  if (!save(chooser, "series-chooser.png")) return false;
  chooser->pbViewFolder->click();
  Settle::deletions();
  if (!Settle::until([] { return winChooseAna::existing() == nullptr; }))
    return fail("the series chooser did not close on View");
  settleMainWindow();
  if (!main_->myAnatomyCanvas->acFolderItem.endsWith("/" + kSeries))
    return fail("the main window did not open " + kSeries);
  return true;
}

// ---------------------------------------------------------------- the main window

bool ScreenshotRun::showPictureWithMostDots() {
  AnaCanvas& pane = *main_->myAnatomyCanvas;
  int best = -1;
  for (int i = 0; i < pane.aPictInfo.size(); ++i)
    if (pane.aPictInfo[i] &&
        (best < 0 || pane.aPictInfo[i]->aDotPI.size() > pane.aPictInfo[best]->aDotPI.size()))
      best = i;
  if (best < 0) return fail(kSeries + " shows no picture");
  // The user steps there with the arrow key.
  for (int step = 0; step < pane.aPictInfo.size() && pane.indexPictInfo != best; ++step) {
    main_->keyDownAction(pane.indexPictInfo < best ? Qt::Key_Right : Qt::Key_Left);
    settleMainWindow();
  }
  if (pane.indexPictInfo != best) return fail("the arrow keys did not reach the picture");
  return true;
}

bool ScreenshotRun::nameTheDots() {
  // A little larger than at first, as a user gives the picture and its names more room.
  main_->resize(kMainWindowSize);
  settleMainWindow();
  main_->cbLabel->click();
  settleMainWindow();
  LabelPlacement& names = main_->labels();
  if (names.leftSlotWorld.numSlot + names.rightSlotWorld.numSlot == 0)
    return fail("the margin names did not appear");
  return true;
}

bool ScreenshotRun::chooseRichestName() {
  LabelPlacement& names = main_->labels();
  QLabel* best = nullptr;
  int bestRichness = -1;
  for (MarginLabelSet* side : {&names.stLabLeft(), &names.stLabRight()})
    for (int i = 0; i < side->count(); ++i) {
      QLabel* name = side->member(i);
      if (!name || name->isHidden() || name->text().isEmpty()) continue;
      press(name);
      if (!main_->myAnatomyCanvas->chosenDot) continue;
      const int r = richness(*main_->chosenAnatomyObject());
      if (r > bestRichness) best = name, bestRichness = r;
    }
  if (!best) return fail("no margin name chose a dot");
  press(best);
  settleMainWindow();
  return true;
}

bool ScreenshotRun::mainWindowInEachLanguage() {
  const std::pair<QAction*, QString> languages[] = {{main_->miEnglish(), "en"},
                                                    {main_->miSpanish(), "es"},
                                                    {main_->miJapanese(), "ja"},
                                                    {main_->miFrench(), "fr"}};
  for (const auto& [item, code] : languages) {
    main_->Event_EnableMenuItems();
    if (item->isEnabled()) item->trigger();
    settleMainWindow();
    if (!save(main_, "main-window-" + code + ".png")) return false;
    if (code == "en" && !save(main_, "main-window.png")) return false;
  }
  main_->Event_EnableMenuItems();
  main_->miEnglish()->trigger();
  settleMainWindow();
  return true;
}

// ---------------------------------------------------------------- information and help

bool ScreenshotRun::informationWindows() {
  // A click on the chosen name opens its information window, one on its Latin name the sheet.
  ui_.prepareModal = [](QWidget* w) {
    // The first person's biography or word's note, as a click on its row shows it.
    auto* inform = qobject_cast<winInform*>(w);
    if (!inform) return;
    if (const int row = firstWithText(inform->hisPerHasBio); row >= 0)
      inform->lbHisPer_CellClick(row);
    else if (const int row = firstWithText(inform->foreignHasNote); row >= 0)
      inform->lbForeign_CellClick(row);
  };
  if (!saveModal("winInform", "information.png", [this] { main_->stChosenDotAnaEng_MouseDown(); }))
    return false;
  main_->stChosenDotAnaLat_MouseDown();
  Settle::events();
  QWidget* sheet = openWindow("winTerAna");
  if (!sheet) return fail("the terminology sheet did not open");
  if (!save(sheet, "terminology.png")) return false;
  sheet->close();
  Settle::deletions();
  return true;
}

bool ScreenshotRun::helpWindows() {
  if (!saveModal("winHelp", "help.png", [this] { main_->pbSA_Help->click(); })) return false;
  // No built-in topic is plain text: the chooser's topic is shown as such.
  const QStringList topic = Help::helpDict().value(1).split('\t');
  QTextDocument page;
  page.setHtml(topic.value(1));
  // Paragraphs apart, as in a plain-text page.
  const QString text = page.toPlainText().replace('\n', "\n\n");
  const AppWindows& hooks = AppWindows::hooks();
  if (!hooks.showHelpSimple) return fail("the plain help window is not installed");
  return saveModal("winHelpSimple", "help-plain.png",
                   [&] { hooks.showHelpSimple(text, topic.value(0), 0, 0); });
}

// ---------------------------------------------------------------- palette, About, Inspector

bool ScreenshotRun::palette() {
  main_->Event_EnableMenuItems();
  main_->ViewFullWindow()->trigger();
  Settle::events();
  winDeity* deity = winDeity::existing();
  if (!deity) return fail("the palette did not open for the full-window view");
  settleMainWindow();
  if (!save(deity, "palette.png")) return false;
  main_->Event_EnableMenuItems();
  main_->ViewNormalWindow()->trigger();
  settleMainWindow();
  Settle::deletions();
  return true;
}

bool ScreenshotRun::aboutBox() {
  main_->Event_EnableMenuItems();
  return saveModal("winAboutBox", "about.png", [this] { main_->miAbout()->trigger(); });
}

bool ScreenshotRun::inspector() {
  // Editing mode: the Inspector opens beside the main window, set to the chosen object.
  main_->pbInspect_Action();
  Settle::events();
  Inspector* w = Inspector::exists();
  if (!w) return fail("the Inspector did not open");
  const oneAnaObjRecord& chosen = *main_->chosenAnatomyObject();
  for (AnaListBox* list : w->categoryLists()) {
    if (list->categoryNumber() != chosen.aoTableNum) continue;
    for (int row = 0; row < list->RowCount(); ++row)
      if (list->Cell(row, 0).toLongLong() == chosen.aoRecordID) {
        list->setListIndex(row);
        list->scrollToItem(list->topLevelItem(row));
        w->selectFromAnatomyListbox(list, row, false);
      }
  }
  Settle::events();
  if (!save(w, "inspector.png")) return false;
  w->close();
  Settle::deletions();
  return true;
}
