#include "canvas/DotDataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>

#include "common/BoundedInput.h"

namespace DotDataFile {

QString fileNameFor(const QString& folderName) {
  return QStringLiteral("dd_") + folderName + QStringLiteral(".xml");
}

QString formatFraction(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  const double scaled = value * 10000.0;
  if (std::fabs(scaled) >= 9.0e18) return QString::number(value, 'f', 0);
  const long long r = std::llround(scaled);
  const bool negative = r < 0;
  const unsigned long long a =
      negative ? 0ULL - static_cast<unsigned long long>(r) : static_cast<unsigned long long>(r);
  const unsigned long long whole = a / 10000ULL;
  unsigned long long frac = a % 10000ULL;
  QString text;
  if (negative) text += QLatin1Char('-');
  if (frac == 0) {
    text += QString::number(whole);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
  }
  if (whole != 0) text += QString::number(whole);
  QString digits = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
  while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  text += QLatin1Char('.') + digits;
  return text;
}

QString formatColor(const QColor& color) {
  return QStringLiteral("&h%1%2%3")
      .arg(color.red(), 2, 16, QLatin1Char('0'))
      .arg(color.green(), 2, 16, QLatin1Char('0'))
      .arg(color.blue(), 2, 16, QLatin1Char('0'))
      .toUpper()
      .replace(QStringLiteral("&H"), QStringLiteral("&h"));
}

double val(const QString& text, bool* ok) {
  const int n = text.size();
  int i = 0;
  while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  const int start = i;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  int digits = 0;
  while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i, ++digits;
  if (i < n && text[i] == QLatin1Char('.')) {
    ++i;
    while (i < n && text[i].unicode() < 128 && text[i].isDigit()) ++i, ++digits;
  }
  if (digits == 0) {
    if (ok) *ok = false;
    return 0;
  }
  int end = i;
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    int j = i + 1;
    if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) ++j;
    int expDigits = 0;
    while (j < n && text[j].unicode() < 128 && text[j].isDigit()) ++j, ++expDigits;
    if (expDigits > 0) end = j;
  }
  const QByteArray latin = text.mid(start, end - start).toLatin1();
  const double value = std::strtod(latin.constData(), nullptr);
  if (ok) {
    int rest = end;
    while (rest < n && text[rest].isSpace()) ++rest;
    *ok = rest == n && std::isfinite(value);
  }
  return value;
}

int wholeNumber(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (t <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(t);
}

qint64 wholeNumber64(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  bool exact = false;
  const qint64 plain = t.toLongLong(&exact, 10);
  // toLongLong takes blanks and a sign the number reader also takes; digits only otherwise.
  if (exact && !t.isEmpty() && (t[0].isDigit() || t[0] == QLatin1Char('-'))) {
    if (ok) *ok = true;
    return plain;
  }
  bool good = false;
  const double t0 = std::trunc(val(text, &good));
  // 2^63 is the first value out of range; doubles below it convert exactly.
  constexpr double kLimit = 9223372036854775808.0;
  good = good && t0 < kLimit && t0 >= -kLimit;
  if (ok) *ok = good;
  return good ? static_cast<qint64>(t0) : 0;
}

QColor colorFromString(const QString& text, bool* ok) {
  QString hex;
  if (text.size() == 6)
    hex = text;
  else if (text.size() == 8)
    hex = text.right(6);
  bool good = false;
  const uint rgb = hex.isEmpty() ? 0 : hex.toUInt(&good, 16);
  // toUInt accepts a sign or blanks; six hex digits are required.
  if (good) {
    for (QChar c : hex)
      if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1()))) good = false;
  }
  if (ok) *ok = good;
  if (!good) return QColor(Qt::black);
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

QString headerComment(const QString& folderName, const QDateTime& created) {
  QString name = folderName;
  while (name.contains(QStringLiteral("--")))
    name.replace(QStringLiteral("--"), QStringLiteral("- -"));
  return QStringLiteral("\nQuillfen Anatomy Software\nDot Data (dd_) File - Created: ") +
         created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
         QStringLiteral("\nFolder_Directory: ") + name + QStringLiteral("\n");
}

namespace {

// A character XML 1.0 can carry (surrogates only as whole pairs).
bool xmlSafe(const QString& s) {
  for (int i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c == 0x9 || c == 0xA || c == 0xD) continue;
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) return false;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 >= s.size() || !QChar::isLowSurrogate(s[i + 1].unicode())) return false;
      ++i;
      continue;
    }
    if (QChar::isLowSurrogate(c)) return false;
  }
  return true;
}

