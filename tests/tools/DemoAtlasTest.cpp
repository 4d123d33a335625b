// The demo atlas as make_demo_atlas writes it: the file format every reader relies on, the
// content the viewer's features need, and the same atlas on every run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "GeneratorPlan.h"
#include "ShownDots.h"
#include "canvas/AnaCanvas.h"
#include "canvas/DotDataFile.h"
#include "canvas/Dtxt.h"
#include "canvas/PaneGeometry.h"
#include "canvas/PictInfo.h"
#include "canvas/PictureCache.h"
#include "canvas/SeriesOrder.h"
#include "database/AtlasSchema.h"
#include "database/DatabaseMethods.h"
#include "database/oneAnaObjRecord.h"
#include "support/TestSupport.h"

namespace {

int runGenerator(const QStringList& args, QString* output = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(TestSupport::demoAtlasGenerator(), args);
  if (!p.waitForStarted(10000)) return -100;
  p.waitForFinished(600000);
  if (output) *output = QString::fromUtf8(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -200;
}

// A read-only side connection to a generated atlas.
class AtlasReader {
 public:
  explicit AtlasReader(const QString& file) : name_("atlas_reader_" + QString::number(++count_)) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
    db.setDatabaseName(file);
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
  }
  ~AtlasReader() {
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
  }
  QList<QVariantList> rows(const QString& sql) const {
    QSqlQuery q(QSqlDatabase::database(name_));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    QList<QVariantList> out;
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
      out << row;
    }
    return out;
  }
  QStringList column(const QString& sql) const {
    QStringList out;
    for (const QVariantList& r : rows(sql)) out << r.value(0).toString();
    return out;
  }
  qint64 number(const QString& sql) const {
    const QList<QVariantList> r = rows(sql);
    return r.isEmpty() ? -1 : r[0].value(0).toLongLong();
  }

 private:
  QString name_;
  static inline int count_ = 0;
};

QStringList picturesIn(const QString& folder) {
  return QDir(folder).entryList({"*.png", "*.jpg", "*.jpeg"}, QDir::Files, QDir::Name);
}

// One atlas per build of the generator, shared by the test processes (each test runs in a
// process of its own): made once under a lock beside the test program, then only read.
class DemoAtlas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QString why;
    folder_ = new QString(TestSupport::demoAtlas(&why));
    output_ = new QString(why);
    exitCode_ = folder_->isEmpty() ? 1 : 0;
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete output_;
  }
  void SetUp() override { ASSERT_EQ(exitCode_, 0) << output_->toStdString(); }
  static QString out() { return *folder_; }
  static QString dbFile() { return QDir(out()).filePath("ZorData.sqlite"); }
  static QDir images() { return QDir(QDir(out()).filePath("Rar_Azodav")); }
  static QStringList seriesNames() {
    return images().entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }
  // Each object's preferred English name, by its id.
  static QHash<qint64, QString> objectNames() {
    AtlasReader db(dbFile());
    QHash<qint64, QString> names;
    for (const QVariantList& r : db.rows("SELECT uID, uEnglishPreferOnly FROM Universal"))
      names.insert(r[0].toLongLong(), r[1].toString());
    return names;
  }
  // A series as the viewer reads it: its pictures in their order, and what its dot-data file holds
  // for each, the file's pictures being the folder's in that order; none where the file cannot be
  // read so (a failure is added).
  struct SeriesRead {
    SeriesOrder::Listing listing;
    QList<DotDataFile::PictureRecord> pictures;
  };
  static SeriesRead readSeries(const QString& series) {
    SeriesRead r;
    const QString folder = images().filePath(series);
    r.listing = SeriesOrder::order(folder);
    QFile file(QDir(folder).filePath(DotDataFile::fileNameFor(series)));
    if (!file.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << series.toStdString() << ": no dot-data file";
      return r;
    }
    const DotDataFile::ReadResult read =
        DotDataFile::read(file.readAll(), series, int(r.listing.pictures.size()));
    if (read.status != DotDataFile::ReadStatus::Ok ||
        read.doc.pictures.size() != r.listing.pictures.size()) {
      ADD_FAILURE() << series.toStdString() << ": the dot-data file does not read whole";
      return r;
    }
    r.pictures = read.doc.pictures;
    return r;
  }

  static inline QString* folder_ = nullptr;
  static inline QString* output_ = nullptr;
  static inline int exitCode_ = -1;
};

