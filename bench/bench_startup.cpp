// Start-up on an atlas already in place: the open event (checks, database, settings memory) and
// the main window made and shown, as one launch does them after the process has started.
// Usage: bench_startup [--atlas=FOLDER]  (FOLDER holds ZorData.sqlite and Rar_Azodav; without
// it a small atlas of 32 empty series is made).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QWindow>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "BenchAtlas.h"
#include "app/App.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/MoveSettle.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "database/AtlasSchema.h"
#include "database/DatabaseMethods.h"
#include "mainwindow/winSeeAna.h"
#include "platform/UiServices.h"
#include "support/SqliteWriter.h"

namespace {
QString atlasFolder;

void makeSmallAtlas(const QString& support) {
  QDir().mkpath(support + "/Rar_Azodav");
  for (int i = 0; i < 32; ++i) QDir(support + "/Rar_Azodav").mkpath(QString("S%1").arg(i));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
    db.setDatabaseName(support + "/ZorData.sqlite");
    db.open();
    // Start-up takes only a database with every table and column the viewer reads.
    AtlasSchema::create(db, true);
    db.close();
  }
  QSqlDatabase::removeDatabase("bench");
}

void BM_OpenEventAndMainWindow(benchmark::State& state) {
  App* app = App::instance();
  for (auto _ : state) {
    app->appSupportFolder.clear();
    const App::OpenResult r = app->Event_Open();
    if (!r.completed) {
      state.SkipWithError("the open event did not complete");
      break;
    }
    winSeeAna* window = winSeeAna::instance();
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    state.PauseTiming();
    delete window;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenEventAndMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// An atlas database of about 45 MB: many objects with long names; rows times as many.
void makeLargeDatabase(const QString& path, int rows = 100000) {
  QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_large");
  db.setDatabaseName(path);
  db.open();
  AtlasSchema::create(db, true);
  QSqlQuery(db).exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                     QString::number(rows) +
                     ") INSERT INTO Universal (uID, u48) SELECT x, printf('%0400d', x) FROM n");
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase("bench_large");
}

// A hot journal that holds no page: the check copies the database with it, lets SQLite roll the
// copy back and compares, and the database is read.
void writeHeaderOnlyJournal(const QString& database) {
  QFile file(database);
  file.open(QIODevice::ReadOnly);
  const QByteArray head = file.read(100);
  const auto be32 = [](quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
  };
  QByteArray journal = QByteArray::fromHex("d9d505f920a163d7") + be32(0) + be32(1) +
                       head.mid(28, 4) + be32(512) +
                       be32(qFromBigEndian<quint16>(head.data() + 16));
  journal.append(QByteArray(512 - journal.size(), '\0'));
  QFile out(database + "-journal");
  out.open(QIODevice::WriteOnly);
  out.write(journal);
}

// The open event (the start-up's checks and the database opened) on a 45 MB database, without
// (0) and with (1) a journal beside it that the check must settle.
void BM_OpenEventBesideACompanion(benchmark::State& state) {
  App* app = App::instance();
  const QString support = SupportPlaces::supportFolder();
  const QString database = support + "/ZorData.sqlite";
  QFile::rename(database, support + "/kept.sqlite");
  makeLargeDatabase(database);
  if (state.range(0) == 1) writeHeaderOnlyJournal(database);
  for (auto _ : state) {
    app->appSupportFolder.clear();
    if (!app->Event_Open().completed) {
      state.SkipWithError("the open event did not complete");
      break;
    }
  }
  state.counters["MB"] = QFileInfo(database).size() / 1.0e6;
  app->sqlDB.close();
  QFile::remove(database + "-journal");
  QFile::remove(database);
  QFile::rename(support + "/kept.sqlite", database);
}
BENCHMARK(BM_OpenEventBesideACompanion)
    ->ArgName("companion")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);
// A record of a move cut off once everything was in place: what start-up then has to check
// (each item is the one the record names) before it removes the record. With inodesDiffer, each
// item is recorded on another inode, as after the home was copied or restored.
void writeSettledRecord(const QString& support, bool inodesDiffer = false) {
  SupportMoveRecord::Record record;
  record.phase = SupportMoveRecord::Phase::Placing;
  for (const QString& name : {QStringLiteral("ZorData.sqlite"), QStringLiteral("Rar_Azodav")}) {
    SupportMoveRecord::Entry e;
    e.name = name;
    e.source = "/delivered/" + name;
    e.staging = "." + name + ".incoming";
    e.old = "." + name + ".old";
    e.brought = ItemIdentity::withContent(support + "/" + name);
    if (inodesDiffer) e.brought.inode += 1;
    record.entries.append(e);
  }
  SupportMoveRecord::write(support, record);
}

