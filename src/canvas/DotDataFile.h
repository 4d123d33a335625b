#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The dot-data file of a series ("dd_" + folder name + ".xml"): its layout, its writer and
// its reader, on plain records so that neither side needs the image pane.
namespace DotDataFile {

// The reader refuses anything longer.
inline constexpr qint64 kMaxBytes = 800000;
// "?xml" and the maker's words must both lie within this many characters of the start.
inline constexpr int kHeaderWindow = 60;
inline const QString kMaker = QStringLiteral("Quillfen Anatomy");
// Elements nest at most this deep (dotData, pictInfo, dotInfo, dot, center); a deeper file is
// refused before any tree is built.
inline constexpr int kMaxDepth = 5;
// A label's font name of more characters (code points) than this, far longer than any family's,
// names no font: the label is read with kDefaultFont instead, and counted.
inline constexpr int kMaxFontNameLength = 256;
inline const QString kDefaultFont = QStringLiteral("System");

struct DotRecord {
  int center = 0;
  int diaDot = 0;
  qint64 idDot = 0;
  qint64 recordID = 0;
  double relativeX = 0;
  double relativeY = 0;
  int table = 0;
};

struct DtxtRecord {
  int widthTxt = 0;
  int heightTxt = 0;
  QString fontTxt;
  QColor colorTxt = Qt::black;
  QString content;
  double relativeX = 0;
  double relativeY = 0;
  QString colorText;  // the colour's text as read (empty when written from colorTxt)
};

struct PictureRecord {
  QString pictName;
  int pictItemNum = 0;
  QString pictCaption;
  QString pictHead1;
  QString pictHead2;
  QVector<DotRecord> dots;
  QVector<DtxtRecord> labels;
};

struct Document {
  QString folderName;
  QVector<PictureRecord> pictures;
};

// "dd_" + folder name + ".xml".
QString fileNameFor(const QString& folderName);

// Value texts.
// ".####": whole part only when not zero, at most four decimals, trailing zeros dropped;
// a value that rounds to a whole number is written as that number ("0", "1").
QString formatFraction(double value);
// "&h" + RRGGBB.
QString formatColor(const QColor& color);
// The plain, locale-independent number reader: leading blanks, sign, digits, point, digits,
// exponent; the longest valid prefix wins; no digits gives 0. ok (when given) tells whether
// the whole text (blanks around it aside) is one finite number.
double val(const QString& text, bool* ok = nullptr);
// Truncation toward zero, clamped to the int range.
int wholeNumber(double value);
// A whole number of 64 bits as the text holds it: plain digits are read exactly, any other
// number is truncated toward zero. ok is false when the text is no number or the value does
// not fit in 64 bits.
qint64 wholeNumber64(const QString& text, bool* ok);
// Six hex digits, or the last six of eight characters; ok false (and black) otherwise.
QColor colorFromString(const QString& text, bool* ok);

// The header comment's text, with "--" (which XML forbids there) spread apart.
QString headerComment(const QString& folderName, const QDateTime& created);

// The whole file. Returns false (and why in *error) when a text holds a character that XML
// cannot carry; nothing is produced then.
bool write(const Document& doc, const QDateTime& created, QByteArray* out, QString* error);

enum class SaveStatus { Ok, BadText, TooLarge, Link, WriteFailed };

// Writes the file atomically: a file the reader would refuse (over kMaxBytes, or a text XML
// cannot carry) is not written, and a failed write leaves the old file whole. A symbolic link
// at path is never written through: it is refused (Link) and its target stays as it was.
// *detail tells which text was bad, the size that was too large, or why the write failed (the
// path is a folder, its folder cannot be written, the disk is full); *written gets the bytes
// written.
SaveStatus saveFile(const QString& path, const Document& doc, const QDateTime& created,
                    QString* detail = nullptr, QByteArray* written = nullptr);

enum class ReadStatus {
  Ok,
  TooLarge,        // over kMaxBytes
  NotDotData,      // header test failed
  NotCleanXml,     // does not parse, holds a DOCTYPE, or nests deeper than kMaxDepth
  FolderMismatch,  // folderName differs from the folder
  CountMismatch,   // numOfPictures differs from the pictures of the folder
  Broken,          // a missing element or an unusable value; see failedPicture/failedElement
  BadNumber,       // a number the dots and labels cannot hold; see failedPicture/failedElement
};

struct ReadResult {
  ReadStatus status = ReadStatus::Broken;
  Document doc;           // complete only when status is Ok
  int failedPicture = 0;  // 1-based picture of a Broken or BadNumber file, 0 at document level
  QString failedElement;  // the element that was missing or unusable
  int badColors = 0;      // colour texts read as black
  int longFontNames = 0;  // font names over kMaxFontNameLength, read as kDefaultFont
};

// Reads and checks the whole text; nothing is partial: doc is filled only on Ok.
ReadResult read(const QByteArray& bytes, const QString& folderName, int pictureCount);

// Message texts of the reader and the writer.
QString messageFor(const ReadResult& result);
inline const QString kMsgNilItem =
    QStringLiteral("getDotDtxtDataFromXML_File was passed a nil folder item");
inline const QString kMsgTooLarge = QStringLiteral(
    "Dot data should be contained in a file smaller than the one you have selected.");
inline const QString kMsgNotDotData = QStringLiteral(
    "You can only open a dd (dot data file) which is an xml document usually to be found in "
    "the folder with its pictures.");
inline const QString kMsgNotCleanXml =
    QStringLiteral("The file you opened is somehow not recognized as a clean XML file");
inline const QString kMsgFolderMismatch =
    QStringLiteral("dd (dot data file) does not match the folder that it is in.");
inline const QString kMsgCountMismatch = QStringLiteral(
    "dd (dot data file) does not contain the same number of pictures as the folder. No dot "
    "information will be shown.");
inline const QString kMsgDotmender = QStringLiteral(
    "Use Dotmender Utility. Save the current XML file and give it the name old_[currentName]. "
    "Take it out of the folder and create a new XML document (Save XML) that will "
    "have no dot information but will have the correct number of pictures and the names of "
    "the pictures. The Dotmender Utility will take the "
    "two XML documents and from the old one extract the dot information and place it in the "
    "new XML document. "
    "This is based on the name of the individual picture. If the name is the same, the data "
    "from the old XML document will be inserted into the new. ");
inline const QString kMsgUnreadable = QStringLiteral("dd (dot data file) could not be read.");
inline const QString kMsgBadColor =
    QStringLiteral("rcColorFromString passed an incorrect parameter");
inline const QString kMsgLongFontName = QStringLiteral(
    "dd (dot data file) gives a label a font name longer than any font's name. Such labels are "
    "shown in the System font.");

}  // namespace DotDataFile
