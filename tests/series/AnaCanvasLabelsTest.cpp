// Text labels on the pane, their per-picture store and its round trip through the dot-data
// file, and the editing mode's information boxes.
#include <gtest/gtest.h>

#include "PaneFixture.h"
#include "canvas/DotDataFile.h"
#include "canvas/DotDataImport.h"
#include "common/RuntimeException.h"

namespace {

// A 401 x 301 pane with a painted buffer, no picture.
class LabelPane : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    pane->resize(401, 301);
    pane->orientation = 1;
    SpecificMethods::omnipotent = true;
  }
  // The division by 401 and 301 is done in double, since integer division would give 0 for a place
  // inside the pane. x and y are also set directly, so a label has its pixel centre before
  // anything is painted.
  DtxtPtr label(int w, int h, int x, int y, const QString& text = "Label") {
    auto t = std::make_shared<Dtxt>(w, h, "System", Qt::white, text, double(x) / 401,
                                    double(y) / 301, 401, 301);
    t->x = x;
    t->y = y;
    return t;
  }
};

// Compares only the pixels inside r, so a test can tell a change in one label's box from a change
// elsewhere in the buffer.
bool sameImage(const QImage& a, const QImage& b, const QRect& r) { return a.copy(r) == b.copy(r); }

}  // namespace

TEST_F(LabelPane, AddKeepsEachLabelOnceAndDrawsNothing) {
  const QImage before = painted();
  const DtxtPtr a = label(41, 15, 100, 100), b = label(41, 15, 200, 100);
  pane->AddDtxt(a);
  pane->AddDtxt(b);
  // Adding the same pointer a second time is ignored: the list stays at two and the window is told
  // twice, not three times.
  pane->AddDtxt(a);
  EXPECT_EQ(pane->aDtxt, QList<DtxtPtr>({a, b}));
  EXPECT_EQ(pane->mBuffer, before);
  EXPECT_EQ(host.labelsChangedCount, 2);
  // A null label goes to the reports and leaves the list as it was.
  pane->AddDtxt(nullptr);
  EXPECT_EQ(pane->aDtxt.size(), 2);
  EXPECT_EQ(TestSupport::ui().reports.size(), 1);
  // Refreshing shows it in the buffer.
  pane->refreshDtxt(a);
  EXPECT_FALSE(sameImage(pane->mBuffer, before, AnaCanvas::boxOf(*a)));
  // b is in the list too but was not refreshed, so its box must still show the bare pane.
  EXPECT_TRUE(sameImage(pane->mBuffer, before, AnaCanvas::boxOf(*b)));
}

// A 41 x 15 box centred on (100, 100) covers x 80..120 and y 93..107. Its outermost pixels do not
// count as hits, which leaves x 81..119 and y 94..106.
TEST_F(LabelPane, HitAreaIsInsideTheBoxAndTheTopLabelWins) {
  const DtxtPtr a = label(41, 15, 100, 100), b = label(41, 15, 110, 100);
  pane->AddDtxt(a);
  pane->AddDtxt(b);
  struct Case {
    int x, y;
    DtxtPtr hit;
  };
  // a hits x 81..119, b x 91..129, both y 94..106; where both do, b (drawn later) wins.
  const Case cases[] = {{81, 100, a},  {80, 100, nullptr},  {90, 100, a},  {91, 100, b},
                        {129, 100, b}, {130, 100, nullptr}, {85, 94, a},   {85, 93, nullptr},
                        {85, 106, a},  {85, 107, nullptr},  {115, 106, b}, {119, 100, b}};
  for (const Case& c : cases) EXPECT_EQ(pane->dtxtHit(c.x, c.y), c.hit) << c.x << "," << c.y;
  // A label of one pixel can never be hit.
  pane->aDtxt = {label(1, 1, 50, 50)};
  EXPECT_EQ(pane->dtxtHit(50, 50), nullptr);
}

