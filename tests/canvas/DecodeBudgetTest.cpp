// Who gets a share of the decode budget, and when, with the budget's own threads: small decodes
// may use free room out of turn, but not past a decode that has seen room come back and still
// waits, so a decode that needs most of the budget is never kept waiting by a stream of small
// ones; the shown picture still goes first, and a cancelled decode stops holding the line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "canvas/DecodeBudget.h"
#include "support/TestSupport.h"

namespace {

constexpr qint64 kMB = qint64(1) << 20;

// A decode on a thread of its own: it waits for its share in the ticket's place and holds it
// until the end of the test, which calls it off if it still waits.
class Decode {
 public:
  Decode(DecodeBudget& budget, qint64 bytes, DecodeBudget::Ticket& ticket)
      : budget_(budget), ticket_(ticket) {
    thread_ = std::thread([this, bytes] {
      std::optional<DecodeBudget::Share> share = budget_.take(bytes, &ticket_);
      shareBytes_ = share ? share->bytes() : -1;
      done_ = true;
      while (!letGo_) std::this_thread::yield();
    });
  }
  ~Decode() {
    budget_.cancel(ticket_);
    letGo_ = true;
    thread_.join();
  }
  // True once the wait has ended; shareBytes() is then the share's size, -1 for none.
  bool done() const { return done_; }
  qint64 shareBytes() const { return shareBytes_; }

 private:
  DecodeBudget& budget_;
  DecodeBudget::Ticket& ticket_;
  std::atomic<bool> done_{false};
  std::atomic<bool> letGo_{false};
  std::atomic<qint64> shareBytes_{0};
  std::thread thread_;
};

}  // namespace

// Four workers take small shares back to back, as the thumbnail pass does, while a decode that
// needs most of the budget (or more than all of it) asks: it waits only for the small decodes
// running when room first comes back. At most two small shares a worker are counted meanwhile
// (one asked for before room came back, one given before the big decode asked but counted
// after), where without the bound the big one waits until the workers end by themselves.
TEST(DecodeBudget, ABigDecodeIsNotKeptWaitingByAStreamOfSmallOnes) {
  constexpr int kWorkers = 4;
  constexpr int kTakesEach = 1500;
  for (const qint64 big : {qint64(500) * kMB, qint64(2048) * kMB}) {
    DecodeBudget budget(512 * kMB);
    DecodeBudget::Ticket thumbnails;
    std::atomic<int> given{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
      workers.emplace_back([&, w] {
        for (int i = 0; i < kTakesEach; ++i) {
          std::optional<DecodeBudget::Share> share = budget.take(16 * kMB, &thumbnails);
          ++given;
          // A short decode, of a length of its own, so the workers do not keep step.
          std::this_thread::sleep_for(std::chrono::microseconds(40 + 13 * ((w + i) % kWorkers)));
        }
      });
    ASSERT_TRUE(TestSupport::spinUntil([&] { return given >= 10 * kWorkers; }));
    DecodeBudget::Ticket neighbour;
    {
      // Counted from the moment the big decode is in line (the workers alone never wait), so
      // that however late this thread gets to run, no share given before it asked is counted.
      Decode decode(budget, big, neighbour);
      ASSERT_TRUE(TestSupport::spinUntil([&] { return budget.waiting() > 0 || decode.done(); }));
      const int before = given;
      ASSERT_TRUE(TestSupport::spinUntil([&] { return decode.done(); }));
      // No small share fits beside the big one: the count stands still until it lets go.
      const int after = given;
      ASSERT_GT(decode.shareBytes(), 0);
      EXPECT_LE(after - before, 2 * kWorkers)
          << big / kMB << " MB waited while " << after - before << " small shares were given";
      if (big > 512 * kMB) {
        EXPECT_EQ(budget.held(), 512 * kMB) << "it runs alone";
      }
    }
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(budget.held(), 0);
  }
}

// A small decode goes out of turn into free room past a big one waiting, until room comes back;
// then a newer one waits behind the big one, while the shown picture's decode still goes at once.
TEST(DecodeBudget, OutOfTurnOnlyUntilRoomComesBackButTheShownPictureFirst) {
  DecodeBudget budget(100);
  DecodeBudget::Ticket big, small, later;
  std::optional<DecodeBudget::Share> running = budget.take(60);
  Decode waiting(budget, 90, big);
  ASSERT_TRUE(TestSupport::spinUntil([&] { return budget.waiting() == 1; }));

  // Free room nobody else can use yet: out of turn.
  std::optional<DecodeBudget::Share> outOfTurn = budget.take(10, &small);
  ASSERT_TRUE(outOfTurn.has_value());
  outOfTurn.reset();

  // Room came back: the big decode keeps it; a newer one waits behind it.
  Decode behind(budget, 10, later);
  ASSERT_TRUE(TestSupport::spinUntil([&] { return budget.waiting() == 2; }))
      << "a newer decode went past one that saw room come back";
  std::optional<DecodeBudget::Share> shown = budget.take(10);
  EXPECT_TRUE(shown.has_value()) << "the shown picture waited";
  shown.reset();
  EXPECT_FALSE(waiting.done());
  EXPECT_FALSE(behind.done());

  running.reset();
  ASSERT_TRUE(TestSupport::spinUntil([&] { return waiting.done(); }));
  EXPECT_EQ(waiting.shareBytes(), 90);
  ASSERT_TRUE(TestSupport::spinUntil([&] { return behind.done(); }));
  EXPECT_EQ(behind.shareBytes(), 10);
}

// A big decode holding the line is called off (its thumbnail pass interrupted): it leaves
// without a share and the decodes behind it go.
TEST(DecodeBudget, ACancelledDecodeHoldingTheLineLetsTheOthersGo) {
  DecodeBudget budget(100);
  DecodeBudget::Ticket pass, preview;
  std::optional<DecodeBudget::Share> running = budget.take(60);
  Decode waiting(budget, 90, pass);
  ASSERT_TRUE(TestSupport::spinUntil([&] { return budget.waiting() == 1; }));
  budget.take(10, &preview).reset();  // room comes back
  Decode behind(budget, 20, preview);
  ASSERT_TRUE(TestSupport::spinUntil([&] { return budget.waiting() == 2; }));

  budget.cancel(pass);
  ASSERT_TRUE(TestSupport::spinUntil([&] { return waiting.done() && behind.done(); }));
  EXPECT_EQ(waiting.shareBytes(), -1);
  EXPECT_EQ(behind.shareBytes(), 20);
  EXPECT_EQ(budget.held(), 80);
}
