#include "atlasmove/ContentDigest.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/FileTools.h"

namespace {
using ContentDigest::Buffer;
using ContentDigest::kChunk;
using ContentDigest::readAt;
using ItemTree::Counted;

QByteArray chunkDigest(const char* bytes, qint64 size) {
  return QCryptographicHash::hash(QByteArrayView(bytes, size), QCryptographicHash::Blake2b_256);
}

const QByteArray& zerosDigest() {
  static const QByteArray digest = [] {
    const std::vector<char> zeros(std::size_t(kChunk), 0);
    return chunkDigest(zeros.data(), kChunk);
  }();
  return digest;
}

// Where the next data at or after at lies: the file system's answer, the end of the file when it
// says that no data follows (ENXIO), or at itself when it cannot tell.
qint64 nextData(int fd, qint64 at, qint64 size) {
  const off_t data = ::lseek(fd, at, SEEK_DATA);
  if (data >= 0) return qint64(data);
  return errno == ENXIO ? size : at;
}

// One file being read: the digests of its chunks come in as they are read, in any order, and the
// last one in finishes it.
struct FileRead {
  int fd = -1;
  struct stat before {};
  struct stat after {};
  qint64 length = 0;
  std::vector<QByteArray> chunks;
  std::atomic<std::size_t> left{0};
  std::atomic<bool> failed{false};
  QByteArray digest;
  ~FileRead() {
    if (fd >= 0) ::close(fd);
  }

