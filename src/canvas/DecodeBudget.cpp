/*
 * Hands out byte shares from a common pot guarded by one mutex. A caller of take queues a Waiter
 * and sleeps until mayGo lets it through or its ticket is cancelled; sleepers are woken together,
 * and each judges its own place anew. free_ excludes both the shares given and the kept buffers,
 * and a Share pays its bytes back when destroyed or overwritten.
 */
#include "canvas/DecodeBudget.h"

#include <algorithm>
#include <utility>

DecodeBudget::DecodeBudget(qint64 bytes) : total_(std::max<qint64>(bytes, 1)), free_(total_) {}

DecodeBudget& DecodeBudget::shared() {
  static DecodeBudget budget(kSharedBytes);
  return budget;
}

DecodeBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

DecodeBudget::Share& DecodeBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    if (budget_) budget_->giveBack(bytes_);
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

DecodeBudget::Share::~Share() {
  if (budget_) budget_->giveBack(bytes_);
}

// With 30 bytes free, a waiter needing 20 may pass an earlier one needing 80, but once returns_
// has moved since the earlier one queued, it must wait although it would fit.
bool DecodeBudget::mayGo(const Waiter& me) {
  const Priority mine = me.priority();
  bool first = true;
  for (const Waiter* other : waiting_) {
    if (other == &me || other->cancelled()) continue;
    const Priority theirs = other->priority();
    // Nothing goes ahead of a decode the user waits on more.
    if (theirs < mine) return false;
    if (theirs == mine && other->turn < me.turn) {
      first = false;
      // Nor past one that has seen room come back and still waits: that room is its own.
      if (other->returnsBefore != returns_) return false;
    }
  }
  // Out of turn only into room that is free already; the first in line may have the kept
  // buffers' room too.
  if (free_ >= me.need) return true;
  if (!first) return false;
  while (free_ < me.need && !kept_.empty()) {
    roomBack(kept_.front().bytes);
    kept_.pop_front();
  }
  return free_ >= me.need;
}

std::optional<DecodeBudget::Share> DecodeBudget::take(qint64 bytes, const Ticket* ticket) {
  std::unique_lock lock(mutex_);
  const Waiter me{std::clamp<qint64>(bytes, 0, total_), nextTurn_++, ticket, returns_};
  // The list points at this stack frame, so the entry must be erased before any return.
  waiting_.push_back(&me);
  bool go = false;
  while (!me.cancelled() && !(go = mayGo(me))) changed_.wait(lock);
  waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &me));
  // The next in line may be another now.
  changed_.notify_all();
  if (!go) return std::nullopt;
  free_ -= me.need;
  largest_ = std::max(largest_, me.need);
  return Share(this, me.need);
}

void DecodeBudget::cancel(Ticket& ticket) {
  std::lock_guard lock(mutex_);
  // Set under the mutex, so a waiter cannot test the flag, miss the notification and then sleep
  // on.
  ticket.cancelled_ = true;
  changed_.notify_all();
}

void DecodeBudget::raise(Ticket& ticket, Priority priority) {
  std::lock_guard lock(mutex_);
  ticket.priority_ = std::min(ticket.priority_.load(), static_cast<int>(priority));
  changed_.notify_all();
}

void DecodeBudget::keep(QImage buffer, Share& from) {
  const qint64 bytes = buffer.sizeInBytes();
  if (buffer.isNull() || from.budget_ != this || bytes > from.bytes_ || bytes > kKeptBufferLimit)
    return;
  std::lock_guard lock(mutex_);
  // free_ stays as it is: a 40 MB share keeping a 10 MB buffer later gives back 30, and kept_
  // holds the other 10.
  from.bytes_ -= bytes;
  kept_.push_back(Kept{std::move(buffer), bytes});
  if (int(kept_.size()) > kKeptBuffers) {
    roomBack(kept_.front().bytes);
    kept_.pop_front();
    changed_.notify_all();
  }
}

QImage DecodeBudget::reuse(QSize size, QImage::Format format) {
  std::lock_guard lock(mutex_);
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    if (it->image.size() != size || it->image.format() != format) continue;
    QImage image = std::move(it->image);
    // The caller's share already counts these bytes, so the kept buffer's claim ends here.
    roomBack(it->bytes);
    kept_.erase(std::next(it).base());
    changed_.notify_all();
    return image;
  }
  return {};
}

void DecodeBudget::resize(qint64 bytes) {
  std::lock_guard lock(mutex_);
  const qint64 total = std::max<qint64>(bytes, 1);
  // Shrinking below what is held leaves free_ negative: from 100 to 50 with 60 held gives -10, and
  // nobody goes until enough returns.
  roomBack(total - total_);
  total_ = total;
  changed_.notify_all();
}

int DecodeBudget::waiting() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(waiting_.size());
}

qint64 DecodeBudget::held() const {
  std::lock_guard lock(mutex_);
  return total_ - free_;
}

qint64 DecodeBudget::takeLargestShare() {
  std::lock_guard lock(mutex_);
  return std::exchange(largest_, 0);
}

// Takes the mutex itself, so a Share must not end while its thread holds it.
void DecodeBudget::giveBack(qint64 bytes) {
  std::lock_guard lock(mutex_);
  roomBack(bytes);
  changed_.notify_all();
}

void DecodeBudget::roomBack(qint64 bytes) {
  free_ += bytes;
  if (bytes > 0) ++returns_;
}
