/*
 * Tests the dot-data format from both sides: the small number and colour conversions, then write
 * and read. Documents either come from sample and pass through write, or are put together as text
 * by pict, dot, dtxt and root, which can also produce faulty ones. read gets the bytes, the
 * expected folder name and the expected number of pictures. The refused files tested here give a
 * status, an empty picture list and, through messageFor, a text for the user.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>

#include "canvas/DotDataFile.h"
#include "support/TestSupport.h"

using namespace DotDataFile;

namespace {

// A fixed time makes the header predictable; its one-digit month, day, minute and second show the
// padding with zeros.
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 7, 9));

Document sample() {
  Document doc;
  doc.folderName = QStringLiteral("HeadCT");
  PictureRecord a;
  a.pictName = QStringLiteral("a.png");
  a.pictItemNum = 4;
  a.pictCaption = QStringLiteral("Sagittal <cut> & more");
  a.pictHead2 = QStringLiteral("Knee");
  // The values stand in the order of the elements in the file: center, diaDot, idDot, recordID,
  // relativeX, relativeY, table. 0.3333333 has more decimals than the file keeps, and the second
  // dot tests a negative record id and the edges 1 and 0.
  a.dots.append({19, 37, 12, 1001, 0.25, 0.3333333, 13});
  a.dots.append({5, 9, 13, -1, 1.0, 0.0, 7});
  a.labels.append({60,
                   15,
                   QStringLiteral("System"),
                   QColor(0xCC, 0x66, 0x00),
                   QStringLiteral("Femur"),
                   0.5,
                   0.125,
                   {}});
  PictureRecord b;
  b.pictName = QStringLiteral("b.jpg");
  b.pictItemNum = 2;
  doc.pictures = {a, b};
  return doc;
}

// A failed write is recorded and empty bytes are returned. ASSERT cannot be used here, as it
// returns without a value.
QByteArray bytesOf(const Document& doc) {
  QByteArray out;
  QString error;
  EXPECT_TRUE(write(doc, kWhen, &out, &error)) << error.toStdString();
  return out;
}

}  // namespace

TEST(DotDataFileText, FractionForms) {
  // Rounds to four decimals, then drops trailing zeros and the zero before the point. 0.99996
  // rounds to 1.0000 and becomes 1, 0.00004 becomes 0, and 0.00005 rounds up to .0001.
  const std::pair<double, const char*> cases[] = {
      {0.5, ".5"},        {0.25, ".25"},   {0.3333333, ".3333"}, {1.25, "1.25"},
      {0.0, "0"},         {1.0, "1"},      {0.99996, "1"},       {0.00004, "0"},
      {0.00005, ".0001"}, {-0.25, "-.25"}, {2.5e-5, "0"},        {12.04, "12.04"}};
  for (const auto& [value, text] : cases)
    EXPECT_EQ(formatFraction(value), QString::fromLatin1(text)) << value;
}

TEST(DotDataFileText, ValReadsThePlainNumberForm) {
  bool ok = false;
  EXPECT_DOUBLE_EQ(val(QStringLiteral(".5"), &ok), 0.5);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(val(QStringLiteral(" -2.5"), &ok), -2.5);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(val(QStringLiteral("3.9"), &ok), 3.9);
  // Decimals are cut toward zero, not rounded: 3.9 gives 3 and -2.5 gives -2.
  EXPECT_EQ(wholeNumber(3.9), 3);
  EXPECT_EQ(wholeNumber(-2.5), -2);
  // The number at the start is returned even when text follows, so ok has to be checked: it is
  // true only if the whole text is a number.
  EXPECT_DOUBLE_EQ(val(QStringLiteral("12abc"), &ok), 12);
  EXPECT_FALSE(ok);
  EXPECT_DOUBLE_EQ(val(QStringLiteral("abc"), &ok), 0);
  EXPECT_FALSE(ok);
  val(QStringLiteral("NaN"), &ok);
  EXPECT_FALSE(ok);
  // Too large for a double, so it is refused rather than read as infinity.
  val(QStringLiteral("1e400"), &ok);
  EXPECT_FALSE(ok);
  EXPECT_DOUBLE_EQ(val(QStringLiteral("1e3"), &ok), 1000);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(val(QStringLiteral("0,5"), &ok), 0);  // a decimal comma is no point
  EXPECT_FALSE(ok);
  // Values beyond the int range stop at its limit; a plain conversion of 1e300 to int would be
  // undefined.
  EXPECT_EQ(wholeNumber(1e300), std::numeric_limits<int>::max());
}

TEST(DotDataFileText, Colors) {
  bool ok = false;
  EXPECT_EQ(formatColor(QColor(0xCC, 0x66, 0x00)), QStringLiteral("&hCC6600"));
  EXPECT_EQ(colorFromString(QStringLiteral("&hFF0000"), &ok), QColor(255, 0, 0));
  EXPECT_TRUE(ok);
  EXPECT_EQ(colorFromString(QStringLiteral("ff0000"), &ok), QColor(255, 0, 0));
  EXPECT_TRUE(ok);
  // Exactly six hex digits are accepted, with or without the &h in front. Eight digits, five
  // digits, a letter beyond F, an empty text and a sign all give black with ok false. The sign
  // matters because +FFFFF does have six characters.
  for (const char* bad : {"&h00FF0000", "FF000", "&hGG0000", "", "+FFFFF"}) {
    EXPECT_EQ(colorFromString(QString::fromLatin1(bad), &ok), QColor(Qt::black)) << bad;
    EXPECT_FALSE(ok) << bad;
  }
}

TEST(DotDataFileWrite, HeadPutsTheMakerWithinSixtyCharacters) {
  const QByteArray bytes = bytesOf(sample());
  const QString text = QString::fromUtf8(bytes);
  EXPECT_TRUE(text.startsWith(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--\nQuillfen Anatomy Software\n"
                     "Dot Data (dd_) File - Created: 2024-03-05 14:07:09\nFolder_Directory: "
                     "HeadCT\n-->")))
      << text.left(200).toStdString();
  // The declaration takes 38 characters, its line end 1, the comment opening 4 and another line
  // end 1, so the maker's words begin at index 44. With their 16 characters they end at exactly
  // 60, the last place where read still finds them.
  EXPECT_EQ(text.indexOf(QStringLiteral("Quillfen Anatomy")) + 16, 60);
  EXPECT_FALSE(bytes.contains('\r'));
  // No whitespace between the elements of the root, and nothing after it.
  const int root = text.indexOf(QStringLiteral("<dotData>"));
  // The angle brackets in the sample's caption do not disturb this search, because they are
  // written as entities.
  EXPECT_FALSE(text.mid(root).contains(QRegularExpression(QStringLiteral(">\\s+<"))));
  EXPECT_TRUE(text.endsWith(QStringLiteral("</dotData>")));
  EXPECT_TRUE(text.contains(QStringLiteral("<colorTxt>&amp;hCC6600</colorTxt>")));
  EXPECT_TRUE(text.contains(QStringLiteral(
      "<dot><center>19</center><diaDot>37</diaDot><idDot>12</idDot><recordID>1001</recordID>"
      "<relativeX>.25</relativeX><relativeY>.3333</relativeY><table>13</table></dot>")));
  // A picture without dots or labels still gets both groups with a count of 0. The reader needs
  // them: it refuses a pictInfo that lacks dtxtInfo.
  EXPECT_TRUE(text.contains(QStringLiteral(
      "<pictConsecutiveNum>2</pictConsecutiveNum><dotInfo><numOfDots>0</numOfDots></dotInfo>"
      "<dtxtInfo><numOfDtxt>0</numOfDtxt></dtxtInfo></pictInfo>")));
}

TEST(DotDataFileWrite, DoubleHyphenInFolderNameKeepsTheCommentValid) {
  Document doc = sample();
  // XML forbids two hyphens in a row inside a comment, and the header comment carries the folder
  // name. The exact name is read back from the folderName element, which has no such limit.
  doc.folderName = QStringLiteral("Knee--left---x");
  const QByteArray bytes = bytesOf(doc);
  const ReadResult r = read(bytes, doc.folderName, 2);
  EXPECT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.doc.folderName, doc.folderName);
}

TEST(DotDataFileWrite, RefusesCharactersXmlCannotCarry) {
  Document doc = sample();
  // XML 1.0 has no way to hold the character U+0001, not even as a reference. One such character
  // in the second picture refuses the whole document and leaves the output empty.
  doc.pictures[1].pictHead1 = QStringLiteral("bad\x01text");
  QByteArray out;
  QString error;
  EXPECT_FALSE(write(doc, kWhen, &out, &error));
  EXPECT_TRUE(out.isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

TEST(DotDataFileRead, RoundTripKeepsEveryValue) {
  Document doc = sample();
  doc.pictures[0].labels.append({0, 0, QString(), Qt::black, QString(), 0, 1, {}});  // empty texts
  // An XML parser turns a bare CR LF into a single LF, so the carriage return survives only if the
  // writer escapes it.
  doc.pictures[1].pictCaption = QStringLiteral("line1\r\nline2\ttab");
  // A text of blanks is a value and must come back, although whitespace between elements is
  // skipped when reading.
  doc.pictures[1].pictHead1 = QStringLiteral("  ");
  doc.pictures[1].pictHead2 = QStringLiteral(" padded ");
  const ReadResult r = read(bytesOf(doc), QStringLiteral("HeadCT"), 2);
  ASSERT_EQ(r.status, ReadStatus::Ok) << messageFor(r).toStdString();
  ASSERT_EQ(r.doc.pictures.size(), 2);
  const PictureRecord& a = r.doc.pictures[0];
  EXPECT_EQ(a.pictCaption, doc.pictures[0].pictCaption);
  EXPECT_EQ(a.pictHead1, QString());
  EXPECT_EQ(a.pictHead2, QStringLiteral("Knee"));
  ASSERT_EQ(a.dots.size(), 2);
  EXPECT_EQ(a.dots[0].diaDot, 37);
  EXPECT_EQ(a.dots[0].recordID, 1001);
  EXPECT_EQ(a.dots[0].table, 13);
  EXPECT_DOUBLE_EQ(a.dots[0].relativeX, 0.25);
  // The stored 0.3333333 returns as 0.3333: a round trip is exact to four decimals only.
  EXPECT_DOUBLE_EQ(a.dots[0].relativeY, 0.3333);
  EXPECT_EQ(a.dots[1].recordID, -1);
  EXPECT_DOUBLE_EQ(a.dots[1].relativeX, 1.0);
  ASSERT_EQ(a.labels.size(), 2);
  EXPECT_EQ(a.labels[0].colorTxt, QColor(0xCC, 0x66, 0x00));
  EXPECT_EQ(a.labels[0].content, QStringLiteral("Femur"));
  EXPECT_EQ(a.labels[1].content, QString());
  EXPECT_EQ(a.labels[1].fontTxt, QString());
  EXPECT_EQ(r.doc.pictures[1].pictCaption, doc.pictures[1].pictCaption);
  EXPECT_EQ(r.doc.pictures[1].pictHead1, doc.pictures[1].pictHead1);
  EXPECT_EQ(r.doc.pictures[1].pictHead2, doc.pictures[1].pictHead2);
  EXPECT_EQ(r.badColors, 0);
}

namespace {

// A file written by hand in the documented layout.
QByteArray handWritten(const QString& body, const QString& folder = QStringLiteral("Knee")) {
  // The folder given here goes only into the header comment. The name that read compares is the
  // one that root puts into folderName.
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--\nQuillfen Anatomy "
                         "Software\nDot Data (dd_) File - Created: 2020-01-01 00:00:00\n"
                         "Folder_Directory: ") +
          folder + QStringLiteral("\n-->\n") + body)
      .toUtf8();
}

QString pict(const QString& caption, const QString& dots, const QString& dtxts) {
  // Passing all texts to a single arg call fills the places in one pass, so a percent sign and
  // digit inside a caller's text is not taken for another place.
  return QStringLiteral(
             "<pictInfo><pictName>x.png</pictName><pictItemNum>1</pictItemNum>"
             "<pictCaption>%1</pictCaption><pictHead1/><pictHead2>H2</pictHead2>"
             "<pictConsecutiveNum>1</pictConsecutiveNum><dotInfo>%2</dotInfo>"
             "<dtxtInfo>%3</dtxtInfo></pictInfo>")
      .arg(caption, dots, dtxts);
}

// Values are passed as text so that a test can write what the writer would not, such as NaN, an
// empty value or 1e400.
QString dot(const QString& dia, const QString& rx, const QString& ry, const QString& table = "8") {
  return QStringLiteral(
             "<dot><center>1</center><diaDot>%1</diaDot><idDot>99</idDot>"
             "<recordID>501</recordID><relativeX>%2</relativeX>"
             "<relativeY>%3</relativeY><table>%4</table></dot>")
      .arg(dia, rx, ry, table);
}

QString dtxt(const QString& w, const QString& color, const QString& content = "Txt") {
  return QStringLiteral(
             "<dtxt><widthTxt>%1</widthTxt><heightTxt>15</heightTxt>"
             "<fontTxt>System</fontTxt><colorTxt>%2</colorTxt><content>%3</content>"
             "<relativeX>.5</relativeX><relativeY>.5</relativeY></dtxt>")
      .arg(w, color, content);
}

// The count is given separately from the pictures, which lets a test make the two disagree.
QString root(const QString& count, const QString& picts, const QString& folder = "Knee") {
  return QStringLiteral(
             "<dotData><folderName>%1</folderName><numOfPictures>%2</numOfPictures>"
             "%3</dotData>")
      .arg(folder, count, picts);
}

}  // namespace

TEST(DotDataFileRead, HandWrittenFileReadsAsLaidOut) {
  // The count decides how many dots are read: with 2 announced, the third is ignored.
  const QString p1 = pict(QStringLiteral("Cap"),
                          QStringLiteral("<numOfDots>2</numOfDots>") + dot("8", ".25", ".75") +
                              dot("37", "1", "0", "13") + dot("9", ".1", ".1"),  // extra ignored
                          QStringLiteral("<numOfDtxt>1</numOfDtxt>") + dtxt("60", "FF0000"));
  // A count of 0 skips the dot that follows it, and a negative count of labels is read as none.
  const QString p2 =
      pict(QString(), QStringLiteral("<numOfDots>0</numOfDots>") + dot("9", "0", "0"),
           QStringLiteral("<numOfDtxt>-3</numOfDtxt>"));
  // Pretty-printed: whitespace between elements is not a node.
  const ReadResult r = read(handWritten(root("2.9", p1 + "\n  " + p2)), QStringLiteral("Knee"), 2);
  // The count 2.9 is cut to 2 and so matches both the expected number and the two pictures
  // present.
  ASSERT_EQ(r.status, ReadStatus::Ok) << messageFor(r).toStdString();
  const PictureRecord& a = r.doc.pictures[0];
  EXPECT_EQ(a.pictCaption, QStringLiteral("Cap"));
  EXPECT_EQ(a.pictHead2, QStringLiteral("H2"));
  ASSERT_EQ(a.dots.size(), 2);
  EXPECT_EQ(a.dots[0].diaDot, 8);  // the dot's own rules make it odd later
  EXPECT_DOUBLE_EQ(a.dots[0].relativeY, 0.75);
  EXPECT_EQ(a.dots[1].table, 13);
  ASSERT_EQ(a.labels.size(), 1);
  EXPECT_EQ(a.labels[0].colorTxt, QColor(255, 0, 0));
  EXPECT_TRUE(r.doc.pictures[1].dots.isEmpty());
  EXPECT_TRUE(r.doc.pictures[1].labels.isEmpty());
}

TEST(DotDataFileRead, BadColourReadsBlackAndIsCounted) {
  // Eight hex digits are no valid colour. Unlike a bad number, this does not refuse the file: the
  // label stays, in black, and badColors tells the caller.
  const QString p = pict(QString(), QStringLiteral("<numOfDots>0</numOfDots>"),
                         QStringLiteral("<numOfDtxt>1</numOfDtxt>") + dtxt("60", "&amp;h00FF0000"));
  const ReadResult r = read(handWritten(root("1", p)), QStringLiteral("Knee"), 1);
  ASSERT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.badColors, 1);
  EXPECT_EQ(r.doc.pictures[0].labels[0].colorTxt, QColor(Qt::black));
}

TEST(DotDataFileRead, ValuesAreKeptAsReadAndWrittenBackAsRead) {
  QString d = dot("1e6", "-1", "1e308");
  // This id is 2^53 + 1, which a double cannot hold; read through a double it would come back
  // ending in 992 instead of 993.
  d.replace("<recordID>501</recordID>", "<recordID>9007199254740993</recordID>");
  const QString p = pict(QString(), QStringLiteral("<numOfDots>1</numOfDots>") + d,
                         QStringLiteral("<numOfDtxt>1</numOfDtxt>") + dtxt("100000", "FF0000"));
  const ReadResult r = read(handWritten(root("1", p)), QStringLiteral("Knee"), 1);
  ASSERT_EQ(r.status, ReadStatus::Ok) << messageFor(r).toStdString();
  const DotRecord& dr = r.doc.pictures[0].dots[0];
  EXPECT_EQ(dr.diaDot, 1000000);  // the dot's own rules bound what it draws
  // Positions outside 0 to 1 are not refused or bounded while reading, so code that uses them has
  // to cope with them.
  EXPECT_EQ(dr.relativeX, -1.0);
  EXPECT_EQ(dr.relativeY, 1e308);
  EXPECT_EQ(dr.recordID, Q_INT64_C(9007199254740993));  // above 2^53: read as digits
  EXPECT_EQ(r.doc.pictures[0].labels[0].widthTxt, 100000);

  // Record ids above 32 bits go out as they came in.
  Document doc = sample();
  // Cut to a signed 32-bit number, 3000000000 would turn into -1294967296, so the id needs 64 bits
  // on the way out and back in.
  doc.pictures[0].dots[0].recordID = Q_INT64_C(3000000000);
  doc.pictures[0].dots[1].recordID = -Q_INT64_C(3000000001);
  const QByteArray bytes = bytesOf(doc);
  EXPECT_TRUE(bytes.contains("<recordID>3000000000</recordID>"));
  EXPECT_TRUE(bytes.contains("<recordID>-3000000001</recordID>"));
  const ReadResult back = read(bytes, QStringLiteral("HeadCT"), 2);
  ASSERT_EQ(back.status, ReadStatus::Ok);
  EXPECT_EQ(back.doc.pictures[0].dots[0].recordID, Q_INT64_C(3000000000));
  EXPECT_EQ(back.doc.pictures[0].dots[1].recordID, -Q_INT64_C(3000000001));
}

TEST(DotDataFileRead, NumbersTheModelCannotHoldAreRefusedByPictureAndElement) {
  const QString good = pict("", "<numOfDots>0</numOfDots>", "<numOfDtxt>0</numOfDtxt>");
  QString hugeRecord = dot("9", "0", "0");
  hugeRecord.replace("<recordID>501</recordID>", "<recordID>1e30</recordID>");
  // Each case holds a proper finite number that its field cannot take: beyond int for diaDot,
  // table and widthTxt, beyond 64 bits for recordID, or negative for a width. These give
  // BadNumber, while NaN and 1e400 give Broken.
  const struct {
    QString dots;
    QString labels;
    const char* element;
  } cases[] = {
      {"<numOfDots>1</numOfDots>" + dot("1e12", "0", "0"), "<numOfDtxt>0</numOfDtxt>", "diaDot"},
      {"<numOfDots>1</numOfDots>" + dot("9", "0", "0", "-3e9"), "<numOfDtxt>0</numOfDtxt>",
       "table"},
      {"<numOfDots>1</numOfDots>" + hugeRecord, "<numOfDtxt>0</numOfDtxt>", "recordID"},
      {"<numOfDots>0</numOfDots>", "<numOfDtxt>1</numOfDtxt>" + dtxt("3e9", "FF0000"), "widthTxt"},
      {"<numOfDots>0</numOfDots>", "<numOfDtxt>1</numOfDtxt>" + dtxt("-5", "FF0000"), "widthTxt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const ReadResult r =
        read(handWritten(root("2", good + pict("", c.dots, c.labels))), QStringLiteral("Knee"), 2);
    EXPECT_EQ(r.status, ReadStatus::BadNumber);
    // Pictures are counted from 1. The sound first picture is not handed out either, so a caller
    // never gets half a file.
    EXPECT_EQ(r.failedPicture, 2);
    EXPECT_EQ(r.failedElement, QLatin1String(c.element));
    EXPECT_TRUE(r.doc.pictures.isEmpty());
    EXPECT_TRUE(messageFor(r).contains(QStringLiteral("picture 2")));
    EXPECT_TRUE(messageFor(r).contains(QLatin1String(c.element)));
  }
}

TEST(DotDataFileRead, NestingDeeperThanTheLayoutIsNotCleanXml) {
  const QString noTxt = QStringLiteral("<numOfDtxt>0</numOfDtxt>");
  // One level deeper than a dot's values: refused, though well-formed.
  QString deeper = dot("9", "0", "0");
  // The extra element sits inside center, a place where the layout has only text.
  deeper.replace("<center>1</center>", "<center><b>1</b></center>");
  EXPECT_EQ(read(handWritten(root("1", pict("", "<numOfDots>1</numOfDots>" + deeper, noTxt))),
                 QStringLiteral("Knee"), 1)
                .status,
            ReadStatus::NotCleanXml);
  // Deep enough to overflow the stack of anything that recurses, yet under the size limit.
  const int levels = 100000;
  QByteArray nested;
  // Each level adds 3 bytes for the opening tag and 4 for the closing one, 700000 in total.
  nested.reserve(levels * 7);
  for (int i = 0; i < levels; ++i) nested += "<a>";
  for (int i = 0; i < levels; ++i) nested += "</a>";
  QByteArray bytes = handWritten(root("1", pict("", "<numOfDots>0</numOfDots>", noTxt)));
  bytes.replace("<pictHead1/>", "<pictHead1>" + nested + "</pictHead1>");
  // Were the file over the limit, read would answer TooLarge and the nesting would not be tested.
  ASSERT_LE(bytes.size(), kMaxBytes);
  const ReadResult r = read(bytes, QStringLiteral("Knee"), 1);
  EXPECT_EQ(r.status, ReadStatus::NotCleanXml);
  EXPECT_EQ(messageFor(r), kMsgNotCleanXml);
}

TEST(DotDataFileRead, HeaderWindowIsSixtyCharacters) {
  const QString body = root("0", QString());
  // The maker's words from character 45 pass; one character later they do not.
  const QByteArray fits = handWritten(body);
  EXPECT_EQ(read(fits, QStringLiteral("Knee"), 0).status, ReadStatus::Ok);
  QByteArray late = fits;
  // One added blank moves the end of the maker's words from 60 to 61, just outside the window.
  late.replace("<!--\n", "<!--\n ");
  EXPECT_EQ(read(late, QStringLiteral("Knee"), 0).status, ReadStatus::NotDotData);
}

TEST(DotDataFileRead, BrokenCorpusIsRefusedWhole) {
  const QString good1 =
      pict(QStringLiteral("c"), QStringLiteral("<numOfDots>1</numOfDots>") + dot("9", ".5", ".5"),
           QStringLiteral("<numOfDtxt>0</numOfDtxt>"));
  const QByteArray sound = handWritten(root("2", good1 + good1));
  // The base file must be accepted first; otherwise the cases built from it could fail for a
  // reason other than their own fault.
  ASSERT_EQ(read(sound, QStringLiteral("Knee"), 2).status, ReadStatus::Ok);

  struct Case {
    const char* name;
    QByteArray bytes;
    ReadStatus status;
  };
  const QString noDots = QStringLiteral("<numOfDots>0</numOfDots>");
  const QString noTxt = QStringLiteral("<numOfDtxt>0</numOfDtxt>");
  // Every case is read for folder Knee with 2 pictures expected. A count of 3 disagrees with the
  // caller and gives CountMismatch, while a count of 2 with one picture present contradicts the
  // file itself and gives Broken. The dot count 1e9 fits an int, so it has to fail for lack of
  // dots, not for its range.
  std::vector<Case> cases = {
      {"empty", QByteArray(), ReadStatus::NotDotData},
      {"wrong folder", handWritten(root("2", good1 + good1, "Hip")), ReadStatus::FolderMismatch},
      {"empty folder name", handWritten(root("2", good1 + good1, "")), ReadStatus::Broken},
      {"count too high", handWritten(root("3", good1 + good1)), ReadStatus::CountMismatch},
      {"count NaN", handWritten(root("NaN", good1 + good1)), ReadStatus::Broken},
      {"count huge", handWritten(root("1e400", good1 + good1)), ReadStatus::Broken},
      {"too few pictures", handWritten(root("2", good1)), ReadStatus::Broken},
      {"dots short",
       handWritten(
           root("2", good1 + pict("", "<numOfDots>2</numOfDots>" + dot("9", "0", "0"), noTxt))),
       ReadStatus::Broken},
      {"dots huge count",
       handWritten(root("2", good1 + pict("", "<numOfDots>1e9</numOfDots>", noTxt))),
       ReadStatus::Broken},
      {"relativeX NaN",
       handWritten(
           root("2", good1 + pict("", "<numOfDots>1</numOfDots>" + dot("9", "NaN", "0"), noTxt))),
       ReadStatus::Broken},
      {"relativeX overflow",
       handWritten(
           root("2", good1 + pict("", "<numOfDots>1</numOfDots>" + dot("9", "1e400", "0"), noTxt))),
       ReadStatus::Broken},
      {"empty dot child",
       handWritten(
           root("2", good1 + pict("", "<numOfDots>1</numOfDots>" + dot("", "0", "0"), noTxt))),
       ReadStatus::Broken},
      {"label too short",
       handWritten(
           root("2", good1 + pict("", noDots,
                                  "<numOfDtxt>1</numOfDtxt><dtxt><widthTxt>5</widthTxt></dtxt>"))),
       ReadStatus::Broken},
      {"pictInfo without dtxtInfo",
       handWritten(root("2", good1 + "<pictInfo><a/><b/><c/><d/><e/><f/><dotInfo><numOfDots>0</"
                                     "numOfDots></dotInfo></pictInfo>")),
       ReadStatus::Broken},
      {"comment after root", handWritten(root("2", good1 + good1) + "<!-- x -->"),
       ReadStatus::Broken},
      {"doctype",
       handWritten("<!DOCTYPE dotData [<!ENTITY a \"aaaa\">]>" + root("2", good1 + good1)),
       ReadStatus::NotCleanXml},
      {"not xml", handWritten("<dotData><folderName>Knee</folderName>"), ReadStatus::NotCleanXml},
      {"no header", root("2", good1 + good1).toUtf8(), ReadStatus::NotDotData},
  };
  QByteArray big = sound;
  // The blanks alone equal the limit, so together with the original bytes the file is over it.
  big.insert(big.indexOf("<dotData>"), QByteArray(kMaxBytes, ' '));
  cases.push_back({"over the limit", big, ReadStatus::TooLarge});
  // Truncated anywhere inside the root: never accepted.
  for (int cut = sound.indexOf("<dotData>") + 1; cut < sound.size(); cut += 7)
    cases.push_back({"truncated", sound.left(cut), ReadStatus::NotCleanXml});

  // The truncated files are cut every 7 bytes from just after the root's opening bracket. The full
  // length is left out, so even the longest one lacks its last character.
  for (const Case& c : cases) {
    const ReadResult r = read(c.bytes, QStringLiteral("Knee"), 2);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_TRUE(r.doc.pictures.isEmpty()) << c.name;
    EXPECT_FALSE(messageFor(r).isEmpty()) << c.name;
  }
}

TEST(DotDataFileRead, BrokenMessageNamesPictureAndElement) {
  const QString good = pict("", "<numOfDots>0</numOfDots>", "<numOfDtxt>0</numOfDtxt>");
  // An empty table value is not read as 0; it refuses the file and names the element.
  const QString bad =
      pict("", "<numOfDots>1</numOfDots>" + dot("9", "0", "0", ""), "<numOfDtxt>0</numOfDtxt>");
  const ReadResult r = read(handWritten(root("2", good + bad)), QStringLiteral("Knee"), 2);
  ASSERT_EQ(r.status, ReadStatus::Broken);
  EXPECT_EQ(r.failedPicture, 2);
  EXPECT_EQ(r.failedElement, QStringLiteral("table"));
  EXPECT_TRUE(messageFor(r).contains(QStringLiteral("picture 2")));
  EXPECT_TRUE(messageFor(r).contains(QStringLiteral("table")));
}

TEST(DotDataFileRead, ExactlyTheLimitPasses) {
  const QByteArray base = handWritten(root("0", QString()));
  QByteArray exact = base;
  // Blanks after the root are allowed, unlike a comment there, which gives Broken. That makes them
  // a neutral filling up to the exact size.
  exact.append(QByteArray(kMaxBytes - base.size(), ' '));  // trailing blanks after the root
  ASSERT_EQ(exact.size(), kMaxBytes);
  EXPECT_EQ(read(exact, QStringLiteral("Knee"), 0).status, ReadStatus::Ok);
  // The limit is inclusive: kMaxBytes bytes pass and a single blank more gives TooLarge.
  exact.append(' ');
  EXPECT_EQ(read(exact, QStringLiteral("Knee"), 0).status, ReadStatus::TooLarge);
}
