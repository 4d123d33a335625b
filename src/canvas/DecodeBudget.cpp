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

DecodeBudget::Share DecodeBudget::take(qint64 bytes) {
  const qint64 need = std::clamp<qint64>(bytes, 0, total_);
  std::unique_lock lock(mutex_);
  // In turn: a large share is not passed over for ever by small ones.
  const quint64 turn = nextTurn_++;
  changed_.wait(lock, [&] { return serving_ == turn && free_ >= need; });
  free_ -= need;
  ++serving_;
  changed_.notify_all();
  return Share(this, need);
}

void DecodeBudget::giveBack(qint64 bytes) {
  std::lock_guard lock(mutex_);
  free_ += bytes;
  changed_.notify_all();
}
