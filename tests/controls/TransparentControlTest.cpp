/*
 * Drives a TransparentControl slider through opening, mouse gestures and outside settings, then
 * checks its circle, its two stored values and its painted pixels. Opening fixes the orientation
 * and the track limits that the later steps depend on. The circle's place is turned into
 * opaque0_Transparent100, a percentage, and transparency, a value from 10 to 245. Opening and a
 * mouse release raise ChangeTransparency, while dragging and outside settings do not. In the
 * vertical form the top is the opaque end; in the horizontal form it is the right.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "ControlsTestSupport.h"
#include "controls/ColorTools.h"
#include "controls/TransparentControl.h"
#include "support/TestSupport.h"

namespace {
const QString kMalformed =
    QStringLiteral("Malformed transparency slider control. Dimensions need to be odd.");

// A slider placed in a window, with the window's handler of ChangeTransparency attached, then
// opened, as a window builds it.
struct Slider {
  QWidget window;
  // Owned by the window as its child, so it is not deleted here. The spy is declared after the
  // window and is therefore destroyed before it.
  TransparentControl* c;
  std::unique_ptr<QSignalSpy> changes;

  Slider(int w, int h) {
    TestSupport::clearRecorders();
    window.resize(300, 300);
    c = new TransparentControl(&window);
    c->setGeometry(20, 20, w, h);
    // The spy must be attached before Event_Open, or the event raised by opening would be missed.
    changes = std::make_unique<QSignalSpy>(c, &TransparentControl::ChangeTransparency);
    window.show();
    c->Event_Open();
  }
  // The circle's coordinate along the track: left when the slider is horizontal, top when it is
  // vertical.
  int p() const { return c->hrz1Vrt2 == 1 ? c->mvCrcLeft : c->mvCrcTop; }
  // A pointer position whose coordinate along the track is `along`.
  QPoint at(int along) const { return c->hrz1Vrt2 == 1 ? QPoint(along, 8) : QPoint(8, along); }
};

// Starting size, expected message count, corrected size, then the state after opening. min and max
// bound the circle's left or top edge, not its centre.
struct Opening {
  int w, h;
  int messages;
  int finalW, finalH;
  int hrz1Vrt2, dia, min, max, left, top, percent, alpha;
};

class SliderOpening : public ::testing::TestWithParam<Opening> {};

TEST_P(SliderOpening, SizesLaysOutAndReportsOnce) {
  const Opening& o = GetParam();
  Slider s(o.w, o.h);
  EXPECT_EQ(TestSupport::ui().messages.size(), o.messages);
  for (const QString& m : TestSupport::ui().messages) EXPECT_EQ(m, kMalformed);
  EXPECT_EQ(s.c->size(), QSize(o.finalW, o.finalH));
  EXPECT_EQ(s.c->hrz1Vrt2, o.hrz1Vrt2);
  EXPECT_EQ(s.c->mvCrcDia, o.dia);
  EXPECT_EQ(s.c->mvCrcMinLeftTop, o.min);
  EXPECT_EQ(s.c->mvCrcMaxLeftTop, o.max);
  EXPECT_EQ(s.c->mvCrcLeft, o.left);
  EXPECT_EQ(s.c->mvCrcTop, o.top);
  EXPECT_EQ(s.c->opaque0_Transparent100, o.percent);
  EXPECT_EQ(s.c->transparency, o.alpha);
  EXPECT_EQ(s.changes->count(), 1);
}

// The circle is the thickness less 4, the track starts one pixel after the end square, and the
// length is raised to five times the thickness if shorter. So 21 x 21 becomes 21 x 105, with
// limits 21 + 1 = 22 and 105 - 21 - 1 - 17 = 66 and a start at 44. An even dimension costs one
// message: 96 x 17 gives one and keeps its size, 10 x 40 gives two and grows to 13 x 65.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SliderOpening,
    ::testing::Values(Opening{17, 99, 0, 17, 99, 2, 13, 18, 68, 2, 43, 50, 128},
                      Opening{96, 17, 1, 96, 17, 1, 13, 18, 65, 41, 2, 51, 130},
                      Opening{97, 17, 0, 97, 17, 1, 13, 18, 66, 42, 2, 50, 128},
                      Opening{10, 40, 2, 13, 65, 2, 9, 14, 42, 2, 28, 50, 128},
                      Opening{30, 12, 2, 65, 13, 1, 9, 14, 42, 28, 2, 50, 128},
                      Opening{21, 21, 0, 21, 105, 2, 17, 22, 66, 2, 44, 50, 128}));

TEST(Slider, EndsOfTheTrackAreOpaqueAndTransparent) {
  Slider v(17, 99);
  // The circle is put at the end by hand and clicked one pixel inside its edge. Without a move it
  // stays there, and the release works out the values from that place.
  v.c->mvCrcTop = v.c->mvCrcMinLeftTop;
  QTest::mouseClick(v.c, Qt::LeftButton, {}, v.at(v.c->mvCrcMinLeftTop + 1));
  EXPECT_EQ(v.c->opaque0_Transparent100, 0);
  EXPECT_EQ(v.c->transparency, 10);
  v.c->mvCrcTop = v.c->mvCrcMaxLeftTop;
  QTest::mouseClick(v.c, Qt::LeftButton, {}, v.at(v.c->mvCrcMaxLeftTop + 1));
  EXPECT_EQ(v.c->opaque0_Transparent100, 100);
  EXPECT_EQ(v.c->transparency, 245);

  // The horizontal slider runs the other way: the right end gives 0 percent and 10, the left end
  // 100 percent and 245.
  Slider h(96, 17);
  h.c->mvCrcLeft = h.c->mvCrcMaxLeftTop;
  QTest::mouseClick(h.c, Qt::LeftButton, {}, h.at(h.c->mvCrcMaxLeftTop + 1));
  EXPECT_EQ(h.c->opaque0_Transparent100, 0);
  EXPECT_EQ(h.c->transparency, 10);
  h.c->mvCrcLeft = h.c->mvCrcMinLeftTop;
  QTest::mouseClick(h.c, Qt::LeftButton, {}, h.at(h.c->mvCrcMinLeftTop + 1));
  EXPECT_EQ(h.c->opaque0_Transparent100, 100);
  EXPECT_EQ(h.c->transparency, 245);
}

// ---------------------------------------------------------------- mouse

struct Gesture {
  const char* name;
  int w, h;
  // Negative means no outside setting.
  int outside;  // OutsideSetTransparency first when >= 0
  // Zero can mean "leave it" because the track starts at 18.
  int startP;   // circle placed here first when > 0
  int press;    // coordinate along the track
  QList<int> drags;
  int release;
  // 1 is the top or left end square, 2 the bottom or right one, 3 the circle, 4 the track beside
  // it.
  int zoneAtPress;
  int p, percent, alpha;
};

class SliderGesture : public ::testing::TestWithParam<Gesture> {};

TEST_P(SliderGesture, MovesTheCircleAndReportsAtRelease) {
  const Gesture& g = GetParam();
  Slider s(g.w, g.h);
  if (g.outside >= 0) s.c->OutsideSetTransparency(g.outside);
  if (g.startP > 0) (s.c->hrz1Vrt2 == 1 ? s.c->mvCrcLeft : s.c->mvCrcTop) = g.startP;
  // Opening has already raised one event, so the gesture is measured from this count.
  const int before = s.changes->count();
  QTest::mousePress(s.c, Qt::LeftButton, {}, s.at(g.press));
  EXPECT_EQ(s.c->mouseDownLocation, g.zoneAtPress);
  // A grab remembers both the pointer and the circle, since the drag is worked out from the
  // difference between them.
  if (g.zoneAtPress == 3) {
    EXPECT_EQ(s.c->mouseDownExact, g.press);
    EXPECT_EQ(s.c->mvCrcExactMouseDown, s.p());
  }
  // Moves after a press in zone 4 must leave the circle alone.
  for (int d : g.drags) QTest::mouseMove(s.c, s.at(d));
  EXPECT_EQ(s.changes->count(), before) << "no event while dragging";
  QTest::mouseRelease(s.c, Qt::LeftButton, {}, s.at(g.release));
  EXPECT_EQ(s.p(), g.p);
  EXPECT_EQ(s.c->opaque0_Transparent100, g.percent);
  EXPECT_EQ(s.c->transparency, g.alpha);
  // The release reports once even when the circle has not moved.
  EXPECT_EQ(s.changes->count(), before + 1);
  // The release must clear the press state, or the next press would start from stale values.
  EXPECT_EQ(s.c->mouseDownLocation, 0);
  EXPECT_EQ(s.c->mouseDownExact, -1);
  EXPECT_FALSE(s.c->dragStarted);
}

// A drag adds the pointer's travel to the circle's start: 43 + (60 - 50) = 53, held to 18..68.
// That is 35 / 50 of the track, so 70 percent and 10 + 235 * 0.7 = 174.5, rounded to 175. The
// percentage drops its fraction instead: 47 lies at 0.58, which floating point takes just under
// 58, giving 57 beside 146. An end square acts at release, and letting go on the circle cancels
// it. After an outside 0 the circle is at 19, so a plain click reads 1 / 50, or 2 percent.
INSTANTIATE_TEST_SUITE_P(
    Presses, SliderGesture,
    ::testing::Values(
        Gesture{"grab and drag down", 17, 99, -1, 0, 50, {60}, 60, 3, 53, 70, 175},
        Gesture{"drag far below", 17, 99, -1, 0, 50, {60, 200}, 200, 3, 68, 100, 245},
        Gesture{"drag far above", 17, 99, -1, 0, 50, {-40}, -40, 3, 18, 0, 10},
        Gesture{"click at top 47", 17, 99, -1, 47, 50, {}, 50, 3, 47, 57, 146},
        Gesture{"click the top square", 17, 99, -1, 0, 5, {}, 10, 1, 18, 0, 10},
        Gesture{"top square, release on circle", 17, 99, -1, 0, 5, {}, 50, 1, 43, 50, 128},
        Gesture{"click the bottom square", 17, 99, -1, 0, 90, {}, 95, 2, 68, 100, 245},
        Gesture{"press beside the circle", 17, 99, -1, 0, 30, {35, 60}, 30, 4, 43, 50, 128},
        Gesture{"release far below the bottom", 17, 99, -1, 0, 90, {}, 400, 2, 68, 100, 245},
        Gesture{"circle after opaque", 17, 99, 0, 0, 20, {}, 20, 3, 19, 2, 15},
        Gesture{"palette: grab and drag left", 96, 17, -1, 0, 45, {40}, 40, 3, 36, 61, 155},
        Gesture{"palette: right square", 96, 17, -1, 0, 90, {}, 90, 2, 65, 0, 10},
        Gesture{"palette: left square", 96, 17, -1, 0, 5, {}, 5, 1, 18, 100, 245}),
    [](const ::testing::TestParamInfo<Gesture>& info) {
      // Test names may hold only letters, digits and underscores, so other characters are
      // replaced. The names must still differ afterwards.
      QString n = QString::fromLatin1(info.param.name);
      n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
      return n.toStdString();
    });

// ---------------------------------------------------------------- outside control

struct Outside {
  int w, h, value;
  int p, percent, alpha;
};

class SliderOutside : public ::testing::TestWithParam<Outside> {};

TEST_P(SliderOutside, PlacesTheCircleWithoutAnEvent) {
  const Outside& o = GetParam();
  Slider s(o.w, o.h);
  s.c->OutsideSetTransparency(o.value);
  EXPECT_EQ(s.p(), o.p);
  // The coordinate across the track must keep its margin of 2.
  EXPECT_EQ(s.c->hrz1Vrt2 == 1 ? s.c->mvCrcTop : s.c->mvCrcLeft, 2);
  EXPECT_EQ(s.c->opaque0_Transparent100, o.percent);
  EXPECT_EQ(s.c->transparency, o.alpha);
  EXPECT_EQ(s.changes->count(), 1) << "only the opening's";
}

// Outside values are stored as given, after being held to 0..100, and not read back from the
// circle. Value 0 puts the vertical circle at 19, one pixel past the track's start at 18, and
// still gives 0 percent and 10. Value 50 gives 19 + 49 / 2 = 43.5, cut to 43.
INSTANTIATE_TEST_SUITE_P(
    Values, SliderOutside,
    ::testing::Values(Outside{17, 99, 50, 43, 50, 128}, Outside{17, 99, 0, 19, 0, 10},
                      Outside{17, 99, 100, 68, 100, 245}, Outside{96, 17, 0, 65, 0, 10},
                      Outside{96, 17, 100, 19, 100, 245}, Outside{96, 17, 50, 42, 50, 128},
                      // Outside 0..100 stays on the track.
                      Outside{17, 99, 150, 68, 100, 245}, Outside{17, 99, -20, 19, 0, 10}));

TEST(Slider, MakeOpaqueIsTheOpaqueSetting) {
  Slider s(17, 99);
  // Gives the same state as OutsideSetTransparency(0), again without an event.
  s.c->outsideMakeOpaque();
  EXPECT_EQ(s.c->mvCrcTop, 19);
  EXPECT_EQ(s.c->opaque0_Transparent100, 0);
  EXPECT_EQ(s.c->transparency, 10);
  EXPECT_EQ(s.changes->count(), 1);
}

TEST(Slider, OutsideSettingLeavesAPressAlone) {
  Slider s(17, 99);
  QTest::mousePress(s.c, Qt::LeftButton, {}, s.at(50));
  // The circle moves to 19 under the held button, but the press keeps its zone and start point.
  // The release then adds its own event to the one from opening.
  s.c->OutsideSetTransparency(0);
  EXPECT_EQ(s.c->mouseDownLocation, 3);
  EXPECT_EQ(s.c->mouseDownExact, 50);
  QTest::mouseRelease(s.c, Qt::LeftButton, {}, s.at(50));
  EXPECT_EQ(s.changes->count(), 2);
}

// ---------------------------------------------------------------- painting

TEST(SliderColour, GetTransparentColor) {
  struct Row {
    QColor in;
    qint64 alpha;
    QColor out;
  };
  const QColor blue = QColor::fromRgb(0x6666FF);
  // The result's alpha is 255 minus the given value, held to 0..255: 10 gives 245, 300 gives 0 and
  // -5 gives 255. The alpha of the incoming colour is ignored, as the last row shows with 127.
  const Row rows[] = {
      {blue, 10, QColor(0x66, 0x66, 0xFF, 245)},
      {blue, 300, QColor(0x66, 0x66, 0xFF, 0)},
      {blue, -5, blue},
      {QColor(0x66, 0x66, 0xFF, 127), 0, blue},
  };
  for (const Row& r : rows) EXPECT_EQ(ColorTools::GetTransparentColor(r.in, r.alpha), r.out);
}

struct Probe {
  const char* where;
  int x, y;
  unsigned rgb;
};

void expectPixels(const QImage& img, std::initializer_list<Probe> probes) {
  for (const Probe& p : probes) EXPECT_EQ(rgbAt(img, p.x, p.y), p.rgb) << p.where;
}

TEST(SliderPaint, VerticalForm) {
  Slider s(17, 99);
  s.c->OutsideSetTransparency(0);
  // Written directly because the slider's own settings go no lower than 10, which would blend a
  // little of the track into the circle.
  s.c->transparency = 0;  // a fully opaque movable circle
  const QImage img = shot(*s.c);
  // With its top at 19 and a diameter of 13, the circle has its centre at y = 19 + 6 = 25 and is
  // gone by y = 40. The separators at 16 and 82 close off the two end squares.
  expectPixels(img, {{"border top-left", 0, 0, 0xB3B3B3},
                     {"border bottom-right", 16, 98, 0xB3B3B3},
                     {"body", 8, 50, 0xE6E6E6},
                     {"body edge", 15, 81, 0xE6E6E6},
                     {"top separator", 1, 16, 0xB3B3B3},
                     {"top separator end", 15, 16, 0xB3B3B3},
                     {"bottom separator", 8, 82, 0xB3B3B3},
                     {"top square corner", 1, 1, 0xCCCCCC},
                     {"top square far corner", 15, 15, 0xCCCCCC},
                     {"bottom square corner", 1, 83, 0xCCCCCC},
                     {"bottom square far corner", 15, 97, 0xCCCCCC},
                     {"blue end circle", 8, 8, 0x6666FF},
                     {"pale end circle", 8, 90, 0xDBDAE6},
                     {"opaque movable circle", 8, 25, 0x6666FF},
                     {"beside the movable circle", 8, 40, 0xE6E6E6}});
  // The paint records the area between the separators: rows 17 to 81 make a height of 65.
  EXPECT_EQ(s.c->middleLeft, 1);
  EXPECT_EQ(s.c->middleTop, 17);
  EXPECT_EQ(s.c->middleWidth, 15);
  EXPECT_EQ(s.c->middleHeight, 65);
}

TEST(SliderPaint, HorizontalForm) {
  Slider s(97, 17);
  const QImage img = shot(*s.c);
  // The end circles follow the direction of the scale, so the blue one is on the right here. The
  // movable circle starts at 42, clear of the body probe at x = 20.
  expectPixels(img, {{"left separator", 16, 8, 0xB3B3B3},
                     {"right separator", 80, 1, 0xB3B3B3},
                     {"right separator end", 80, 15, 0xB3B3B3},
                     {"left square", 1, 1, 0xCCCCCC},
                     {"right square", 81, 1, 0xCCCCCC},
                     {"right square far corner", 95, 15, 0xCCCCCC},
                     {"pale end circle", 8, 8, 0xDBDAE6},
                     {"blue end circle", 88, 8, 0x6666FF},
                     {"body", 20, 8, 0xE6E6E6},
                     {"border", 96, 16, 0xB3B3B3}});
  EXPECT_EQ(s.c->middleLeft, 17);
  EXPECT_EQ(s.c->middleTop, 1);
  EXPECT_EQ(s.c->middleWidth, 63);
  EXPECT_EQ(s.c->middleHeight, 15);
}

TEST(SliderPaint, NoOrientationPaintsTheVerticalForm) {
  TransparentControl c;
  c.resize(17, 99);
  // Event_Open is not called, so the orientation stays 0 and the diameter has to be set by hand.
  c.mvCrcDia = 13;
  ASSERT_EQ(c.hrz1Vrt2, 0);
  const QImage img = shot(c);
  EXPECT_EQ(rgbAt(img, 8, 16), 0xB3B3B3u);
  EXPECT_EQ(rgbAt(img, 8, 8), 0x6666FFu);
  EXPECT_EQ(c.middleTop, 17);
}

// The movable circle shows the setting: its blue lies over the track as transparent as the
// setting.
TEST(SliderPaint, MovableCircleFollowsTheSetting) {
  Slider s(17, 99);
  for (int percent : {0, 50, 100}) {
    s.c->OutsideSetTransparency(percent);
    const QColor centre = QColor(shot(*s.c).pixel(8, s.c->mvCrcTop + 6));
    const int a = s.c->transparency;
    // A weighted mean of circle and track: at a = 128 the red part is (102 * 127 + 230 * 128) /
    // 255, about 166. The tolerance of 2 absorbs rounding in the blend.
    EXPECT_NEAR(centre.red(), (0x66 * (255 - a) + 0xE6 * a) / 255, 2) << percent;
    EXPECT_NEAR(centre.blue(), (0xFF * (255 - a) + 0xE6 * a) / 255, 2) << percent;
  }
}

// A drag repaints at once: the next paint shows the circle at its new place.
TEST(SliderPaint, DragShowsTheCircleAtItsNewPlace) {
  Slider s(17, 99);
  QTest::mousePress(s.c, Qt::LeftButton, {}, s.at(50));
  QTest::mouseMove(s.c, s.at(65));
  const QImage img = shot(*s.c);
  // The travel of 65 - 50 = 15 takes the top from 43 to 58. Row 64 is then the new centre, while
  // row 44 lay in the old circle and is above the new one.
  EXPECT_EQ(s.c->mvCrcTop, 58);
  EXPECT_NE(rgbAt(img, 8, 64), 0xE6E6E6u) << "circle at its new place";
  EXPECT_EQ(rgbAt(img, 8, 44), 0xE6E6E6u) << "old place cleared";
  QTest::mouseRelease(s.c, Qt::LeftButton, {}, s.at(65));
}
}  // namespace
