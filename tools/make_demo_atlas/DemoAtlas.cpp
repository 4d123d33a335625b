/*
 * Turns the plan into an atlas on disk: a folder of rendered pictures with a dot file for each
 * series, then the database. generate() makes the folders one after another, lists a job per
 * picture, and hands two passes to sideBySide(), pictures before dot files. The helpers write
 * their reason through an unchecked pointer, so generate() gives them its own string and copies it
 * out only when the caller passed one.
 */
#include "DemoAtlas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <functional>
#include <vector>

#include "AtlasDatabase.h"
#include "DemoDotData.h"
#include "Renderer.h"
#include "SideBySide.h"
#include "Terms.h"
#include "database/AtlasSchema.h"

namespace DemoAtlas {
namespace {

bool writePicture(const SeriesPlan& s, const PicturePlan& p, const QString& folder,
                  QString* error) {
  const QImage img = render(s, p);
  // QSaveFile writes to a temporary file until commit(), so a failed encoding leaves no half
  // picture under the final name.
  QSaveFile file(QDir(folder).filePath(p.fileName));
  if (!file.open(QIODevice::WriteOnly)) {
    *error = file.fileName() + ": " + file.errorString();
    return false;
  }
  QImageWriter writer(&file, s.format == "png" ? "png" : "jpeg");
  if (s.format == "png")
    writer.setCompression(60);
  else
    writer.setQuality(s.size.width() >= 2048 ? 82 : 88);
  if (!writer.write(img) || !file.commit()) {
    *error = file.fileName() + ": " + writer.errorString();
    return false;
  }
  return true;
}

// A fresh, empty folder for one series; an earlier link of that name is removed, never followed.
bool freshFolder(const QDir& parent, const QString& name, QString* error) {
  const QString path = parent.filePath(name);
  const QFileInfo info(path);
  // Asked before exists(), which follows links: a dangling link would count as absent and then
  // make mkdir() fail.
  if (info.isSymLink()) {
    if (!QFile::remove(path)) {
      *error = "Cannot remove " + path;
      return false;
    }
  } else if (info.exists()) {
    if (!info.isDir() || !QDir(path).removeRecursively()) {
      *error = "Cannot replace " + path;
      return false;
    }
  }
  if (!parent.mkdir(name)) {
    *error = "Cannot create " + path;
    return false;
  }
  return true;
}

}  // namespace

bool generate(const QString& out, Summary* summary, QString* error) {
  QString failure;
  const AtlasPlan atlas = plan();
  QDir root(out);
  if (!root.mkpath(".")) {
    if (error) *error = "Cannot create " + out;
    return false;
  }
  const QString imagesPath = root.filePath(AtlasSchema::kImageFolderName);
  // Series folders are deleted below this path, so a link here would move the deleting to wherever
  // it points. The link test also catches a dangling one, for which exists() is false.
  if (QFileInfo(imagesPath).isSymLink() ||
      (QFileInfo::exists(imagesPath) && !QFileInfo(imagesPath).isDir())) {
    if (error) *error = imagesPath + " is not a folder";
    return false;
  }
  if (!root.mkpath(AtlasSchema::kImageFolderName)) {
    if (error) *error = "Cannot create " + imagesPath;
    return false;
  }
  const QDir images(imagesPath);
  // The pointers reach into atlas, which must stay alive and unchanged until both passes are done.
  struct Job {
    const SeriesPlan* series;
    const PicturePlan* picture;
    QString folder;
  };
  std::vector<Job> jobs;
  for (const SeriesPlan& s : atlas.series) {
    if (!freshFolder(images, s.folder, &failure)) {
      if (error) *error = failure;
      return false;
    }
    for (const PicturePlan& p : s.pictures) jobs.push_back({&s, &p, images.filePath(s.folder)});
  }
  // The biggest pictures first, so the threads finish together.
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
    // Widened before multiplying: 50000 by 50000 is 2.5 billion, too much for a 32-bit int.
    return qint64(a.series->size.width()) * a.series->size.height() >
           qint64(b.series->size.width()) * b.series->size.height();
  });

  const auto drawPicture = [&](size_t i, QString* e) {
    return writePicture(*jobs[i].series, *jobs[i].picture, jobs[i].folder, e);
  };
  // Each series' labels are measured on its pictures as written, so its file follows them; the
  // files of the series are independent of one another.
  const auto writeFile = [&](size_t i, QString* e) {
    const SeriesPlan& s = atlas.series[qsizetype(i)];
    return writeDotData(s, images.filePath(s.folder), e);
  };
  // A failed drawing pass skips the dot files, and either failure returns before the earlier
  // database is touched.
  if (!sideBySide(jobs.size(), drawPicture, &failure) ||
      !sideBySide(size_t(atlas.series.size()), writeFile, &failure)) {
    if (error) *error = failure;
    return false;
  }

  // The database last, under a temporary name, so a broken run never leaves a half file.
  const QString dbPath = root.filePath(AtlasSchema::kFileName);
  const QString partial = dbPath + ".partial";
  // A leftover of an interrupted run would already hold tables; the result is ignored because
  // usually there is none.
  QFile::remove(partial);
  if (!writeDatabase(atlas, partial, &failure)) {
    QFile::remove(partial);
    if (error) *error = failure;
    return false;
  }
  // QFile::rename() does not overwrite, so the earlier database has to go first.
  QFile::remove(dbPath);
  if (!QFile::rename(partial, dbPath)) {
    if (error) *error = "Cannot move " + partial + " to " + dbPath;
    return false;
  }
  if (summary) {
    // Filled only on success; after a failure the caller's summary is as it was.
    summary->series = int(atlas.series.size());
    summary->pictures = int(jobs.size());
    summary->objects = 0;
    for (const DemoTerms::Category& c : DemoTerms::allCategories()) summary->objects += c.count;
  }
  return true;
}

}  // namespace DemoAtlas
