#include "atlasmove/ItemTree.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <memory>
#include <thread>

#include "atlasmove/MoveSteps.h"
#include "atlasmove/TreeWalk.h"
#include "atlasmove/WorkShare.h"
#include "common/FileTools.h"
#include "common/RuntimeException.h"

namespace {
// Appends n in base to line.
template <typename Number>
void appendNumber(std::string& line, Number n, int base = 10) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n, base).ptr;
  line.append(digits, end);
}

void appendHex(std::string& line, const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  for (const unsigned char b : bytes) {
    line += kHex[b >> 4];
    line += kHex[b & 15];
  }
}

// Appends the line of an entry alone.
void appendLine(std::string& line, const ItemTree::Counted& item) {
  const struct stat& st = item.st;
  appendNumber(line, unsigned(st.st_mode & S_IFMT), 8);
  line += ' ';
  appendNumber(line, S_ISREG(st.st_mode) ? qint64(st.st_size) : qint64(0));
  line += ' ';
  appendNumber(line, quint64(st.st_dev));
  line += ' ';
  appendNumber(line, quint64(st.st_ino));
  line += ' ';
  appendNumber(line, ItemTree::nanoseconds(st.st_mtim));
  line += ' ';
  appendNumber(line, ItemTree::nanoseconds(st.st_ctim));
  line += ' ';
  appendHex(line, item.name);
  line += ' ';
  appendHex(line, item.target);
  if (item.unseen != 0) {
    line += " unseen ";
    appendNumber(line, item.unseen);
  }
  line += '\n';
}

const char kEnd[] = "end\n";

// One line of an entry and of everything below it.
void digestInto(QCryptographicHash& hash, const ItemTree::Counted& item, std::string& line) {
  line.clear();
  appendLine(line, item);
  hash.addData(QByteArrayView(line.data(), qsizetype(line.size())));
  for (const ItemTree::Counted& child : item.children) digestInto(hash, child, line);
  hash.addData(kEnd);
}

QByteArray digestOf(const ItemTree::Counted& item, bool withTop,
                    QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256) {
  QCryptographicHash hash(algorithm);
  std::string line;
  if (withTop) {
    ItemTree::Counted top;
    top.st = item.st;  // the same item counted again, wherever it is named from
    top.target = item.target;
    digestInto(hash, top, line);
  }
  for (const ItemTree::Counted& child : item.children) digestInto(hash, child, line);
  return hash.result().toHex();
}

// Appends an entry and everything below it in the order of their lines: the entry where its line
// goes, none where its end goes.
void lineOrder(const ItemTree::Counted& item, std::vector<const ItemTree::Counted*>& order) {
  order.push_back(&item);
  for (const ItemTree::Counted& child : item.children) lineOrder(child, order);
  order.push_back(nullptr);
}

constexpr auto kQuickHash = QCryptographicHash::Blake2b_256;
// Lines one thread makes at a time of an entry holding many.
constexpr std::size_t kPieceLines = 2048;

// The quick hash of an entry and everything below it, as digestInto hashes it. The lines of an
// entry holding many are cut into pieces that threads which would help make side by side, while
// this one hashes them in order: it makes each piece no other thread has taken itself, and waits
// only for one that another thread is making.
QByteArray quickPart(const ItemTree::Counted& entry, WorkShare& share) {
  std::vector<const ItemTree::Counted*> order;
  lineOrder(entry, order);
  const auto linesOf = [&order](std::size_t from, std::size_t to, std::string& text) {
    for (std::size_t at = from; at < to; ++at)
      if (order[at])
        appendLine(text, *order[at]);
      else
        text += kEnd;
  };
  QCryptographicHash hash(kQuickHash);
  std::string text;
  if (order.size() <= kPieceLines) {
    linesOf(0, order.size(), text);
    hash.addData(QByteArrayView(text.data(), qsizetype(text.size())));
    return hash.result();
  }
  const std::size_t count = (order.size() + kPieceLines - 1) / kPieceLines;
  std::vector<std::string> pieces(count);
  const auto jobs = std::make_shared<WorkShare::Jobs>(count, [&](std::size_t k) {
    pieces[k].reserve(kPieceLines * 64);
    linesOf(k * kPieceLines, std::min((k + 1) * kPieceLines, order.size()), pieces[k]);
  });
  // Queued even while every thread is busy: one that finishes a smaller entry takes them up.
  share.offer(jobs, std::min(ItemTree::mostThreads(), count) - 1, true);
  for (std::size_t k = 0; k < count; ++k) {
    jobs->await(k);
    hash.addData(QByteArrayView(pieces[k].data(), qsizetype(pieces[k].size())));
    std::string().swap(pieces[k]);
  }
  return hash.result();
}

