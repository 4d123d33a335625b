/*
 * Builds, opens and wires the program's single main window. install() publishes hooks through
 * which other parts reach it, and instance() constructs it on first demand, runs the Open handlers
 * and then shows it. The constructor must create the controls before it connects them and before
 * it filters the content area's events. A resize adjusts the edge locks at once and queues one
 * Event_Resized() for the event loop. Menu states are worked out from the window's current state
 * whenever they may have changed, and failures in many handlers are caught and reported here
 * rather than passed on to Qt.
 */
#include "mainwindow/winSeeAna.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/App.h"
#include "app/AppWindows.h"
#include "app/MenuBarBuilder.h"
#include "app/MenuHandlers.h"
#include "app/ReadWriteMemory.h"
#include "app/RememberWinInfo.h"
#include "app/mbwinSeeAna.h"
#include "app/winRidSupportFiles.h"
#include "canvas/AnaCanvas.h"
#include "common/Dp.h"
#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "controls/squColor.h"
#include "database/SpecificMethods.h"
#include "database/oneAnaObjRecord.h"
#include "database/oneFolderRecord.h"
#include "labels/Grid.h"
#include "labels/LabelPlacement.h"
#include "labels/SlotWorld.h"
#include "mainwindow/EdgeLocks.h"
#include "mainwindow/EventCanvas.h"
#include "platform/Fonts.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winSeeAna");
// These sizes are those of the content area; the menu bar's height is added wherever the window
// itself is resized.
constexpr QSize kDesignSize(800, 650);
constexpr QSize kMinimumSize(700, 400);
constexpr QSize kMaximumSize(2400, 1600);
}  // namespace

QPointer<winSeeAna> winSeeAna::current_;

winSeeAna* winSeeAna::instance() {
  if (current_.isNull()) {
    auto* w = new winSeeAna();
    // Registered before the Open handlers run, so the hooks, which test exists(), already find the
    // window if a handler leads back to them. The controls open first because Event_Open() works
    // on them.
    current_ = w;
    // The controls' own Open handlers, then the window's.
    w->myAnatomyCanvas_Open();
    w->squC_Label1_Open();
    w->cnvInfo_Open();
    w->squC_Label2_Open();
    w->cnvConspicuous->Event_Open();
    w->Event_Open();
    // In the middle of its screen at the size its Open event gave it, before it first shows.
    ScreenFit::placeInMiddle(w);
    w->show();
  }
  return current_;
}

bool winSeeAna::exists() { return !current_.isNull(); }

// The lambdas look up current_ when called, not when installed, so this can run before there is a
// window. makeMainWindow is the hook that builds one; the others here return null or false, or do
// nothing, while none exists.
void winSeeAna::install() {
  App::hooks().makeMainWindow = []() -> QWidget* { return instance(); };
  AppWindows& h = AppWindows::hooks();
  h.mainWindowWidget = []() -> QWidget* { return exists() ? current_.data() : nullptr; };
  h.mainCanvas = []() -> AnaCanvas* { return exists() ? current_->myAnatomyCanvas : nullptr; };
  h.openNewImageSeries = [] {
    if (exists()) current_->openNewImageSeries();
  };
  h.showDeityPalette = [] {
    if (exists()) current_->showDeityPalette();
  };
  h.closeDeity = [] {
    // deity_ is tested as well, since the palette may not be open; its close event then hands the
    // tools back.
    if (exists() && current_->deity_) current_->deity_->close();
  };
  h.thumbRunning = [] { return exists() && current_->thumbRunning; };
  installSeries();
}

