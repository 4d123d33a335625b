#include "mainwindow/winDeity.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QToolButton>

#include "app/BuiltInPictures.h"
#include "common/Dp.h"
#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "mainwindow/winSeeAna.h"
#include "platform/Fonts.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
const QString kWindow = QStringLiteral("winDeity");

// Sets both roles because a label draws its text with WindowText and a tool button with
// ButtonText; one helper then serves both kinds.
void textColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::ButtonText, colour);
  w->setPalette(p);
}

// Returns the widget it was given, with its own type, so creating and placing fit in one
// expression. NoFocus keeps a click on the palette's tools from taking the keyboard focus.
template <typename W>
W* placed(W* w, const char* name, QRect r, bool visible = true) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(r);
  w->setVisible(visible);
  w->setFocusPolicy(Qt::NoFocus);
  return w;
}

QToolButton* turnButton(QWidget* parent, const char* name, int left,
                        const std::shared_ptr<QImage>& icon, const char* iconName) {
  // Checked before the button is created, so a missing picture throws without leaving a half-made
  // child behind.
  if (!icon || icon->isNull())
    throw NilObjectException(QStringLiteral("The built-in picture %1 is missing.").arg(iconName));
  auto* b = new QToolButton(parent);
  b->setIcon(QIcon(QPixmap::fromImage(*icon)));
  // The size is taken in device-independent units: a picture 48 pixels wide with a device pixel
  // ratio of 2 gives an icon 24 wide, not 48.
  b->setIconSize(icon->deviceIndependentSize().toSize());
  b->setAutoRaise(true);
  return placed(b, name, {left, 10, 29, 29});
}

QLabel* nameLabel(QWidget* parent, const char* name, QRect r, const QString& text,
                  const QFont& font, const QColor& colour) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);  // names and headings from the atlas, never markup
  l->setFont(font);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  l->setAutoFillBackground(true);  // opaque over the strip it overlaps
  textColour(l, colour);
  return placed(l, name, r, false);
}
}  // namespace

QPointer<winDeity> winDeity::current_;

// The palette deletes itself after closing (WA_DeleteOnClose), which turns the QPointer null, so
// the next call builds a new one with fresh copies of the main window's state. With a palette
// already open, Event_Open() is not run again; only prepare is.
winDeity* winDeity::instance(winSeeAna& main, const std::function<void(QWidget*)>& prepare) {
  if (current_.isNull()) {
    auto* palette = new winDeity(main);
    // Registered before it opens: its Open event reaches the palette again.
    current_ = palette;
    palette->Event_Open();
    // Shown where it belongs from the start.
    if (prepare) prepare(palette);
    palette->show();
  } else if (prepare) {
    prepare(current_);
  }
  return current_;
}

winDeity* winDeity::existing() { return current_.data(); }

winDeity::winDeity(winSeeAna& main)
    : QWidget(&main,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main) {
  setObjectName(kWindow);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  // Not resizable: the recorded minimum of 64 x 64 must not make it taller.
  setFixedSize(700, 48);
  createControls();
  bindEvents();
  ScreenFit::fitWhenShown(this);
}

// Creation order is also stacking order, a later sibling lying above an earlier one. The strip (x
// 124 to 355) therefore lies over the left end of the Latin label, which starts at 270, while the
// English label, created after the strip, lies over it on the one row they share, y 21. Changing
// the order changes which one is seen there.
void winDeity::createControls() {
  QFont latin = Fonts::smallSystem();
  latin.setItalic(true);
  stDeityChosenDotAnaLat = nameLabel(this, "stDeityChosenDotAnaLat", {270, 25, 430, 20},
                                     "LatinName", latin, QColor(127, 127, 127));
  cnvDeitySelectImg = placed(new OrdinalOne(this), "cnvDeitySelectImg", {124, 21, 232, 24});
  cnvDeitySelectImg->applyDesignValues();
  stDeityChosenDotAnaEng = nameLabel(this, "stDeityChosenDotAnaEng", {290, 2, 410, 20},
                                     "Anatomy Name", Fonts::system(), QColor(0, 0, 255));
  bbDeityHMir = turnButton(this, "bbDeityHMir", 2, rHMir(), "rHMir");
  bbDeitySS = turnButton(this, "bbDeitySS", 32, rSS(), "rSS");
  bbDeityRCCW = turnButton(this, "bbDeityRCCW", 62, rCCW(), "rCCW");
  bbDeityRCW = turnButton(this, "bbDeityRCW", 92, rCW(), "rCW");
  // Odd in both directions, and clear of the name label that starts at 290.
  cnvDeityConspicuous =
      placed(new TransparentControl(this), "cnvDeityConspicuous", {191, 2, 95, 17});
  cnvDeityConspicuous->Event_Open();
  bbLabel = placed(new QToolButton(this), "bbLabel", {125, 2, 40, 17});
  bbLabel->setText("Label");
  bbLabel->setFont(Fonts::named("System", 10));
  bbLabel->setAutoRaise(true);
  textColour(bbLabel, Qt::black);
}