void element(QXmlStreamWriter& w, const char* name, const QString& text) {
  if (text.isEmpty()) {
    w.writeEmptyElement(QLatin1String(name));
  } else {
    w.writeStartElement(QLatin1String(name));
    // A carriage return written as itself would read back as a line feed.
    const QStringList parts = text.split(QLatin1Char('\r'));
    for (int i = 0; i < parts.size(); ++i) {
      if (i > 0) w.writeEntityReference(QStringLiteral("#13"));
      if (!parts[i].isEmpty()) w.writeCharacters(parts[i]);
    }
    w.writeEndElement();
  }
}

void element(QXmlStreamWriter& w, const char* name, qint64 value) {
  element(w, name, QString::number(value));
}

}  // namespace

bool write(const Document& doc, const QDateTime& created, QByteArray* out, QString* error) {
  auto bad = [&](const QString& what) {
    if (error) *error = what;
    return false;
  };
  if (!xmlSafe(doc.folderName)) return bad(QStringLiteral("folder name"));
  for (int i = 0; i < doc.pictures.size(); ++i) {
    const PictureRecord& p = doc.pictures[i];
    const QString where = QStringLiteral("picture %1").arg(i + 1);
    if (!xmlSafe(p.pictName) || !xmlSafe(p.pictCaption) || !xmlSafe(p.pictHead1) ||
        !xmlSafe(p.pictHead2))
      return bad(where);
    for (const DtxtRecord& t : p.labels)
      if (!xmlSafe(t.fontTxt) || !xmlSafe(t.content)) return bad(where);
  }

  QByteArray bytes;
  bytes.reserve(256 + doc.pictures.size() * 512);
  QXmlStreamWriter w(&bytes);
  w.setAutoFormatting(false);
  w.writeStartDocument();
  w.writeCharacters(QStringLiteral("\n"));
  w.writeComment(headerComment(doc.folderName, created));
  w.writeCharacters(QStringLiteral("\n"));
  w.writeStartElement(QStringLiteral("dotData"));
  element(w, "folderName", doc.folderName);
  element(w, "numOfPictures", static_cast<int>(doc.pictures.size()));
  for (int i = 0; i < doc.pictures.size(); ++i) {
    const PictureRecord& p = doc.pictures[i];
    w.writeStartElement(QStringLiteral("pictInfo"));
    element(w, "pictName", p.pictName);
    element(w, "pictItemNum", p.pictItemNum);
    element(w, "pictCaption", p.pictCaption);
    element(w, "pictHead1", p.pictHead1);
    element(w, "pictHead2", p.pictHead2);
    element(w, "pictConsecutiveNum", i + 1);
    w.writeStartElement(QStringLiteral("dotInfo"));
    element(w, "numOfDots", static_cast<int>(p.dots.size()));
    for (const DotRecord& d : p.dots) {
      w.writeStartElement(QStringLiteral("dot"));
      element(w, "center", d.center);
      element(w, "diaDot", d.diaDot);
      element(w, "idDot", qint64(d.idDot));
      element(w, "recordID", qint64(d.recordID));
      element(w, "relativeX", formatFraction(d.relativeX));
      element(w, "relativeY", formatFraction(d.relativeY));
      element(w, "table", d.table);
      w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("dtxtInfo"));
    element(w, "numOfDtxt", static_cast<int>(p.labels.size()));
    for (const DtxtRecord& t : p.labels) {
      w.writeStartElement(QStringLiteral("dtxt"));
      element(w, "widthTxt", t.widthTxt);
      element(w, "heightTxt", t.heightTxt);
      element(w, "fontTxt", t.fontTxt);
      element(w, "colorTxt", formatColor(t.colorTxt));
      element(w, "content", t.content);
      element(w, "relativeX", formatFraction(t.relativeX));
      element(w, "relativeY", formatFraction(t.relativeY));
      w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  if (w.hasError()) return bad(QStringLiteral("XML writer"));
  // writeEndDocument adds a line end after the root; nothing may follow the root.
  while (bytes.endsWith('\n')) bytes.chop(1);
  *out = bytes;
  return true;
}

namespace {

// Why a write of `needed` bytes to path failed, in words the user can act on.
QString whyNotWritten(const QString& path, const QSaveFile& file, qint64 needed) {
  const QFileInfo info(path);
  const QString folder = info.absolutePath();
  if (info.isDir()) return path + QStringLiteral(" is a folder");
  if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) != 0)
    return QStringLiteral("the folder ") + folder + QStringLiteral(" cannot be written");
  const QStorageInfo storage(folder);
  if (file.error() == QFileDevice::ResourceError ||
      (storage.isValid() && storage.bytesAvailable() < needed))
    return QStringLiteral("the disk that holds ") + folder + QStringLiteral(" is full");
  return path + QStringLiteral(" cannot be written (") + file.errorString() + QStringLiteral(")");
}

}  // namespace