winSeeAna::winSeeAna()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
      chosenObjectRecord_(std::make_shared<oneAnaObjRecord>()),
      tGr(std::make_shared<Grid>()),
      locks_(std::make_unique<EdgeLocks>(kDesignSize)),
      chosenFolder(std::make_shared<oneFolderRecord>()) {
  setObjectName(kWindow);
  // The menu bar first, then the window's design values.
  setMenuBar(mbwinSeeAna::instance());
  setWindowTitle("Velmar Viewer");
  content_ = new QWidget(this);
  content_->setObjectName("content");
  // The limits are set on the content area rather than the window, so the menu bar does not eat
  // into the 700 x 400 minimum.
  content_->setMinimumSize(kMinimumSize);
  content_->setMaximumSize(kMaximumSize);
  // A click on the window's background takes the keys for the window; Tab passes only the
  // controls.
  content_->setFocusPolicy(Qt::ClickFocus);
  setCentralWidget(content_);
  content_->resize(kDesignSize);
  resizeTimer_ = new QTimer(this);
  resizeTimer_->setSingleShot(true);
  // An interval of 0 fires when control returns to the event loop, after the resize events already
  // being handled.
  resizeTimer_->setInterval(0);
  connect(resizeTimer_, &QTimer::timeout, this, [this] { Event_Resized(); });

  // Everything from bindControlEvents() on uses the control pointers, so both creation steps must
  // come before it.
  _CreateControls0();
  _CreateControls1();
  setTabStops();
  bindControlEvents();
  AddMenuHandlers();
  // Installed only now, so contentResized() cannot run before the controls, the locks and the
  // timer exist.
  content_->installEventFilter(this);
  // findChildren() also searches nested children, so submenus refresh the states as they open too.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, [this] { Event_EnableMenuItems(); });
  // With a menu bar 22 high, for example, the window becomes 800 x 672, which leaves the content
  // its full 800 x 650.
  resize(kDesignSize.width(), kDesignSize.height() + menuBar()->sizeHint().height());
  ScreenFit::fitWhenShown(this);
}

// Defaulted here, where EdgeLocks is a complete type, as the unique_ptr needs in order to delete
// it.
winSeeAna::~winSeeAna() = default;

// ---------------------------------------------------------------- opening

void winSeeAna::Event_Open() {
  try {
    // The flags and records are reset first, so the window opens with no palette, no inspector and
    // empty chosen records.
    setWinDeityOpen(false);
    InspectorIsOpen = false;
    SpecificMethods::omnipotent = false;
    chosenFolder = std::make_shared<oneFolderRecord>();
    chosenObjectRecord_ = std::make_shared<oneAnaObjRecord>();
    tGr = std::make_shared<Grid>();
    // The grid and both slot columns are measured from the canvas as it stands now, so they
    // describe the opening layout only until they are built again.
    tGr->makeGrid(myAnatomyCanvas->geometry());
    const QSize win = canvasWindowSize();
    // Side 1 is the left column and 2 the right. The pane's height is passed before its width,
    // while the window's width comes before its height.
    auto column = [&](qint64 side) {
      const QRect pane = myAnatomyCanvas->geometry();
      return std::make_shared<SlotWorld>(side, pane.left(), pane.top(), pane.height(), pane.width(),
                                         win.width(), win.height());
    };
    leftSlotWorld = column(1);
    rightSlotWorld = column(2);
    // Member 0 of the lines and of both label sets is hidden at opening. These accessors throw
    // when the set is absent, which ends the rest of this block in the catch below.
    lnLabel()->lnLabel(0)->visible = false;
    lnLabel()->update();
    stLabLeft(0)->setVisible(false);
    stLabRight(0)->setVisible(false);
    Dp::widthForLabels = 174;
    stChosenDotAnaEng->setFont(Fonts::system());
    // On a netbook the height drops to the 400 minimum and the width is kept.
    if (RememberWinInfo::isNetbook) {
      content_->resize(content_->width(), kMinimumSize.height());
      resize(width(), kMinimumSize.height() + menuBar()->sizeHint().height());
      // Called by hand because the window is not shown yet and Qt holds back resize events for
      // hidden widgets. As opened_ is still false, this applies the edge locks but queues no
      // layout.
      contentResized();
    }
    // The timer runs only when the splash is up; isHidden() is used because nothing is visible
    // before show().
    if (!cnvRodevSplash->isHidden()) {
      tiAutoOpen->setSingleShot(true);
      tiAutoOpen->start();
    }
    // This platform shows no other bar: the language menu names the remembered language.
    if (App* app = App::instance(); app && app->recentMemory)
      LangMenu()->setText(ReadWriteMemory::languageOwnName(app->recentMemory->languageChosen));
    // From here on, resizes queue a layout and activating the window refreshes the menus. Set any
    // earlier, both could run on a half-opened window.
    opened_ = true;
    Event_EnableMenuItems();
  } catch (const RuntimeException&) {
    ErrorHandling::BannerCatchWindowEvent(kWindow, "Open");
    // Set after a failure too; otherwise a window that opened with an error would never lay itself
    // out again.
    opened_ = true;
  }
}

