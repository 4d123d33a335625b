#include "mainwindow/LoadThumb.h"

#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "canvas/PictureFile.h"
#include "common/ThreadHandOver.h"
#include "platform/ScreenPixels.h"

struct LoadThumb::Pass {
  quint64 id = 0;
  QStringList paths;
  double ratio = 1;
  std::atomic<int> next{0};
  std::atomic<int> live{0};
  std::atomic<bool> stop{false};
  // The pass's place behind the shown picture; cancelled when the pass is interrupted.
  DecodeBudget::Ticket ticket;
};

LoadThumb::LoadThumb(QObject* parent) : QObject(parent) {
  // Thumbnails compete with the shown picture's decode: leave it a core.
  pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
}

LoadThumb::~LoadThumb() {
  interrupt();
  wait();
}

QRectF LoadThumb::placement(QSize stored) {
  const int w = stored.width();
  const int h = stored.height();
  if (w <= 0 || h <= 0) return {};
  // The source square has the longer side; the shorter side's offset truncates toward zero.
  const int side = std::max(w, h);
  const int left = h < w ? 0 : (w - h) / 2;
  const int top = h < w ? (h - w) / 2 : 0;
  const double f = double(kSide) / side;
  return QRectF(-left * f, -top * f, w * f, h * f);
}

QImage LoadThumb::makeThumb(const QString& path, QString* error, double ratio,
                            const DecodeBudget::Ticket* ticket) {
  PictureFile file(path);
  const QSize stored = file.size();
  const QSize side = ScreenPixels::deviceSize(QSize(kSide, kSide), ratio);
  // In the screen's pixels: a thumbnail has as much detail as the screen shows.
  const double toScreen = double(side.width()) / kSide;
  const QRectF placed = placement(stored);
  const QRectF where(placed.topLeft() * toScreen, placed.size() * toScreen);
  if (!file.isOpen() || where.isEmpty()) {
    if (error) *error = file.error();
    return {};
  }
  const QRect target(qRound(where.left()), qRound(where.top()),
                     std::max(1, int(std::lround(where.width()))),
                     std::max(1, int(std::lround(where.height()))));
  if (file.reader().format() == "jpeg") {
    // The JPEG decoder shrinks by 2, 4 or 8 almost for free: ask for the smallest such
    // reduction still at least the thumbnail's size, and scale the rest here.
    int k = 1;
    auto reduced = [&stored](int by) {
      return QSize((stored.width() + by - 1) / by, (stored.height() + by - 1) / by);
    };
    while (k < 8 && reduced(2 * k).width() >= target.width() &&
           reduced(2 * k).height() >= target.height())
      k *= 2;
    if (k > 1) file.reader().setScaledSize(reduced(k));
  }
  const QImage decoded = file.read(target.size(), false, ticket);
  if (decoded.isNull()) {
    if (error) *error = file.error();
    return {};
  }
  QImage thumb(side, QImage::Format_RGB16);
  // A new picture holds whatever the memory held: the bands beside the picture show white.
  thumb.fill(Qt::white);
  QPainter p(&thumb);
  p.drawImage(target.topLeft(), decoded);
  p.end();
  thumb.setDevicePixelRatio(ratio);
  return thumb;
}

quint64 LoadThumb::start(const QStringList& paths, double ratio) {
  interrupt();
  wait();
  auto pass = std::make_shared<Pass>();
  pass->id = ++pass_;
  pass->paths = paths;
  pass->ratio = ratio;
  running_ = pass;
  const int n = std::min<int>(pool_.maxThreadCount(), static_cast<int>(paths.size()));
  if (n == 0) {
    ThreadHandOver::post(this, [this, id = pass->id]() { Q_EMIT passFinished(id); });
    return pass->id;
  }
  pass->live = n;
  for (int i = 0; i < n; ++i) ThreadHandOver::start(pool_, [this, pass]() { runWorker(pass); });
  return pass->id;
}

void LoadThumb::runWorker(std::shared_ptr<Pass> pass) {
  const int count = static_cast<int>(pass->paths.size());
  while (!pass->stop.load()) {
    const int i = pass->next.fetch_add(1);
    if (i >= count) break;
    QString error;
    const QImage thumb = makeThumb(pass->paths.at(i), &error, pass->ratio, &pass->ticket);
    // Interrupted while it waited: the picture was not read, and no one wants to hear of it.
    if (thumb.isNull() && pass->stop.load()) break;
    const quint64 id = pass->id;
    if (thumb.isNull())
      ThreadHandOver::post(this, [this, id, i, error]() { Q_EMIT thumbFailed(id, i, error); });
    else
      ThreadHandOver::post(this, [this, id, i, thumb]() { Q_EMIT thumbReady(id, i, thumb); });
  }
  // The last worker out tells the end, after every result of the pass was posted.
  if (pass->live.fetch_sub(1) == 1)
    ThreadHandOver::post(this, [this, id = pass->id]() { Q_EMIT passFinished(id); });
}

void LoadThumb::interrupt() {
  if (!running_) return;
  running_->stop = true;
  DecodeBudget::shared().cancel(running_->ticket);
}

bool LoadThumb::wait(int milliseconds) {
  // Waits on the pool, not on a count, so the workers' own ends are waited for too.
  return pool_.waitForDone(milliseconds);
}

bool LoadThumb::isRunning() const { return running_ && running_->live.load() > 0; }
