#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <mutex>

// The memory that the picture decodes running at once may take together, shared by every
// thread that decodes (the shown picture, its neighbours, the thumbnails, the chooser's
// preview). A decode waits for its share in the order it asked; one larger than the whole
// budget waits until it runs alone. Nothing waiting here waits for the main thread, so the
// waits are as long as the decodes ahead of it.
class DecodeBudget {
 public:
  // What the decodes of the process may take together.
  static constexpr qint64 kSharedBytes = qint64(512) << 20;

  explicit DecodeBudget(qint64 bytes);
  DecodeBudget(const DecodeBudget&) = delete;
  DecodeBudget& operator=(const DecodeBudget&) = delete;

  // The budget of every decode of the process.
  static DecodeBudget& shared();

  // A share of the budget, given back when it ends.
  class Share {
   public:
    Share() = default;
    Share(Share&& other) noexcept;
    Share& operator=(Share&& other) noexcept;
    ~Share();
    qint64 bytes() const { return bytes_; }

   private:
    friend class DecodeBudget;
    Share(DecodeBudget* budget, qint64 bytes) : budget_(budget), bytes_(bytes) {}
    DecodeBudget* budget_ = nullptr;
    qint64 bytes_ = 0;
  };

  // Waits until the bytes (at most the whole budget) are free and takes them.
  Share take(qint64 bytes);

 private:
  void giveBack(qint64 bytes);

  std::mutex mutex_;
  std::condition_variable changed_;
  const qint64 total_;
  qint64 free_;
  quint64 nextTurn_ = 0;
  quint64 serving_ = 0;
};