// ---------------------------------------------------------------- window events

void winSeeAna::closeEvent(QCloseEvent* event) {
  // Closing the window is quitting: the quit command runs once and saves the settings memory.
  if (App* app = App::instance()) app->QuitFromMainWindow(this);
  event->accept();
}

void winSeeAna::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // ActivationChange arrives both on gaining and on losing activation; isActiveWindow() keeps the
  // gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_)
    Event_EnableMenuItems();
}

void winSeeAna::contentResized() {
  // The locks follow each reported size at once, so the controls keep up during a live resize,
  // while the layout in Event_Resized() waits for the timer.
  locks_->apply(content_->size());
  // One layout per pass of the event loop, however many sizes a live resize reports.
  if (opened_ && !resizeTimer_->isActive()) resizeTimer_->start();
}

// Brings a queued layout forward for callers that need the final geometry now. The timer is
// stopped first, so the same resize is not laid out a second time; with nothing queued this does
// nothing.
void winSeeAna::flushPendingResize() {
  if (!resizeTimer_->isActive()) return;
  resizeTimer_->stop();
  Event_Resized();
}

QSize winSeeAna::canvasWindowSize() const { return content_->size(); }

// False also while the check box has not been created.
bool winSeeAna::omnipotentTicked() const { return cbOmnipotent && cbOmnipotent->isChecked(); }

void winSeeAna::showCornerButtons() {
  pbSA_Help->setVisible(true);
  pbNewSeries->setVisible(true);
}

void winSeeAna::showChosenObject(qint64 recordID) {
  // Id 0 counts as a record; only negative ids mean that no object is chosen. The record is filled
  // or emptied before the display call, so the display works from the new state.
  if (recordID >= 0) {
    chosenAnatomyObject()->fillUp_Univ(recordID);
    if (SpecificMethods::informationWindowExists()) displayAnaInfoInExistant_winInform();
  } else {
    chosenAnatomyObject()->emptyAll();
  }
  displayAnatomyObject48();
}

// Runs the body at once, so lambdas may capture the caller's locals by reference. A
// RuntimeException ends here as a report naming the control and event; exceptions of other types
// pass through.
void winSeeAna::guarded(const QString& control, const QString& event,
                        const std::function<void()>& body) {
  try {
    body();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::control(kWindow, control, event));
  }
}

// ---------------------------------------------------------------- control sets

namespace {
// A missing label set and an index without a member end in the same exception, so callers can use
// the result without a null test but must be ready for the throw.
QLabel* memberOf(LabelPlacement* names, bool left, int index) {
  QLabel* label = nullptr;
  if (names) label = (left ? names->stLabLeft() : names->stLabRight()).member(index);
  if (!label)
    throw OutOfBoundsException(
        QStringLiteral("No %1 %2.").arg(left ? "stLabLeft" : "stLabRight").arg(index));
  return label;
}
}  // namespace

QLabel* winSeeAna::stLabLeft(int index) const { return memberOf(labels_, true, index); }

QLabel* winSeeAna::stLabRight(int index) const { return memberOf(labels_, false, index); }

// Returns the address of an object held by the label set, so the pointer is good only as long as
// labels_ is and must not be deleted by the caller.
LeaderLineOverlay* winSeeAna::lnLabel() const {
  if (!labels_) throw NilObjectException(QStringLiteral("The leader lines are missing."));
  return &labels_->lnLabel();
}

// ---------------------------------------------------------------- menus

QAction* winSeeAna::menuItem(const char* name) const {
  QMenuBar* bar = menuBar();
  if (!bar) throw NilObjectException(QStringLiteral("The main window has no menu bar."));
  // Searched by name on each call rather than kept as a pointer, so the bar can change without
  // leaving stale actions here. A name that is not found throws instead of returning null.
  QAction* item = MenuBarBuilder::findItem(bar, QString::fromLatin1(name));
  if (!item) throw NilObjectException(QStringLiteral("No menu item %1.").arg(name));
  return item;
}

