#include "chooser/PreviewLoader.h"

#include <QRunnable>
#include <cstdlib>

#include "canvas/PictureCache.h"
#include "canvas/PictureFile.h"
#include "chooser/PreviewLayout.h"
#include "common/ThreadHandOver.h"

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(1);
  qRegisterMetaType<PreviewLoader::Result>("PreviewLoader::Result");
}

PreviewLoader::~PreviewLoader() {
  pool_.clear();
  pool_.waitForDone();
}

PreviewLoader::Result PreviewLoader::decode(const QString& path, QSize box) {
  Result r;
  r.path = path;
  {
    // Only the header: a file that is no regular file or a picture over the cap ends here.
    const PictureFile file(path);
    r.stored = file.size();
    if (!file.isOpen()) {
      r.error = file.error();
      return r;
    }
  }
  const QSize fit =
      PreviewLayout::fit(0, 0, box.width(), box.height(), r.stored.width(), r.stored.height())
          .size();
  if (fit.isEmpty()) {
    r.error = QStringLiteral("No room for the picture");
    return r;
  }
  // Well smaller than the stored picture: decoded at that size; otherwise read whole and scaled.
  if (fit.width() < r.stored.width() - 2 && fit.height() < r.stored.height())
    r.image = PictureLoader::makeScaled(path, 1, r.stored, fit.width(), fit.height(), &r.error);
  else
    r.image = PictureLoader::readFull(path, &r.error);
  if (!r.image.isNull() && r.image.size() != fit)
    r.image = r.image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (r.image.isNull() && r.error.isEmpty()) r.error = QStringLiteral("Unreadable picture");
  return r;
}

quint64 PreviewLoader::request(const QString& path, QSize box) {
  const quint64 generation = ++generation_;
  // Only the newest request is answered: those still waiting are dropped unread.
  pool_.clear();
  ThreadHandOver::start(pool_, [this, path, box, generation] {
    Result r = decode(path, box);
    r.generation = generation;
    ThreadHandOver::post(this, [this, r] {
      if (r.generation != generation_) return;
      if (!r.image.isNull()) kept_ = r;
      Q_EMIT ready(r);
    });
  });
  return generation;
}

void PreviewLoader::forget() {
  ++generation_;
  kept_ = Result();
}

void PreviewLoader::waitForIdle() { pool_.waitForDone(); }