TEST_F(LabelPane, DeleteTakesOutOnlyThatLabelAndRedrawsItsBox) {
  const DtxtPtr a = label(41, 15, 60, 100), b = label(41, 15, 200, 100),
                c = label(41, 15, 300, 100);
  for (const DtxtPtr& t : {a, b, c}) pane->AddDtxt(t);
  // Adding draws nothing, so the pane is painted after the three adds; otherwise this picture
  // would lack the labels and the comparison after the delete would prove nothing.
  const QImage shown = painted();
  host.labelsChangedCount = 0;
  // The press grabs b first, because deleting a grabbed label must also let go of it.
  ASSERT_TRUE(pane->Event_MouseDown(200, 100, Qt::NoModifier));
  ASSERT_EQ(pane->grabbedDtxt(), b);
  // The argument is the list's own element, not the local b, so the delete has to work even though
  // the entry it was handed leaves the list.
  pane->DeleteDtxt(pane->aDtxt[1]);
  EXPECT_EQ(pane->aDtxt, QList<DtxtPtr>({a, c}));
  EXPECT_EQ(pane->grabbedDtxt(), nullptr);
  EXPECT_EQ(host.labelsChangedCount, 1);
  // Its box in the buffer shows what a whole repaint shows there: the place without it.
  EXPECT_FALSE(sameImage(pane->mBuffer, shown, AnaCanvas::boxOf(*b)));
  // Copied before painted() is called again, so that it holds what the delete itself drew and not
  // the result of the full repaint.
  const QImage afterDelete = pane->mBuffer.copy(AnaCanvas::boxOf(*b));
  EXPECT_EQ(afterDelete, painted().copy(AnaCanvas::boxOf(*b)));

  // A label not shown: nothing changes but the grab; nil changes nothing at all.
  ASSERT_TRUE(pane->Event_MouseDown(60, 100, Qt::NoModifier));
  // b has already left the list, yet the grab on a is dropped. The press is repeated below because
  // of that, so the null case starts with a label grabbed.
  pane->DeleteDtxt(b);
  EXPECT_EQ(pane->aDtxt.size(), 2);
  EXPECT_EQ(pane->grabbedDtxt(), nullptr);
  ASSERT_TRUE(pane->Event_MouseDown(60, 100, Qt::NoModifier));
  pane->DeleteDtxt(nullptr);
  EXPECT_EQ(pane->grabbedDtxt(), a);
  EXPECT_EQ(host.labelsChangedCount, 1);
}

TEST_F(LabelPane, DragMovesALabelAndTheWindowHearsOnceAtTheRelease) {
  const DtxtPtr t = label(61, 15, 200, 100);
  pane->AddDtxt(t);
  // Called for its painting alone; the returned image is not needed.
  painted();
  // Clears the count left by AddDtxt, so the numbers below belong to the drags only.
  host.labelsChangedCount = 0;
  ASSERT_TRUE(pane->Event_MouseDown(200, 100, Qt::NoModifier));
  pane->Event_MouseDrag(150, 80);
  pane->Event_MouseDrag(120, 60);
  // The press was exactly on the label's centre, so the centre ends up exactly where the pointer
  // does.
  EXPECT_EQ(QPoint(t->x, t->y), QPoint(120, 60));
  EXPECT_EQ(host.labelsChangedCount, 0);
  pane->Event_MouseUp(120, 60);
  // After the release the relative place matches the new pixel place, as fractions of the 401 x
  // 301 pane.
  EXPECT_DOUBLE_EQ(t->relativeX, 120.0 / 401);
  EXPECT_DOUBLE_EQ(t->relativeY, 60.0 / 301);
  EXPECT_EQ(host.labelsChangedCount, 1);
  // A press and release without a move tells nothing.
  ASSERT_TRUE(pane->Event_MouseDown(120, 60, Qt::NoModifier));
  pane->Event_MouseUp(120, 60);
  EXPECT_EQ(host.labelsChangedCount, 1);
  // Dragged off the pane, it goes.
  ASSERT_TRUE(pane->Event_MouseDown(120, 60, Qt::NoModifier));
  // A 61 pixel wide label centred at x = -200 ends near -170, so no part of it is left on the
  // pane. Its removal is told once, like a move.
  pane->Event_MouseDrag(-200, 60);
  pane->Event_MouseUp(-200, 60);
  EXPECT_TRUE(pane->aDtxt.isEmpty());
  EXPECT_EQ(host.labelsChangedCount, 2);
}

