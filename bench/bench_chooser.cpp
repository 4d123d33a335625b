// The series chooser on the demo atlas: refilling and re-ranking the list after a click on a
// filter box, beside the bare query that the refill runs (the floor); choosing a row whose
// description is huge, and the information window showing a huge provider text; the chooser
// coming up and a row chosen with huge texts in the series' row, beside the same with the demo's
// texts (the floor).
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchAtlas.h"
#include "app/App.h"
#include "app/AppWindows.h"
#include "app/ReadWriteMemory.h"
#include "chooser/LinkLabel.h"
#include "chooser/SeriesListBox.h"
#include "chooser/winChooseAna.h"
#include "common/ShownText.h"
#include "database/DatabaseMethods.h"
#include "database/SQL_Strings.h"
#include "info/winInform.h"
#include "platform/UiServices.h"
#include "support/HardText.h"

namespace {

// One click on "CT": the list is refilled by its query and sorted by score.
void BM_ChooserFilter(benchmark::State& state) {
  winChooseAna* w = winChooseAna::instance();
  qsizetype rows = 0;
  for (auto _ : state) {
    w->cbCT->setChecked(!w->cbCT->isChecked());
    rows += w->lbFolder->rowCount();
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows) / state.iterations());
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ChooserFilter)->Unit(benchmark::kMillisecond);

