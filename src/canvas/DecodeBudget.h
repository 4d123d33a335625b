#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// The memory that the picture decodes running at once may take together, shared by every
// thread that decodes (the shown picture, its neighbours, the thumbnails, the chooser's
// preview), with the decode buffers kept for the next decode of the same size.
//
// The shown picture's decode waits for nobody but the decodes already running: the user waits
// on it. The others wait in the order they asked, except that one which fits beside the decodes
// running goes out of turn (never ahead of the shown picture), but only past decodes that have
// not yet seen room come back: from then on the room that comes back is kept for them, so a
// decode that needs most of the budget waits only for the decodes given their share before
// that, never for a stream of small ones asking after it. One larger than the whole budget waits
// until it runs alone; the kept buffers give way to a decode that needs their room. A
// decode nobody wants any more (an interrupted thumbnail pass, a neighbour no longer next to the
// shown picture, a preview of another series) leaves its wait without its share. Nothing waiting
// here waits for the main thread, so the waits are as long as the decodes ahead of it.
class DecodeBudget {
 public:
  // What the decodes of the process may take together.
  static constexpr qint64 kSharedBytes = qint64(512) << 20;
  // A decode buffer is kept only up to this size, and only this many of them.
  static constexpr qint64 kKeptBufferLimit = qint64(64) << 20;
  static constexpr int kKeptBuffers = 4;

  // Who goes first: the shown picture before everything else.
  enum class Priority { Shown = 0, Background = 1 };

  // A decode's place in the line, shared by the thread that waits and the one that may raise it
  // or call it off.
  class Ticket {
   public:
    explicit Ticket(Priority priority = Priority::Background)
        : priority_(static_cast<int>(priority)) {}
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    Priority priority() const { return static_cast<Priority>(priority_.load()); }
    bool cancelled() const { return cancelled_.load(); }

   private:
    friend class DecodeBudget;
    std::atomic<int> priority_;
    std::atomic<bool> cancelled_{false};
  };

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

  // Waits until the bytes (at most the whole budget) may be taken and takes them. Without a
  // ticket the decode is the shown picture's and cannot be called off. Nothing when the
  // ticket is cancelled before the share is given.
  std::optional<Share> take(qint64 bytes, const Ticket* ticket = nullptr);
  // Calls the ticket's decodes off: their waits end without a share, now and later.
  void cancel(Ticket& ticket);
  // Moves the ticket's decodes up to the priority (a neighbour decoded ahead became the shown
  // picture); a ticket never moves down.
  void raise(Ticket& ticket, Priority priority);

  // Keeps a buffer a decode has finished with for a later decode of its size and format; its
  // bytes move from the share that decoded into it to the kept buffers. Not kept when larger
  // than the limit or than the share.
  void keep(QImage buffer, Share& from);
  // A kept buffer of that size and format, for a decode whose share counts it already; null when
  // there is none.
  QImage reuse(QSize size, QImage::Format format);

  // Sets the size of the whole budget (tests that need one they can fill).
  void resize(qint64 bytes);
  // How many decodes wait for their share now.
  int waiting() const;
  // The bytes the shares given and the kept buffers hold now.
  qint64 held() const;
  // The largest share given since the last call, and starts counting anew.
  qint64 takeLargestShare();

 private:
  struct Waiter {
    qint64 need;
    quint64 turn;
    const Ticket* ticket;
    quint64 returnsBefore;  // returns_ when it began to wait
    Priority priority() const { return ticket ? ticket->priority() : Priority::Shown; }
    bool cancelled() const { return ticket && ticket->cancelled(); }
  };
  struct Kept {
    QImage image;
    qint64 bytes;
  };
  // True when the waiter may take its share now; drops kept buffers for the first in line.
  // Mutex held.
  bool mayGo(const Waiter& me);
  void giveBack(qint64 bytes);
  // Puts bytes back into the free room (more room than a waiter saw when it began to wait).
  // Mutex held.
  void roomBack(qint64 bytes);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  qint64 total_;
  qint64 free_;
  quint64 nextTurn_ = 0;
  quint64 returns_ = 0;  // how often room came back
  qint64 largest_ = 0;
  std::vector<const Waiter*> waiting_;
  std::deque<Kept> kept_;  // oldest first
};
