// The help windows: plain text of a page, the wrap width and size rules, placement, and the
// size note of Done.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>

#include "common/ScreenFit.h"
#include "help/HelpSizing.h"
#include "help/winHelp.h"
#include "help/winHelpSimple.h"
#include "support/TestSupport.h"

namespace {
// Tags vanish, but the end of a paragraph becomes a line break when another follows, and <br/>
// becomes one too. Longer runs of empty lines shrink to one, and angle brackets that form no tag
// stay.
TEST(RawTextFromHTML, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"a<br/>b", "a\nb"},
      {"a<br>b", "ab"},
      {"a<br />b", "ab"},
      {"a&nbsp;b", "a ;b"},
      {"a <> b < c", "a <> b < c"},
      {"<p>text</p>", "text"},
      {"a\n\n\n\nb", "a\n\nb"},
      {"a \t  b", "a \tb"},
      {"<html><head><title>T</title></head><body><p>x</p><p>y</p></body></html>", "Tx\ny"}};
  for (const auto& [html, text] : cases)
    EXPECT_EQ(winHelp::RawTextFromHTML(html), QString(text)) << html;
}

// The five numbers are the page's heights at five growing wrap widths. The expected results fit
// one rule: take the widest step that still saves more than 80 in height. Steps of exactly 80 stay
// at 300, a first step of 81 gives 400, and 350 to 260 gives 800 although the step before it saved
// only 50.
TEST(HelpSizing, WrapWidth) {
  const struct {
    int h[5];
    int wrap;
  } cases[] = {{{500, 500, 500, 500, 500}, 300},  {{500, 420, 340, 260, 180}, 300},
               {{500, 419, 400, 390, 380}, 400},  {{500, 400, 350, 260, 250}, 800},
               {{500, 490, 480, 470, 389}, 1000}, {{500, 400, 390, 300, 290}, 800}};
  for (const auto& c : cases) EXPECT_EQ(HelpSizing::chooseWrapWidth(c.h), c.wrap);
}

TEST(HelpSizing, ProposedAndLimitedSizes) {
  EXPECT_EQ(HelpSizing::proposedSize(300, 101), QSize(340, 301));  // 1.2 x 101 + 180 = 301.2
  // From 400 upwards the expected heights fit an allowance of 216: 1.2 x 101 + 216 = 337.2. The
  // width gains 40 at each wrap width.
  EXPECT_EQ(HelpSizing::proposedSize(400, 101), QSize(440, 337));
  EXPECT_EQ(HelpSizing::proposedSize(1000, 10), QSize(1040, 228));
  // Each side is held to 80 percent of the screen, here 800 of 1000, and smaller sides are left
  // alone.
  EXPECT_EQ(HelpSizing::limitedToScreen({1040, 900}, {1000, 1000}), QSize(800, 800));
  EXPECT_EQ(HelpSizing::limitedToScreen({340, 300}, {1000, 1000}), QSize(340, 300));
}

// Near the top right of the available area, from its own origin: a screen right of another
// counts.
TEST(HelpSizing, Placement) {
  const auto place = [](const QRect& available, int width) {
    return ScreenFit::nearTopRight(available, width, HelpSizing::kFromRight, HelpSizing::kFromTop);
  };
  // The window's right edge stays 4 from the area's right edge and its top 22 below the area's
  // top: 1440 - 640 - 4 = 796 and 30 + 22 = 52.
  EXPECT_EQ(place(QRect(0, 30, 1440, 870), 640), QPoint(796, 52));
  // A window wider than the area keeps the same rule and starts left of the screen, at 600 - 640 -
  // 4 = -44.
  EXPECT_EQ(place(QRect(0, 0, 600, 800), 640), QPoint(-44, 22));
  EXPECT_EQ(place(QRect(1280, 0, 1920, 1200), 640), QPoint(2556, 22));
}

