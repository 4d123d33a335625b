/*
 * Holds the time at a value the test moves itself and removes the memory files before and after a
 * test, so what a test finds there it wrote itself. The installed clock source reads the clock
 * member at each call, so advanceMinutes works at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "app/ReadWriteMemory.h"
#include "common/GeneralMethods.h"
#include "platform/Clock.h"
#include "platform/SpecialFolders.h"

// A fixed clock and a support folder without ZorMemory.
class MemoryFixture : public testing::Test {
 protected:
  void SetUp() override {
    clock = QDateTime(QDate(2026, 1, 5), QTime(12, 0), Qt::LocalTime);
    Clock::setSource([this] {
      ClockReading r;
      r.local = clock;
      return r;
    });
    folder = SpecialFolders::supportFolder();
    memoryFile = folder + "/ZorMemory";
    badFile = folder + "/ZorMemory.bad";
    QDir().mkpath(folder);
    QFile::remove(memoryFile);
    QFile::remove(badFile);
  }
  void TearDown() override {
    // The source holds this fixture's address and must not outlive it.
    Clock::setSource({});
    QFile::remove(memoryFile);
    QFile::remove(badFile);
  }

  // Now, in the memory's unit.
  qint64 now() const { return GeneralMethods::rjMinutesSince2000(); }
  // From 12:00, advanceMinutes(90) gives 13:30.
  void advanceMinutes(qint64 minutes) { clock = clock.addSecs(minutes * 60); }

  static QList<std::pair<qint64, qint64>> rows(const Int2Array& table) {
    QList<std::pair<qint64, qint64>> result;
    for (qint64 i = 0; i <= table.uBound(); ++i) result.append({table.get1(i), table.get2(i)});
    return result;
  }

  QDateTime clock;
  QString folder, memoryFile, badFile;
};