// The floor: the same query read whole, without the list.
void BM_ChooserFilterQueryOnly(benchmark::State& state) {
  bool ct = false;
  for (auto _ : state) {
    ct = !ct;
    QSqlQuery q = (ct ? SQL_Strings::sqlRecordsAllFieldsNotRowID_CT()
                      : SQL_Strings::sqlAllRecordsAllFieldsNotRowID("FolderInfo"))
                      .exec();
    int n = 0;
    while (q.next()) n += q.value(0).toInt();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ChooserFilterQueryOnly)->Unit(benchmark::kMillisecond);

// The atlas with huge texts: a copy of the atlas's database, changed by `edits` (statements and
// their values) before it is opened (the viewer takes it as never changing), with the atlas's
// series folders.
class HugeTextAtlas {
 public:
  using Edits = QList<QPair<QString, QVariantList>>;
  HugeTextAtlas(const QString& atlas, const Edits& edits) : atlas_(atlas) {
    const QString db = dir_.filePath("ZorData.sqlite");
    QFile::copy(atlas + "/ZorData.sqlite", db);
    QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDir(dir_.path()).mkpath("Rar_Azodav");
    const QDir images(atlas + "/Rar_Azodav");
    for (const QString& name : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      QFile::link(images.filePath(name), dir_.filePath("Rar_Azodav/" + name));
    {
      QSqlDatabase side = QSqlDatabase::addDatabase("QSQLITE", "huge_texts");
      side.setDatabaseName(db);
      side.open();
      QSqlQuery q(side);
      for (const auto& [sql, values] : edits) {
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) std::fprintf(stderr, "%s\n", qPrintable(sql));
      }
    }
    QSqlDatabase::removeDatabase("huge_texts");
    DatabaseMethods::OpenDatabase(dir_.path());
    App::instance()->appSupportFolder = dir_.path();
  }
  // description: the series' description; provider: its provider's biography.
  HugeTextAtlas(const QString& atlas, const QString& series, const QString& description,
                const QString& provider)
      : HugeTextAtlas(
            atlas,
            {{"INSERT INTO ProvidePerson (ppID, ppLast, ppFirst, ppBio) VALUES (90001, ?, ?, ?)",
              {"Provider", "A", provider}},
             {"UPDATE FolderInfo SET fdDesc = ?, fd_ppID = 90001 WHERE fdName = ?",
              {description, series}}}) {}
  ~HugeTextAtlas() {
    DatabaseMethods::OpenDatabase(atlas_);
    App::instance()->appSupportFolder = atlas_;
  }

 private:
  QString atlas_;
  QTemporaryDir dir_;
};

// A text of n characters: one word without a break opportunity, or words of six letters.
QString hugeText(qint64 n, bool words) {
  QString text(n, QChar('x'));
  if (words)
    for (qint64 i = 6; i < n; i += 7) text[i] = QChar(' ');
  return text;
}

int rowOf(const winChooseAna* w, const QString& folder) {
  for (int r = 0; r < w->lbFolder->rowCount(); ++r)
    if (w->lbFolder->cell(r, 2) == folder) return r;
  return -1;
}

// Choosing a row (the row's change, then the paint of the description it shows) whose
// description is range(0) characters, one word without a break opportunity (range(1) 0) or
// words (1); range(0) 0 keeps the demo's own description, the floor. The row chosen before each
// choice is another series'.
void BM_ChooserChooseRowDescription(benchmark::State& state) {
  const QString series = "Head_CT_Axial";
  const QString atlas = App::instance()->appSupportFolder;
  QString description;
  {
    QSqlQuery q(DatabaseMethods::sqlDB());
    q.prepare("SELECT fdDesc FROM FolderInfo WHERE fdName = ?");
    q.addBindValue(series);
    if (q.exec() && q.next()) description = q.value(0).toString();
  }
  if (state.range(0) > 0) description = hugeText(state.range(0), state.range(1) == 1);
  HugeTextAtlas huge(atlas, series, description, "Biography");
  winChooseAna* w = winChooseAna::instance();
  const int chosen = rowOf(w, series);
  const int other = chosen == 0 ? 1 : 0;
  if (chosen < 0 || w->lbFolder->rowCount() < 2) {
    state.SkipWithError("the demo series is not listed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    w->lbFolder->setListIndex(other);
    w->efFolderDesc->viewport()->repaint();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    w->lbFolder->setListIndex(chosen);
    w->efFolderDesc->viewport()->repaint();
    QCoreApplication::processEvents();
  }
  state.counters["shown"] = static_cast<double>(w->efFolderDesc->toPlainText().size());
  w->previewLoader().waitForIdle();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ChooserChooseRowDescription)
    ->Args({0, 0})
    ->Args({1 << 20, 0})
    ->Args({1 << 20, 1})
    ->Unit(benchmark::kMillisecond);

// A click on the provider's label of that row: the information window shows the provider's
// biography of range(0) characters without a break opportunity.
void BM_ChooserProviderInformation(benchmark::State& state) {
  const QString atlas = App::instance()->appSupportFolder;
  HugeTextAtlas huge(atlas, "Head_CT_Axial", "Description", hugeText(state.range(0), false));
  AppWindows::hooks() = AppWindows();
  winInform::install();
  winChooseAna::install();
  winChooseAna* w = winChooseAna::instance();
  w->lbFolder->setListIndex(rowOf(w, "Head_CT_Axial"));
  for (auto _ : state) {
    w->stProvider_MouseDown();
    winInform::instance()->efInfo->viewport()->repaint();
    QCoreApplication::processEvents();
  }
  if (winInform::exists()) winInform::instance()->close();
  w->previewLoader().waitForIdle();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  AppWindows::hooks() = AppWindows();
}
BENCHMARK(BM_ChooserProviderInformation)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// What the windows did before texts were bounded: a description area of the chooser's size given
// range(0) characters without a break opportunity, as they are, and painted. 1 MB took over a
// minute; 64 KB shows the growth.
void BM_DescriptionAreaUnbounded(benchmark::State& state) {
  QPlainTextEdit area;
  area.setReadOnly(true);
  area.resize(484, 172);
  area.show();
  const QString text = hugeText(state.range(0), false);
  for (auto _ : state) {
    area.setPlainText(text);
    area.viewport()->repaint();
    QCoreApplication::processEvents();
    state.PauseTiming();
    area.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DescriptionAreaUnbounded)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond);

// The chooser coming up and the series' row chosen, as a user opens it and clicks the row: the
// window built and painted, the row chosen, the window painted again and the preview read.
// range(0) says which texts of the database are range(1) units of TestSupport::hardText: 0 none
// (the floor: the demo's own texts), 1 the series' title, 2 its provider's last name, 3 its
// institution's name, 4 every text of the series (title, date, description) and of its provider and
// institution.
void BM_ChooserHugeTexts(benchmark::State& state) {
  const QString series = "Head_CT_Axial";
  const QString text = TestSupport::hardText(state.range(1));
  const QString ofSeries = "(SELECT %1 FROM FolderInfo WHERE fdName = ?)";
  HugeTextAtlas::Edits edits;
  switch (state.range(0)) {
    case 1:
      edits = {{"UPDATE FolderInfo SET fdTitle = ? WHERE fdName = ?", {text, series}}};
      break;
    case 2:
      edits = {{"UPDATE ProvidePerson SET ppLast = ? WHERE ppID = " + ofSeries.arg("fd_ppID"),
                {text, series}}};
      break;
    case 3:
      edits = {{"UPDATE ProvideInstitution SET piName = ? WHERE piID = " + ofSeries.arg("fd_piID"),
                {text, series}}};
      break;
    case 4:
      edits = {{"UPDATE FolderInfo SET fdTitle = ?, fdDate = ?, fdDesc = ? WHERE fdName = ?",
                {text, text, text, series}},
               {"UPDATE ProvidePerson SET ppLast = ?, ppFirst = ?, ppBio = ? WHERE ppID = " +
                    ofSeries.arg("fd_ppID"),
                {text, text, text, series}},
               {"UPDATE ProvideInstitution SET piName = ?, piBio = ? WHERE piID = " +
                    ofSeries.arg("fd_piID"),
                {text, text, series}}};
      break;
    default:
      break;
  }
  HugeTextAtlas huge(App::instance()->appSupportFolder, edits);
  qsizetype shown = 0;
  for (auto _ : state) {
    winChooseAna* w = winChooseAna::instance();
    w->repaint();
    QCoreApplication::processEvents();
    const int row = rowOf(w, series);
    if (row < 0) {
      state.SkipWithError("the demo series is not listed");
      break;
    }
    w->lbFolder->setListIndex(row);
    w->repaint();
    QCoreApplication::processEvents();
    w->previewLoader().waitForIdle();
    QCoreApplication::processEvents();
    shown = w->lbFolder->cell(row, 1).size() + w->stProvider->text().size() +
            w->stInstitution->text().size();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_ChooserHugeTexts)
    ->Args({0, 0})
    ->Args({1, 10 << 20})
    ->Args({2, 10 << 20})
    ->Args({3, 10 << 20})
    ->Args({4, 10 << 20})
    ->Unit(benchmark::kMillisecond);

// The terminology sheet's multi-line name label given range(0) characters without a break
// opportunity, as the windows now show it.
void BM_NameLabelHugeName(benchmark::State& state) {
  QLabel label;
  label.setWordWrap(true);
  label.resize(607, 37);
  label.show();
  const QString text = hugeText(state.range(0), false);
  for (auto _ : state) {
    ShownText::show(&label, text);
    label.repaint();
    QCoreApplication::processEvents();
    state.PauseTiming();
    label.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NameLabelHugeName)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  return runBenchmarksOnAtlas(
      argc, argv,
      [&app](const BenchAtlas& atlas) {
        app.appSupportFolder = atlas.folder();
        app.recentMemory = std::make_shared<ReadWriteMemory>();
      },
      [&app] { app.recentMemory.reset(); });
}
