// The About window's texts and layout, and its link label.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "app/AppWindows.h"
#include "info/StaticURL.h"
#include "info/winAboutBox.h"
#include "platform/UrlOpener.h"
#include "support/TestSupport.h"

namespace {
// Delivers one left-button event at a point in the widget's coordinates. sendEvent handles it
// before it returns, so a test can check the result on the next line, and the event may live on
// the stack. A release carries NoButton as its button state because Qt leaves the button just let
// go out of that state.
void mouse(QWidget* w, QEvent::Type type, const QPoint& at) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// An empty third argument leaves no second space behind the number, and the parts are not padded:
// 12 and 10 give "12.10".
TEST(AboutBox, VersionLine) {
  EXPECT_EQ(winAboutBox::versionLine(2, 1, ""), "Version 2.1 QX:Version");
  EXPECT_EQ(winAboutBox::versionLine(2, 1, "b3"), "Version 2.1 b3 QX:Version");
  EXPECT_EQ(winAboutBox::versionLine(12, 10, ""), "Version 12.10 QX:Version");
}

class AboutBoxTest : public testing::Test {
 protected:
  void SetUp() override { winAboutBox::install(); }
  // instance() makes the window when there is none, so exists() is asked first. The link's text
  // and address are static and would carry over into the next test; they are put back here.
  void TearDown() override {
    if (winAboutBox::exists()) delete winAboutBox::instance();
    winAboutBox::homePageText = "Velmar Viewer";
    winAboutBox::homePageAddress = "https://divevazud.org/";
  }
};

TEST_F(AboutBoxTest, TheWindowShowsItsTexts) {
  AppWindows::hooks().showAboutBox();
  ASSERT_EQ(TestSupport::ui().shownModal, QList<bool>{true});
  winAboutBox* w = winAboutBox::instance();
  EXPECT_EQ(w->size(), QSize(320, 400));
  EXPECT_EQ(w->name->text(), "DivEvazud");
  EXPECT_EQ(w->labVersion->text(), "Version 2.1 QX:Version");
  EXPECT_EQ(w->description->text(), "Anatomic Images with Labels");
  EXPECT_EQ(w->stReleaseDate->text(),
            "Release Date: April 01, 2022 (Prior - April 15, 2021; September 01, 2012)");
  EXPECT_TRUE(w->copyright->text().contains("2022"));
  EXPECT_TRUE(w->credits->toPlainText().contains("Acknowlegements: This projects relies"));
  EXPECT_TRUE(w->credits->isReadOnly());
  EXPECT_EQ(w->homePage->text(), "Velmar Viewer");
  EXPECT_EQ(w->homePage->URL, "https://divevazud.org/");
  // isHidden() gives the label's own state; isVisible() would also be false whenever the window
  // itself is not on the screen.
  EXPECT_FALSE(w->homePage->isHidden());
  EXPECT_TRUE(w->homePage->font().underline());
  EXPECT_EQ(w->homePage->textColor(), StaticURL::kBlue);
  EXPECT_FALSE(w->Icon32->pixmap().isNull());
}

TEST_F(AboutBoxTest, EveryTextIsShownWhole) {
  winAboutBox* w = winAboutBox::instance();
  for (const QLabel* label : w->findChildren<QLabel*>()) {
    // A label that shows a pixmap has no text to measure.
    if (label->text().isEmpty()) continue;
    const QFontMetrics metrics(label->font());
    // A wrapped label is measured at its own width, so only its height can fail; any other label
    // must fit its text on one line.
    const QSize needed = label->wordWrap()
                             ? QSize(label->width(), label->heightForWidth(label->width()))
                             : metrics.size(Qt::TextSingleLine, label->text());
    EXPECT_LE(needed.width(), label->width()) << label->text().toStdString();
    EXPECT_LE(needed.height(), label->height()) << label->text().toStdString();
  }
}

// The address is cleared before instance() builds the window. The window grows by 58, from 400 to
// 458, and the hidden link lies at 424, below the old bottom edge.
TEST_F(AboutBoxTest, AnEmptyAddressHidesTheLinkAndMovesTheReleaseDate) {
  winAboutBox::homePageAddress.clear();
  winAboutBox* w = winAboutBox::instance();
  EXPECT_TRUE(w->homePage->isHidden());
  EXPECT_EQ(w->stReleaseDate->y(), 366);
  EXPECT_EQ(w->homePage->y(), 424);
  EXPECT_EQ(w->height(), 458);
  // Hiding it again changes nothing.
  w->hideControl(w->homePage);
  // Another shift by 58 would give 516.
  EXPECT_EQ(w->height(), 458);
  EXPECT_EQ(w->stReleaseDate->y(), 366);
}

TEST_F(AboutBoxTest, AnEmptyLinkTextShowsTheAddress) {
  winAboutBox::homePageText.clear();
  EXPECT_EQ(winAboutBox::instance()->homePage->text(), "https://divevazud.org/");
}

// Both edges are excluded: in a 267 x 14 label x counts from 1 to 266 and y from 1 to 13, so row 0
// and column 0 are outside.
TEST(StaticURL, ReleaseInsideIsStrict) {
  const struct {
    int x, y;
    bool inside;
  } cases[] = {{0, 5, false},    {5, 0, false},  {1, 1, true},  {266, 13, true},
               {267, 14, false}, {-3, 5, false}, {5, -1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(StaticURL::releaseInside(c.x, c.y, 267, 14), c.inside) << c.x << "," << c.y;
}

class LinkTest : public testing::Test {
 protected:
  void SetUp() override {
    UrlOpener::setCapture(&opened);
    link.resize(267, 14);
    link.setText("Velmar Viewer");
    link.Event_Open();
  }
  // The opener holds a pointer to this fixture's list, which must be taken back before the list is
  // destroyed.
  void TearDown() override { UrlOpener::setCapture(nullptr); }
  QStringList opened;
  StaticURL link;
};

TEST_F(LinkTest, AClickInsideOpensTheAddressAndEndsBlue) {
  link.URL = "https://divevazud.org/";
  link.Event_MouseEnter();
  EXPECT_EQ(link.textColor(), StaticURL::kMagenta);
  mouse(&link, QEvent::MouseButtonPress, QPoint(10, 5));
  EXPECT_EQ(link.textColor(), StaticURL::kRed);
  mouse(&link, QEvent::MouseButtonRelease, QPoint(10, 5));
  EXPECT_EQ(opened, QStringList{"https://divevazud.org/"});
  EXPECT_EQ(link.textColor(), StaticURL::kBlue);
  // A release at x = 300 is beyond the label's width of 267: nothing more is opened, yet the
  // colour still returns to blue.
  link.Event_MouseDown();
  link.Event_MouseUp(300, 5);
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(link.textColor(), StaticURL::kBlue);
}

TEST_F(LinkTest, OnlyWebAddressesAreOpened) {
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "Velmar Viewer", "",
                              "https://divevazud.org/ "}) {
    // The empty URL falls back to the label's text, here no web address either. The last entry
    // differs from an accepted address only by its trailing space.
    link.URL = refused;
    link.Event_MouseUp(5, 5);
  }
  EXPECT_TRUE(opened.isEmpty());
  // With no URL the text itself is the address, and http is accepted as well as https.
  link.URL.clear();
  link.setText("http://example.org/manual");
  link.Event_MouseUp(5, 5);
  EXPECT_EQ(opened, QStringList{"http://example.org/manual"});
}
}  // namespace
