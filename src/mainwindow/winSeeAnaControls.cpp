// The main window's controls with their design values, created in the design's order (later
// controls stack over earlier ones).
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/BuiltInPictures.h"
#include "canvas/AnaCanvas.h"
#include "common/RuntimeException.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "controls/squColor.h"
#include "labels/LabelPlacement.h"
#include "mainwindow/EdgeLocks.h"
#include "mainwindow/EventCanvas.h"
#include "mainwindow/winSeeAna.h"
#include "platform/Fonts.h"

namespace {
// Short forms for the tables below, where sides are joined with |, as in L | B for a control tied
// to the lower left.
constexpr int L = EdgeLocks::Left;
constexpr int T = EdgeLocks::Top;
constexpr int R = EdgeLocks::Right;
constexpr int B = EdgeLocks::Bottom;

const QString kSwatchTip = QStringLiteral(
    "Click: move through alternate colors\n"
    "Option-Click: backwards through alternate colors\n"
    "Shift-Click: to select your own custom color\n"
    "Shift-Option Click: all the same color");

// Widgets draw their text from different palette roles: a label from WindowText, a text area from
// Text and a button from ButtonText. Setting all three lets one helper serve them all. setColor
// without a group also covers the disabled state, so the disabled labWhichImage is given its grey
// too.
void textColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::Text, colour);
  p.setColor(QPalette::ButtonText, colour);
  w->setPalette(p);
}

// The check covers a null pointer as well as an empty image, before the picture is dereferenced.
// As the icon is an argument to bevel, a failure here comes before that button is created.
QIcon iconOf(const std::shared_ptr<QImage>& picture, const char* name) {
  // A missing built-in picture stops the building of the window, as the design requires.
  if (!picture || picture->isNull())
    throw NilObjectException(QStringLiteral("The built-in picture %1 is missing.").arg(name));
  return QIcon(QPixmap::fromImage(*picture));
}
}  // namespace

namespace {
// Places a control, gives it its name, visibility and locks.
template <typename W>
W* place(W* w, EdgeLocks& locks, const char* name, QRect r, int sides, bool visible) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(r);
  // An explicit setVisible(false) keeps the control hidden when its parent is shown later; a child
  // whose visibility was never set would appear along with the parent.
  w->setVisible(visible);
  // Every control placed here starts without focus. textArea sets its own policy afterwards, and
  // setTabStops uses NoFocus to recognise the controls that still need one.
  w->setFocusPolicy(Qt::NoFocus);
  locks.lock(w, sides);
  return w;
}

QPlainTextEdit* textArea(QWidget* parent, EdgeLocks& locks, const char* name, QRect r,
                         bool scrollBar) {
  auto* w = place(new QPlainTextEdit(parent), locks, name, r, T | R, false);
  w->setFont(Fonts::smallSystem());
  // This must follow place, which sets NoFocus. StrongFocus accepts both Tab and a click, and
  // makes setTabStops leave the area's policy alone.
  w->setFocusPolicy(Qt::StrongFocus);
  // Tab moves on to the next stop instead of putting a tab character into the text.
  w->setTabChangesFocus(true);
  // Lines wrap at the area's width, so the horizontal scroll bar switched off below is not needed
  // to reach the text.
  w->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  textColour(w, Qt::black);
  return w;
}

QLabel* label(QWidget* parent, EdgeLocks& locks, const char* name, QRect r, int sides, bool visible,
              const QString& text, const QFont& font, Qt::Alignment align, QRgb colour) {
  auto* w = place(new QLabel(text, parent), locks, name, r, sides, visible);
  w->setFont(font);
  // Callers pass only the horizontal alignment; vertical centring is added here for all labels.
  w->setAlignment(align | Qt::AlignVCenter);
  // Left to itself, a QLabel guesses whether its text is rich text. Headings typed by the user end
  // up in these labels, and plain text shows a typed tag as it stands.
  w->setTextFormat(Qt::PlainText);
  w->setAutoFillBackground(true);
  // QColor built from a QRgb ignores the alpha byte, so a value such as 0x0000FF gives an opaque
  // blue and not a transparent one.
  textColour(w, QColor(colour));
  return w;
}