// These accessors depend on the item names in the menu bar; renaming an item there makes its
// accessor throw at run time, not at compile time.
QAction* winSeeAna::HelpMenu() const { return menuItem("HelpMenu"); }
QAction* winSeeAna::miAbout() const { return menuItem("miAbout"); }
QAction* winSeeAna::LangMenu() const { return menuItem("LangMenu"); }
QAction* winSeeAna::miJapanese() const { return menuItem("miJapanese"); }
QAction* winSeeAna::miFrench() const { return menuItem("miFrench"); }
QAction* winSeeAna::miSpanish() const { return menuItem("miSpanish"); }
QAction* winSeeAna::miEnglish() const { return menuItem("miEnglish"); }
QAction* winSeeAna::ViewMenu() const { return menuItem("ViewMenu"); }
QAction* winSeeAna::ViewFullWindow() const { return menuItem("ViewFullWindow"); }
QAction* winSeeAna::ViewNormalWindow() const { return menuItem("ViewNormalWindow"); }
QAction* winSeeAna::EditMenu() const { return menuItem("EditMenu"); }
QAction* winSeeAna::EditClear() const { return menuItem("EditClear"); }
QAction* winSeeAna::EditPaste() const { return menuItem("EditPaste"); }
QAction* winSeeAna::EditCopy() const { return menuItem("EditCopy"); }
QAction* winSeeAna::EditCut() const { return menuItem("EditCut"); }
QAction* winSeeAna::EditUndo() const { return menuItem("EditUndo"); }
QAction* winSeeAna::FileMenu() const { return menuItem("FileMenu"); }
QAction* winSeeAna::FileQuit() const { return menuItem("FileQuit"); }
QAction* winSeeAna::SelectImages() const { return menuItem("SelectImages"); }

void winSeeAna::AddMenuHandlers() {
  // The handlers are registered by item name together with this window, and pass on a bool; in the
  // two shown below it is false when the action failed.
  MenuHandlers::registerWindowHandler(this, "miEnglish", [this] { return _miEnglish_Action(); });
  MenuHandlers::registerWindowHandler(this, "miSpanish", [this] { return _miSpanish_Action(); });
  MenuHandlers::registerWindowHandler(this, "miJapanese", [this] { return _miJapanese_Action(); });
  MenuHandlers::registerWindowHandler(this, "miFrench", [this] { return _miFrench_Action(); });
  MenuHandlers::registerWindowHandler(this, "miRidSupport",
                                      [this] { return _miRidSupport_Action(); });
  MenuHandlers::registerWindowHandler(this, "miAbout", [this] { return _miAbout_Action(); });
}

void winSeeAna::Event_EnableMenuItems() {
  try {
    mbwinSeeAna::EnableState state;
    state.splashVisible = !cnvRodevSplash->isHidden();
    // While the splash is up the palette counts as closed, whatever winDeityOpen() says.
    state.winDeityOpen = !state.splashVisible && winDeityOpen();
    state.thumbRunning = thumbRunning;
    App* app = App::instance();
    // Missing settings memory is an error here, unlike in Event_Open(), which just skips the
    // language title; without it there is no language to mark, so no menu state is applied at all.
    if (!app || !app->recentMemory)
      throw NilObjectException(QStringLiteral("There is no settings memory."));
    state.languageChosen = app->recentMemory->languageChosen;
    mbwinSeeAna::enableMenuItems(menuBar(), state);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::windowEvent(kWindow, "EnableMenuItems"));
  }
}

bool winSeeAna::_miAbout_Action() {
  try {
    const AppWindows& h = AppWindows::hooks();
    // An empty hook is turned into an exception so that it takes the same reporting path as a
    // failure inside the About window.
    if (!h.showAboutBox) throw NilObjectException(QStringLiteral("There is no About window."));
    h.showAboutBox();
    return true;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::menu(kWindow, "miAbout"));
    return false;
  }
}

bool winSeeAna::_miRidSupport_Action() {
  try {
    UiServices::instance().showWindow(winRidSupportFiles::instance(), false);
    return true;
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::menu(kWindow, "miRidSupport"));
    return false;
  }
}

// ---------------------------------------------------------------- events of the controls

