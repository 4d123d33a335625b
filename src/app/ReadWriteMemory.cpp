/*
 * Loads, thins, ranks and saves the history of opened series together with the interface language.
 * Construction finds the file, reads it and trims it; each later use goes through
 * AddTo_seriesWhen, which appends to seriesWhen, then has calcScore rebuild score and bestInOrder
 * rebuild bestRecent. That order matters, as each step works on the result of the one before. The
 * passes also sort the shared tables in place, so a row number is good only until the next sort or
 * removal. saveMemory and readMemory must agree on the position of each element in the file.
 */
#include "app/ReadWriteMemory.h"

#include <QAction>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <array>

#include "app/MainMenuBar.h"
#include "common/BoundedInput.h"
#include "common/ErrorHandling.h"
#include "common/GeneralMethods.h"
#include "common/ReturnString.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemLog.h"
#include "platform/UiServices.h"

namespace {
const QString kClass = QStringLiteral("ReadWriteMemory");

// The children that count for the positional reader: elements and comments, in order.
QList<QDomNode> counted(const QDomNode& node) {
  // Text nodes are left out, so indentation and line breaks do not shift the positions.
  QList<QDomNode> result;
  for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
    if (child.isElement() || child.isComment()) result.append(child);
  return result;
}

// QDom hands back null nodes for missing children without complaint; throwing here makes a short
// file fail at once instead of being read as empty values.
QDomNode child(const QDomNode& node, qsizetype k) {
  const QList<QDomNode> kids = counted(node);
  if (k >= kids.size()) throw XmlException(QString("Node %1 is missing.").arg(k));
  return kids[k];
}

// The value of the node's first child, which must be a whole number of zero or more.
qint64 numberIn(const QDomNode& node) {
  const QDomNode first = node.firstChild();
  if (first.isNull()) throw XmlException("A number is missing.");
  const QString text = first.nodeValue().trimmed();
  // Eighteen digits fit in a qint64, so the conversion below cannot overflow. " 42 " is accepted
  // after trimming, while "-5", "+5" and "4.2" are refused.
  const bool digitsOnly =
      !text.isEmpty() && text.size() <= 18 &&
      std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
  if (!digitsOnly) throw XmlException("Not a whole number: " + text);
  return text.toLongLong();
}

QDomElement numberElement(QDomDocument& doc, const QString& name, qint64 value) {
  QDomElement element = doc.createElement(name);
  element.appendChild(doc.createTextNode(QString::number(value)));
  return element;
}
}  // namespace

ReadWriteMemory::ReadWriteMemory() {
  try {
    seriesWhen = Int2Array();
    score = Int3Array();
    languageChosen = 0;
    // With no file yet, the tables stay empty and the language stays 0, but the path is already
    // set for a later save.
    if (!CreateMemory()) return;
    readMemory();
    trimOld();
  } catch (RuntimeException&) {
    ErrorHandling::StarCatchSecond(kClass, "Constructor");
  }
}

// The index is the number stored in the file and differs from the order of the language menu,
// which lists French before Japanese. Renumbering would change the meaning of files already saved.
// An empty result is how readMemory recognises an unknown language.
QString ReadWriteMemory::languageOwnName(qint64 index) {
  switch (index) {
    case 0:
      return QStringLiteral("English");
    case 1:
      return QStringLiteral("Español");
    case 2:
      return QStringLiteral("日本語");
    case 3:
      return QStringLiteral("Français");
    default:
      return {};
  }
}

QString ReadWriteMemory::rFolderDivEvazud() {
  try {
    const QString identifier = QString::fromLatin1(SpecialFolders::kAppIdentifier);
    const QString base = SpecialFolders::applicationSupport();
    // No data location, or a relative one, gives no folder rather than one beside the process.
    if (base.isEmpty() || QDir::isRelativePath(base)) {
      UiServices::instance().messageBox(
          "ReadWriteMemory rFolderDivEvazud has a problem that I did not anticipate. The "
          "folder " +
          identifier + " is nil: Something is really wrong");
      return {};
    }
    const QString folder = base + "/" + identifier;
    QDir().mkpath(folder);
    // The folder is tested itself, as that also shows a plain file standing under the same name.
    if (!QFileInfo(folder).isDir())
      UiServices::instance().messageBox(
          "ReadWriteMemory rFolderDivEvazud has a problem that I did not anticipate. The "
          "folder " +
          identifier + " does not exist after I created it.");
    return folder;
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls(kClass, "rFolderDivEvazud"));
    return {};
  }
}

