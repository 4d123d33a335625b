// Taking in an atlas delivered beside the application, with about 290 MB of pictures, beside an
// atlas in use with as much: from the same disk, each side by side with the work a delivery that
// proved its picture folders by their shape did (the same renames, record writes and counts of
// the folders, and the databases read); from another disk, with the bytes it reads for each byte
// of source and copy; and a start with a delivery left beside the application, as read-only media
// leave one, that the atlas in use holds, beside a start without one.
// Usage: bench_delivery [--megabytes=N]  (the pictures on each side; 290 without it)
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "BenchAtlas.h"
#include "app/App.h"
#include "app/FilesCorrectLocation.h"
#include "atlasmove/ItemIdentity.h"
#include "atlasmove/ItemTree.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "platform/UiServices.h"

namespace {
qint64 megabytes = 290;
QString demo;  // the demo atlas, made once

// Copies of the demo atlas's pictures in picture folder to, until they hold megabytes; the
// bytes copied.
qint64 makePictures(const QString& to) {
  qint64 bytes = 0;
  for (int n = 1; bytes < megabytes * 1000000; ++n) {
    QDirIterator it(demo + "/Rar_Azodav", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString from = it.next();
      const QString rest = from.mid(demo.size() + QString("/Rar_Azodav/").size());
      const QString path =
          to + "/" +
          (n == 1 ? rest : rest.section('/', 0, 0) + QString("_%1/").arg(n) + rest.section('/', 1));
      QDir().mkpath(QFileInfo(path).path());
      QFile::copy(from, path);
      bytes += QFileInfo(path).size();
    }
  }
  return bytes;
}

// An atlas in folder: the demo database and pictures of megabytes.
qint64 makeAtlas(const QString& folder) {
  QDir().mkpath(folder);
  QFile::copy(demo + "/ZorData.sqlite", folder + "/ZorData.sqlite");
  return makePictures(folder + "/Rar_Azodav");
}

bool renamed(const QString& from, const QString& to) { return QDir().rename(from, to); }

// The delivered atlas back beside the application, and the replaced one in the support folder,
// as before the move.
void putBack(const QString& support, const QString& app) {
  const QStringList kept = QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs);
  for (const char* name : {"ZorData.sqlite", "Rar_Azodav"}) {
    renamed(support + "/" + name, app + "/" + name);
    if (!kept.isEmpty()) renamed(support + "/" + kept[0] + "/" + name, support + "/" + name);
  }
  for (const QString& folder : kept) QDir(support).rmdir(folder);
}

// What a delivery that proved its picture folders by their shape did on disk: each database's
// bytes read, each picture folder counted as often as its looks counted it, the record written
// as often, and the same renames.
void moveProvingByShape(const QString& support, const QString& app) {
  for (const QString& database : {app + "/ZorData.sqlite", support + "/ZorData.sqlite"})
    benchmark::DoNotOptimize(ItemIdentity::contentOf(database));
  const auto count = [](const QString& path) {
    benchmark::DoNotOptimize(ItemTree::digest(ItemTree::count(path)));
  };
  SupportMoveRecord::Record record;
  record.phase = SupportMoveRecord::Phase::Placing;
  record.entries.append({"ZorData.sqlite",
                         app + "/ZorData.sqlite",
                         ".ZorData.sqlite.incoming",
                         ".ZorData.sqlite.old",
                         false,
                         ItemIdentity::of(app + "/ZorData.sqlite"),
                         ItemIdentity::of(support + "/ZorData.sqlite"),
                         {},
                         {},
                         false,
                         {}});
  const QString aside = support + "/Replaced atlas bench";
  QDir().mkpath(aside);
  for (const QString& name : {QStringLiteral("ZorData.sqlite"), QStringLiteral("Rar_Azodav")}) {
    if (name == "Rar_Azodav") count(app + "/" + name), count(support + "/" + name);
    SupportMoveRecord::write(support, record);
    renamed(app + "/" + name, support + "/." + name + ".incoming");
  }
  for (int look = 0; look < 4; ++look)
    count(support + "/.Rar_Azodav.incoming"), count(support + "/Rar_Azodav");
  SupportMoveRecord::write(support, record);
  for (const QString& name : {QStringLiteral("ZorData.sqlite"), QStringLiteral("Rar_Azodav")}) {
    renamed(support + "/" + name, support + "/." + name + ".old");
    renamed(support + "/." + name + ".incoming", support + "/" + name);
    renamed(support + "/." + name + ".old", aside + "/" + name);
  }
  SupportMoveRecord::remove(support);
}

