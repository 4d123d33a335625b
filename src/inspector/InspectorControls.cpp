// The Inspector's controls with their design values, created in the design's order (later
// controls lie over earlier ones where they overlap).
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/BuiltInPictures.h"
#include "controls/squColor.h"
#include "inspector/AnaListBox.h"
#include "inspector/EfAlphaOnly.h"
#include "inspector/Inspector.h"
#include "inspector/PictureCanvas.h"
#include "inspector/ShapeControl.h"
#include "platform/Fonts.h"

namespace {
const QString kSearchTip = QStringLiteral(
    "Narrow down the number of anatomic objects.\n\nNormally narrows down the set that is "
    "showing. If hold the Shift key down, then will narrow down from the entire collection of "
    "anatomic objects.");
const QString kCreateDotTip = QStringLiteral(
    "Command-d will effectively make this button get pushed although I have the code in "
    "'EVENT HANDLER WinSeeAna@KeyDown instead of in the Inspector window");
const QString kOldSpotTip = QStringLiteral(
    "Command-s will effectively make this button get pushed although I have the code in "
    "'EVENT HANDLER WinSeeAna@KeyDown instead of in the Inspector window. \n\nShould put dot in "
    "last location of a dot (dot on spot).\nSo can easily put the same dot in same place on "
    "multiple images.");
const QString kSwatchTip = QStringLiteral(
    "Click: move through alternate colors\nOption-Click: backwards through alternate colors\n"
    "Shift-Click: to select your own custom color\n");

// Left of each size square; the ovals' places within the window, by diameter.
constexpr int kDiameters[8] = {7, 9, 11, 15, 19, 23, 29, 37};
// The lefts step by 42 while a square is 43 wide, so neighbours share a one-pixel border: the
// first covers 41 to 83 and the second starts at 83.
constexpr int kSquareLeft[8] = {41, 83, 125, 167, 209, 251, 293, 335};
// Each place centres its oval in a 43-pixel square whose top is 735: for diameter 7 the offset is
// 59 - 41 = 18, and 18 + 7 + 18 = 43. A changed diameter or square needs a new entry.
constexpr QPoint kOvalAt[8] = {{59, 753},  {100, 752}, {141, 751}, {181, 749},
                               {221, 747}, {261, 745}, {300, 742}, {338, 738}};

// Returns the widget in its own type, so a call can be assigned straight to the member. The
// rectangle is relative to the widget's parent, not to the window.
template <typename W>
W* named(W* w, const char* name, QRect r) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(r);
  return w;
}

QLabel* label(QWidget* parent, const char* name, QRect r, const QString& text, const QFont& font,
              Qt::Alignment align) {
  auto* w = named(new QLabel(text, parent), name, r);
  w->setFont(font);
  // Plain text keeps stored names that hold markup characters from being read as rich text.
  w->setTextFormat(Qt::PlainText);
  w->setAlignment(align | Qt::AlignVCenter);
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  w->setPalette(p);
  return w;
}

QPushButton* button(QWidget* parent, const char* name, QRect r, const QString& caption,
                    const QFont& font) {
  auto* w = named(new QPushButton(caption, parent), name, r);
  w->setFont(font);
  // No button of the window is its default or cancel button: Return and Escape press none.
  w->setAutoDefault(false);
  w->setDefault(false);
  return w;
}

ShapeControl* rectangle(QWidget* parent, const char* name, QRect r) {
  auto* w = named(new ShapeControl(ShapeControl::Rectangle, parent), name, r);
  w->setFillColor(Qt::white);
  w->setBorder(Qt::black, 1);
  return w;
}

// Takes a finished field so that a subclass such as EfAlphaOnly can be styled too; the fixed white
// and black keep it readable under a dark theme.
QLineEdit* textField(QLineEdit* w, const char* name, QRect r) {
  named(w, name, r);
  w->setFrame(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  w->setPalette(p);
  return w;
}
}  // namespace