void winDeity::bindEvents() {
  // The numbers are adjustment codes in the same numbering as SeriesOnPane::turn(): 3 and 4
  // mirror, 2 turns anticlockwise and 1 clockwise.
  connect(bbDeityHMir, &QToolButton::clicked, this, [this] { main_.turnPressed(3, true); });
  connect(bbDeitySS, &QToolButton::clicked, this, [this] { main_.turnPressed(4, true); });
  connect(bbDeityRCCW, &QToolButton::clicked, this, [this] { main_.turnPressed(2, true); });
  connect(bbDeityRCW, &QToolButton::clicked, this, [this] { main_.turnPressed(1, true); });
  connect(bbLabel, &QToolButton::clicked, this, &winDeity::bbLabel_Action);
  // A drag on the palette's strip shows no preview: only the release changes the picture.
  connect(cnvDeitySelectImg, &OrdinalOne::Mouse_Up_SelectImg, this,
          &winDeity::cnvDeitySelectImg_Mouse_Up_SelectImg);
  connect(cnvDeityConspicuous, &TransparentControl::ChangeTransparency, this,
          &winDeity::cnvDeityConspicuous_ChangeTransparency);
  // A plain QLabel has no clicked signal, so presses on the names are caught in eventFilter().
  stDeityChosenDotAnaLat->installEventFilter(this);
  stDeityChosenDotAnaEng->installEventFilter(this);
}

// ---------------------------------------------------------------- opening and closing

void winDeity::Event_Open() {
  try {
    // setChecked() does not emit clicked, so the check box's handler has to be called by hand for
    // the names to follow the cleared tick.
    if (main_.cbLabel->isChecked()) {
      main_.cbLabel->setChecked(false);
      main_.cbLabel_Action();
    }
    cnvDeityConspicuous->OutsideSetTransparency(main_.slider()->opaque0_Transparent100);
    cnvDeitySelectImg->topCell = main_.strip()->topCell;
    cnvDeitySelectImg->selectCell = main_.strip()->selectCell;
    cnvDeitySelectImg->topItem = main_.strip()->topItem;
    cnvDeitySelectImg->selectItem = main_.strip()->selectItem;
    main_.resizedSpaceForCanvas();
    // isHidden() reads the label's own hidden state. isVisible() would also depend on whether its
    // window is on screen, and the palette itself is not shown yet at this point.
    if (!main_.stChosenDotAnaEng->isHidden()) {
      stDeityChosenDotAnaEng->setVisible(true);
      stDeityChosenDotAnaEng->setText(main_.stChosenDotAnaEng->text());
      // Only the English name takes over the main label's colour; the Latin one keeps the grey it
      // was created with.
      textColour(stDeityChosenDotAnaEng,
                 main_.stChosenDotAnaEng->palette().color(QPalette::WindowText));
    } else {
      stDeityChosenDotAnaEng->setVisible(false);
    }
    if (!main_.stChosenDotAnaLat->isHidden()) {
      stDeityChosenDotAnaLat->setVisible(true);
      stDeityChosenDotAnaLat->setText(main_.stChosenDotAnaLat->text());
    } else {
      stDeityChosenDotAnaLat->setVisible(false);
    }
    // Must follow the copying above: the tests read the main labels' hidden state, which hiding
    // the tools would change.
    main_.controlsDeitySupplantedVisible(false);
    if (Dp::labelStatus == 2) bbLabel->setVisible(false);
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::windowEvent(kWindow, "Open"));
  }
}

