#include "canvas/PictureCache.h"

#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QRunnable>
#include <QTransform>
#include <algorithm>
#include <functional>
#include <utility>

#include "canvas/PictureFile.h"
#include "common/ThreadHandOver.h"
#include "platform/ScreenPixels.h"
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace PictureLoader {

namespace {

QImage read(PictureFile& file, QSize scaledTo, QString* error, const DecodeBudget::Ticket* ticket) {
  if (!file.isOpen()) {
    if (error) *error = file.error();
    return {};
  }
  QImageReader& reader = file.reader();
  const bool scaling = scaledTo.isValid() && !scaledTo.isEmpty();
  if (scaling && reader.format() == "jpeg") {
    // The JPEG decoder shrinks by 2, 4 or 8 almost for free, but any other size it reaches
    // through a slow scaler of its own: ask only for a power-of-two reduction that is still at
    // least the target, and scale the rest here. Of a side that does not divide, the decoder
    // gives a pixel more, which its scaler then takes off the small picture: far cheaper than
    // the whole picture decoded, which a large progressive JPEG would also hold beside its
    // coefficients.
    const QSize full = file.size();
    int k = 1;
    while (k < 8 && full.width() / (2 * k) >= scaledTo.width() &&
           full.height() / (2 * k) >= scaledTo.height())
      k *= 2;
    if (k > 1) reader.setScaledSize(QSize(full.width() / k, full.height() / k));
  }
  QImage image = file.read(scaling ? scaledTo : QSize(), true, ticket);
  if (image.isNull() && error) *error = file.error();
  return image;
}

}  // namespace

QSize storedSize(const QString& path) { return PictureFile(path).size(); }

QImage readFull(const QString& path, QString* error, const DecodeBudget::Ticket* ticket) {
  PictureFile file(path);
  return read(file, {}, error, ticket);
}

QImage turn(const QImage& stored, int code) {
  if (stored.isNull()) return stored;
  switch (code) {
    case 2:
      return stored.transformed(QTransform().rotate(90));
    case 3:
      return stored.mirrored(true, true);
    case 4:
      return stored.transformed(QTransform().rotate(270));
    case 5:
      return stored.mirrored(true, false);
    case 6:
      return stored.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 7:
      return stored.mirrored(false, true);
    case 8:
      return stored.mirrored(false, true).transformed(QTransform().rotate(90));
    default:
      return stored;
  }
}

namespace {

QImage makeScaledFrom(PictureFile& file, int code, QSize stored, int paneWidth, int paneHeight,
                      QString* error, double ratio, const DecodeBudget::Ticket* ticket) {
  const QSize shown = PaneGeometry::shownSize(code, stored);
  const QSize canvas = PaneGeometry::scaledPictSize(shown, paneWidth, paneHeight);
  const QSize pane(paneWidth, paneHeight);
  if (canvas != shown) {
    // Scaled before it is turned: the turn then moves only the pane's pixels. On a screen of
    // several pixels per layout pixel the picture keeps as much of its detail as they show.
    const QSize pixels = ScreenPixels::deviceSize(pane, ratio);
    const QSize target = PaneGeometry::swapsAxes(code) ? pixels.transposed() : pixels;
    QImage out = turn(read(file, target, error, ticket), code);
    out.setDevicePixelRatio(ratio);
    return out;
  }
  QImage full = turn(read(file, {}, error, ticket), code);
  if (full.isNull() || (pane == shown && ratio == 1)) return full;
  // The pane is a pixel narrower or lower than the picture, or the screen has more pixels than
  // the picture: the whole picture is drawn into the pane's part of a picture of the full size.
  const QSize pixels = ScreenPixels::deviceSize(shown, ratio);
  QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) {
    if (error) *error = QStringLiteral("Out of memory");
    return out;
  }
  out.setDevicePixelRatio(ratio);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(QPoint(0, 0), pane), full);
  p.end();
  return out;
}

}  // namespace

QImage makeScaled(const QString& path, int code, QSize stored, int paneWidth, int paneHeight,
                  QString* error, double ratio, const DecodeBudget::Ticket* ticket) {
  PictureFile file(path);
  return makeScaledFrom(file, code, stored, paneWidth, paneHeight, error, ratio, ticket);
}

