/*
 * Builds a report window from a multi-line string and checks that it is modeless, bounded in size,
 * and shows markup such as <b>abc</b> literally.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "common/winReportError.h"
#include "support/TestSupport.h"

TEST(ReportWindow, DesignValuesAndPlainSelectableText) {
  const QString report =
      "IOException in Debug.DebugInfoAddText\n\nMODULE: Debug\nMETHOD: DebugInfoAddText\nTYPE: "
      "IOException\nERROR CODE: 0\nERROR MESSAGE: <b>abc</b>";
  winReportError w(report);
  EXPECT_EQ(w.windowTitle(), "Oops! Error Message");
  EXPECT_EQ(w.size(), QSize(424, 200));
  EXPECT_EQ(w.minimumSize(), QSize(200, 100));
  EXPECT_EQ(w.maximumSize(), QSize(600, 600));
  EXPECT_FALSE(w.isModal());
  EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  QLabel* label = w.labMessage();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->objectName(), "labMessage");
  EXPECT_EQ(label->geometry(), QRect(20, 20, 384, 160));
  EXPECT_EQ(label->text(), report);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
  w.show();
  // The label keeps a 20 pixel margin on each side, so 500 x 300 leaves 460 x 260. The window is
  // shown first because Qt defers a hidden widget's resize event.
  w.resize(500, 300);
  EXPECT_EQ(label->geometry(), QRect(20, 20, 460, 260));
}