bool ReadWriteMemory::CreateMemory() {
  try {
    const QString folder = rFolderDivEvazud();
    if (folder.isEmpty()) throw NilObjectException("There is no support folder.");
    // Set before the existence test, since saveMemory needs the path to create the file the first
    // time.
    xmlMemoryFile = folder + "/" + kFileName;
    return QFileInfo::exists(xmlMemoryFile);
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls(kClass, "CreateMemory"));
    return false;
  }
}

void ReadWriteMemory::saveMemory() {
  try {
    if (xmlMemoryFile.isEmpty()) throw NilObjectException("There is no memory file.");
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction("xml", R"(version="1.0" encoding="UTF-8")"));
    // This comment stands outside the root element, so it does not count in the positions that
    // readMemory uses.
    doc.appendChild(doc.createComment(
        EOL + "DivEvazud settings memory" + EOL +
        "The interface language and the times at which image series were opened." + EOL +
        "Written by DivEvazud when it quits and read when it starts." + EOL +
        "The reader goes by the position of each element, not by its name." + EOL +
        "Times are whole minutes since 2000-01-01 00:00 local time." + EOL +
        "Edit by hand only with DivEvazud closed." + EOL));

    QDomElement memory = doc.createElement("memory");
    doc.appendChild(memory);
    // This one is inside the root and takes position 0; daysSince2010, language and seriesWhenData
    // follow as 1, 2 and 3. Removing it or adding an element before them would shift what the
    // reader finds.
    memory.appendChild(doc.createComment(
        "DivEvazud memoryXML_Node" + EOL + "Date Saved (American): " + ReturnString::rsNowMoDyYr() +
        EOL + "Date Saved (International): " + ReturnString::rsAlphaDateTime(6) + EOL +
        "Time Saved: " + ReturnString::rsAlphaTime() + EOL));
    memory.appendChild(numberElement(doc, "daysSince2010", GeneralMethods::riDaysSince2010()));
    memory.appendChild(numberElement(doc, "language", languageChosen));

    QDomElement data = doc.createElement("seriesWhenData");
    memory.appendChild(data);
    const qint64 last = seriesWhen.uBound();
    // uBound() is the last index, -1 for an empty table, so the total written is then 0. The total
    // is child 0 of the data, which puts the first entry at position 1.
    data.appendChild(numberElement(doc, "totSeriesWhen", last + 1));
    for (qint64 row = 0; row <= last; ++row) {
      QDomElement entry = doc.createElement("entry");
      data.appendChild(entry);
      entry.appendChild(numberElement(doc, "series", seriesWhen.get1(row)));
      entry.appendChild(numberElement(doc, "when", seriesWhen.get2(row)));
    }

    // Written beside and moved into place, so a failed write leaves the old file whole; unbuffered,
    // so a short write shows before anything is committed.
    QSaveFile file(xmlMemoryFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
      throw IOException("Cannot write " + xmlMemoryFile + ": " + file.errorString());
    const QByteArray bytes = doc.toByteArray(2);
    // If the write falls short or the commit fails, the exception leaves with the file
    // uncommitted, and QSaveFile discards the new content.
    if (file.write(bytes) != bytes.size() || !file.commit())
      throw IOException("Cannot write " + xmlMemoryFile + ": " + file.errorString());
  } catch (RuntimeException&) {
    ErrorHandling::StarCatch(kClass, "saveMemory");
  }
}