// The quick hash of each entry below the item, side by side.
std::vector<QByteArray> quickParts(const ItemTree::Counted& item) {
  std::vector<QByteArray> parts(item.children.size());
  std::atomic<std::size_t> next{0};
  WorkShare share(ItemTree::mostThreads());
  const auto work = [&] {
    for (std::size_t i; (i = next++) < parts.size();) parts[i] = quickPart(item.children[i], share);
  };
  share.run([&] {
    for (std::size_t n = 1; n < std::min(ItemTree::mostThreads(), parts.size()); ++n)
      share.handOn(work);
    work();
  });
  return parts;
}

bool sameEntry(const ItemTree::Counted& a, const ItemTree::Counted& b) {
  const mode_t kind = a.st.st_mode & S_IFMT;
  return kind == (b.st.st_mode & S_IFMT) && (!S_ISREG(kind) || a.st.st_size == b.st.st_size) &&
         a.target == b.target;
}
}  // namespace

namespace {
// What a count goes through at most, on how many threads; with seeing, what a walk that sees all
// goes past.
TreeWalk::Limits limits(bool seeing) {
  return {seeing, ItemTree::kMaxEntries, FileTools::kMaxRemovalDepth, ItemTree::mostThreads()};
}
}  // namespace

int ItemTree::countSeen(const QString& path, Counted& item) {
  return TreeWalk(limits(true)).count(MoveSteps::bytesOf(path), item);
}

int ItemTree::countSeen(const QString& path, Counted& item, TreeWalk::Watcher& watcher) {
  return TreeWalk(limits(true), &watcher).count(MoveSteps::bytesOf(path), item);
}

int ItemTree::countInto(const QString& path, Counted& item, QString* stoppedAt) {
  TreeWalk walk(limits(false));
  const int error = walk.count(MoveSteps::bytesOf(path), item);
  if (stoppedAt) *stoppedAt = QFile::decodeName(QByteArray::fromStdString(walk.stoppedAt()));
  return error;
}

ItemTree::Counted ItemTree::count(const QString& path) {
  Counted item;
  if (const int error = countInto(path, item))
    throw IOException("Counting " + path + " failed: " + FileTools::ErrorText(error), error);
  return item;
}

QByteArray ItemTree::digest(const Counted& item, QCryptographicHash::Algorithm algorithm) {
  return digestOf(item, true, algorithm);
}

QByteArray ItemTree::digestBelow(const Counted& item) { return digestOf(item, false); }

QByteArray ItemTree::quickDigest(const Counted& item) {
  QCryptographicHash hash(kQuickHash);
  std::string line;
  Counted top;
  top.st = item.st;
  top.target = item.target;
  top.unseen = item.unseen;
  digestInto(hash, top, line);
  for (const QByteArray& part : quickParts(item)) hash.addData(part);
  return hash.result().toHex();
}

bool ItemTree::shapeWithin(const Counted& a, const Counted& b, bool whole) {
  if (!sameEntry(a, b)) return false;
  if (whole && a.children.size() != b.children.size()) return false;
  // Both in name order.
  auto bi = b.children.begin();
  for (const Counted& child : a.children) {
    bi = std::lower_bound(bi, b.children.end(), child,
                          [](const Counted& x, const Counted& y) { return x.name < y.name; });
    if (bi == b.children.end() || bi->name != child.name || !shapeWithin(child, *bi, whole))
      return false;
  }
  return true;
}

qint64 ItemTree::nanoseconds(const struct timespec& t) {
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool ItemTree::sameObject(const struct stat& a, const struct stat& b) {
  return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool ItemTree::unchanged(const struct stat& now, const struct stat& then) {
  return sameObject(now, then) && now.st_size == then.st_size &&
         nanoseconds(now.st_mtim) == nanoseconds(then.st_mtim) &&
         nanoseconds(now.st_ctim) == nanoseconds(then.st_ctim);
}

std::size_t ItemTree::mostThreads() {
  static const std::size_t most = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  return most;
}