bool winSeeAna::eventFilter(QObject* watched, QEvent* event) {
  // One filter serves the content area, buttons and text controls. The branches below sort events
  // by the watched object and leave early for those of no interest, so the name lookup is not done
  // for every event.
  const QEvent::Type type = event->type();
  if (watched == content_) {
    if (type == QEvent::Resize) contentResized();
    return QMainWindow::eventFilter(watched, event);
  }
  // A button would otherwise use the arrow keys to move the focus to a neighbouring button.
  if (type == QEvent::KeyPress && qobject_cast<QAbstractButton*>(watched)) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
        // Not the button's: ignored, the key goes on to the window.
        event->ignore();
        return true;
      default:
        return QMainWindow::eventFilter(watched, event);
    }
  }
  const bool press = type == QEvent::MouseButtonPress;
  const bool enter = type == QEvent::Enter;
  const bool leave = type == QEvent::Leave;
  if (!press && !enter && !leave && type != QEvent::FocusOut)
    return QMainWindow::eventFilter(watched, event);
  // The object name is what a report shows as the control, so it has to match the control's own
  // name.
  const QString name = watched->objectName();
  const QString what = press   ? "MouseDown"
                       : enter ? "MouseEnter"
                       : leave ? "MouseExit"
                               : "LostFocus";
  // Wraps a handler so that a RuntimeException is reported under this control and event, for
  // example sFolderTitle with MouseDown.
  auto run = [&](auto&& body) { guarded(name, what, body); };
  if (watched == efHead1) {
    if (enter) efHead1_MouseEnter();
    if (leave) efHead1_MouseExit();
  } else if (watched == efHead2) {
    if (enter) efHead2_MouseEnter();
    if (leave) efHead2_MouseExit();
  } else if (watched == efCaption) {
    if (enter) efCaption_MouseEnter();
    if (leave) run([this] { efCaption_MouseExit(); });
    if (type == QEvent::FocusOut) efCaption_LostFocus();
  } else if (watched == sFolderTitle) {
    if (press) run([this] { sFolderTitle_MouseDown(); });
    if (enter) run([this] { sFolderTitle_MouseEnter(); });
    if (leave) run([this] { sFolderTitle_MouseExit(); });
  } else if (watched == stChosenDotAnaEng) {
    if (press) stChosenDotAnaEng_MouseDown();
    if (enter) stChosenDotAnaEng_MouseEnter();
    if (leave) stChosenDotAnaEng_MouseExit();
  } else if (watched == stChosenDotAnaLat) {
    if (press) stChosenDotAnaLat_MouseDown();
    if (enter) stChosenDotAnaLat_MouseEnter();
    if (leave) stChosenDotAnaLat_MouseExit();
  } else if (watched == labInfo) {
    if (press) labInfo_MouseDown();
  } else if (watched == squC_Label1) {
    // The cast holds because press is true only for MouseButtonPress, which carries a QMouseEvent.
    if (press) squC_Label1_MouseDown(static_cast<QMouseEvent*>(event)->modifiers());
  } else if (watched == squC_Label2) {
    if (press) squC_Label2_MouseDown(static_cast<QMouseEvent*>(event)->modifiers());
  }
  // The branches only look on: the event still goes to the control, so a text field gets its focus
  // and hover changes as usual.
  return QMainWindow::eventFilter(watched, event);
}