// Runs once, from the constructor, before the signals are connected. The controls have the window
// or another control as parent, so Qt deletes them with it. Creation order also sets the default
// Tab order, so moving a line can change both overlap and keyboard travel.
void Inspector::createControls() {
  const QFont system = Fonts::system();
  const QFont system9 = Fonts::named("System", 9);
  const QFont system10 = Fonts::named("System", 10);

  // The three rarity check boxes are made near the end as children of the window, not of this box;
  // they lie over it because they come later.
  gbRare = named(new QGroupBox("Rarity", this), "gbRare", {955, 727, 100, 85});
  // The strip spans the squares for 15, 19 and 23: it starts at 167 and ends at 167 + 127 = 294,
  // where the last of them ends, 251 + 43.
  rectExpected =
      named(new ShapeControl(ShapeControl::Rectangle, this), "rectExpected", {167, 779, 127, 4});
  rectExpected->setFillColor(QColor(0x6666FF));
  rectExpected->setBorder(Qt::black, 0);
  gbSize = named(new QGroupBox("Size", this), "gbSize", {20, 712, 395, 78});
  for (int i = 0; i < 8; ++i) {
    // The squares belong to the group box, each oval to its square; places are given here in
    // window coordinates and turned into the parent's.
    const QByteArray square = "rect" + QByteArray::number(kDiameters[i]);
    const QByteArray oval = "oval" + QByteArray::number(kDiameters[i]);
    // Parent coordinates come from subtracting the group box's corner, 20 and 712: the first
    // square lands at 41 - 20 = 21 and 735 - 712 = 23.
    sizeSquares[i] =
        rectangle(gbSize, square.constData(), {kSquareLeft[i] - 20, 735 - 712, 43, 43});
    sizeSquares[i]->setClickable(true);
    const QPoint at = kOvalAt[i] - QPoint(kSquareLeft[i], 735);
    sizeOvals[i] = named(new ShapeControl(ShapeControl::Oval, sizeSquares[i]), oval.constData(),
                         {at.x(), at.y(), kDiameters[i], kDiameters[i]});
  }
  pbCreateDot = button(this, "pbCreateDot", {397, 792, 110, 20}, "Create Dot", system);
  pbCreateDot->setToolTip(kCreateDotTip);

  // The category number given here must be the list's index in categoryLists plus 7. Lists stand
  // 265 pixels apart across and 170 down, so a height of 148 leaves 22 between rows for captions
  // and swatches.
  const auto list = [this](const char* name, int category, QPoint at) {
    return named(new AnaListBox(QString::fromLatin1(name), category, this), name,
                 {at.x(), at.y(), 250, 148});
  };
  lbMuscle = list("lbMuscle", 7, {20, 20});
  lbTendon = list("lbTendon", 8, {285, 20});
  stChoice = label(this, "stChoice", {540, 725, 399, 20}, {}, system, Qt::AlignLeft);
  lbFascia = list("lbFascia", 9, {550, 20});
  lbJoint = list("lbJoint", 11, {285, 190});
  lbNerve = list("lbNerve", 12, {550, 190});
  lbArtery = list("lbArtery", 13, {20, 360});
  lbDuct = list("lbDuct", 15, {550, 360});
  lbSolidOrgan = list("lbSolidOrgan", 16, {20, 530});
  lbCavityOrgan = list("lbCavityOrgan", 17, {285, 530});
  lbBone = list("lbBone", 10, {20, 190});
  lbVein = list("lbVein", 14, {285, 360});
  lbSpace = list("lbSpace", 18, {550, 530});
  stLabelID = label(this, "stLabelID", {452, 753, 77, 21}, "Record ID:", system, Qt::AlignRight);
  stID = label(this, "stID", {540, 753, 77, 21}, {}, system, Qt::AlignLeft);
  stLabelChoice =
      label(this, "stLabelChoice", {452, 725, 77, 21}, "Choice:", system, Qt::AlignRight);

  cnvFilter = named(new PictureCanvas(this), "cnvFilter", {818, 40, 238, 638});
  cnvFilter->setBackdrop(AnatomyFilter());
  // The cast holds because the object passed in is the EfAlphaOnly made here; textField merely
  // returns it as a QLineEdit.
  efSearch =
      static_cast<EfAlphaOnly*>(textField(new EfAlphaOnly(this), "efSearch", {550, 690, 95, 22}));
  efSearch->setMaxLength(9);
  pbSearchFilter = button(this, "pbSearchFilter", {657, 690, 40, 17}, "Go", system10);
  pbSearchFilter->setToolTip(kSearchTip);
  pbShowAll = button(this, "pbShowAll", {717, 690, 80, 17}, "Show All", system10);

  const auto caption = [&](const char* name, QPoint at, int width, const char* text) {
    QLabel* w = label(this, name, {at.x(), at.y(), width, 11}, text, system9, Qt::AlignLeft);
    // The platform's system font is wider than the design's: a caption that would be cut is
    // set a size smaller and widened to its text, short of its category's swatch.
    if (QFontMetrics(w->font()).horizontalAdvance(w->text()) > width) {
      w->setFont(Fonts::named("System", 8));
      // Measured again in the smaller font, plus one spare pixel. If the text needs 52 pixels the
      // label becomes 53 wide; if 60, it stops at 54, which in the first column ends at 20 + 54 =
      // 74, left of the swatch at 76.
      const int needed = QFontMetrics(w->font()).horizontalAdvance(w->text()) + 1;
      w->resize(std::min(needed, 54), 11);
    }
    return w;
  };
  stMus = caption("stMus", {20, 6}, 50, "Muscle");
  stTen = caption("stTen", {285, 6}, 50, "Tendon");
  stFas = caption("stFas", {550, 6}, 50, "Fascia");
  stBon = caption("stBon", {20, 176}, 50, "Bone");
  stJoi = caption("stJoi", {285, 176}, 50, "Joint");
  stNer = caption("stNer", {550, 176}, 50, "Nerve");
  stArt = caption("stArt", {20, 346}, 50, "Artery");
  stVei = caption("stVei", {285, 346}, 50, "Vein");
  stDuc = caption("stDuc", {550, 346}, 50, "Duct");
  stSol = caption("stSol", {20, 516}, 50, "Solid Organ");
  stCav = caption("stCav", {285, 516}, 55, "Cavity Organ");
  stSpa = caption("stSpa", {550, 516}, 50, "Space");

  // Swatch i stands above the list of category 7 + i, right of its caption.
  static constexpr QPoint kSwatchAt[12] = {{76, 4},    {347, 4},   {600, 4},   {76, 174},
                                           {347, 174}, {600, 174}, {76, 344},  {347, 344},
                                           {600, 344}, {76, 514},  {347, 514}, {600, 514}};
  for (int i = 0; i < 12; ++i) {
    rectAnaCol[i] = rectangle(this, "rectAnaCol", {kSwatchAt[i].x(), kSwatchAt[i].y(), 38, 13});
    // The twelve share one object name, so the index tells them apart: index 4 is joint, category
    // 11, at 347, 174 beside the Joint caption.
    rectAnaCol[i]->index = i;
  }
  lnUp = named(new ShapeControl(ShapeControl::Line, this), "lnUp", {});
  lnUp->setLine(818, 20, 1055);
  lnDn = named(new ShapeControl(ShapeControl::Line, this), "lnDn", {});
  lnDn->setLine(818, 29, 1055);

  cbCommon1 = named(new QCheckBox("Common", this), "cbCommon1", {963, 750, 80, 20});
  // Common and Rare start on and Bizarre off, so by the formula given for rarityCode the first
  // fill uses 100 + 10 + 0 = 110. No handler is connected yet, so checking the box here fills
  // nothing.
  cbCommon1->setChecked(true);
  cbCommon2 = named(new QCheckBox("Rare", this), "cbCommon2", {963, 768, 80, 20});
  cbCommon2->setChecked(true);
  cbCommon3 = named(new QCheckBox("Bizarre", this), "cbCommon3", {963, 786, 80, 20});
  PushButton1 = button(this, "PushButton1", {717, 712, 80, 17}, "Recent", system10);
  pbCreateDotOldSpot =
      button(this, "pbCreateDotOldSpot", {513, 792, 110, 20}, "Dot on Spot", system);
  pbCreateDotOldSpot->setToolTip(kOldSpotTip);
  efDtxt = textField(new QLineEdit(this), "efDtxt", {650, 790, 182, 22});
  efDtxt->setMaxLength(32767);
  pbDtxt = button(this, "pbDtxt", {844, 791, 107, 20}, "Create Dtxt", system);
  // Nothing paints this canvas: it shows the window behind it.
  cnDtxt = named(new QWidget(this), "cnDtxt", {650, 765, 182, 20});
  squC_Text = named(new squColor(this), "squC_Text", {850, 765, 15, 15});
  // A click on the swatch leaves the keyboard focus where it was, for example in efDtxt.
  squC_Text->setFocusPolicy(Qt::NoFocus);
  squC_Text->setToolTip(kSwatchTip);
}
