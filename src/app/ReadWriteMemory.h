#pragma once

#include <QList>
#include <QString>

#include "tables/Int2Array.h"
#include "tables/Int3Array.h"

// The settings memory: the interface language and the dated uses of image series, kept in the
// file ZorMemory in the support folder, and the list of recently used series ranked from them.
// Times are whole minutes since 2000-01-01 00:00 local time.
class ReadWriteMemory {
 public:
  // Builds the object and, when ZorMemory exists, reads it and thins the history.
  ReadWriteMemory();

  // One row per use of a series: series id (fdID), time of the use.
  Int2Array seriesWhen;
  // One row per distinct series: series id, newest use, score.
  Int3Array score;
  // The number of rows of score.
  qint64 totRecentSeries = 0;
  // Series ids of the recently used series, best first.
  QList<qint64> bestRecent;
  // The largest use time seen so far.
  qint64 mostRecentWhen_Largest = 0;
  // The interface language: 0 English, 1 Spanish, 2 Japanese, 3 French.
  qint64 languageChosen = 0;
  // The file ZorMemory in the support folder (absolute path), empty when there is none.
  QString xmlMemoryFile;

  // Thins the history: drops uses older than a year, keeps the first and newest use of each
  // series within the last hour, merges older uses less than an hour apart, keeps at most
  // seven older uses per series and at most 301 rows in all.
  void trimOld();
  // Records a use of the series now and ranks again.
  void AddTo_seriesWhen(qint64 seriesID);
  // Developer check: fills the history with random uses and thins it.
  void testTrimOld();
  // Scores every series: the mean of its eight newest use times, a missing use counting as a
  // year before the newest time known.
  void calcScore();
  // Ranks the scored series into bestRecent: up to five by newest use; with more, the four
  // most recently used, then the rest by score.
  void bestInOrder();
  // Developer check: appends three fixed ids to bestRecent.
  void testBestRecentWithSomeValues();
  // Sets xmlMemoryFile and tells whether that file exists.
  bool CreateMemory();
  // The support folder, created when missing; empty when there is none.
  QString rFolderDivEvazud();
  // Writes ZorMemory whole; a failed write leaves the previous file as it was.
  void saveMemory();
  // Reads ZorMemory by position. A file that cannot be read whole gives the defaults and is
  // kept beside as ZorMemory.bad.
  void readMemory();

  // The language's own name: 0 "English", 1 "Español", 2 "日本語", 3 "Français"; else empty.
  static QString languageOwnName(qint64 index);

  static constexpr qint64 kHour = 60;
  static constexpr qint64 kYear = 525600;  // 365 days
  static constexpr qint64 kUsesAveraged = 8;
  static constexpr qint64 kOldUsesKept = 7;
  static constexpr qint64 kLastIndexKept = 300;
  static constexpr qint64 kPureRecencySeries = 5;
  static constexpr qint64 kRecentLeaders = 4;
  static constexpr const char* kFileName = "ZorMemory";
  static constexpr const char* kBadFileName = "ZorMemory.bad";
  // Far beyond what the file ever holds (it keeps at most 301 entries four levels deep); a file
  // past either is unreadable.
  static constexpr qint64 kMaxFileBytes = 1 << 20;
  static constexpr int kMaxDepth = 16;

 private:
  static void removeRows(Int2Array& table, const QList<qint64>& ascendingRows);
};