QPushButton* button(QWidget* parent, EdgeLocks& locks, const char* name, QRect r, int sides,
                    const QString& caption, const QFont& font, const QString& tip = {}) {
  auto* w = place(new QPushButton(caption, parent), locks, name, r, sides, false);
  w->setFont(font);
  w->setToolTip(tip);
  return w;
}

QToolButton* bevel(QWidget* parent, EdgeLocks& locks, const char* name, QRect r, const QIcon& icon,
                   const QString& tip) {
  auto* w = new QToolButton(parent);
  w->setIcon(icon);  // the icon comes first, before the other design values
  place(w, locks, name, r, L | B, false);
  // The icon leaves a margin of 2 pixels on each side: a button of 29 by 29 gets an icon of 25 by
  // 25.
  w->setIconSize(QSize(r.width() - 4, r.height() - 4));
  w->setAutoRaise(true);
  w->setToolTip(tip);
  return w;
}

QCheckBox* checkBox(QWidget* parent, EdgeLocks& locks, const char* name, QRect r, int sides,
                    const QString& caption, const QString& tip = {}) {
  auto* w = place(new QCheckBox(caption, parent), locks, name, r, sides, false);
  w->setFont(Fonts::smallSystem());
  w->setToolTip(tip);
  return w;
}

// The period is in milliseconds. The timer is not single-shot, so once started it fires repeatedly
// until it is stopped; its owner deletes it as a child object.
QTimer* timer(QObject* owner, const char* name, int period) {
  auto* t = new QTimer(owner);
  t->setObjectName(QString::fromLatin1(name));
  t->setInterval(period);
  t->stop();  // every timer is off when built
  return t;
}

squColor* swatch(QWidget* parent, EdgeLocks& locks, const char* name, QRect r) {
  auto* w = place(new squColor(parent), locks, name, r, R | B, false);
  // Black is only a placeholder here: squC_Label1_Open and squC_Label2_Open set both colours from
  // LeaderLineColours.
  w->MyColor = QColor(Qt::black);
  w->DefaultColor = QColor(Qt::black);
  w->Showing = false;
  w->setToolTip(kSwatchTip);
  return w;
}
}  // namespace