SaveStatus saveFile(const QString& path, const Document& doc, const QDateTime& created,
                    QString* detail, QByteArray* written) {
  QByteArray bytes;
  QString bad;
  if (!write(doc, created, &bytes, &bad)) {
    if (detail) *detail = bad;
    return SaveStatus::BadText;
  }
  if (bytes.size() > kMaxBytes) {
    if (detail) *detail = QString::number(bytes.size());
    return SaveStatus::TooLarge;
  }
  // The saver would write to a link's target; looked at again just before the commit, since a
  // link put there meanwhile would otherwise be followed. Once committed, the new file takes
  // the name's place, whatever is there.
  if (BoundedInput::isSymbolicLink(path)) return SaveStatus::Link;
  QSaveFile file(path);
  const bool ready =
      file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size();
  if (ready && BoundedInput::isSymbolicLink(path)) {
    file.cancelWriting();
    return SaveStatus::Link;
  }
  if (!ready || !file.commit()) {
    if (detail) *detail = whyNotWritten(path, file, bytes.size());
    return SaveStatus::WriteFailed;
  }
  if (written) *written = std::move(bytes);
  return SaveStatus::Ok;
}

// ---------------------------------------------------------------- reading

namespace {

// The reader walks nodes by position, as the file's layout is defined by position.
struct Node {
  enum Kind { Element, Text, Comment, Other } kind = Element;
  QString name;
  QString text;  // Text node's characters
  std::vector<std::unique_ptr<Node>> children;

  const Node* child(size_t i) const { return i < children.size() ? children[i].get() : nullptr; }
  const Node* last() const { return children.empty() ? nullptr : children.back().get(); }
  // The value of the first child when it is a text node; null when there is none.
  const QString* value() const {
    const Node* c = child(0);
    return (c && c->kind == Text) ? &c->text : nullptr;
  }
};

struct ParseOutcome {
  bool ok = false;
  std::unique_ptr<Node> document;
};

ParseOutcome parse(const QByteArray& bytes) {
  ParseOutcome out;
  auto doc = std::make_unique<Node>();
  std::vector<Node*> stack{doc.get()};
  QXmlStreamReader r(bytes);
  // The stack holds the document too: depth is its size less one.
  while (!r.atEnd()) {
    const auto token = r.readNext();
    Node* top = stack.back();
    switch (token) {
      case QXmlStreamReader::DTD:
        return out;  // no DOCTYPE: no entity tricks
      case QXmlStreamReader::StartElement: {
        // Deeper than the layout ever nests: refused before the tree grows any deeper, so
        // nothing built or torn down follows the file's depth.
        if (static_cast<int>(stack.size()) > kMaxDepth) return out;
        // Blanks before a first child element were layout, not a value.
        if (top->children.size() == 1 && top->children[0]->kind == Node::Text &&
            top->children[0]->text.trimmed().isEmpty())
          top->children.clear();
        auto n = std::make_unique<Node>();
        n->name = r.name().toString();
        Node* raw = n.get();
        top->children.push_back(std::move(n));
        stack.push_back(raw);
        break;
      }
      case QXmlStreamReader::EndElement:
        stack.pop_back();
        break;
      case QXmlStreamReader::Characters: {
        // Blanks between elements are layout; blanks alone in an element are its value.
        if (r.isWhitespace() && (top == doc.get() || (!top->children.empty() &&
                                                      top->children.back()->kind != Node::Text)))
          break;
        if (!top->children.empty() && top->children.back()->kind == Node::Text) {
          top->children.back()->text += r.text();
        } else {
          auto n = std::make_unique<Node>();
          n->kind = Node::Text;
          n->text = r.text().toString();
          top->children.push_back(std::move(n));
        }
        break;
      }
      case QXmlStreamReader::Comment: {
        auto n = std::make_unique<Node>();
        n->kind = Node::Comment;
        top->children.push_back(std::move(n));
        break;
      }
      case QXmlStreamReader::ProcessingInstruction: {
        auto n = std::make_unique<Node>();
        n->kind = Node::Other;
        top->children.push_back(std::move(n));
        break;
      }
      case QXmlStreamReader::EntityReference:
        return out;
      default:
        break;
    }
  }
  if (r.hasError()) return out;
  out.ok = true;
  out.document = std::move(doc);
  return out;
}

// Reading stops at the first unusable element; the exception carries its name.
struct Missing {
  QString element;
};

const QString& requiredText(const Node* n, const char* name) {
  if (!n || n->kind != Node::Element) throw Missing{QLatin1String(name)};
  const QString* v = n->value();
  if (!v) throw Missing{QLatin1String(name)};
  return *v;
}

QString optionalText(const Node* n, const char* name) {
  if (!n || n->kind != Node::Element) throw Missing{QLatin1String(name)};
  const QString* v = n->value();
  return v ? *v : QString();
}

// True when the font name has more characters (code points, a surrogate pair counting once) than
// kMaxFontNameLength; looks at no more than twice that many UTF-16 units, however long the name.
bool fontNameTooLong(QStringView name) {
  if (name.size() <= kMaxFontNameLength) return false;
  if (name.size() > 2 * qsizetype(kMaxFontNameLength)) return true;
  qsizetype characters = 0;
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (i > 0 && name[i].isLowSurrogate() && name[i - 1].isHighSurrogate()) continue;
    ++characters;
  }
  return characters > kMaxFontNameLength;
}