void ReadWriteMemory::readMemory() {
  try {
    // Only a regular file, read whole within its size cap; its depth is checked by streaming
    // before a document is built, as building a deep one is slow.
    QByteArray bytes;
    if (BoundedInput::readRegularFile(xmlMemoryFile, kMaxFileBytes, &bytes) !=
        BoundedInput::ReadStatus::Ok)
      throw IOException("Cannot read " + xmlMemoryFile);
    if (!BoundedInput::xmlNestingWithin(bytes, kMaxDepth))
      throw XmlException("ZorMemory nests deeper than a settings memory does.");
    QDomDocument doc;
    if (!doc.setContent(bytes)) throw XmlException("ZorMemory is not well-formed XML.");
    const QDomElement root = doc.documentElement();
    if (root.isNull()) throw XmlException("ZorMemory has no root element.");

    // Read whole into locals first: a file that fails part-way changes nothing.
    child(root, 0);            // the comment, for a human reader
    numberIn(child(root, 1));  // daysSince2010, likewise
    qint64 language = numberIn(child(root, 2));
    const QDomNode data = child(root, 3);
    const qint64 n = numberIn(child(data, 0));
    Int2Array rows;
    // Starts from the value already held, so reading a file can raise the largest time but not
    // lower it.
    qint64 largest = mostRecentWhen_Largest;
    const QList<QDomNode> entries = counted(data);
    // Entries count from 1 because position 0 holds the total. With a total of 3, positions 1 to 3
    // must exist; further ones are ignored.
    for (qint64 k = 1; k <= n; ++k) {
      if (k >= entries.size()) throw XmlException(QString("Entry %1 is missing.").arg(k));
      const QDomNode entry = entries[k];
      const qint64 series = numberIn(child(entry, 0));
      const qint64 when = numberIn(child(entry, 1));
      rows.append(series, when);
      largest = std::max(largest, when);
    }

    // An unknown language does not fail the read: the history is still good, so only the language
    // falls back to 0.
    if (languageOwnName(language).isEmpty()) {
      SystemLog::write("ZorMemory: language " + QString::number(language) +
                       " is not known; English is used.");
      language = 0;
    }
    languageChosen = language;
    if (QAction* menu = LangMenu()) menu->setText(languageOwnName(languageChosen));
    seriesWhen = rows;
    mostRecentWhen_Largest = largest;
    // score and bestRecent are not in the file; they are derived again from the rows just taken
    // over.
    calcScore();
    bestInOrder();
  } catch (RuntimeException&) {
    ErrorHandling::StarCatch(kClass, "readMemory");
    // Keep the file that could not be read; the next save replaces it.
    const QString bad = QFileInfo(xmlMemoryFile).absolutePath() + "/" + kBadFileName;
    // Only a regular file is copied: copying a FIFO would wait for a writer.
    if (BoundedInput::isRegularFile(xmlMemoryFile)) {
      // QFile::copy does not overwrite, so an earlier copy has to go first.
      QFile::remove(bad);
      QFile::copy(xmlMemoryFile, bad);
    }
  }
}

void ReadWriteMemory::removeRows(Int2Array& table, const QList<qint64>& ascendingRows) {
  // Goes from the last row to the first, because a removal moves up the rows behind it. For rows 2
  // and 5, removing 5 first leaves 2 pointing at the right row. The list must therefore be
  // ascending, as it is when rows are marked in one forward pass.
  for (qsizetype k = ascendingRows.size() - 1; k >= 0; --k) table.remove(ascendingRows[k]);
}

void ReadWriteMemory::AddTo_seriesWhen(qint64 seriesID) {
  try {
    qint64 stamp = GeneralMethods::rjMinutesSince2000();
    // Keeps stamps strictly rising even for two uses in the same minute or after the clock was set
    // back: with a largest time of 5000 and a clock at 5000, the stamp is 5001.
    if (stamp <= mostRecentWhen_Largest) stamp = mostRecentWhen_Largest + 1;
    mostRecentWhen_Largest = stamp;

    qint64 matches = 0;
    qint64 newest = -1;
    const qint64 last = seriesWhen.uBound();
    for (qint64 row = 0; row <= last; ++row) {
      // Only rows of this series less than an hour before the new stamp are counted.
      if (seriesWhen.get1(row) != seriesID || seriesWhen.get2(row) <= stamp - kHour) continue;
      ++matches;
      if (newest < 0 || seriesWhen.get2(row) > seriesWhen.get2(newest)) newest = row;
    }
    // Of the uses within the hour only the earliest and the newest stay.
    if (matches >= 2) seriesWhen.remove(newest);
    seriesWhen.append(seriesID, stamp);
    calcScore();
    bestInOrder();
  } catch (RuntimeException& e) {
    ErrorHandling::ReportCatch(e, Location::cls(kClass, "AddTo_seriesWhen"));
  }
}