// Builds the first half of the controls. content_ and locks_ must be set beforehand, since both
// are dereferenced or used as parent from the first control on. A missing rotation or mirror
// picture ends the build with an exception, leaving the controls after it uncreated.
void winSeeAna::_CreateControls0() {
  QWidget* c = content_;
  EdgeLocks& k = *locks_;
  const QFont system9 = Fonts::named("System", 9);
  const QFont small = Fonts::smallSystem();

  efHead2 = textArea(c, k, "efHead2", {640, 148, 154, 34}, false);
  efHead1 = textArea(c, k, "efHead1", {639, 102, 154, 34}, false);
  sFolderTitle = label(c, k, "sFolderTitle", {164, 542, 290, 33}, L | B, false, "So can see",
                       Fonts::system(), Qt::AlignHCenter, 0x0000FF);
  sFolderTitle->setWordWrap(true);
  // The canvas has to exist before labels() is first called further down, because the label host
  // built there takes the myAnatomyCanvas pointer in its constructor.
  myAnatomyCanvas = new AnaCanvas(this, c);
  myAnatomyCanvas->setObjectName("myAnatomyCanvas");
  myAnatomyCanvas->applyDesignValues();
  myAnatomyCanvas->setFocusPolicy(Qt::NoFocus);
  k.lock(myAnatomyCanvas, L | T);
  pbFillArray = button(c, k, "pbFillArray", {592, 622, 80, 17}, R | B, "Select Folder...", small);
  // While disabled, the button is passed over by Tab although setTabStops lists it.
  pbFillArray->setEnabled(false);
  pbNext = button(c, k, "pbNext", {135, 569, 17, 20}, L | B, "Next", system9);
  pbPrevious = button(c, k, "pbPrevious", {112, 569, 23, 20}, L | B, "Previous", system9);
  pbEnd = button(c, k, "pbEnd", {135, 584, 17, 20}, L | B, "End", system9);
  pbStart = button(c, k, "pbStart", {112, 584, 22, 20}, L | B, "Start", system9);
  tiDispPic = timer(this, "tiDispPic", 200);
  pbCopyShowing2Pict =
      button(c, k, "pbCopyShowing2Pict", {175, 626, 134, 17}, L | B, "copyShowingToPicture",
             system9, "The dots that are now visible will be saved to the picture");
  pbPict2Showing = button(
      c, k, "pbPict2Showing", {317, 626, 130, 17}, L | B, "copyPictureToShowing", system9,
      "System will revert to the original set of dots (possibly none) associated with this "
      "picture. So the picture's dots will show. The other dots that have not been specifically "
      "assigned to this picture will disappear.");
  pbSaveXML = button(c, k, "pbSaveXML", {455, 626, 64, 17}, L | B, "Save XML", system9,
                     "Saves the dot data to the XML file. This applies to all the pictures in the "
                     "folder so only needs to be done ONCE at the end of a session. \n\nFor the "
                     "dots to be saved, they have to have been copied to their picture.");
  pbDotInfo = button(c, k, "pbDotInfo", {531, 626, 59, 17}, L | B, "Dot Info", system9,
                     "This is for debugging. Displays the information about the dots on this page");
  pbInspect = button(c, k, "pbInspect", {65, 626, 100, 17}, L | B, "Inspector", system9);
  // A copy is made italic, so that small stays upright for the buttons built with it.
  QFont italicSmall = small;
  italicSmall.setItalic(true);
  stChosenDotAnaLat = label(c, k, "stChosenDotAnaLat", {20, 20, 100, 20}, L | T, false, "LatinName",
                            italicSmall, Qt::AlignHCenter, 0x7F7F7F);
  stChosenDotAnaEng = label(c, k, "stChosenDotAnaEng", {20, 9, 430, 20}, L | T, false,
                            "Anatomy Name", Fonts::system(), Qt::AlignHCenter, 0x0000FF);
  cbOmnipotent = checkBox(c, k, "cbOmnipotent", {639, 20, 100, 20}, T | R, "Omnipotent");
  // The four picture buttons form a square of two by two with a gap of one pixel: the left column
  // starts at 50 and is 29 wide, so it ends before 79, and the right one starts at 80. The rows at
  // 562 and 592 are spaced the same way.
  bbCW = bevel(c, k, "bbCW", {80, 592, 29, 29}, iconOf(rCW(), "rCW"), "Rotate picture clockwise");
  bbSS = bevel(c, k, "bbSS", {80, 562, 29, 29}, iconOf(rSS(), "rSS"),
               "Vertical mirror image of the picture");
  bbRL = bevel(c, k, "bbRL", {50, 562, 29, 29}, iconOf(rHMir(), "rHMir"),
               "Horizontal mirror image of picture");
  bbCCW = bevel(c, k, "bbCCW", {50, 592, 29, 29}, iconOf(rCCW(), "rCCW"),
                "Rotate picture counterclockwise");
  pbSelectImg = button(c, k, "pbSelectImg", {675, 620, 100, 20}, R | B, "Select Images...", small,
                       "Select a folder of images to view");
  // The margin names and leader lines belong to the label placement; its sets' members 0 are
  // the design's.
  LabelPlacement& names = labels();
  names.stLabLeft().member(0)->setText("Frog Left");
  names.stLabRight().member(0)->setText("FrogRight");
  k.lock(names.stLabLeft().member(0), L | T);
  k.lock(names.stLabRight().member(0), L | T);
  cbLabel = checkBox(c, k, "cbLabel", {708, 587, 50, 20}, R | B, "Label",
                     "Turns on labeling of all the items in the image");
  squC_Label1 = swatch(c, k, "squC_Label1", {765, 580, 15, 15});
  // Among the controls of this half that go through place, the splash is the only one that starts
  // visible.
  cnvRodevSplash =
      place(new EventCanvas(c), k, "cnvRodevSplash", {240, 165, 320, 320}, L | T, true);
  cnvRodevSplash->setToolTip(
      "\n(or take advantage of the shortcut of just clicking on the rhinocerous nose)");
  cnvConspicuous =
      place(new TransparentControl(c), k, "cnvConspicuous", {20, 542, 17, 99}, L | B, false);
  cnvConspicuous->opaque0_Transparent100 = 0;
  cnvConspicuous->transparency = 0;
}