// The Alt key source is set for the whole HelpDialog class, so it is reset after each test, or a
// later one would see a key held down. Windows and size notes are removed here too.
class HelpWindowTest : public testing::Test {
 protected:
  void TearDown() override {
    HelpDialog::setAltKeySource({});
    for (QWidget* w : TestSupport::ui().shownWindows) delete w;
    QDir desktop(TestSupport::home() + "/Desktop");
    for (const QString& f : desktop.entryList(QDir::Files)) desktop.remove(f);
  }
};

TEST_F(HelpWindowTest, AGivenSizeIsKeptAndOnlyOneSideGivenIsMeasured) {
  auto* w = new winHelp;
  w->PrepareAndShowWindow("<p>Short page</p>", "Select Series", 640, 610);
  EXPECT_EQ(w->size(), QSize(640, 610));
  const QRect available = ScreenFit::availableArea(w);
  EXPECT_EQ(w->pos(), QPoint(available.width() - 644, available.top() + 22));
  // The text area leaves 20 on the left, top and right, so a width of 640 gives 600.
  EXPECT_EQ(w->HV_Help->geometry(), QRect(20, 20, 600, 543));

  auto* s = new winHelpSimple;
  // A size counts as given only when both sides are. With width 0 the height of 500 is dropped and
  // both sides are measured from the page.
  s->PrepareAndShowWindow("Short page", "Help", 0, 500);
  EXPECT_EQ(s->width(), 340);
  EXPECT_NE(s->height(), 500);
}

TEST_F(HelpWindowTest, ALongPageScrollsInTheReadOnlyArea) {
  auto* s = new winHelpSimple;
  QString page;
  for (int i = 0; i < 400; ++i) page += "Line " + QString::number(i) + " of a long page.\n";
  s->PrepareAndShowWindow(page, "Long", 400, 300);
  // Showing the window lays out the text, which gives the scroll bar its range before it is read.
  s->show();
  EXPECT_TRUE(s->taHelp->isEnabled());
  EXPECT_TRUE(s->taHelp->isReadOnly());
  QScrollBar* bar = s->taHelp->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  s->taHelp->appendPlainText("x");  // read-only refuses the user's typing, not the program's
  EXPECT_TRUE(s->taHelp->isReadOnly());
}

TEST_F(HelpWindowTest, DoneWithAltWritesTheSizeNoteThenCloses) {
  auto* w = new winHelp;
  w->PrepareAndShowWindow("<p>x</p>", "Display Images", 840, 660);
  // Stands in for the keyboard, so the test can hold Alt down while Done is pressed.
  HelpDialog::setAltKeySource([] { return true; });
  w->pbDone_Action();
  const QDir desktop(TestSupport::home() + "/Desktop");
  const QStringList files = desktop.entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(QRegularExpression("^\\d{6}_\\d{6}WindowSizeInfo\\.txt$").match(files[0]).hasMatch());
  QFile note(desktop.filePath(files[0]));
  ASSERT_TRUE(note.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(note.readAll()), "Width: 840   Height: 660  Title: Display Images");

  HelpDialog::setAltKeySource([] { return false; });
  auto* s = new winHelpSimple;
  s->PrepareAndShowWindow("x", "Help", 400, 300);
  s->pbDone_Pressed();
  // Still only the first window's note: Done without Alt closes without writing one.
  EXPECT_EQ(desktop.entryList(QDir::Files).size(), 1);
}

// Qt's rich text view knows a fixed set of tags, so the page's own ones are rewritten. The tag
// ctrl becomes a span of class ctrl, and its style rule gains a leading dot to match that class.
TEST(HelpViewerHtml, OwnTagsBecomeStyledSpans) {
  const QString page =
      "<style type=\"text/css\">\nctrl { color: DodgerBlue; }\nzorv { color: Crimson; }\n"
      "</style><p><ctrl>View</ctrl> in <zorv>DivEvazud</zorv></p>";
  const QString html = winHelp::viewerHtml(page);
  EXPECT_TRUE(html.contains(".ctrl { color: DodgerBlue; }"));
  EXPECT_TRUE(html.contains(".zorv { color: Crimson; }"));
  EXPECT_TRUE(html.contains("<span class=\"ctrl\">View</span>"));
  EXPECT_FALSE(html.contains("<ctrl>"));
}
}  // namespace