TEST_F(LabelPane, RenderingAllAgainKeepsEveryLabelShown) {
  const DtxtPtr a = label(61, 19, 100, 100, "Femur"), b = label(61, 19, 300, 200, "Tibia");
  pane->AddDtxt(a);
  pane->AddDtxt(b);
  const QImage before = painted();
  pane->RedrawAllDtxtOnCanvas();
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  // Each label's box was redrawn with it; the pane's paint shows what it showed.
  EXPECT_TRUE(sameImage(pane->mBuffer, before, AnaCanvas::boxOf(*b)));
  EXPECT_EQ(painted(), before);
  // This pane has no picture, and label data handed in for one must not reach the shown list.
  pane->copy_XMLdataTo_aDtxtData(0, 0, 5, 5, "System", Qt::red, "x", 0.5, 0.5);
  EXPECT_EQ(pane->aDtxt, QList<DtxtPtr>({a, b}));
}

TEST(DtxtBounds, PastedTextAndHugeBoxesAreHeldToTheLabelBounds) {
  const QString pasted(100000, QChar(u'骨'));
  Dtxt t(1000000, 50000, "System", Qt::black, pasted, 0.5, 0.5, 0, 0);
  EXPECT_EQ(t.txtContent, pasted.left(Dtxt::kMaxTextLength));
  // The box is kept as given; its picture is held to the bounds and to what the text needs.
  EXPECT_EQ(t.sizeWidth, 1000000);
  EXPECT_EQ(t.sizeHeight, 50000);
  ASSERT_TRUE(t.dtxtImage);
  // The text is long enough to fill the widest picture allowed, so the width is exact, while the
  // height is only known to stay within its bound.
  EXPECT_EQ(t.dtxtImage->width(), Dtxt::kMaxBoxWidth);
  EXPECT_LE(t.dtxtImage->height(), Dtxt::kMaxBoxHeight);
  // The cut never splits a character.
  const QString faces = "a" + QString::fromUtf8("😀").repeated(200);
  EXPECT_EQ(Dtxt(5, 5, "System", Qt::black, faces, 0, 0, 0, 0).txtContent,
            faces.left(Dtxt::kMaxTextLength - 1));
  // A label without a box measures its text, within the same bounds.
  Dtxt m(0, 0, "System", Qt::black, pasted, 0.5, 0.5, 0, 0);
  // Width and height were given as 0, so the size comes from the text when the picture is made.
  m.CreateDtxtImage(14);
  ASSERT_TRUE(m.dtxtImage);
  EXPECT_LE(m.dtxtImage->width(), Dtxt::kMaxBoxWidth);
  EXPECT_LE(m.dtxtImage->height(), Dtxt::kMaxBoxHeight);
}

// ---------------------------------------------------------------- the store and the file

namespace {

// Opens a folder of two unmarked pictures and shows the first, so records 0 and 1 exist and 2 is
// the first index out of range. The files must be saved before open() reads the folder.
class StorePane : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    SpecificMethods::omnipotent = true;
    path = folder("Knee");
    for (const char* n : {"a.png", "b.png"}) markedPicture(160, 120, {}).save(path + "/" + n);
    open(path);
    pane->showPicture_indexPriPict();
  }
  // The shown labels as text.
  QStringList shown() const {
    QStringList out;
    for (const DtxtPtr& t : pane->aDtxt) out << labelText(*t);
    return out;
  }
  QString path;
};

}  // namespace