// Builds the second half. It belongs after _CreateControls0, because siblings created later lie
// above earlier ones. The two information controls, cnvInfo and labInfo, start visible; the rest
// start hidden.
void winSeeAna::_CreateControls1() {
  QWidget* c = content_;
  EdgeLocks& k = *locks_;
  const QFont small = Fonts::smallSystem();

  cnvSelectImg = place(new OrdinalOne(c), k, "cnvSelectImg", {164, 587, 472, 30}, L | R | B, false);
  cnvSelectImg->applyDesignValues();
  cnvInfo = place(new EventCanvas(c), k, "cnvInfo", {730, 0, 20, 20}, T | R, true);
  squC_Label2 = swatch(c, k, "squC_Label2", {765, 600, 15, 15});
  // With a fixed-width font the counter does not shift sideways as its digits change.
  QFont menlo = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // pixelSize() returns -1 for a font whose size was set in points, so this relies on
  // Fonts::system() being sized in pixels.
  menlo.setPixelSize(Fonts::system().pixelSize());
  labWhichImage = label(c, k, "labWhichImage", {640, 593, 56, 19}, R | B, false, "99/99", menlo,
                        Qt::AlignLeft, 0x7F7F7F);
  labWhichImage->setWordWrap(true);
  labWhichImage->setEnabled(false);
  // The height of 50 has to agree with kCaptionRestHeight in winSeeAnaCaption.cpp, to which the
  // area returns when the pointer leaves. Unlike the heading areas, it has a vertical scroll bar
  // when the text needs one.
  efCaption = textArea(c, k, "efCaption", {639, 40, 155, 50}, true);
  tiFreezeCurrent = timer(this, "tiFreezeCurrent", 200);
  tiCreateDot = timer(this, "tiCreateDot", 1000);
  tiCreateDotOldSpot = timer(this, "tiCreateDotOldSpot", 1000);
  cbShowHead = checkBox(c, k, "cbShowHead", {639, 0, 100, 20}, T | R, "ShowHead");
  tiLabelsOn = timer(this, "tiLabelsOn", 500);
  tiAutoOpen = timer(this, "tiAutoOpen", 1000);
  tiMakingThumbnails = timer(this, "tiMakingThumbnails", 1000);
  labInfo = label(c, k, "labInfo", {780, 2, 18, 18}, T | R, true, QStringLiteral("\u24D8"),
                  Fonts::system(), Qt::AlignHCenter, 0x000000);
  pbSA_Help = place(new QToolButton(c), k, "pbSA_Help", {4, 8, 22, 22}, L | T, false);
  pbSA_Help->setText("?");  // the platform's help-button look
  pbNewSeries = button(c, k, "pbNewSeries", {38, 5, 80, 20}, L | T, "New Series", small);
}

// Call this only after both halves of the controls are built, since it dereferences every pointer
// in the list.
void winSeeAna::setTabStops() {
  // The buttons and check boxes take the focus from Tab only: a click on one leaves it where it
  // was, in a text area say. The "Label" box and the two top-left buttons are no stops.
  const QList<QWidget*> stops = {
      pbFillArray,        pbNext,         pbPrevious, pbEnd,     pbStart,
      pbCopyShowing2Pict, pbPict2Showing, pbSaveXML,  pbDotInfo, pbInspect,
      cbOmnipotent,       bbCW,           bbSS,       bbRL,      bbCCW,
      pbSelectImg,        efCaption,      efHead1,    efHead2,   cbShowHead};
  for (QWidget* stop : stops) {
    // The text areas already have StrongFocus and are skipped, so they get no event filter here
    // and keep the arrow keys for moving the cursor.
    if (stop->focusPolicy() == Qt::NoFocus) {
      stop->setFocusPolicy(Qt::TabFocus);
      // A focused button leaves the arrow keys to the window, which steps the series by them.
      stop->installEventFilter(this);
    }
  }
  // setTabOrder links just two widgets at a time, so the chain is built pair by pair in list
  // order: the 20 stops need 19 links, the first from pbFillArray to pbNext.
  for (qsizetype i = 1; i < stops.size(); ++i) setTabOrder(stops[i - 1], stops[i]);
}
