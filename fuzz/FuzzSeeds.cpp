// Writes the seed inputs of the harnesses through the system's own writers:
// SEEDS/dotdata (the dot-data writer), SEEDS/memory (the settings-memory writer) and
// SEEDS/help (the built-in help text). With a second folder, it also writes there the kept
// failing inputs too large to keep as files (REGRESSIONS/<harness>/).
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "FuzzSupport.h"
#include "app/ReadWriteMemory.h"
#include "canvas/DotDataFile.h"
#include "help/Help.h"

namespace {

bool put(const QString& path, const QByteArray& bytes) {
  if (FuzzSupport::writeFile(path, bytes)) return true;
  QTextStream(stderr) << "Cannot write " << path << "\n";
  return false;
}

// Three pictures of the series the dot-data harness opens: dots, labels, texts with marks.
QList<DotDataFile::Document> dotDocuments() {
  using namespace DotDataFile;
  Document plain;
  plain.folderName = QStringLiteral("FuzzSeries");
  for (int n = 1; n <= 3; ++n) {
    PictureRecord p;
    p.pictName = QString("%1.png").arg(n);
    p.pictItemNum = n;
    plain.pictures.append(p);
  }
  Document full = plain;
  full.pictures[0].pictCaption = QStringLiteral("Sagittal <cut> & more");
  full.pictures[0].pictHead1 = QStringLiteral("Knee");
  full.pictures[0].dots.append({19, 37, 12, 1001, 0.25, 0.3333333, 13});
  full.pictures[0].dots.append({5, 9, 13, 4294967296LL, 1.0, 0.0, 7});
  full.pictures[1].labels.append({60,
                                  15,
                                  QStringLiteral("System"),
                                  QColor(0xCC, 0x66, 0x00),
                                  QStringLiteral("Femur\r\nline two"),
                                  0.5,
                                  0.125,
                                  {}});
  full.pictures[2].pictHead2 = QStringLiteral("大腿骨  ");
  full.pictures[2].dots.append({1, 101, 3, 7, 0.9999, 0.0001, 1});
  full.pictures[2].labels.append({4096, 1, QString(), Qt::white, QStringLiteral(" "), 0, 1, {}});
  return {plain, full};
}

bool writeDotData(const QString& dir) {
  const QList<DotDataFile::Document> docs = dotDocuments();
  for (int i = 0; i < docs.size(); ++i) {
    QByteArray bytes;
    QString error;
    if (!DotDataFile::write(docs[i], QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), &bytes, &error))
      return false;
    if (!put(dir + QString("/seed%1.xml").arg(i + 1), bytes)) return false;
  }
  return true;
}

// The first seed of a harness, or empty when it is missing.
QByteArray firstSeed(const QString& dir) {
  QFile file(dir + "/seed1.xml");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeMemory(const QString& dir) {
  // Histories of none, a few and many uses, each saved by the memory's own writer.
  const QList<QList<std::pair<qint64, qint64>>> histories = {
      {}, {{7, 14000000}, {7, 14000100}, {12, 14000050}}, [] {
        QList<std::pair<qint64, qint64>> rows;
        for (qint64 k = 0; k < 40; ++k) rows.append({1 + k % 9, 14000000 - 500 * k});
        return rows;
      }()};
  for (int i = 0; i < histories.size(); ++i) {
    ReadWriteMemory memory;
    if (!memory.CreateMemory() && memory.xmlMemoryFile.isEmpty()) return false;
    memory.languageChosen = i % 4;
    memory.seriesWhen = Int2Array();
    for (const auto& [series, when] : histories[i]) memory.seriesWhen.append(series, when);
    memory.saveMemory();
    QFile saved(memory.xmlMemoryFile);
    if (!saved.open(QIODevice::ReadOnly)) return false;
    if (!put(dir + QString("/seed%1.xml").arg(i + 1), saved.readAll())) return false;
    saved.close();
    QFile::remove(memory.xmlMemoryFile);
  }
  return true;
}

bool writeHelp(const QString& dir) {
  const QString text = Help::HELP_TEXT();
  if (text.isEmpty()) return false;
  // The whole text, and each record alone (small seeds mutate faster).
  if (!put(dir + "/seed0.txt", text.toUtf8())) return false;
  const QStringList records = text.split(QStringLiteral("<#CR>"), Qt::SkipEmptyParts);
  for (int i = 0; i < records.size(); ++i)
    if (!records[i].trimmed().isEmpty() &&
        !put(dir + QString("/seed%1.txt").arg(i + 1), (records[i].trimmed() + "<#CR>").toUtf8()))
      return false;
  return true;
}

// A written file with 100,000 nested elements put just inside its root: about 700 KB, within
// each reader's size cap, so only the depth limit refuses it. Both readers once failed on it.
// Made here at each run rather than kept as files, for their size.
bool writeDeepNest(const QString& seeds, const QString& dir, const QByteArray& rootTag) {
  QByteArray bytes = firstSeed(seeds);
  const qsizetype at = bytes.indexOf(rootTag);
  if (at < 0) return false;
  constexpr int kLevels = 100000;
  QByteArray nest;
  nest.reserve(kLevels * 7);
  for (int i = 0; i < kLevels; ++i) nest += "<a>";
  for (int i = 0; i < kLevels; ++i) nest += "</a>";
  bytes.insert(at + rootTag.size(), nest);
  return put(dir + "/deep-nest.xml", bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    QTextStream(stderr) << "usage: fuzz_seeds SEEDS [REGRESSIONS]\n";
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString regressions = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
  FuzzSupport::init(&argc, &argv);
  bool ok = true;
  for (const auto& [name, writer] :
       {std::pair{"dotdata", &writeDotData}, {"memory", &writeMemory}, {"help", &writeHelp}}) {
    const QString dir = out + "/" + name;
    ok = QDir().mkpath(dir) && writer(dir) && ok;
    if (!ok) QTextStream(stderr) << "The seeds of " << name << " could not be written\n";
  }
  if (!regressions.isEmpty()) {
    for (const auto& [name, rootTag] :
         {std::pair{"dotdata", QByteArray("<dotData>")}, {"memory", QByteArray("<memory>")}}) {
      const QString dir = regressions + "/" + name;
      if (!QDir().mkpath(dir) || !writeDeepNest(out + "/" + name, dir, rootTag)) {
        QTextStream(stderr) << "The kept inputs of " << name << " could not be written\n";
        ok = false;
      }
    }
  }
  return ok ? 0 : 1;
}