QMap<QString, QByteArray> digest(const QString& root) {
  QMap<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith("/made")) continue;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    files.insert(QDir(root).relativeFilePath(path),
                 QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
  }
  return files;
}

// Relative luminance and contrast ratio as the WCAG define them.
double luminance(QRgb c) {
  const auto linear = [](int v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean colour of a picture's 32-bit pixels within a box, clipped to the picture.
QRgb meanWithin(const QImage& picture, const QRect& box) {
  const QRect r = box & picture.rect();
  double red = 0, green = 0, blue = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      red += qRed(line[x]);
      green += qGreen(line[x]);
      blue += qBlue(line[x]);
    }
  }
  const double n = std::max<qint64>(1, qint64(r.width()) * r.height());
  return qRgb(qRound(red / n), qRound(green / n), qRound(blue / n));
}

// The ink of a label as the pane draws it over a ground: a little of the ground shows through.
QRgb inkOver(const QColor& ink, QRgb ground) {
  const double a = Dtxt::kInkAlpha / 255.0;
  return qRgb(qRound(ink.red() * a + qRed(ground) * (1 - a)),
              qRound(ink.green() * a + qGreen(ground) * (1 - a)),
              qRound(ink.blue() * a + qBlue(ground) * (1 - a)));
}

// The strip of a box where a label's ink stands out least: the box cut from its left side into
// strips 3 pixels wide (the last one what remains) and as tall as the box, each strip's ground the
// mean of the shown pixels under it. A label that lies across two grounds is judged by the one
// it reads worst on, not by their mean.
struct WorstStrip {
  double ratio = 21;
  QRgb ground = 0;
  int x = 0;  // the strip's left side in the pane
};
WorstStrip worstStrip(const QImage& picture, const QRect& box, const QColor& ink) {
  WorstStrip worst;
  for (int x = box.left(); x <= box.right(); x += 3) {
    const QRect strip(x, box.top(), std::min(3, box.right() + 1 - x), box.height());
    const QRgb ground = meanWithin(picture, strip);
    const double ratio = contrast(inkOver(ink, ground), ground);
    if (ratio < worst.ratio) worst = {ratio, ground, x};
  }
  return worst;
}

}  // namespace