// What putting right a cut move adds to start-up: finishCutMove with no record (0), as at
// every start, and with the record of a move cut off after all was placed (1).
void BM_FinishCutMove(benchmark::State& state) {
  const QString support = SupportPlaces::supportFolder();
  for (auto _ : state) {
    if (state.range(0) == 1) {
      state.PauseTiming();
      writeSettledRecord(support);
      state.ResumeTiming();
    }
    const MoveSettle::Outcome outcome = MoveSettle::finishCutMove(support);
    benchmark::DoNotOptimize(outcome.kind);
  }
}
BENCHMARK(BM_FinishCutMove)
    ->ArgName("record")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Settling a cut move on a database of about 300 MB, all in place: with each item on the inode
// the record names (0), which a look at its identity proves, and with every inode another (1),
// as after the home was copied or restored, where what each holds must prove it.
void BM_FinishCutMoveOnALargeDatabase(benchmark::State& state) {
  const QString support = SupportPlaces::supportFolder();
  const QString database = support + "/ZorData.sqlite";
  QFile::rename(database, support + "/kept.sqlite");
  makeLargeDatabase(database, 680000);
  for (auto _ : state) {
    state.PauseTiming();
    writeSettledRecord(support, state.range(0) == 1);
    state.ResumeTiming();
    const MoveSettle::Outcome outcome = MoveSettle::finishCutMove(support);
    if (outcome.kind != MoveSettle::Kind::Finished) {
      state.SkipWithError("the move was not found finished");
      break;
    }
  }
  state.counters["MB"] = QFileInfo(database).size() / 1.0e6;
  QFile::remove(database);
  QFile::rename(support + "/kept.sqlite", database);
}
BENCHMARK(BM_FinishCutMoveOnALargeDatabase)
    ->ArgName("inodes_differ")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The open event (checks, database, settings memory) without (0) and with (1) such a record.
void BM_OpenEventWithCutMoveRecord(benchmark::State& state) {
  App* app = App::instance();
  const QString support = SupportPlaces::supportFolder();
  // The message that the move was finished is recorded, not shown.
  RecordingUiServices quiet;
  UiServices::setInstance(&quiet);
  for (auto _ : state) {
    state.PauseTiming();
    if (state.range(0) == 1) writeSettledRecord(support);
    app->appSupportFolder.clear();
    state.ResumeTiming();
    if (!app->Event_Open().completed) {
      state.SkipWithError("the open event did not complete");
      break;
    }
    quiet.clear();
  }
  app->sqlDB.close();
  UiServices::setInstance(nullptr);
}
BENCHMARK(BM_OpenEventWithCutMoveRecord)
    ->ArgName("record")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// A log that a writer killed inside a long transaction leaves beside the database: frames of
// changed pages, none of which commits, with a cache so small that they spill into the log.
void writeUncommittedLog(const QString& database, int rows) {
  SqliteWriter::run(database, "PRAGMA journal_mode=WAL;\n");
  SqliteWriter::runKilled(database,
                          "PRAGMA cache_size=10;\nBEGIN;\nUPDATE Universal SET u48 = "
                          "u48 || 'x' WHERE uID <= " +
                              QString::number(rows) + ";");
}

// The atlas check of a database of about 300 MB, as start-up makes it, beside a log of about 4 MB
// that commits nothing (2) and without it (1), next to one copy of the database file (0): what
// such a log adds to a start is measured against the copy, in one run.
void BM_AtlasCheckBesideAnUncommittedLog(benchmark::State& state) {
  const QString support = SupportPlaces::supportFolder();
  const QString database = support + "/ZorData.sqlite";
  QFile::rename(database, support + "/kept.sqlite");
  makeLargeDatabase(database, 680000);
  writeUncommittedLog(database, 10000);
  const QString log = database + "-wal";
  if (state.range(0) != 2) QFile::rename(log, support + "/kept-wal");
  for (auto _ : state) {
    if (state.range(0) == 0) {
      state.PauseTiming();
      QFile::remove(support + "/copy.sqlite");
      state.ResumeTiming();
      if (!QFile::copy(database, support + "/copy.sqlite")) state.SkipWithError("no copy made");
      continue;
    }
    const QString fault = DatabaseMethods::AtlasFault(database);
    if (!fault.isEmpty()) {
      state.SkipWithError(fault.toStdString().c_str());
      break;
    }
  }
  state.counters["MB"] = QFileInfo(database).size() / 1.0e6;
  state.counters["log_MB"] =
      QFileInfo(state.range(0) == 2 ? log : support + "/kept-wal").size() / 1.0e6;
  for (const char* name : {"copy.sqlite", "kept-wal", "ZorData.sqlite-wal", "ZorData.sqlite-shm"})
    QFile::remove(support + "/" + name);
  QFile::remove(database);
  QFile::rename(support + "/kept.sqlite", database);
}
BENCHMARK(BM_AtlasCheckBesideAnUncommittedLog)
    ->ArgName("copy0_check1_log2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Threads this process runs now.
int threadsNow() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  return 0;
}