double number(const Node* n, const char* name) {
  bool ok = false;
  const double v = val(requiredText(n, name), &ok);
  if (!ok) throw Missing{QLatin1String(name)};
  return v;
}

// A value the dots and labels cannot hold; the exception carries the element's name.
struct Unusable {
  QString element;
};

int whole(const Node* n, const char* name) { return wholeNumber(number(n, name)); }

// A whole number kept as read: one outside the int range is refused, not clamped.
int wholeKept(const Node* n, const char* name) {
  const double t = std::trunc(number(n, name));
  if (t > std::numeric_limits<int>::max() || t < std::numeric_limits<int>::min())
    throw Unusable{QLatin1String(name)};
  return static_cast<int>(t);
}

qint64 whole64(const Node* n, const char* name) {
  bool ok = false;
  const qint64 v = wholeNumber64(requiredText(n, name), &ok);
  if (!ok) {
    // No number at all is a missing value; a number out of range is unusable.
    bool isNumber = false;
    val(requiredText(n, name), &isNumber);
    if (isNumber) throw Unusable{QLatin1String(name)};
    throw Missing{QLatin1String(name)};
  }
  return v;
}

// A box side: kept as read, but a negative one is no box at all.
int boxSide(const Node* n, const char* name) {
  const int v = wholeKept(n, name);
  if (v < 0) throw Unusable{QLatin1String(name)};
  return v;
}

// Positions are kept as read (finite); only drawing bounds where they land.
double fraction(const Node* n, const char* name) { return number(n, name); }

// The sibling after a node within its parent.
struct Cursor {
  const Node* parent = nullptr;
  size_t index = 0;
  const Node* get() const { return parent ? parent->child(index) : nullptr; }
  Cursor next() const { return {parent, index + 1}; }
};

}  // namespace