TEST_F(DemoAtlas, TablesAndColumnsAsTheReadersExpect) {
  AtlasReader db(dbFile());
  EXPECT_EQ(db.column("PRAGMA table_info(FolderInfo)").size(), 12);
  QStringList folderColumns, universalColumns;
  for (const QVariantList& r : db.rows("PRAGMA table_info(FolderInfo)"))
    folderColumns << r[1].toString();
  for (const QVariantList& r : db.rows("PRAGMA table_info(Universal)"))
    universalColumns << r[1].toString();
  EXPECT_EQ(folderColumns,
            QStringList({"fdID", "fdName", "fdTitle", "fdNumImg", "fdUp", "fdDn", "fdType",
                         "fdOrientation", "fdDate", "fdDesc", "fd_ppID", "fd_piID"}));
  ASSERT_EQ(universalColumns.size(), 28);
  EXPECT_EQ(universalColumns.mid(0, 2), QStringList({"uID", "u48"}));
  for (const QString& table : AtlasSchema::tableNames()) {
    QStringList columns;
    for (const QVariantList& r : db.rows("PRAGMA table_info(" + table + ")"))
      columns << r[1].toString();
    QStringList expected = AtlasSchema::columnsOf(table);
    std::sort(columns.begin(), columns.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(columns, expected) << table.toStdString();
  }
  // Only the eight tables the system reads; no legacy per-category tables.
  QStringList tables = db.column("SELECT name FROM sqlite_master WHERE type = 'table'");
  std::sort(tables.begin(), tables.end());
  QStringList expected = AtlasSchema::tableNames();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(tables, expected);
  EXPECT_EQ(db.column("PRAGMA journal_mode"), QStringList({"delete"}));
  // Ids are the rowid, so a lookup by id never scans.
  for (const QVariantList& r : db.rows("PRAGMA table_info(Universal)"))
    if (r[1] == "uID") {
      EXPECT_EQ(r[5].toInt(), 1);
    }
}

TEST_F(DemoAtlas, ValuesHaveTheirTypesAndEveryLinkLands) {
  AtlasReader db(dbFile());
  const QStringList typeChecks = {
      "SELECT count(*) FROM FolderInfo WHERE typeof(fdID) || typeof(fdNumImg) || typeof(fdUp) || "
      "typeof(fdDn) || typeof(fdType) || typeof(fdOrientation) || typeof(fd_ppID) || "
      "typeof(fd_piID) <> 'integerintegerintegerintegerintegerintegerintegerinteger'",
      "SELECT count(*) FROM Universal WHERE typeof(uID) || typeof(uUp) || typeof(uDn) || "
      "typeof(uType) || typeof(uRarity) <> 'integerintegerintegerintegerinteger'",
      "SELECT count(*) FROM Universal WHERE typeof(u48) <> 'text' OR u48 = ''",
  };
  for (const QString& sql : typeChecks) EXPECT_EQ(db.number(sql), 0) << sql.toStdString();
  const QStringList dangling = {
      "SELECT count(*) FROM FolderInfo WHERE fd_ppID NOT IN (SELECT ppID FROM ProvidePerson)",
      "SELECT count(*) FROM FolderInfo WHERE fd_piID NOT IN (SELECT piID FROM ProvideInstitution)",
      "SELECT count(*) FROM HisPerLink WHERE hpl_hpID NOT IN (SELECT hpID FROM HistoricalPerson)",
      "SELECT count(*) FROM HisPerLink WHERE hpl_obID NOT IN (SELECT uID FROM Universal)",
      "SELECT count(*) FROM ForLanLink WHERE fll_flID NOT IN (SELECT flID FROM ForeignLanguage)",
      "SELECT count(*) FROM ForLanLink WHERE fll_obID NOT IN (SELECT uID FROM Universal)",
      "SELECT count(*) FROM HistoricalPerson WHERE hpID NOT IN (SELECT hpl_hpID FROM HisPerLink)",
      "SELECT count(*) FROM ForeignLanguage WHERE flID NOT IN (SELECT fll_flID FROM ForLanLink)",
  };
  for (const QString& sql : dangling) EXPECT_EQ(db.number(sql), 0) << sql.toStdString();
}

TEST_F(DemoAtlas, ObjectsCoverCategoriesRaritiesLanguagesAndTheBody) {
  AtlasReader db(dbFile());
  EXPECT_GE(db.number("SELECT count(*) FROM Universal"), 200);
  EXPECT_EQ(db.column("SELECT DISTINCT uType FROM Universal ORDER BY uType"),
            QStringList({"7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"}));
  for (int type = 7; type <= 18; ++type)
    for (int rarity = 1; rarity <= 3; ++rarity)
      EXPECT_GT(db.number(QString("SELECT count(*) FROM Universal WHERE uType = %1 AND uRarity = "
                                  "%2")
                              .arg(type)
                              .arg(rarity)),
                rarity == 1 ? 5 : 0)
          << type << " " << rarity;
  // Short forms are cut to their sizes.
  EXPECT_EQ(db.number("SELECT count(*) FROM Universal WHERE length(u48) > 48 OR length(u24) > 24 "
                      "OR length(u16) > 16 OR length(u08) > 8 OR length(u03) > 2 OR "
                      "length(uSpa48) > 48 OR length(uSpa24) > 24 OR length(uJap48) > 48 OR "
                      "length(uFre48) > 48 OR length(uFre24) > 24"),
            0);
  EXPECT_GT(db.number("SELECT count(*) FROM Universal WHERE length(u48) > 24 AND u24 <> ''"), 0);
  // Labels fall back to English where a short form or a language is missing.
  EXPECT_GT(db.number("SELECT count(*) FROM Universal WHERE u24 = '' AND u48 <> ''"), 0);
  EXPECT_GT(db.number("SELECT count(*) FROM Universal WHERE uSpa24 = '' AND uJap = '' AND "
                      "uFre24 = ''"),
            0);
  EXPECT_GT(db.number("SELECT count(*) FROM Universal WHERE uJap <> '' AND uSpa24 <> '' AND "
                      "uFre24 <> ''"),
            200);
  // Synonyms after ";" and lists with "/".
  EXPECT_GT(db.number("SELECT count(*) FROM Universal WHERE uEnglish LIKE '%;%' AND "
                      "uEnglishAll LIKE '%/%'"),
            20);
  EXPECT_GT(db.number("SELECT count(*) FROM Universal WHERE uLatin LIKE '%;%' AND "
                      "uLatinAll LIKE '%/%'"),
            5);
  // Extents on the body scale (0-120) or running down the arm (130-190).
  EXPECT_EQ(db.number("SELECT count(*) FROM Universal WHERE uUp > uDn OR uUp < 0 OR uDn > 190 "
                      "OR (uUp > 120 AND uUp < 130) OR (uDn > 120 AND uDn < 130)"),
            0);
  EXPECT_GT(db.number("SELECT count(*) FROM Universal WHERE uUp >= 130"), 20);
  EXPECT_GT(db.number("SELECT count(*) FROM Universal WHERE uUp <= 40 AND uDn >= 130"), 5);
  EXPECT_GT(db.number("SELECT count(*) FROM Universal WHERE uDesc = ''"), 0);
}

TEST_F(DemoAtlas, ObjectsHaveNoneOneOrSeveralPersonsAndWords) {
  ASSERT_TRUE(DatabaseMethods::OpenDatabase(out()));
  AtlasReader db(dbFile());
  auto idOf = [&](const QString& english) {
    return db.number("SELECT uID FROM Universal WHERE uEnglishPreferOnly = '" + english + "'");
  };
  struct Case {
    const char* object;
    qint64 persons;
    qint64 words;
  };
  const Case cases[] = {{"Femur", 0, 0},    {"Auditory tube", 1, 0}, {"Inguinal ligament", 2, 0},
                        {"Clavicle", 0, 2}, {"Heart", 0, 4},         {"Liver", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    oneAnaObjRecord r;
    r.fillUp_Univ(idOf(c.object));
    EXPECT_EQ(r.aoEnglishPreferOnly, c.object);
    EXPECT_EQ(r.aoHisPer, c.persons);
    EXPECT_EQ(r.aoForLan, c.words);
  }
  EXPECT_TRUE(TestSupport::ui().messages.isEmpty());
  EXPECT_GT(db.number("SELECT count(*) FROM HistoricalPerson WHERE hpBio = ''"), 0);
  EXPECT_GT(db.number("SELECT count(*) FROM ForeignLanguage WHERE flNote = ''"), 0);
  // Providers: both names, one of them, neither.
  EXPECT_EQ(
      db.number("SELECT count(*) FROM ProvidePerson WHERE ppLast <> '' AND ppFirst <> ''") > 0 &&
          db.number("SELECT count(*) FROM ProvidePerson WHERE ppLast <> '' AND ppFirst = ''") > 0 &&
          db.number("SELECT count(*) FROM ProvidePerson WHERE ppLast = '' AND ppFirst <> ''") > 0 &&
          db.number("SELECT count(*) FROM ProvidePerson WHERE ppLast = '' AND ppFirst = ''") > 0,
      true);
  DatabaseMethods::CloseDatabase();
}

TEST_F(DemoAtlas, EverySeriesFolderHoldsItsPictures) {
  AtlasReader db(dbFile());
  const QDir images(QDir(out()).filePath("Rar_Azodav"));
  EXPECT_GT(images.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 29);
  const QList<QVariantList> series =
      db.rows("SELECT fdName, fdNumImg, fdType, fdOrientation, fdUp, fdDn FROM FolderInfo");
  EXPECT_GE(series.size(), 32);
  QSet<int> types, orientations;
  QSet<QString> names;
  int ninetyNine = 0, portrait = 0, landscape = 0, large = 0, pngs = 0, jpegs = 0;
  int minUp = 999, maxBodyDn = 0, maxArmDn = 0;
  for (const QVariantList& s : series) {
    const QString name = s[0].toString();
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(names.contains(name));
    names.insert(name);
    EXPECT_EQ(QDir(name).dirName(), name);  // a plain folder name
    const QStringList pictures = picturesIn(images.filePath(name));
    EXPECT_EQ(pictures.size(), s[1].toInt());
    EXPECT_GE(pictures.size(), 6);
    EXPECT_LE(pictures.size(), 99);
    ninetyNine += pictures.size() == 99;
    types.insert(s[2].toInt());
    orientations.insert(s[3].toInt());
    minUp = std::min(minUp, s[4].toInt());
    if (s[5].toInt() <= 120) maxBodyDn = std::max(maxBodyDn, s[5].toInt());
    if (s[4].toInt() >= 130) maxArmDn = std::max(maxArmDn, s[5].toInt());
    if (pictures.isEmpty()) continue;
    QImageReader reader(images.filePath(name + "/" + pictures.first()));
    const QSize size = reader.size();
    EXPECT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    if (size == QSize(2048, 2048)) {
      ++large;
    } else {
      EXPECT_GE(std::min(size.width(), size.height()), 512);
      EXPECT_LE(std::max(size.width(), size.height()), 1600);
    }
    portrait += size.height() > size.width();
    landscape += size.width() > size.height();
    pngs += reader.format() == "png";
    jpegs += reader.format() == "jpeg";
  }
  EXPECT_EQ(types, QSet<int>({0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(orientations, QSet<int>({0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(ninetyNine, 1);
  EXPECT_EQ(large, 1);
  EXPECT_GT(portrait, 0);
  EXPECT_GT(landscape, 0);
  EXPECT_GT(pngs, 0);
  EXPECT_GT(jpegs, 0);
  EXPECT_EQ(minUp, 0);
  EXPECT_EQ(maxBodyDn, 120);
  EXPECT_EQ(maxArmDn, 190);
}

// Every label reads well where the viewer draws it, in every room the generator places labels
// for (the main window at its design size with the margin names off and on, and a window showing
// the picture at its own size): the box the pane draws lies whole on the picture, clear of the
// title line drawn into it, of the picture's dots and of the leader lines of their names, and the
// label's ink has a contrast ratio of 4.5 or more (what the
// WCAG ask of body text) on every strip of the box 3 pixels wide, its ground the mean of the shown
// pixels under the strip: a label across two grounds must read on both.
TEST_F(DemoAtlas, EveryLabelReadsWellWhereThePaneDrawsIt) {
  const QList<PaneGeometry::Room> probe = GeneratorPlan::labelRooms(QSize(1024, 768));
  for (int labelStatus : {1, 3})
    EXPECT_TRUE(std::any_of(probe.begin(), probe.end(),
                            [&](const PaneGeometry::Room& r) {
                              return r.windowWidth == 800 && r.windowHeight == 650 &&
                                     r.labelStatus == labelStatus;
                            }))
        << "no room at the main window's design size with label status " << labelStatus;
  int labels = 0, faint = 0, cut = 0, onTitle = 0, onDot = 0, titled = 0;
  for (const QString& series : seriesNames()) {
    SCOPED_TRACE(series.toStdString());
    const SeriesRead read = readSeries(series);
    const SeriesOrder::Listing& listing = read.listing;
    const QRect titleLine = GeneratorPlan::titleLine(series);
    titled += !titleLine.isEmpty();
    for (qsizetype i = 0; i < read.pictures.size(); ++i) {
      const DotDataFile::PictureRecord& picture = read.pictures[i];
      if (picture.labels.isEmpty()) continue;
      const QString path = listing.pictures[i].path;
      SCOPED_TRACE(listing.pictures[i].name.toStdString());
      QList<bool> isFaint(picture.labels.size()), isCut(picture.labels.size()),
          isOnTitle(picture.labels.size()), isOnDot(picture.labels.size());
      QImageReader header(path);
      for (const PaneGeometry::Room& room : GeneratorPlan::labelRooms(header.size())) {
        // The picture as the pane shows it in this room, code 1 as a series opens.
        const PictureLoader::Shown shown = PictureLoader::make(path, 1, room);
        ASSERT_TRUE(shown.ok) << shown.error.toStdString();
        const QImage pixels = shown.scaled.convertToFormat(QImage::Format_RGB32);
        const int paneW = shown.fit.width, paneH = shown.fit.height;
        const QSize canvas = PaneGeometry::scaledPictSize(shown.stored, paneW, paneH);
        const QRect onPane = QRect(QPoint(0, 0), canvas) & QRect(0, 0, paneW, paneH);
        const auto toPane = [&](int x, int y) {
          return PaneGeometry::toPane(1, double(x) / shown.stored.width(),
                                      double(y) / shown.stored.height(), canvas.width(),
                                      canvas.height());
        };
        // The pixels the title line covers, from its first to its last.
        const QRect title =
            titleLine.isEmpty()
                ? QRect()
                : QRect(toPane(titleLine.left(), titleLine.top()),
                        toPane(titleLine.right() + 1, titleLine.bottom() + 1) - QPoint(1, 1));
        const ShownDots dots = shownDots(picture.dots, shown, room);
        // The labels as the viewer reads them from the file and places them on the pane.
        PictInfo store;
        for (const DotDataFile::DtxtRecord& t : picture.labels)
          store.appendDtxtWithThesePropertiesTo_aDtxtPI(t.widthTxt, t.heightTxt, t.fontTxt,
                                                        t.colorTxt, t.content, t.relativeX,
                                                        t.relativeY, paneW, paneH);
        ASSERT_EQ(store.aDtxtPI.size(), picture.labels.size());
        for (qsizetype k = 0; k < store.aDtxtPI.size(); ++k) {
          Dtxt& label = *store.aDtxtPI[k];
          const QPoint at = PaneGeometry::toPane(1, label.relativeX, label.relativeY, paneW, paneH);
          label.x = at.x();
          label.y = at.y();
          const QRect box = AnaCanvas::boxOf(label);
          const WorstStrip worst = worstStrip(pixels, box, label.txtColor);
          const std::string where =
              QString("\"%1\" in a room of %2 x %3, label status %4")
                  .arg(label.txtContent, QString::number(room.windowWidth),
                       QString::number(room.windowHeight), QString::number(room.labelStatus))
                  .toStdString();
          if (worst.ratio < 4.5) {
            isFaint[k] = true;
            ADD_FAILURE() << where << ": ink " << label.txtColor.name().toStdString() << " on "
                          << QColor(worst.ground).name().toStdString() << " in the strip "
                          << worst.x - box.left() << " px from the box's left, contrast "
                          << worst.ratio;
          }
          if (!onPane.contains(box)) {
            isCut[k] = true;
            ADD_FAILURE() << where << ": box " << box.x() << "," << box.y() << " " << box.width()
                          << " x " << box.height() << " off the picture of " << onPane.width()
                          << " x " << onPane.height();
          }
          const bool onADot = std::any_of(dots.boxes.begin(), dots.boxes.end(),
                                          [&box](const QRect& d) { return d.intersects(box); });
          const bool onALine = std::any_of(dots.lines.begin(), dots.lines.end(),
                                           [&box](const QLineF& l) { return crosses(l, box); });
          if (onADot || onALine) {
            isOnDot[k] = true;
            ADD_FAILURE() << where << ": box " << box.x() << "," << box.y() << " " << box.width()
                          << " x " << box.height() << " on " << (onADot ? "a dot" : "a line");
          }
          if (box.intersects(title)) {
            isOnTitle[k] = true;
            ADD_FAILURE() << where << ": box " << box.x() << "," << box.y() << " " << box.width()
                          << " x " << box.height() << " on the title line " << title.x() << ","
                          << title.y() << " " << title.width() << " x " << title.height();
          }
        }
      }
      labels += int(picture.labels.size());
      faint += int(isFaint.count(true));
      cut += int(isCut.count(true));
      onTitle += int(isOnTitle.count(true));
      onDot += int(isOnDot.count(true));
    }
  }
  EXPECT_GT(labels, 100);
  EXPECT_GT(titled, 10);
  EXPECT_EQ(faint + cut + onTitle + onDot, 0)
      << "of " << labels << " labels, " << faint << " with too little contrast, " << cut
      << " not whole on the picture, " << onTitle << " on the title line, " << onDot
      << " on a dot or a leader line";
}

// Every dot of every dot-data file, as the viewer reads it, marks what the picture draws under it:
// the picture's pixel the dot is shown on shows the dot's own object, as the generator's own
// drawing calls paint it there, not a shape drawn over it, not a bone's marrow or a lumen inside
// a ring, not the ground (where a picture adds its shapes up, as a radiograph does, an object
// shows wherever its paint is drawn, through what is drawn after it). And no two objects' dots
// lie at one place: none closer than 0.005 of the picture.
TEST_F(DemoAtlas, EveryDotLiesOnItsOwnObjectApartFromTheOthers) {
  const QHash<qint64, QString> names = objectNames();
  int dots = 0, offObject = 0, tooClose = 0;
  // The first picture of each kind of fault: a series and the objects in it.
  QStringList examples;
  QSet<QString> kinds;
  const auto note = [&](const QString& kind, const QString& what) {
    if (examples.size() < 40 && !kinds.contains(kind)) examples << what;
    kinds.insert(kind);
  };
  for (const QString& series : seriesNames()) {
    const SeriesRead read = readSeries(series);
    const SeriesOrder::Listing& listing = read.listing;
    for (qsizetype i = 0; i < read.pictures.size(); ++i) {
      const QList<DotDataFile::DotRecord>& onPicture = read.pictures[i].dots;
      if (onPicture.isEmpty()) continue;
      const QString where = series + "/" + listing.pictures[i].name;
      const QImage map = GeneratorPlan::objectMap(series, listing.pictures[i].name);
      ASSERT_FALSE(map.isNull()) << where.toStdString();
      ASSERT_EQ(map.size(), QImageReader(listing.pictures[i].path).size()) << where.toStdString();
      // Where the picture adds its shapes up, an object shows through what is drawn after it: its
      // map that shows it so, for each object whose dot the picture's map shows on another.
      QHash<qint64, QImage> through;
      for (const DotDataFile::DotRecord& d : onPicture) {
        ++dots;
        // The picture's pixel the dot is shown on, as the pane maps the file's place.
        const QPoint at =
            PaneGeometry::toPane(1, d.relativeX, d.relativeY, map.width(), map.height());
        const auto objectAt = [&at](const QImage& m) {
          return m.rect().contains(at) ? qint64(m.pixel(at) & 0xFFFFFF) : qint64(0);
        };
        const qint64 shown = objectAt(map);
        if (shown == d.recordID) continue;
        if (!through.contains(d.recordID))
          through.insert(d.recordID,
                         GeneratorPlan::objectMap(series, listing.pictures[i].name, d.recordID));
        if (objectAt(through.value(d.recordID)) != d.recordID) {
          ++offObject;
          const QString under = shown ? names.value(shown) : QStringLiteral("no object");
          note(series + "|" + names.value(d.recordID) + "|" + under,
               QString("%1: the dot of %2 at %3,%4 lies on %5")
                   .arg(where, names.value(d.recordID), QString::number(at.x()),
                        QString::number(at.y()), under));
        }
      }
      for (qsizetype a = 0; a < onPicture.size(); ++a)
        for (qsizetype b = a + 1; b < onPicture.size(); ++b) {
          const DotDataFile::DotRecord &one = onPicture[a], &other = onPicture[b];
          if (one.recordID == other.recordID) continue;
          const double apart =
              std::hypot(one.relativeX - other.relativeX, one.relativeY - other.relativeY);
          if (apart < 0.005) {
            ++tooClose;
            note(series + "|" + names.value(one.recordID) + "|" + names.value(other.recordID),
                 QString("%1: the dots of %2 and %3 lie %4 apart")
                     .arg(where, names.value(one.recordID), names.value(other.recordID))
                     .arg(apart));
          }
        }
    }
  }
  EXPECT_GT(dots, 3000);
  EXPECT_EQ(offObject + tooClose, 0)
      << "of " << dots << " dots, " << offObject << " not on their own object, " << tooClose
      << " pairs of two objects' dots closer than 0.005 of the picture; the first of each kind:\n"
      << examples.join("\n").toStdString();
}

// A picture with dots gives one to every structure it shows, while it has room for more (the
// generator gives a picture 24 at most): to every object whose own paint shows on it somewhere, as
// the generator's own drawing calls paint it; on a radiograph, through what is drawn after it.
// Only an object the picture draws nowhere, or hides whole under what is drawn over it, has none.
TEST_F(DemoAtlas, EveryObjectAPictureShowsHasItsDot) {
  const QHash<qint64, QString> names = objectNames();
  // The objects a map names anywhere.
  const auto objectsIn = [](const QImage& map) {
    QSet<qint64> objects;
    for (int y = 0; y < map.height(); ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(map.constScanLine(y));
      for (int x = 0; x < map.width(); ++x)
        if (x == 0 || line[x] != line[x - 1]) objects.insert(line[x] & 0xFFFFFF);
    }
    return objects;
  };
  int pictures = 0;
  QStringList missing;
  for (const QString& series : seriesNames()) {
    const SeriesRead read = readSeries(series);
    const SeriesOrder::Listing& listing = read.listing;
    for (qsizetype i = 0; i < read.pictures.size(); ++i) {
      const QList<DotDataFile::DotRecord>& onPicture = read.pictures[i].dots;
      if (onPicture.isEmpty() || onPicture.size() >= 24) continue;
      ++pictures;
      const QString& name = listing.pictures[i].name;
      QSet<qint64> dotted;
      for (const DotDataFile::DotRecord& d : onPicture) dotted.insert(d.recordID);
      const QSet<qint64> shown = objectsIn(GeneratorPlan::objectMap(series, name));
      for (qint64 object : GeneratorPlan::objectsOn(series, name)) {
        if (dotted.contains(object)) continue;
        if (shown.contains(object) ||
            objectsIn(GeneratorPlan::objectMap(series, name, object)).contains(object))
          missing << series + "/" + name + ": " + names.value(object);
      }
    }
  }
  EXPECT_GT(pictures, 400);
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << " objects shown without their dot:\n"
                                 << missing.mid(0, 40).join("\n").toStdString();
}

TEST_F(DemoAtlas, SameAtlasOnEveryRun) {
  QTemporaryDir again;
  ASSERT_EQ(runGenerator({again.path()}), 0);
  // A run over an existing atlas replaces it with the same files.
  ASSERT_EQ(runGenerator({again.path()}), 0);
  const auto first = digest(out());
  EXPECT_GT(first.size(), 300);
  EXPECT_TRUE(first.contains("ZorData.sqlite"));
  EXPECT_TRUE(first == digest(again.path()));
}

TEST(DemoAtlasGenerator, RefusesBadArguments) {
  QTemporaryDir dir;
  EXPECT_EQ(runGenerator({}), 2);
  EXPECT_EQ(runGenerator({dir.path(), dir.path()}), 2);
  QFile file(dir.filePath("plain_file"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QString output;
  EXPECT_EQ(runGenerator({file.fileName()}, &output), 1);
  EXPECT_TRUE(output.contains("make_demo_atlas:")) << output.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"plain_file"}));
}
