#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// A FIFO put in a file's place, which cannot hang a test for good: while a watch runs, a reader
// still holding the FIFO open after a generous bound is noted and set free (a writer opens the
// FIFO, a plain file takes its place, the writer closes). Whatever still waits on the FIFO when
// it goes is set free the same way.
class FifoInPlace {
 public:
  explicit FifoInPlace(const QString& path) : path_(QFile::encodeName(path)) {
    QFile::remove(path);
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
  }
  ~FifoInPlace() {
    if (made_) setFree();
  }
  FifoInPlace(const FifoInPlace&) = delete;
  FifoInPlace& operator=(const FifoInPlace&) = delete;

  bool made() const { return made_; }
  // True when a reader held the FIFO open until a watch's bound.
  bool waitedOn() const { return waitedOn_; }

  // Watches while it lives; the bound only stops a hung test.
  class Watch {
   public:
    explicit Watch(FifoInPlace& fifo) {
      thread_ = std::thread([this, &fifo] {
        std::unique_lock lock(mutex_);
        if (ended_.wait_for(lock, std::chrono::seconds(30), [this] { return end_; })) return;
        // Opening to write succeeds without waiting only while a reader holds the FIFO open.
        const int fd = ::open(fifo.path_.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
          fifo.waitedOn_ = true;
          ::close(fd);
          fifo.setFree();
        }
      });
    }
    ~Watch() {
      {
        std::lock_guard lock(mutex_);
        end_ = true;
      }
      ended_.notify_all();
      thread_.join();
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

   private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool end_ = false;
    std::thread thread_;
  };

  std::unique_ptr<Watch> watch() { return std::make_unique<Watch>(*this); }

 private:
  // A writer frees every reader waiting to open; a plain file in the FIFO's place keeps later
  // ones from waiting; the writer's close ends what the freed ones read.
  void setFree() {
    std::lock_guard lock(freeing_);
    struct stat st {};
    if (::lstat(path_.constData(), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    const int fd = ::open(path_.constData(), O_RDWR | O_NONBLOCK);
    const QByteArray plain = path_ + ".plain";
    QFile(QFile::decodeName(plain)).open(QIODevice::WriteOnly);
    ::rename(plain.constData(), path_.constData());
    if (fd >= 0) ::close(fd);
  }

  QByteArray path_;
  bool made_ = false;
  std::atomic<bool> waitedOn_{false};
  std::mutex freeing_;
};
