#include "chooser/PreviewLoader.h"

#include <QRunnable>
#include <cstdlib>

#include "canvas/PictureCache.h"
#include "canvas/PictureFile.h"
#include "chooser/PreviewLayout.h"
#include "common/ThreadHandOver.h"
#include "platform/ScreenPixels.h"

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(1);
  qRegisterMetaType<PreviewLoader::Result>("PreviewLoader::Result");
}

PreviewLoader::~PreviewLoader() {
  callOff();
  pool_.clear();
  pool_.waitForDone();
}

void PreviewLoader::callOff() {
  if (ticket_) DecodeBudget::shared().cancel(*ticket_);
  ticket_.reset();
}

PreviewLoader::Result PreviewLoader::decode(const QString& path, QSize box, double ratio,
                                            const DecodeBudget::Ticket* ticket) {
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
  // In the screen's pixels: the preview has as much detail as the screen shows.
  const QSize pixels = ScreenPixels::deviceSize(fit, ratio);
  // Well smaller than the stored picture: decoded at that size; otherwise read whole and scaled.
  if (pixels.width() < r.stored.width() - 2 && pixels.height() < r.stored.height())
    r.image = PictureLoader::makeScaled(path, 1, r.stored, pixels.width(), pixels.height(),
                                        &r.error, 1, ticket);
  else
    r.image = PictureLoader::readFull(path, &r.error, ticket);
  if (!r.image.isNull() && r.image.size() != pixels)
    r.image = r.image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (r.image.isNull() && r.error.isEmpty()) r.error = QStringLiteral("Unreadable picture");
  r.image.setDevicePixelRatio(ratio);
  return r;
}

quint64 PreviewLoader::request(const QString& path, QSize box, double ratio) {
  const quint64 generation = ++generation_;
  // Only the newest request is answered: those still waiting are dropped unread.
  callOff();
  pool_.clear();
  auto ticket = std::make_shared<DecodeBudget::Ticket>();
  ticket_ = ticket;
  ThreadHandOver::start(pool_, [this, path, box, ratio, generation, ticket] {
    Result r = decode(path, box, ratio, ticket.get());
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
  callOff();
  ++generation_;
  kept_ = Result();
}

void PreviewLoader::waitForIdle() { pool_.waitForDone(); }