void winSeeAna::bindControlEvents() {
  // The casts give the braced list one element type, which the loop needs because the controls are
  // of different classes. A control handled in eventFilter() gets no events there unless the
  // filter is installed on it.
  for (QObject* o : {static_cast<QObject*>(efHead2), static_cast<QObject*>(efHead1),
                     static_cast<QObject*>(sFolderTitle), static_cast<QObject*>(stChosenDotAnaLat),
                     static_cast<QObject*>(stChosenDotAnaEng), static_cast<QObject*>(efCaption),
                     static_cast<QObject*>(labInfo)})
    o->installEventFilter(this);
  // A text area's own surface receives the pointer; its frame reports enter and leave.
  connect(efHead1, &QPlainTextEdit::textChanged, this, [this] { bindAreaOnTyping(head1Picture_); });
  connect(efHead2, &QPlainTextEdit::textChanged, this, [this] { bindAreaOnTyping(head2Picture_); });
  connect(efCaption, &QPlainTextEdit::textChanged, this,
          [this] { bindAreaOnTyping(captionPicture_); });
  // clicked comes from the user or from click(), not from setChecked(), so code that changes a
  // check box must call its handler itself, as the palette does with cbLabel.
  auto click = [this](QAbstractButton* b, void (winSeeAna::*handler)()) {
    connect(b, &QAbstractButton::clicked, this, handler);
  };
  click(pbFillArray, &winSeeAna::pbFillArray_Action);
  click(pbNext, &winSeeAna::pbNext_Action);
  click(pbPrevious, &winSeeAna::pbPrevious_Action);
  click(pbEnd, &winSeeAna::pbEnd_Action);
  click(pbStart, &winSeeAna::pbStart_Action);
  connect(tiDispPic, &QTimer::timeout, this, &winSeeAna::tiDispPic_Action);
  click(pbCopyShowing2Pict, &winSeeAna::pbCopyShowing2Pict_Action);
  click(pbPict2Showing, &winSeeAna::pbPict2Showing_Action);
  click(pbSaveXML, &winSeeAna::pbSaveXML_Action);
  click(pbDotInfo, &winSeeAna::pbDotInfo_Action);
  click(pbInspect, &winSeeAna::pbInspect_Action);
  click(cbOmnipotent, &winSeeAna::cbOmnipotent_Action);
  click(bbCW, &winSeeAna::bbCW_Action);
  click(bbSS, &winSeeAna::bbSS_Action);
  click(bbRL, &winSeeAna::bbRL_Action);
  click(bbCCW, &winSeeAna::bbCCW_Action);
  click(pbSelectImg, &winSeeAna::pbSelectImg_Action);
  click(cbLabel, &winSeeAna::cbLabel_Action);
  cnvRodevSplash->onMouseDown = [this](int x, int y) { return cnvRodevSplash_MouseDown(x, y); };
  cnvRodevSplash->onPaint = [this](QPainter& g) { cnvRodevSplash_Paint(g); };
  cnvInfo->onMouseDown = [this](int, int) {
    // guarded() returns nothing, so the result is carried out through this local; it stays false
    // when the handler throws.
    bool kept = false;
    guarded("cnvInfo", "MouseDown", [&] { kept = cnvInfo_MouseDown(); });
    return kept;
  };
  connect(cnvConspicuous, &TransparentControl::ChangeTransparency, this,
          &winSeeAna::cnvConspicuous_ChangeTransparency);
  // All three phases of a strip gesture are connected here, whereas the palette's strip connects
  // only the release.
  connect(cnvSelectImg, &OrdinalOne::Mouse_Up_SelectImg, this,
          &winSeeAna::cnvSelectImg_Mouse_Up_SelectImg);
  connect(cnvSelectImg, &OrdinalOne::Mouse_Drag_SelectImg, this,
          &winSeeAna::cnvSelectImg_Mouse_Drag_SelectImg);
  connect(cnvSelectImg, &OrdinalOne::Mouse_Down_SelectImg, this,
          &winSeeAna::cnvSelectImg_Mouse_Down_SelectImg);
  squC_Label1->installEventFilter(this);
  squC_Label2->installEventFilter(this);
  // Connecting a timer does not start it; tiAutoOpen, for one, is started in Event_Open() when the
  // splash is up.
  connect(tiFreezeCurrent, &QTimer::timeout, this, &winSeeAna::tiFreezeCurrent_Action);
  connect(tiCreateDot, &QTimer::timeout, this, &winSeeAna::tiCreateDot_Action);
  connect(tiCreateDotOldSpot, &QTimer::timeout, this, &winSeeAna::tiCreateDotOldSpot_Action);
  click(cbShowHead, &winSeeAna::cbShowHead_Action);
  connect(tiLabelsOn, &QTimer::timeout, this, &winSeeAna::tiLabelsOn_Action);
  connect(tiAutoOpen, &QTimer::timeout, this, &winSeeAna::tiAutoOpen_Action);
  connect(tiMakingThumbnails, &QTimer::timeout, this, &winSeeAna::tiMakingThumbnails_Action);
  click(pbSA_Help, &winSeeAna::pbSA_Help_Action);
  click(pbNewSeries, &winSeeAna::pbNewSeries_Action);
  bindSeriesEvents();
}