Shown make(const QString& path, int code, const PaneGeometry::Room& room, double ratio,
           const DecodeBudget::Ticket* ticket) {
  Shown s;
  PictureFile file(path);
  if (!file.isOpen()) {
    s.error = file.error();
    return s;
  }
  s.stored = file.size();
  s.fit = PaneGeometry::fit(PaneGeometry::shownSize(code, s.stored), room);
  s.scaled =
      makeScaledFrom(file, code, s.stored, s.fit.width, s.fit.height, &s.error, ratio, ticket);
  s.ok = !s.scaled.isNull();
  return s;
}

}  // namespace PictureLoader

// ---------------------------------------------------------------- cache

bool PictureCache::Key::operator==(const Key& o) const {
  return path == o.path && code == o.code && ratio == o.ratio &&
         room.windowWidth == o.room.windowWidth && room.windowHeight == o.room.windowHeight &&
         room.deityOpen == o.room.deityOpen && room.labelStatus == o.room.labelStatus &&
         room.widthForLabels == o.room.widthForLabels && room.keptClear == o.room.keptClear;
}

namespace {
QString keyText(const PictureCache::Key& k) {
  // Only labelStatus 3 changes the room; the other values give the same fit.
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
      .arg(k.path)
      .arg(k.code)
      .arg(k.ratio)
      .arg(k.room.windowWidth)
      .arg(k.room.windowHeight)
      .arg(k.room.deityOpen ? 1 : 0)
      .arg(k.room.labelStatus == 3 ? k.room.widthForLabels : 0);
}
}  // namespace

struct PictureCache::State {
  struct Slot {
    bool ready = false;
    PictureLoader::Shown value;
    quint64 lastUse = 0;
    // While in flight: the decode's place in the budget's line.
    std::shared_ptr<DecodeBudget::Ticket> ticket;
    // A worker has begun it; or get() makes it on its own thread, and the worker must not.
    bool started = false;
    bool takenOver = false;
  };
  mutable QMutex mutex;
  QWaitCondition done;
  QHash<QString, Slot> slots;
  quint64 generation = 0;
  quint64 useCounter = 0;
  int inFlight = 0;
  int capacity = 6;
  std::function<void()> onEnded;

  // Drops the least recently used ready entries beyond the capacity. Mutex held.
  void trim() {
    while (slots.size() > capacity) {
      auto victim = slots.end();
      for (auto it = slots.begin(); it != slots.end(); ++it)
        if (it->ready && (victim == slots.end() || it->lastUse < victim->lastUse)) victim = it;
      if (victim == slots.end()) return;
      slots.erase(victim);
    }
  }
  // True when the slot is in flight on this ticket. Mutex held.
  bool owns(const QString& k, const std::shared_ptr<DecodeBudget::Ticket>& ticket) const {
    auto it = slots.constFind(k);
    return it != slots.constEnd() && !it->ready && it->ticket == ticket;
  }
};

PictureCache::PictureCache(int capacity) : d(std::make_shared<State>()) {
  d->capacity = std::max(capacity, 1);
  pool_.setMaxThreadCount(2);
}

PictureCache::~PictureCache() {
  clear();
  pool_.waitForDone();
}

namespace {
// QWaitCondition::wait gives up and takes back the mutex inside Qt's library, which the thread
// checker does not see; telling it keeps its picture of who holds the mutex true.
void waitOn(QWaitCondition& condition, QMutex* mutex) {
#if defined(__SANITIZE_THREAD__)
  __tsan_mutex_pre_unlock(mutex, 0);
  __tsan_mutex_post_unlock(mutex, 0);
#endif
  condition.wait(mutex);
#if defined(__SANITIZE_THREAD__)
  __tsan_mutex_pre_lock(mutex, 0);
  __tsan_mutex_post_lock(mutex, 0, 0);
#endif
}

}  // namespace

PictureLoader::Shown PictureCache::get(const Key& key) {
  const QString k = keyText(key);
  {
    QMutexLocker lock(&d->mutex);
    auto it = d->slots.find(k);
    while (it != d->slots.end() && !it->ready) {
      if (!it->started && !it->takenOver) {
        // Its worker is still queued behind others: made here at once instead.
        it->takenOver = true;
        break;
      }
      // The user waits on it now: it goes ahead of every other decode.
      if (it->ticket) DecodeBudget::shared().raise(*it->ticket, DecodeBudget::Priority::Shown);
      waitOn(d->done, &d->mutex);
      it = d->slots.find(k);
    }
    if (it != d->slots.end() && it->ready) {
      it->lastUse = ++d->useCounter;
      return it->value;
    }
  }
  PictureLoader::Shown s = PictureLoader::make(key.path, key.code, key.room, key.ratio);
  QMutexLocker lock(&d->mutex);
  State::Slot& slot = d->slots[k];
  slot = State::Slot();
  slot.ready = true;
  slot.value = s;
  slot.lastUse = ++d->useCounter;
  d->trim();
  d->done.wakeAll();
  return s;
}

