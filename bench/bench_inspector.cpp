// Filling the Inspector's twelve category lists on the demo atlas (the window's opening, "Show
// All" and every rarity box), beside its floor: the same twelve queries read without the lists.
// The search ("Go") over the lists with huge object names, beside the same on the demo's names.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchAtlas.h"
#include "database/DatabaseMethods.h"
#include "database/SpecificMethods.h"
#include "inspector/AnaListBox.h"
#include "inspector/EfAlphaOnly.h"
#include "inspector/Inspector.h"
#include "platform/UiServices.h"
#include "support/HardText.h"

namespace {

// The demo atlas's folder, set once it is open.
QString& atlasFolder() {
  static QString folder;
  return folder;
}

void BM_InspectorFillLists(benchmark::State& state) {
  Inspector* w = Inspector::instance();
  qint64 rows = 0;
  for (auto _ : state) {
    w->fillAllAnatomyListbox();
    rows = 0;
    for (AnaListBox* list : w->categoryLists()) rows += list->RowCount();
  }
  state.counters["rows"] = double(rows);
}

// The floor: the twelve queries of a fill, every row's id and name read, no list touched.
void BM_InspectorListQueriesFloor(benchmark::State& state) {
  qint64 rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (int category = 7; category <= 18; ++category) {
      QSqlQuery q = DatabaseMethods::rsSQL_GetAllRecordsOfOneType(
                        SpecificMethods::rsTableNum2Name(category), 110)
                        .exec();
      while (q.next()) {
        benchmark::DoNotOptimize(q.value(1).toString());
        benchmark::DoNotOptimize(q.value(2).toString());
        ++rows;
      }
    }
  }
  state.counters["rows"] = double(rows);
}

BENCHMARK(BM_InspectorListQueriesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InspectorFillLists)->Unit(benchmark::kMillisecond);

// The atlas's database copied, the name and description of its first range(1) objects made
// range(0) units of TestSupport::hardText (0: the demo's own, the floor), and opened in place of
// the atlas's.
class HugeNamesAtlas {
 public:
  HugeNamesAtlas(const QString& atlas, qint64 length, qint64 objects) : atlas_(atlas) {
    const QString db = dir_.filePath("ZorData.sqlite");
    QFile::copy(atlas + "/ZorData.sqlite", db);
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (length > 0) {
      QSqlDatabase side = QSqlDatabase::addDatabase("QSQLITE", "huge_names");
      side.setDatabaseName(db);
      side.open();
      QSqlQuery q(side);
      q.prepare(
          "UPDATE Universal SET u48 = ?, uDesc = ? WHERE uID IN "
          "(SELECT uID FROM Universal ORDER BY uID LIMIT ?)");
      const QString text = TestSupport::hardText(length);
      q.addBindValue(text);
      q.addBindValue(text);
      q.addBindValue(objects);
      if (!q.exec()) std::fprintf(stderr, "Cannot make the names huge\n");
    }
    QSqlDatabase::removeDatabase("huge_names");
    DatabaseMethods::OpenDatabase(dir_.path());
  }
  ~HugeNamesAtlas() { DatabaseMethods::OpenDatabase(atlas_); }

 private:
  QString atlas_;
  QTemporaryDir dir_;
};

// The search as the user runs it: letters typed into the search field, "Go" clicked, the lists
// painted; before each, the lists show the whole collection again.
void BM_InspectorSearchHugeNames(benchmark::State& state) {
  HugeNamesAtlas huge(atlasFolder(), state.range(0), state.range(1));
  Inspector* w = Inspector::instance();
  w->show();
  qint64 rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w->fillAllAnatomyListbox();
    w->repaint();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    for (const char c : {'a', 'r', 't', 'e'}) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
      QCoreApplication::sendEvent(w->efSearch, &key);
    }
    w->pbSearchFilter->click();
    w->repaint();
    QCoreApplication::processEvents();
    rows = 0;
    for (AnaListBox* list : w->categoryLists()) rows += list->RowCount();
  }
  state.counters["rows"] = double(rows);
  delete w;
}
BENCHMARK(BM_InspectorSearchHugeNames)
    ->Args({0, 0})
    ->Args({10 << 20, 12})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return runBenchmarksOnAtlas(
      argc, argv, [](const BenchAtlas& atlas) { atlasFolder() = atlas.folder(); },
      [] { delete Inspector::exists(); });
}