ReadResult read(const QByteArray& bytes, const QString& folderName, int pictureCount) {
  ReadResult result;
  if (bytes.size() > kMaxBytes) {
    result.status = ReadStatus::TooLarge;
    return result;
  }
  const QString head = QString::fromUtf8(bytes.left(kHeaderWindow * 4)).left(kHeaderWindow);
  if (!head.contains(QStringLiteral("?xml")) || !head.contains(kMaker)) {
    result.status = ReadStatus::NotDotData;
    return result;
  }
  ParseOutcome parsed = parse(bytes);
  if (!parsed.ok) {
    result.status = ReadStatus::NotCleanXml;
    return result;
  }
  const Node* root = parsed.document->last();
  try {
    if (!root || root->kind != Node::Element) throw Missing{QStringLiteral("dotData")};
    const Cursor folderCur{root, 0};
    if (requiredText(folderCur.get(), "folderName") != folderName) {
      result.status = ReadStatus::FolderMismatch;
      return result;
    }
    const Cursor countCur = folderCur.next();
    const int count = whole(countCur.get(), "numOfPictures");
    if (count != pictureCount) {
      result.status = ReadStatus::CountMismatch;
      return result;
    }
    Document doc;
    doc.folderName = folderName;
    doc.pictures.resize(count);
    Cursor pictCur = countCur.next();
    for (int n = 0; n < count; ++n, pictCur = pictCur.next()) {
      result.failedPicture = n + 1;
      const Node* p = pictCur.get();
      if (!p || p->kind != Node::Element) throw Missing{QStringLiteral("pictInfo")};
      PictureRecord& rec = doc.pictures[n];
      // Name and item number are the writer's; the folder's own listing wins.
      rec.pictCaption = optionalText(p->child(2), "pictCaption");
      rec.pictHead1 = optionalText(p->child(3), "pictHead1");
      rec.pictHead2 = optionalText(p->child(4), "pictHead2");
      const Node* dotInfo = p->child(6);
      const Node* dtxtInfo = p->last();
      if (!dotInfo || dotInfo->kind != Node::Element) throw Missing{QStringLiteral("dotInfo")};
      if (!dtxtInfo || dtxtInfo->kind != Node::Element || p->children.size() < 8)
        throw Missing{QStringLiteral("dtxtInfo")};

      Cursor c{dotInfo, 0};
      const int dots = whole(c.get(), "numOfDots");
      if (dots > 0) rec.dots.reserve(std::min(dots, 100000));
      for (int j = 0; j < dots; ++j) {
        c = c.next();
        const Node* d = c.get();
        if (!d || d->kind != Node::Element) throw Missing{QStringLiteral("dot")};
        DotRecord dr;
        // center and idDot are not kept: the new dot works out its own.
        dr.center = whole(d->child(0), "center");
        dr.diaDot = wholeKept(d->child(1), "diaDot");  // the dot's own rules make it 5..101
        dr.idDot = whole(d->child(2), "idDot");
        dr.recordID = whole64(d->child(3), "recordID");
        dr.relativeX = fraction(d->child(4), "relativeX");
        dr.relativeY = fraction(d->child(5), "relativeY");
        dr.table = wholeKept(d->child(6), "table");
        rec.dots.append(dr);
      }

      Cursor t{dtxtInfo, 0};
      const int labels = whole(t.get(), "numOfDtxt");
      for (int j = 0; j < labels; ++j) {
        t = t.next();
        const Node* d = t.get();
        if (!d || d->kind != Node::Element) throw Missing{QStringLiteral("dtxt")};
        DtxtRecord tr;
        tr.widthTxt = boxSide(d->child(0), "widthTxt");
        tr.heightTxt = boxSide(d->child(1), "heightTxt");
        tr.fontTxt = optionalText(d->child(2), "fontTxt");
        // Measuring text in a font of so long a name stalls in the search for fallback fonts.
        if (fontNameTooLong(tr.fontTxt)) {
          tr.fontTxt = kDefaultFont;
          ++result.longFontNames;
        }
        bool colorOk = false;
        tr.colorText = requiredText(d->child(3), "colorTxt");
        tr.colorTxt = colorFromString(tr.colorText, &colorOk);
        if (!colorOk) ++result.badColors;
        tr.content = optionalText(d->child(4), "content");
        tr.relativeX = fraction(d->child(5), "relativeX");
        tr.relativeY = fraction(d->child(6), "relativeY");
        rec.labels.append(tr);
      }
    }
    result.failedPicture = 0;
    result.doc = std::move(doc);
    result.status = ReadStatus::Ok;
  } catch (const Missing& m) {
    result.status = ReadStatus::Broken;
    result.failedElement = m.element;
    result.doc = Document{};
  } catch (const Unusable& u) {
    result.status = ReadStatus::BadNumber;
    result.failedElement = u.element;
    result.doc = Document{};
  }
  return result;
}

namespace {
// Where a read stopped: "picture P, element E", or "element E" before the first picture.
QString failedPlace(const ReadResult& result) {
  if (result.failedPicture > 0)
    return QStringLiteral("picture %1, element %2")
        .arg(result.failedPicture)
        .arg(result.failedElement);
  return QStringLiteral("element %1").arg(result.failedElement);
}
}  // namespace

QString messageFor(const ReadResult& result) {
  switch (result.status) {
    case ReadStatus::Ok:
      return {};
    case ReadStatus::TooLarge:
      return kMsgTooLarge;
    case ReadStatus::NotDotData:
      return kMsgNotDotData;
    case ReadStatus::NotCleanXml:
      return kMsgNotCleanXml;
    case ReadStatus::FolderMismatch:
      return kMsgFolderMismatch;
    case ReadStatus::CountMismatch:
      return kMsgCountMismatch;
    case ReadStatus::BadNumber:
      return QStringLiteral(
                 "dd (dot data file) holds a number that cannot be used: %1. No dot "
                 "information was read.")
          .arg(failedPlace(result));
    case ReadStatus::Broken:
      return QStringLiteral("dd (dot data file) is incomplete: %1. No dot information was read.")
          .arg(failedPlace(result));
  }
  return {};
}

}  // namespace DotDataFile