TEST_F(StorePane, LabelsGoThroughTheStoreAndTheFileUnchanged) {
  // Holds the characters XML must escape, plus quotes and non-Latin text. One round is 39 units,
  // so eight give 312, enough to be cut at kMaxTextLength.
  const QString longest = QString("Nervus ischiadicus <&> \"tibialis\" 坐骨神経 ").repeated(8);
  // The relative places used here, such as 0.25 and 0.0625, are exact in binary and short in
  // decimal, so writing them as text need not lose anything.
  pane->AddDtxt(std::make_shared<Dtxt>(61, 15, "System", QColor(0xCC, 0x66, 0), "Femur", 0.25, 0.75,
                                       pane->width(), pane->height()));
  pane->AddDtxt(std::make_shared<Dtxt>(100000, 99, "System", QColor(0, 0x80, 0xFF), longest, 0.5,
                                       0.125, pane->width(), pane->height()));
  pane->AddDtxt(std::make_shared<Dtxt>(0, 15, "System", Qt::black, "no box", 0.0625, 1, 0, 0));
  const QStringList before = shown();
  ASSERT_EQ(pane->aDtxt[1]->txtContent.size(), Dtxt::kMaxTextLength);

  pane->Copy_aDtxtTo_aDtxtData(0);
  ASSERT_EQ(pane->aPictInfo[0]->aDtxtPI.size(), 3);
  // The store holds its own copies, which is why the move made next to the shown label must not
  // show up in the file.
  EXPECT_NE(pane->aPictInfo[0]->aDtxtPI[0], pane->aDtxt[0]);
  // A label moved after it was stored keeps its stored place.
  pane->aDtxt[0]->relativeX = 0.9;
  pane->saveDotDtxtDataXML();
  ASSERT_EQ(TestSupport::ui().messages, QStringList({"Export complete: Knee"}));

  open(path);
  pane->showPicture_indexPriPict();
  // Opening the series does not bring the labels back by itself; the import below does.
  EXPECT_TRUE(pane->aDtxt.isEmpty());
  ASSERT_TRUE(DotDataImport::getDotDtxtDataFromXML_File(*pane, path + "/dd_Knee.xml"));
  // The list was taken before the move to 0.9, so a match shows that the stored 0.25 was written.
  EXPECT_EQ(shown(), before);
  // Stored again and written again, the file is the same, its date aside.
  const auto withoutDate = [&] {
    QFile f(path + "/dd_Knee.xml");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    lines.removeIf([](const QByteArray& l) { return l.contains("Created:"); });
    return lines;
  };
  const QList<QByteArray> first = withoutDate();
  // Storing must replace what the record holds. If it added to labels already there, the second
  // file would list them twice and differ from the first.
  pane->Copy_aDtxtTo_aDtxtData(0);
  pane->saveDotDtxtDataXML();
  EXPECT_EQ(withoutDate(), first);
}

TEST_F(StorePane, ShowingAPictureReplacesTheShownLabels) {
  pane->aPictInfo[1]->appendDtxtWithThesePropertiesTo_aDtxtPI(41, 15, "System", Qt::red, "Tibia",
                                                              0.5, 0.5, 0, 0);
  // This label is only shown, never stored, so it is lost when another picture is shown.
  pane->AddDtxt(std::make_shared<Dtxt>(41, 15, "System", Qt::red, "Kept?", 0.5, 0.5, 0, 0));
  pane->indexPictInfo = 1;
  pane->showPicture_indexPriPict();
  ASSERT_EQ(pane->aDtxt.size(), 1);
  EXPECT_EQ(pane->aDtxt[0]->txtContent, "Tibia");
  // The box is the stored one; its picture holds what the text needs within it.
  EXPECT_EQ(QSize(pane->aDtxt[0]->sizeWidth, pane->aDtxt[0]->sizeHeight), QSize(41, 15));
  // Rendered with the same 14 that pictureSizeInBox gets below, so that the two sizes can be
  // compared.
  ASSERT_TRUE(pane->aDtxt[0]->renderQuietly(14, nullptr));
  EXPECT_EQ(pane->aDtxt[0]->dtxtImage->size(), pane->aDtxt[0]->pictureSizeInBox(14));
  // The shown label is a copy, so editing it leaves the stored one alone until it is stored again.
  EXPECT_NE(pane->aDtxt[0], pane->aPictInfo[1]->aDtxtPI[0]);
  pane->indexPictInfo = 0;
  pane->showPicture_indexPriPict();
  EXPECT_TRUE(pane->aDtxt.isEmpty());
  // Another picture's labels copied in keep their own box sizes.
  pane->CopyTo_aDtxt_aDtxtData(1);
  ASSERT_EQ(pane->aDtxt.size(), 1);
  EXPECT_EQ(QSize(pane->aDtxt[0]->sizeWidth, pane->aDtxt[0]->sizeHeight), QSize(41, 15));

  pane->Copy_aDtxtTo_aDtxtData(2);
  pane->CopyTo_aDtxt_aDtxtData(2);
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"Copy_aDtxtTo_aDtxtData passed an index that does not exist",
                         "copyTo_aDtxt_aDtxtData passed an index that does not exist"}));
}