// The most threads work adds to the process at once, sampled while it runs.
int peakThreadsOf(const std::function<void()>& work) {
  const int before = threadsNow();
  std::atomic<bool> done{false};
  std::atomic<int> peak{0};
  std::thread sampler([&] {
    while (!done) {
      peak = std::max(peak.load(), threadsNow());
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  work();
  done = true;
  sampler.join();
  // Less the sampler itself.
  return std::max(0, peak - before - 1);
}

// What a move reads to know a file of about 300 MB by its content (1), beside one read of the
// file in chunks (0), both from the page cache.
void BM_ContentOfALargeFile(benchmark::State& state) {
  const QString support = SupportPlaces::supportFolder();
  const QString file = support + "/large.sqlite";
  makeLargeDatabase(file, 680000);
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    if (state.range(0) == 1) {
      state.counters["threads_added"] =
          peakThreadsOf([&] { benchmark::DoNotOptimize(ItemIdentity::contentOf(file)); });
      continue;
    }
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    qint64 total = 0;
    for (qint64 n; (n = f.read(buffer.data(), qint64(buffer.size()))) > 0;) total += n;
    benchmark::DoNotOptimize(total);
  }
  state.counters["MB"] = QFileInfo(file).size() / 1.0e6;
  QFile::remove(file);
}
BENCHMARK(BM_ContentOfALargeFile)
    ->ArgName("read0_content1")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What proving a picture folder of about 300 MB by its content costs, as a start does for one a
// copied or restored home holds (every item on another inode): the demo atlas's pictures several
// times over, many small files, read from the page cache. Beside BM_ContentOfALargeFile, of one
// file of the same size.
void BM_ContentOfACopiedPictureFolder(benchmark::State& state) {
  QTemporaryDir demo;
  if (!makeDemoAtlas(demo.path())) {
    state.SkipWithError("no demo atlas");
    return;
  }
  const QString folder = SupportPlaces::supportFolder() + "/copied";
  qint64 bytes = 0, files = 0;
  for (int n = 1; bytes < 300000000; ++n) {
    QDirIterator it(demo.path() + "/Rar_Azodav", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString from = it.next();
      const QString to = folder + QString("/Copy%1").arg(n) + from.mid(demo.path().size());
      QDir().mkpath(QFileInfo(to).path());
      QFile::copy(from, to);
      bytes += QFileInfo(to).size();
      ++files;
    }
  }
  // As the record knows it: the same content on another inode.
  ItemIdentity::Identity recorded = ItemIdentity::withContent(folder);
  recorded.inode += 1;
  for (auto _ : state)
    state.counters["threads_added"] = peakThreadsOf([&] {
      if (!ItemIdentity::proves(folder, recorded)) state.SkipWithError("not proven by its content");
    });
  state.counters["MB"] = bytes / 1.0e6;
  state.counters["files"] = double(files);
  QDir(folder).removeRecursively();
}
BENCHMARK(BM_ContentOfACopiedPictureFolder)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (QString(argv[i]).startsWith("--atlas=")) atlasFolder = QString(argv[i]).mid(8);
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  App app(argc, argv);
  const QString support = SupportPlaces::supportFolder();
  QDir().mkpath(support);
  if (atlasFolder.isEmpty()) {
    makeSmallAtlas(support);
  } else {
    // The atlas is linked in, never moved.
    QFile::link(QDir(atlasFolder).absoluteFilePath("ZorData.sqlite"), support + "/ZorData.sqlite");
    QFile::link(QDir(atlasFolder).absoluteFilePath("Rar_Azodav"), support + "/Rar_Azodav");
  }
  SupportPlaces::setAppFolder(home.path());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
