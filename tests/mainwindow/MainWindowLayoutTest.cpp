// The main window as built: its design values and the control inventory.
#include <QFontMetricsF>
#include <QSet>

#include "ControlTable.h"
#include "MainWindowFixture.h"
#include "controls/OrdinalOne.h"
#include "controls/TransparentControl.h"
#include "controls/squColor.h"
#include "labels/LabelPlacement.h"

namespace {
// Gives the caption of a label, a button of any kind (check boxes included) or a plain text
// editor. Other widgets give an empty string, so a table text for such a control would fail the
// comparison.
QString textOf(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
  return {};
}
}  // namespace

TEST_F(MainWindowTest, TheWindowHasItsDesignValues) {
  EXPECT_EQ(w->windowTitle(), "Velmar Viewer");
  // Sizes are read from the content widget, not from the window, because the window also has to
  // hold its menu bar.
  EXPECT_EQ(w->content()->size(), QSize(800, 650));
  EXPECT_EQ(w->content()->minimumSize(), QSize(700, 400));
  EXPECT_EQ(w->content()->maximumSize(), QSize(2400, 1600));
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(w->menuBar()->objectName(), "mbwinSeeAna");
}

TEST_F(MainWindowTest, EveryControlHasItsPlaceTextTooltipAndLocks) {
  QWidget* content = w->content();
  // The splash is centred and the names follow the pane as the window is sized.
  const QSet<QString> placedAtOpening = {"cnvRodevSplash", "sFolderTitle", "stChosenDotAnaLat",
                                         "stChosenDotAnaEng"};
  // The table is the expected inventory. Controls are found by object name, so renaming one in the
  // window means renaming it in the table too.
  for (const ControlTable::Control& c : ControlTable::kControls) {
    SCOPED_TRACE(c.name);
    auto* control = content->findChild<QWidget*>(c.name);
    // A missing control ends the whole test here, because the checks below would use the null
    // pointer.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), content);
    if (!placedAtOpening.contains(c.name)) {
      EXPECT_EQ(control->geometry(), c.geometry);
    }
    // isHidden() tells the control's own state, while isVisible() would also depend on its
    // ancestors being shown.
    EXPECT_EQ(!control->isHidden(), c.visibleAfterOpen);
    EXPECT_EQ(control->isEnabled(), c.enabled);
    // A null text in the table means that the caption is not checked. An empty string would still
    // be compared.
    if (c.text) {
      EXPECT_EQ(textOf(control), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.tooltip));
  }
}

TEST_F(MainWindowTest, ControlsOfTheirOwnClassesCarryTheirDesignValues) {
  EXPECT_EQ(w->cnvConspicuous->size(), QSize(17, 99));
  EXPECT_EQ(w->cnvSelectImg->topCell, 0);
  EXPECT_EQ(w->cnvSelectImg->selectCell, 0);
  EXPECT_EQ(w->squC_Label1->MyColor, QColor(0xFF, 0x80, 0x00));
  EXPECT_EQ(w->squC_Label2->MyColor, QColor(0xFF, 0xCC, 0x67));
  EXPECT_EQ(w->squC_Label2->DefaultColor, QColor(0xFF, 0xCC, 0x67));
  // At start the index points at no picture, and the pane stays hidden until one is shown.
  EXPECT_EQ(w->myAnatomyCanvas->indexPictInfo, -1);
  EXPECT_TRUE(w->myAnatomyCanvas->isHidden());
  // The bevel buttons show their built-in pictures and no caption.
  for (QToolButton* b : {w->bbCW, w->bbSS, w->bbRL, w->bbCCW}) {
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_TRUE(b->text().isEmpty());
  }
}

TEST_F(MainWindowTest, TheLabelSetsHoldTheirHiddenTemplateOnly) {
  // Each set starts with one member at index 0, which is hidden. A count of 1 therefore means that
  // no name has been built yet, not that one is on show.
  EXPECT_EQ(w->labels().stLabLeft().count(), 1);
  EXPECT_EQ(w->labels().stLabRight().count(), 1);
  EXPECT_EQ(w->lnLabel()->count(), 1);
  EXPECT_TRUE(w->stLabLeft(0)->isHidden());
  EXPECT_TRUE(w->stLabRight(0)->isHidden());
  EXPECT_FALSE(w->lnLabel()->lnLabel(0)->visible);
  EXPECT_EQ(w->lnLabel()->lnLabel(0)->line, QLineF(561, 5, 636, 12));
  EXPECT_EQ(w->lnLabel()->lnLabel(0)->colour, qRgb(0xFF, 0x80, 0x00));
  // The sets differ in how they answer an index past the end: the label sets throw, while the line
  // set returns a null pointer that the caller has to check.
  EXPECT_THROW(w->stLabLeft(1), OutOfBoundsException);
  EXPECT_THROW(w->stLabRight(1), OutOfBoundsException);
  EXPECT_EQ(w->lnLabel()->lnLabel(1), nullptr);
  // The window's accessors reach the only names there are.
  EXPECT_EQ(w->stLabLeft(0), w->labels().stLabLeft().member(0));
  // The search by object name shows that no second left label hides elsewhere in the content.
  EXPECT_EQ(w->content()->findChildren<QLabel*>("stLabLeft").size(), 1);
}

TEST_F(MainWindowTest, TimersAreBuiltOffWithTheirPeriods) {
  // Periods are in milliseconds. Each timer has its period from the start, so starting it needs no
  // further setting.
  const QList<std::pair<const char*, int>> timers = {
      {"tiDispPic", 200},           {"tiFreezeCurrent", 200}, {"tiCreateDot", 1000},
      {"tiCreateDotOldSpot", 1000}, {"tiLabelsOn", 500},      {"tiMakingThumbnails", 1000}};
  for (const auto& [name, period] : timers) {
    SCOPED_TRACE(name);
    auto* t = w->findChild<QTimer*>(name);
    ASSERT_NE(t, nullptr);
    // A timer already running at this point could fire before a picture is there to work on.
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(t->interval(), period);
  }
}

TEST_F(MainWindowTest, NamesUseTheirDesignFonts) {
  EXPECT_TRUE(w->stChosenDotAnaLat->font().italic());
  // pixelSize() returns -1 for a font set in points, so these checks also prove that the sizes are
  // given in pixels.
  EXPECT_EQ(w->stChosenDotAnaLat->font().pixelSize(), 11);
  EXPECT_EQ(w->efCaption->font().pixelSize(), 11);
  EXPECT_EQ(w->pbInspect->font().pixelSize(), 9);
  // The picture number ("12/345") keeps its width as it counts: every digit, the slash and the
  // space advance alike (whether fontconfig flags the font fixed-pitch or not).
  const QFontMetricsF number(w->labWhichImage->font());
  for (const QChar c : QStringLiteral("0123456789/ "))
    EXPECT_EQ(number.horizontalAdvance(c), number.horizontalAdvance(u'0'))
        << QString(c).toStdString();
}