  // Reads chunk i with the buffer given.
  void read(std::size_t i, Buffer& buffer) {
    if (failed) return;
    const qint64 at = qint64(i) * kChunk;
    const qint64 want = std::min(kChunk, length - at);
    char* bytes = buffer.of(want);
    if (readAt(fd, bytes, want, at) != want)
      failed = true;
    else
      chunks[i] = chunkDigest(bytes, want);
  }
  // The file as a whole once its last chunk is read: unchanged since it was opened, or no digest.
  void finish() {
    if (!failed && ::fstat(fd, &after) == 0 && ItemTree::unchanged(after, before)) {
      QCryptographicHash hash(QCryptographicHash::Blake2b_256);
      for (const QByteArray& chunk : chunks) hash.addData(chunk);
      digest = "f" + hash.result().toHex();
    }
    ::close(fd);
    fd = -1;
  }
  void done() {
    if (--left == 0) finish();
  }
};

// The threads that read the chunks of one call, at most a few whatever the call reads: the
// calling thread hands the chunks out, and reads them itself where no thread could be started.
class Readers {
 public:
  explicit Readers(std::size_t chunks) {
    const std::size_t wanted = std::min(ItemTree::mostThreads(), chunks);
    // One chunk is read where it is asked for: a thread costs more than it saves.
    try {
      while (wanted > 1 && threads_.size() < wanted) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    }
  }
  ~Readers() {
    {
      const std::lock_guard<std::mutex> lock(m_);
      closing_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void add(const std::shared_ptr<FileRead>& file, std::size_t chunk) {
    if (threads_.empty()) {
      file->read(chunk, own_);
      file->done();
      return;
    }
    std::unique_lock<std::mutex> lock(m_);
    // A few chunks wait at most, so that few files are open at once.
    space_.wait(lock, [&] { return queue_.size() < 2 * threads_.size(); });
    queue_.push_back({file, chunk});
    lock.unlock();
    ready_.notify_one();
  }
  // Returns once every chunk handed out is read.
  void wait() {
    std::unique_lock<std::mutex> lock(m_);
    idle_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
  }

 private:
  struct Task {
    std::shared_ptr<FileRead> file;
    std::size_t chunk;
  };
  void work() {
    Buffer buffer;
    for (;;) {
      std::unique_lock<std::mutex> lock(m_);
      ready_.wait(lock, [&] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Task task = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
      lock.unlock();
      space_.notify_one();
      task.file->read(task.chunk, buffer);
      task.file->done();
      task.file.reset();
      lock.lock();
      --busy_;
      const bool idle = queue_.empty() && busy_ == 0;
      lock.unlock();
      if (idle) idle_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable ready_, space_, idle_;
  std::deque<Task> queue_;
  std::size_t busy_ = 0;
  bool closing_ = false;
  std::vector<std::thread> threads_;
  Buffer own_;
};

std::size_t chunksOf(qint64 length) { return std::size_t((length + kChunk - 1) / kChunk); }

// Hands out the chunks of the file that holds data: a whole chunk before the next data of a
// sparse file holds zeros.
void readFile(const std::shared_ptr<FileRead>& file, Readers& readers) {
  const std::size_t n = chunksOf(file->length);
  file->chunks.assign(n, QByteArray());
  std::vector<std::size_t> reads;
  for (std::size_t i = 0; i < n; ++i) {
    const qint64 at = qint64(i) * kChunk;
    if (at + kChunk <= nextData(file->fd, at, file->length))
      file->chunks[i] = zerosDigest();
    else
      reads.push_back(i);
  }
  // Counted in full before the first is handed out, so that no reader finishes it early.
  file->left = reads.size() + 1;
  for (const std::size_t i : reads) readers.add(file, i);
  file->done();
}

std::size_t chunksBelow(const Counted& item) {
  std::size_t n = 0;
  for (const Counted& child : item.children)
    n += S_ISREG(child.st.st_mode) ? chunksOf(child.st.st_size) : chunksBelow(child);
  return n;
}

// Opens each file below the folder open as dirFd from its own folder, as counted, and hands its
// chunks out; false when one is not what was counted.
bool walk(int dirFd, const Counted& item, Readers& readers,
          std::vector<std::shared_ptr<FileRead>>& files, int depth) {
  if (depth > FileTools::kMaxRemovalDepth) return false;
  for (const Counted& child : item.children) {
    const mode_t mode = child.st.st_mode;
    if (!S_ISREG(mode) && !S_ISDIR(mode)) continue;
    const char* name = child.name.c_str();
    const int fd =
        S_ISDIR(mode) ? ItemTree::openFolder(dirFd, name) : ItemTree::openFile(dirFd, name);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !ItemTree::unchanged(st, child.st)) {
      ::close(fd);
      return false;
    }
    if (S_ISDIR(mode)) {
      const bool ok = walk(fd, child, readers, files, depth + 1);
      ::close(fd);
      if (!ok) return false;
      continue;
    }
    auto file = std::make_shared<FileRead>();
    file->fd = fd;
    file->before = st;
    file->length = st.st_size;
    files.push_back(file);
    readFile(file, readers);
    if (file->failed) return false;
  }
  return true;
}
}  // namespace

char* ContentDigest::Buffer::of(qint64 size) {
  if (size > capacity_) {
    data_ = std::make_unique_for_overwrite<char[]>(std::size_t(size));
    capacity_ = size;
  }
  return data_.get();
}

qint64 ContentDigest::readAt(int fd, char* to, qint64 want, qint64 offset) {
  qint64 got = 0;
  while (got < want) {
    const ssize_t n = ::pread(fd, to + got, std::size_t(want - got), offset + got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += n;
  }
  return got;
}

QByteArray ContentDigest::ofFile(int fd, qint64 length, struct stat* read) {
  auto file = std::make_shared<FileRead>();
  if (::fstat(fd, &file->before) != 0 || !S_ISREG(file->before.st_mode)) return {};
  if (length < 0) length = file->before.st_size;
  if (length > file->before.st_size) return {};
  file->fd = ::dup(fd);
  if (file->fd < 0) return {};
  file->length = length;
  {
    Readers readers(chunksOf(length));
    readFile(file, readers);
    readers.wait();
  }
  if (read) *read = file->after;
  return file->digest;
}

std::vector<QByteArray> ContentDigest::ofFilesBelow(int dirFd, const Counted& folder) {
  std::vector<std::shared_ptr<FileRead>> files;
  {
    Readers readers(chunksBelow(folder));
    const bool walked = walk(dirFd, folder, readers, files, 0);
    readers.wait();
    if (!walked) return {};
  }
  std::vector<QByteArray> digests;
  digests.reserve(files.size());
  for (const std::shared_ptr<FileRead>& file : files) {
    if (file->digest.isEmpty()) return {};
    digests.push_back(file->digest);
  }
  return digests;
}

ContentDigest::Stream::Stream() : hash_(QCryptographicHash::Blake2b_256) {}

void ContentDigest::Stream::add(const char* bytes, qint64 size) {
  hash_.addData(chunkDigest(bytes, size));
}

QByteArray ContentDigest::Stream::result() { return "f" + hash_.result().toHex(); }