void PictureCache::prefetch(const QList<Key>& keys, DecodeBudget::Priority priority) {
  DecodeBudget& budget = DecodeBudget::shared();
  QList<QString> wanted;
  for (const Key& key : keys) wanted.append(keyText(key));
  {
    // Neighbours of a picture no longer shown, and a shown picture the user has moved on from:
    // called off, waiting for their share or being decoded.
    QMutexLocker lock(&d->mutex);
    for (auto it = d->slots.begin(); it != d->slots.end(); ++it)
      if (!it->ready && it->ticket && !it->takenOver && !wanted.contains(it.key()) &&
          it->ticket->priority() == priority)
        budget.cancel(*it->ticket);
  }
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const Key& key = keys.at(i);
    const QString& k = wanted.at(i);
    quint64 generation;
    auto ticket = std::make_shared<DecodeBudget::Ticket>(priority);
    {
      QMutexLocker lock(&d->mutex);
      auto it = d->slots.find(k);
      if (it != d->slots.end() && !(it->ticket && it->ticket->cancelled())) {
        it->lastUse = ++d->useCounter;
        if (!it->ready && it->ticket) budget.raise(*it->ticket, priority);
        continue;
      }
      // A slot whose decode was called off is made anew; its worker leaves it alone.
      State::Slot& slot = d->slots[k];
      slot = State::Slot();
      slot.ticket = ticket;
      slot.lastUse = ++d->useCounter;
      generation = d->generation;
      ++d->inFlight;
    }
    std::shared_ptr<State> state = d;
    ThreadHandOver::start(pool_, [state, key, k, generation, ticket]() {
      // Told of every end, so that whoever waits for the key learns of a decode called off too.
      std::function<void()> onEnded;
      bool ended = false;
      {
        QMutexLocker lock(&state->mutex);
        const bool mine = state->generation == generation && state->owns(k, ticket);
        ended = !mine || state->slots[k].takenOver || ticket->cancelled();
        if (ended) {
          if (mine && !state->slots[k].takenOver) state->slots.remove(k);
          --state->inFlight;
          state->done.wakeAll();
          onEnded = state->onEnded;
        } else {
          state->slots[k].started = true;
        }
      }
      if (ended) {
        if (onEnded) onEnded();
        return;
      }
      PictureLoader::Shown s =
          PictureLoader::make(key.path, key.code, key.room, key.ratio, ticket.get());
      {
        QMutexLocker lock(&state->mutex);
        if (state->generation == generation && state->owns(k, ticket)) {
          if (s.ok || !ticket->cancelled()) {
            State::Slot& slot = state->slots[k];
            slot.ready = true;
            slot.value = std::move(s);
            slot.ticket.reset();
            state->trim();
          } else {
            // Called off before it was decoded whole: nothing to keep.
            state->slots.remove(k);
          }
        }
        --state->inFlight;
        state->done.wakeAll();
        onEnded = state->onEnded;
      }
      if (onEnded) onEnded();
    });
  }
}

void PictureCache::setOnEnded(std::function<void()> onEnded) {
  QMutexLocker lock(&d->mutex);
  d->onEnded = std::move(onEnded);
}

bool PictureCache::contains(const Key& key) const {
  QMutexLocker lock(&d->mutex);
  auto it = d->slots.constFind(keyText(key));
  return it != d->slots.constEnd() && it->ready;
}

bool PictureCache::pending(const Key& key) const {
  QMutexLocker lock(&d->mutex);
  auto it = d->slots.constFind(keyText(key));
  return it != d->slots.constEnd() && !it->ready && !(it->ticket && it->ticket->cancelled());
}

void PictureCache::clear() {
  QMutexLocker lock(&d->mutex);
  for (const State::Slot& slot : std::as_const(d->slots))
    if (slot.ticket) DecodeBudget::shared().cancel(*slot.ticket);
  ++d->generation;
  d->slots.clear();
  d->done.wakeAll();
}

void PictureCache::waitForIdle() {
  // Waits on the count rather than the pool: the pool's waitForDone ends its threads, and with
  // them the decode buffers they keep.
  QMutexLocker lock(&d->mutex);
  while (d->inFlight > 0) waitOn(d->done, &d->mutex);
}