// Thins in stages: first by age, then within the last hour, then among older uses, then by count
// per series and finally by total size. Each pass collects row numbers in ascending order and
// removes them after its loop, so that the rows do not move while they are being walked.
void ReadWriteMemory::trimOld() {
  try {
    const qint64 now = GeneralMethods::rjMinutesSince2000();
    const qint64 hourMark = now - kHour;
    const qint64 yearMark = now - kYear;

    seriesWhen.removeTwoSmallValue_ai2(yearMark);
    // The passes below need the rows of a series side by side with the newest first.
    seriesWhen.sort_ai1_ai2Desc();

    // Uses within the last hour: of more than two, the newest and the oldest stay.
    {
      QList<qint64> marked;
      QList<qint64> run;
      qint64 previous = 0;
      auto closeRun = [&] {
        // Rows run from newest to oldest, so the first and last of the run stay and those between
        // are marked: a run of rows 4, 5, 6, 7 marks 5 and 6.
        if (run.size() > 2) marked.append(run.mid(1, run.size() - 2));
        run.clear();
      };
      for (qint64 row = 0; row <= seriesWhen.uBound(); ++row) {
        if (seriesWhen.get2(row) <= hourMark) continue;
        if (seriesWhen.get1(row) != previous) {
          closeRun();
          previous = seriesWhen.get1(row);
        }
        run.append(row);
      }
      // The last series has no following row to close its run, so it is closed here.
      closeRun();
      removeRows(seriesWhen, marked);
    }

    // Older uses less than an hour after a kept one merge into it.
    {
      QList<qint64> marked;
      qint64 previous = -1;
      qint64 reference = 0;
      for (qint64 row = 0; row <= seriesWhen.uBound(); ++row) {
        const qint64 when = seriesWhen.get2(row);
        if (seriesWhen.get1(row) != previous) {
          previous = seriesWhen.get1(row);
          reference = when;
          continue;
        }
        // The reference stays put when a row is marked, so gaps are measured from the last kept
        // use and a chain of close uses does not collapse into one. For old uses at 1000, 950 and
        // 930, 950 is 50 minutes off and goes, while 930 is 70 off and becomes the new reference.
        // A use from within the last hour does not absorb an older one.
        if (when < hourMark && reference < hourMark && reference - when < kHour)
          marked.append(row);
        else
          reference = when;
      }
      removeRows(seriesWhen, marked);
    }

    seriesWhen.sort_ai1_ai2Desc();

    // At most seven uses at or before the hour mark per series.
    {
      QList<qint64> marked;
      qint64 previous = -1;
      qint64 seen = 0;
      qint64 recent = 0;
      bool capping = false;
      for (qint64 row = 0; row <= seriesWhen.uBound(); ++row) {
        if (seriesWhen.get1(row) != previous) {
          previous = seriesWhen.get1(row);
          seen = 0;
          recent = 0;
          capping = false;
        }
        ++seen;
        if (seriesWhen.get2(row) > hourMark) ++recent;
        // With 2 recent uses and 10 older ones, rows 1 to 9 stay; at the tenth, 10 - 2 = 8 exceeds
        // 7, so it and the two after it are marked. Being newest first, the rows lost are the
        // oldest.
        if (capping || seen - recent > kOldUsesKept) {
          capping = true;
          marked.append(row);
        }
      }
      removeRows(seriesWhen, marked);
    }

    if (seriesWhen.uBound() > kLastIndexKept) {
      // Sorting by time across all series makes the cut drop the oldest uses, whichever series
      // they belong to. It leaves the rows out of series order, so code that needs that order
      // sorts again, as calcScore does.
      seriesWhen.sort_ai2Desc();
      seriesWhen.myRedim(kLastIndexKept);
    }
  } catch (RuntimeException&) {
    ErrorHandling::StarCatchSecond(kClass, "trimOld");
  }
}

