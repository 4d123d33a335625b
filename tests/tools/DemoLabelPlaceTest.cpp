// Where the demo atlas generator places a label on a picture of its own: clear of the leader
// lines the margin names draw to the picture's dots, as the viewer's label build routes them.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "GeneratorPlan.h"
#include "ShownDots.h"
#include "canvas/AnaCanvas.h"

namespace {

DotDataFile::DotRecord dotAt(qint64 id, double x, double y) {
  DotDataFile::DotRecord d;
  d.diaDot = 15;
  d.center = 8;
  d.idDot = id;
  d.recordID = 1200 + id;
  d.table = 12;
  d.relativeX = x;
  d.relativeY = y;
  return d;
}

}  // namespace

TEST(DemoLabelPlace, KeepsClearOfTheLeaderLinesOfTheNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("p001.png");
  QImage dark(640, 640, QImage::Format_RGB32);
  dark.fill(QColor(20, 20, 20));
  ASSERT_TRUE(dark.save(path));
  // A dot below the top middle whose way to the right margin is blocked by a column of dots: its
  // line rises to the right across the top of the picture, where a title goes first.
  const QList<DotDataFile::DotRecord> dots = {
      dotAt(1, 0.62, 0.12),  dotAt(2, 0.75, 0.12), dotAt(3, 0.75, 0.095), dotAt(4, 0.75, 0.07),
      dotAt(5, 0.75, 0.145), dotAt(6, 0.75, 0.17), dotAt(7, 0.75, 0.195)};
  DotDataFile::DtxtRecord label;
  label.content = QStringLiteral("Knee, MR, sagittal");
  label.widthTxt = 9 * int(label.content.size()) + 20;
  label.heightTxt = 20;
  label.fontTxt = QStringLiteral("System");
  const QPointF at = GeneratorPlan::labelPlace(path, label, dots);
  ASSERT_GE(at.x(), 0);

  int linesDrawn = 0;
  for (const PaneGeometry::Room& room : GeneratorPlan::labelRooms(dark.size())) {
    SCOPED_TRACE(std::to_string(room.windowWidth) + " x " + std::to_string(room.windowHeight) +
                 ", label status " + std::to_string(room.labelStatus));
    const PictureLoader::Shown shown = PictureLoader::make(path, 1, room);
    ASSERT_TRUE(shown.ok);
    // The label as the viewer reads it and places it on the pane.
    PictInfo read;
    read.appendDtxtWithThesePropertiesTo_aDtxtPI(label.widthTxt, label.heightTxt, label.fontTxt,
                                                 label.colorTxt, label.content, at.x(), at.y(),
                                                 shown.fit.width, shown.fit.height);
    ASSERT_EQ(read.aDtxtPI.size(), 1);
    Dtxt& shownLabel = *read.aDtxtPI.first();
    const QPoint centre =
        PaneGeometry::toPane(1, at.x(), at.y(), shown.fit.width, shown.fit.height);
    shownLabel.x = centre.x();
    shownLabel.y = centre.y();
    const QRect box = AnaCanvas::boxOf(shownLabel);
    const ShownDots drawn = shownDots(dots, shown, room);
    for (const QRect& dot : drawn.boxes) EXPECT_FALSE(dot.intersects(box));
    linesDrawn += int(drawn.lines.size());
    for (const QLineF& line : drawn.lines)
      EXPECT_FALSE(crosses(line, box))
          << "the label at " << at.x() << ", " << at.y() << " (box " << box.x() << "," << box.y()
          << " " << box.width() << " x " << box.height() << ") lies on the line " << line.x1()
          << "," << line.y1() << " to " << line.x2() << "," << line.y2();
  }
  EXPECT_GT(linesDrawn, 0);
}