// ---------------------------------------------------------------- information boxes

TEST_F(StorePane, InformationBoxesListTheStoredAndShownItems) {
  PictInfo& rec = *pane->aPictInfo[0];
  rec.appendDotWithThesePropertiesTo_aDotPI(15, 0.5, 0.5, 0, 0, 13, 501);
  // The diameter 8 is even and becomes 9 in the expected row. The centre column is (diameter + 1)
  // / 2, so 15 gives 8 and 9 gives 5. Places outside 0..1 are kept as they are.
  rec.appendDotWithThesePropertiesTo_aDotPI(8, 1.25, -0.005, 0, 0, 7, 502);
  rec.pictHead1 = "Knee";
  rec.appendDtxtWithThesePropertiesTo_aDtxtPI(41, 15, "System", QColor(0xCC, 0x66, 0), "Femur",
                                              0.125, 0.994, 0, 0);
  pane->showPicture_indexPriPict();
  // Added after the picture is shown, so it comes third in aDot and appears only in the list of
  // displayed dots.
  pane->AddDot(std::make_shared<Dot>(7, 0.25, 0.004, 0, 0, 9, 503));
  // Identifiers are read back, not written out as constants. The stored and displayed rows share
  // id0 and id1, so showing a picture must keep a dot's idDot.
  const qint64 id0 = rec.aDotPI[0]->idDot, id1 = rec.aDotPI[1]->idDot;
  const qint64 id2 = pane->aDot[2]->idDot;
  pane->dotInformationMessageBox();
  pane->captionInformationMessageBox();
  pane->dtxtInformationMessageBox();
  const QString head = "Dot#  center  diaDot  idDot  recID  relX  relY  table\n";
  // Places print with two decimals and no leading zero: 0.5 is .50, -0.005 is -.01 and 0.004 is
  // .00. In the label row 0.125 rounds up to .13.
  const QString row0 = QString("0  8  15  %1  501  .50  .50  13\n").arg(id0);
  const QString row1 = QString("1  5  9  %1  502  1.25  -.01  7\n").arg(id1);
  // Four messages in call order: the dot box gives two, stored then displayed, and the caption and
  // label boxes one each.
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"STORED WITH THIS PICTURE\n" + head + row0 + row1,
                         "DISPLAYING CURRENTLY\n" + head + row0 + row1 +
                             QString("2  4  7  %1  503  .25  .00  9\n").arg(id2),
                         "STORED WITH THIS PICTURE\nCaption:\n\nHead1: Knee\nHead2: ",
                         "STORED WITH THIS PICTURE\nDtxt#  width  height  content  color  relX  "
                         "relY  \n0  41  15  Femur  &hCC6600  .13  .99\n"}));
  EXPECT_EQ(pane->rcTable_ac(13), QColor(0xFF, 0, 0));
  EXPECT_EQ(pane->rcTable_ac(3), QColor(Qt::black));
}

TEST_F(PaneTest, InformationBoxesWithoutASeries) {
  // Without a series the dot box lets the exception out to its caller and shows nothing, while the
  // other two turn theirs into a message. Code calling the dot box has to be ready to catch it.
  EXPECT_THROW(pane->dotInformationMessageBox(), OutOfBoundsException);
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  pane->captionInformationMessageBox();
  pane->dtxtInformationMessageBox();
  EXPECT_EQ(TestSupport::ui().messages,
            QStringList({"Exception: AnaCanvas captionInformationMessageBox",
                         "Exception: AnaCanvas dtxtInformationMessageBox"}));
}