// The delivery from the same disk (0), and what a proof by shape did in its place (1).
void BM_SameDiskDelivery(benchmark::State& state) {
  const QString support = SupportPlaces::supportFolder();
  const QString app = SupportPlaces::appFolder();
  const qint64 bytes = makeAtlas(support) + makeAtlas(app);
  for (auto _ : state) {
    if (state.range(0) == 1) {
      moveProvingByShape(support, app);
    } else {
      const SupportMove::Moved moved = FilesCorrectLocation::moveDatabaseInto(
          app + "/ZorData.sqlite", support, FilesCorrectLocation::replacedAtlasFolder(),
          {{app + "/Rar_Azodav", QStringLiteral("Rar_Azodav")}});
      if (!moved.done) state.SkipWithError(moved.why.toStdString().c_str());
    }
    state.PauseTiming();
    putBack(support, app);
    state.ResumeTiming();
  }
  state.counters["MB"] = bytes / 1.0e6;
  QDir(support).removeRecursively();
  QDir(app).removeRecursively();
  QDir().mkpath(support);
  QDir().mkpath(app);
}
BENCHMARK(BM_SameDiskDelivery)
    ->ArgName("move0_shape1")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Bytes this process has read so far, from the page cache or not.
qint64 bytesRead() {
  QFile io("/proc/self/io");
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  return -1;
}

// The delivery from another disk (a memory file system), copied, checked and its source removed:
// the bytes read for each byte of source and copy.
void BM_DeliveryFromAnotherDisk(benchmark::State& state) {
  QTemporaryDir other(QStringLiteral("/dev/shm/divevazud-bench-XXXXXX"));
  const QString support = SupportPlaces::supportFolder();
  const QString pristine = other.path() + "/pristine";
  const QString app = other.path() + "/app";
  makeAtlas(support);
  const qint64 bytes = makeAtlas(pristine);
  double readPerByte = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QDir(app).removeRecursively();
    std::system(("cp -a '" + pristine + "' '" + app + "'").toLocal8Bit().constData());
    const qint64 before = bytesRead();
    state.ResumeTiming();
    const SupportMove::Moved moved = FilesCorrectLocation::moveDatabaseInto(
        app + "/ZorData.sqlite", support, FilesCorrectLocation::replacedAtlasFolder(),
        {{app + "/Rar_Azodav", QStringLiteral("Rar_Azodav")}});
    state.PauseTiming();
    readPerByte = double(bytesRead() - before) / (2.0 * double(bytes));
    if (!moved.done || QFileInfo::exists(app + "/Rar_Azodav"))
      state.SkipWithError("the delivery was not taken in whole");
    for (const QString& kept : QDir(support).entryList({"Replaced atlas *"}, QDir::Dirs))
      QDir(support + "/" + kept).removeRecursively();
    state.ResumeTiming();
  }
  state.counters["MB"] = bytes / 1.0e6;
  state.counters["read_per_byte"] = readPerByte;
  QDir(support).removeRecursively();
  QDir().mkpath(support);
}
BENCHMARK(BM_DeliveryFromAnotherDisk)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The open event with the atlas in use and nothing beside the application (0), and with a
// delivery left beside it that the atlas in use holds, as read-only media leave one, after an
// earlier start has read it once (1).
void BM_OpenEventBesideAHeldDelivery(benchmark::State& state) {
  App* app = App::instance();
  const QString support = SupportPlaces::supportFolder();
  const QString beside = SupportPlaces::appFolder();
  const qint64 bytes = makeAtlas(support);
  if (state.range(0) == 1) {
    std::system(
        ("cp -a '" + support + "/ZorData.sqlite' '" + support + "/Rar_Azodav' '" + beside + "/'")
            .toLocal8Bit()
            .constData());
    app->appSupportFolder.clear();
    app->Event_Open();
  }
  for (auto _ : state) {
    app->appSupportFolder.clear();
    if (!app->Event_Open().completed) {
      state.SkipWithError("the open event did not complete");
      break;
    }
  }
  state.counters["MB"] = bytes / 1.0e6;
  app->sqlDB.close();
  QDir(support).removeRecursively();
  QDir(beside).removeRecursively();
  QDir().mkpath(support);
  QDir().mkpath(beside);
}
BENCHMARK(BM_OpenEventBesideAHeldDelivery)
    ->ArgName("held")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (QString(argv[i]).startsWith("--megabytes="))
      megabytes = QString(argv[i]).mid(12).toLongLong();
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  App application(argc, argv);
  // Messages are recorded, not shown.
  RecordingUiServices quiet;
  UiServices::setInstance(&quiet);
  QTemporaryDir atlas;
  if (!makeDemoAtlas(atlas.path())) return 1;
  demo = atlas.path();
  QDir().mkpath(SupportPlaces::supportFolder());
  QDir().mkpath(home.path() + "/app");
  SupportPlaces::setAppFolder(home.path() + "/app");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  UiServices::setInstance(nullptr);
  return 0;
}