void winDeity::Event_Close() {
  try {
    // Cleared first, so whatever the calls below reach already sees the full-window view as ended.
    main_.setWinDeityOpen(false);
    if (main_.cbLabel->isChecked()) {
      main_.cbLabel->setChecked(false);
      main_.cbLabel_Action();
    }
    main_.labelCheckboxVisibility();
    // The selection may have moved on the palette, so it is handed back to the main strip. Plain
    // field assignments draw nothing, hence the update() that follows.
    main_.strip()->selectCell = cnvDeitySelectImg->selectCell;
    main_.strip()->selectItem = cnvDeitySelectImg->selectItem;
    main_.strip()->update();
    main_.slider()->OutsideSetTransparency(cnvDeityConspicuous->opaque0_Transparent100);
    // The main window's tools return before the two names are set, so the palette's labels have
    // the last word on whether a name shows.
    main_.controlsDeitySupplantedVisible(true);
    main_.stChosenDotAnaEng->setVisible(!stDeityChosenDotAnaEng->isHidden());
    if (!stDeityChosenDotAnaEng->isHidden())
      main_.stChosenDotAnaEng->setText(stDeityChosenDotAnaEng->text());
    main_.stChosenDotAnaLat->setVisible(!stDeityChosenDotAnaLat->isHidden());
    if (!stDeityChosenDotAnaLat->isHidden())
      main_.stChosenDotAnaLat->setText(stDeityChosenDotAnaLat->text());
    main_.resizedSpaceForCanvas();
  } catch (const RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::windowEvent(kWindow, "Close"));
  }
  // Stands outside the try block, so the menus are refreshed even after a RuntimeException cut the
  // hand-back short.
  main_.Event_EnableMenuItems();
}

void winDeity::closeEvent(QCloseEvent* event) {
  // A closed widget lives on until its deferred deletion and can receive another close event; the
  // flag keeps the hand-back from running twice over newer main window state.
  if (!closed_) {
    closed_ = true;
    Event_Close();
  }
  event->accept();
}

// ---------------------------------------------------------------- its controls

void winDeity::bbLabel_Action() {
  try {
    // The tick is set before the handler is called, because setChecked() alone would not run it.
    // The button then hides itself, so it serves once per opening of the palette.
    main_.cbLabel->setChecked(true);
    main_.cbLabel_Action();
    Dp::labelStatus = 3;
    main_.labelCheckboxVisibility();
    bbLabel->setVisible(false);
  } catch (const RuntimeException&) {
    SystemLog::write("Exception: winDeity bbLabel Action");
    UiServices::instance().messageBox(
        "Exception -  CLASS: winDeity * CONTROL: bbLabel * EVENT: Action");
  }
}

bool winDeity::stDeityChosenDotAnaLat_MouseDown() {
  try {
    const QString own = stDeityChosenDotAnaLat->text();
    // An empty label, or one still showing its heading, names no object, so there is nothing to
    // look up. The result is false on every path.
    if (own.isEmpty() || own == main_.headTwo) return false;
    // The main window's own (hidden) name label decides, as it kept its text.
    const QString main = main_.stChosenDotAnaEng->text();
    if (main.isEmpty() || main == main_.headOne) return false;
    main_.showTerminologia();
  } catch (const RuntimeException&) {
    SystemLog::write("Exception: winDeity stDeityChosenDotAnaLat MouseDown");
    UiServices::instance().messageBox(
        "Exception -  CLASS: winDeity * CONTROL: stDeityChosenDotAnaLat * EVENT: MouseDown");
  }
  return false;
}

// Also returns false whatever happens, like the Latin label's handler.
bool winDeity::stDeityChosenDotAnaEng_MouseDown() {
  main_.showAnatomyObjectInfo();
  return false;
}

void winDeity::cnvDeitySelectImg_Mouse_Up_SelectImg(int n) { main_.changeSelectedImage(n); }

void winDeity::cnvDeityConspicuous_ChangeTransparency() {
  // The palette's slider only holds the value; the main window applies it to the picture, and its
  // own slider catches up in Event_Close().
  main_.applyTransparency(cnvDeityConspicuous->opaque0_Transparent100);
}

bool winDeity::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == stDeityChosenDotAnaLat) stDeityChosenDotAnaLat_MouseDown();
    if (watched == stDeityChosenDotAnaEng) stDeityChosenDotAnaEng_MouseDown();
  }
  // The handlers' results are not used: the base filter returns false, so the label still receives
  // the press after its handler has run.
  return QWidget::eventFilter(watched, event);
}
