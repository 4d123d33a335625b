// The demo atlas in the main window at its designed size, as a user steps through it: every margin
// name fits its control in every interface language, and no label of a picture lies on a dot or
// on a leader line, with the margin names on and off.
#include <QDir>
#include <QImage>
#include <QPainter>

#include "canvas/Dot.h"
#include "canvas/Dtxt.h"
#include "labels/LabelPlacement.h"
#include "labels/LeaderLineOverlay.h"
#include "labels/MarginLabelSet.h"
#include "mainwindow/SeriesWindowFixture.h"

namespace {

constexpr QSize kDesignContent(800, 650);

// The shown pane's geometry in the window's content area.
QRect inWindow(const AnaCanvas& pane, const QRect& box) { return box.translated(pane.pos()); }

std::string describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         " x " + std::to_string(r.height());
}

}  // namespace

class DemoAtlasInWindow : public SeriesWindowTest {
 protected:
  void SetUp() override {
    SeriesWindowTest::SetUp();
    resizeContent(kDesignContent);
    ASSERT_EQ(w->canvasWindowSize(), kDesignContent);
  }

  QStringList seriesFolders() const {
    return QDir(atlas + "/Rar_Azodav").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  // Opens a series from the chooser at the design size, its first picture shown; the names go
  // off first, as the window's New Series does.
  bool open(const QString& series) {
    setNames(false);
    openSeries(series);
    w->flushPendingResize();
    AnaCanvas& pane = *w->myAnatomyCanvas;
    pane.pictureCache().waitForIdle();
    return !::testing::Test::HasFatalFailure() && pane.acFolderItem.endsWith("/" + series) &&
           pane.indexPictInfo == 0;
  }

  // The next picture, as the right arrow key shows it.
  void step() {
    w->keyDownAction(Qt::Key_Right);
    w->myAnatomyCanvas->pictureCache().waitForIdle();
    w->labels().runPendingRebuild();
  }

  // The names check box clicked on or off.
  void setNames(bool on) {
    if (w->cbLabel->isChecked() != on) w->cbLabel->click();
    w->labels().runPendingRebuild();
    EXPECT_EQ(w->cbLabel->isChecked(), on);
  }

  // The window as it shows a series' first picture, for a look, where DIVEVAZUD_GRAB_DIR names a
  // folder.
  void grab(const QString& series, int picture, const QString& names) {
    const QString out = qEnvironmentVariable("DIVEVAZUD_GRAB_DIR");
    if (out.isEmpty() || picture != 0) return;
    w->grab().save(QStringLiteral("%1/%2_names_%3.png").arg(out, series, names));
  }

  // The leader lines as the window draws them: the line layer painted alone, on a clear ground.
  QImage leaderLines() {
    LeaderLineOverlay& layer = w->labels().lnLabel();
    QImage lines(layer.size(), QImage::Format_ARGB32_Premultiplied);
    lines.fill(Qt::transparent);
    layer.render(&lines, QPoint(), QRegion(), QWidget::RenderFlags());
    return lines;
  }

  // Each label of the shown picture that lies on a shown dot, or on a drawn leader line (where
  // lines are given), as one line of text.
  QStringList labelsOnDotsOrLines(const QImage* lines) {
    AnaCanvas& pane = *w->myAnatomyCanvas;
    QStringList faults;
    for (const DtxtPtr& t : pane.aDtxt) {
      const QRect box = AnaCanvas::boxOf(*t);
      const QString where = QStringLiteral("\"%1\" (box %2)")
                                .arg(t->txtContent, QString::fromStdString(describe(box)));
      for (const DotPtr& d : pane.aDot)
        if (AnaCanvas::boxOf(*d).intersects(box))
          faults << where + " on the dot of object " + QString::number(d->recordID);
      if (!lines) continue;
      const QRect onLayer = inWindow(pane, box) & lines->rect();
      int inked = 0;
      for (int y = onLayer.top(); y <= onLayer.bottom(); ++y)
        for (int x = onLayer.left(); x <= onLayer.right(); ++x)
          inked += qAlpha(lines->pixel(x, y)) != 0;
      if (inked > 0) faults << where + " on " + QString::number(inked) + " pixels of leader lines";
    }
    return faults;
  }
};

// The names of every object shown on any demo picture, in each of the four interface languages,
// as the window lays them out in the margins: each whole within its control, in the control's own
// font.
TEST_F(DemoAtlasInWindow, EveryMarginNameFitsItsControlInEveryLanguage) {
  QAction* const languages[] = {w->miEnglish(), w->miSpanish(), w->miJapanese(), w->miFrench()};
  QSet<QString> tooWide;
  int names = 0;
  for (const QString& series : seriesFolders()) {
    SCOPED_TRACE(series.toStdString());
    ASSERT_TRUE(open(series));
    setNames(true);
    AnaCanvas& pane = *w->myAnatomyCanvas;
    for (int picture = 0; picture < pane.totPict; ++picture) {
      if (picture > 0) step();
      ASSERT_EQ(pane.indexPictInfo, picture);
      for (QAction* language : languages) {
        w->Event_EnableMenuItems();
        if (language->isEnabled()) language->trigger();
        LabelPlacement& labels = w->labels();
        for (MarginLabelSet* side : {&labels.stLabLeft(), &labels.stLabRight()})
          for (int i = 0; i < side->count(); ++i) {
            QLabel* name = side->member(i);
            if (!name || name->isHidden() || name->text().isEmpty()) continue;
            ++names;
            const int needs = name->fontMetrics().horizontalAdvance(name->text());
            const int room = name->contentsRect().width();
            if (needs > room)
              tooWide.insert(QStringLiteral("\"%1\" needs %2 px of the %3 px of its control (%4)")
                                 .arg(name->text())
                                 .arg(needs)
                                 .arg(room)
                                 .arg(language->text()));
          }
      }
      w->Event_EnableMenuItems();
      if (w->miEnglish()->isEnabled()) w->miEnglish()->trigger();
    }
  }
  EXPECT_GT(names, 10000);
  QStringList faults = tooWide.values();
  faults.sort();
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
      << TestSupport::ui().messages.join("\n").toStdString();
}

// Every label of every demo picture, with the margin names off and then on, lies clear of the
// dots the pane draws and of the leader lines the window draws to them.
TEST_F(DemoAtlasInWindow, NoLabelLiesOnADotOrALeaderLine) {
  QStringList faults;
  int labelled = 0;
  for (const QString& series : seriesFolders()) {
    SCOPED_TRACE(series.toStdString());
    ASSERT_TRUE(open(series));
    AnaCanvas& pane = *w->myAnatomyCanvas;
    for (int picture = 0; picture < pane.totPict; ++picture) {
      if (picture > 0) step();
      ASSERT_EQ(pane.indexPictInfo, picture);
      // Without dots there is nothing to lie on, and no names.
      if (pane.aDtxt.isEmpty() || pane.aDot.isEmpty()) continue;
      ++labelled;
      const QString where = series + " picture " + QString::number(picture + 1);
      setNames(false);
      for (const QString& f : labelsOnDotsOrLines(nullptr)) faults << where + ", names off: " + f;
      grab(series, picture, "off");
      setNames(true);
      EXPECT_EQ(Dp::labelStatus, 3);
      const QImage lines = leaderLines();
      for (const QString& f : labelsOnDotsOrLines(&lines)) faults << where + ", names on: " + f;
      grab(series, picture, "on");
      setNames(false);
    }
  }
  EXPECT_GT(labelled, 150);
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " labels on dots or lines:\n"
                                << faults.join("\n").toStdString();
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty())
      << TestSupport::ui().messages.join("\n").toStdString();
}