void ReadWriteMemory::calcScore() {
  try {
    const qint64 now = GeneralMethods::rjMinutesSince2000();
    // The largest stamp can be ahead of the clock, as AddTo_seriesWhen may push it forward, so the
    // later of the two is taken.
    const qint64 floorTime = std::max(now, mostRecentWhen_Largest) - kYear;
    // A last index of -1 empties the table, so every run starts from no rows.
    score.myRedim(-1);
    seriesWhen.sort_ai1_ai2Desc();

    qint64 previous = 0;
    qint64 sum = 0;
    qint64 uses = 0;
    // Fills in the score of the series appended last, once all its uses have been seen. With a
    // newest time of 1,000,000 the floor is 474,400; two uses at 1,000,000 and 999,000 give
    // (1,999,000 + 6 * 474,400) / 8 = 605,675. More uses and later ones both raise the score.
    auto close = [&] {
      const qint64 value = uses < kUsesAveraged
                               ? (sum + (kUsesAveraged - uses) * floorTime) / kUsesAveraged
                               : sum / kUsesAveraged;
      score.set3(score.uBound(), value);
    };
    for (qint64 row = 0; row <= seriesWhen.uBound(); ++row) {
      const qint64 series = seriesWhen.get1(row);
      const qint64 when = seriesWhen.get2(row);
      if (series != previous) {
        if (previous != 0) close();
        // The first row of a series is its newest use thanks to the sort, so its time goes
        // straight into the second column. The -1 holds the place of the score until close() runs.
        score.append(series, when, qint64(-1));
        sum = when;
        uses = 1;
        previous = series;
      } else {
        ++uses;
        // Uses past the eighth are counted but not summed, which leaves the eight newest in the
        // mean.
        if (uses <= kUsesAveraged) sum += when;
      }
    }
    if (previous != 0) close();
    totRecentSeries = score.uBound() + 1;
  } catch (RuntimeException&) {
    ErrorHandling::StarCatchSecond(kClass, "calcScore");
  }
}

void ReadWriteMemory::bestInOrder() {
  try {
    const qint64 last = score.uBound();
    // Sized to one slot per scored series before put() fills it; put() refuses an index outside
    // that range.
    bestRecent.resize(std::max<qint64>(last + 1, 0));
    score.sort_ai2Desc();
    auto put = [this](qint64 k, qint64 id) {
      if (k < 0 || k >= bestRecent.size())
        throw OutOfBoundsException("bestRecent has no entry " + QString::number(k));
      bestRecent[k] = id;
    };
    if (totRecentSeries <= kPureRecencySeries) {
      for (qint64 k = 0; k <= last; ++k) put(k, score.get1(k));
      return;
    }
    // With seven series, slots 0 to 3 take the four most recently used and slots 4 to 6 the other
    // three by score.
    for (qint64 k = 0; k < kRecentLeaders; ++k) put(k, score.get1(k));
    Int3Array rest;
    rest.myRedim(last);
    rest.copyAnotherIntoMe(score);
    // The leaders are removed from index 3 down to 0, so that the indexes still to be removed stay
    // valid; otherwise they would appear twice in the list.
    for (qint64 k = kRecentLeaders - 1; k >= 0; --k) rest.remove(k);
    rest.sort_ai3Desc();
    for (qint64 i = 0; i <= rest.uBound(); ++i) put(kRecentLeaders + i, rest.get1(i));
  } catch (RuntimeException&) {
    ErrorHandling::StarCatchSecond(kClass, "bestInOrder");
  }
}

void ReadWriteMemory::testTrimOld() {
  try {
    QRandomGenerator first(QRandomGenerator::global()->generate());
    QRandomGenerator second(QRandomGenerator::global()->generate());
    first.bounded(1, 201);
    const qint64 now = GeneralMethods::rjMinutesSince2000();
    std::array<qint64, 8> clocks;
    clocks.fill(now);
    for (int k = 0; k < 500; ++k) {
      const int which = second.bounded(1, 9);
      // Each of the eight series, with ids 10 to 80, has its own clock that steps back 1 to 200
      // minutes per use. This gives gaps both under and over an hour, and no time repeats within a
      // series.
      clocks[which - 1] -= first.bounded(1, 201);
      seriesWhen.append(qint64(10 * which), clocks[which - 1]);
    }
    UiServices::instance().beep();
    seriesWhen.displayFirst(50);
    trimOld();
  } catch (RuntimeException&) {
    ErrorHandling::StarCatchSecond(kClass, "testTrimOld");
  }
}

void ReadWriteMemory::testBestRecentWithSomeValues() {
  try {
    // Added behind whatever is in the list, until bestInOrder next rebuilds it.
    bestRecent.append({67560, 71712, 64130});
  } catch (RuntimeException&) {
    ErrorHandling::StarCatch(kClass, "testBestRecentWithSomeValues");
  }
}
