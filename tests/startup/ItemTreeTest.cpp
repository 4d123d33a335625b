// The walk of a delivery that reads no file, and its key: whether the pictures lie spread over
// the series folders, all in one, or in one series folder's subfolders, the walk gives what a
// walk on one thread in name order gives (the same entries, the same error, the same entry named
// where it stopped), a large folder is walked on several threads, and the key is the one earlier
// starts wrote, so that no note of theirs is judged anew.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "atlasmove/ItemTree.h"
#include "common/FileTools.h"
#include "startup/StartupFixture.h"
#include "support/SystemHooks.h"

namespace {

// prefix followed by n; appended, as GCC 12 warns of the copy in "prefix" + std::to_string(n).
std::string numbered(const char* prefix, int n) {
  std::string name = prefix;
  name += std::to_string(n);
  return name;
}

using ItemTree::Counted;

// The key as starts before this one wrote it, every line hashed in order on one thread: the top's
// own line, then for each entry below the top the digest of its lines alone.
template <typename Number>
void appendNumber(std::string& line, Number n, int base = 10) {
  char digits[24];
  line.append(digits, std::to_chars(digits, digits + sizeof digits, n, base).ptr);
}

void appendHex(std::string& line, const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  for (const unsigned char b : bytes) {
    line += kHex[b >> 4];
    line += kHex[b & 15];
  }
}

void lineInto(QCryptographicHash& hash, const Counted& item) {
  const struct stat& st = item.st;
  std::string line;
  appendNumber(line, unsigned(st.st_mode & S_IFMT), 8);
  line += ' ';
  appendNumber(line, S_ISREG(st.st_mode) ? qint64(st.st_size) : qint64(0));
  line += ' ';
  appendNumber(line, quint64(st.st_dev));
  line += ' ';
  appendNumber(line, quint64(st.st_ino));
  line += ' ';
  appendNumber(line, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
  line += ' ';
  appendNumber(line, qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec);
  line += ' ';
  appendHex(line, item.name);
  line += ' ';
  appendHex(line, item.target);
  if (item.unseen != 0) {
    line += " unseen ";
    appendNumber(line, item.unseen);
  }
  line += '\n';
  hash.addData(QByteArrayView(line.data(), qsizetype(line.size())));
}

void linesInto(QCryptographicHash& hash, const Counted& item) {
  lineInto(hash, item);
  for (const Counted& child : item.children) linesInto(hash, child);
  hash.addData("end\n");
}

QByteArray keyOnOneThread(const Counted& item) {
  QCryptographicHash hash(QCryptographicHash::Blake2b_256);
  Counted top;
  top.st = item.st;
  top.target = item.target;
  top.unseen = item.unseen;
  linesInto(hash, top);
  for (const Counted& child : item.children) {
    QCryptographicHash part(QCryptographicHash::Blake2b_256);
    linesInto(part, child);
    hash.addData(part.result());
  }
  return hash.result().toHex();
}

// A walk on one thread in name order, stopping at the first entry that stops it, as
// ItemTree's walk of a folder below the top was before it was shared out.
struct OneThread {
  explicit OneThread(bool see) : seeing(see) {}
  bool seeing;
  int entries = 0;
  std::string stoppedAt;

  int countAt(int dirFd, const char* name, Counted& item, int depth, const std::string& path) {
    const auto stop = [&](int error) {
      if (stoppedAt.empty()) stoppedAt = path;
      return error;
    };
    const auto unseen = [&](int error) {
      if (!seeing) return stop(error);
      item.unseen = error;
      return 0;
    };
    if (++entries > ItemTree::kMaxEntries) return stop(EFBIG);
    if (depth > FileTools::kMaxRemovalDepth) {
      if (!seeing) return stop(ELOOP);
      ::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW);
      return unseen(ELOOP);
    }
    if (::fstatat(dirFd, name, &item.st, AT_SYMLINK_NOFOLLOW) != 0) return unseen(errno);
    const mode_t mode = item.st.st_mode;
    if (S_ISLNK(mode)) return ItemTree::readLink(dirFd, name, item.target) ? 0 : unseen(errno);
    if (S_ISREG(mode)) return 0;
    if (!S_ISDIR(mode)) return seeing ? 0 : stop(ENOTSUP);
    const ItemTree::OpenFd folder{ItemTree::openFolder(dirFd, name)};
    if (folder.fd < 0) return unseen(errno);
    std::vector<std::string> names;
    if (!ItemTree::entriesOf(folder.fd, names)) return unseen(errno ? errno : EIO);
    item.children.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      item.children[i].name = names[i];
      if (const int error = countAt(folder.fd, names[i].c_str(), item.children[i], depth + 1,
                                    path + '/' + names[i]))
        return error;
    }
    return 0;
  }

  int count(const QString& path, Counted& item) {
    const std::string bytes = QFile::encodeName(path).toStdString();
    item = Counted();
    item.name = bytes;
    return countAt(AT_FDCWD, bytes.c_str(), item, 0, bytes);
  }
};

// The first difference of two counts, as the path where it lies; empty when they are the same.
std::string differenceOf(const Counted& a, const Counted& b, const std::string& at = "") {
  const std::string path = at.empty() ? a.name : at + '/' + a.name;
  if (a.name != b.name) return path + " is named " + b.name;
  if ((a.st.st_mode & S_IFMT) != (b.st.st_mode & S_IFMT) || a.st.st_ino != b.st.st_ino ||
      a.st.st_dev != b.st.st_dev || a.st.st_size != b.st.st_size ||
      ItemTree::nanoseconds(a.st.st_mtim) != ItemTree::nanoseconds(b.st.st_mtim) ||
      ItemTree::nanoseconds(a.st.st_ctim) != ItemTree::nanoseconds(b.st.st_ctim))
    return path + ": another entry";
  if (a.target != b.target) return path + ": another target";
  if (a.unseen != b.unseen)
    return path + ": unseen " + std::to_string(a.unseen) + ", not " + std::to_string(b.unseen);
  if (a.children.size() != b.children.size())
    return path + ": " + std::to_string(a.children.size()) + " entries, not " +
           std::to_string(b.children.size());
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (std::string d = differenceOf(a.children[i], b.children[i], path); !d.empty()) return d;
  return {};
}

// Where the pictures lie in a picture folder.
enum class Layout { Spread, OneSeries, Subfolders };

// Where the picture of that number lies in layout.
std::string pictureAt(const QString& folder, Layout layout, int p) {
  std::string at = QFile::encodeName(folder).toStdString() + "/Series";
  if (layout == Layout::Spread) {
    at += std::to_string(p % 43);
  } else {
    at += '0';
    if (layout == Layout::Subfolders) at += "/Part" + std::to_string(p / 20);
  }
  char name[16];
  std::snprintf(name, sizeof name, "/p%05d.jpg", p);
  return at + name;
}

// A picture folder of 43 series folders holding pictures pictures in layout, each picture an
// empty file (a walk that reads no file sees no more of one), and a few links among them.
void makePictures(const QString& folder, Layout layout, int pictures) {
  const std::string top = QFile::encodeName(folder).toStdString();
  ::mkdir(top.c_str(), 0755);
  for (int s = 0; s < 43; ++s) ::mkdir((top + "/Series" + std::to_string(s)).c_str(), 0755);
  for (int p = 0; p < pictures; ++p) {
    const std::string path = pictureAt(folder, layout, p);
    if (layout == Layout::Subfolders && p % 20 == 0)
      ::mkdir(path.substr(0, path.rfind('/')).c_str(), 0755);
    if (p % 500 == 7)
      ASSERT_EQ(::symlink(p % 1000 == 7 ? "." : "../elsewhere.jpg", path.c_str()), 0);
    else
      ::close(::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  }
}

// What stops a count (and what a walk that sees all notes) put in place of pictures: a folder
// nobody may read, a special file, folders nested deeper than a count goes.
enum class Stop { Unreadable, Special, TooDeep };

void putStop(const std::string& path, Stop stop) {
  ::unlink(path.c_str());
  if (stop == Stop::Unreadable) {
    ASSERT_EQ(::mkdir(path.c_str(), 0), 0);
  } else if (stop == Stop::Special) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  } else {
    std::string deep = path;
    for (int d = 0; d <= FileTools::kMaxRemovalDepth; ++d, deep += "/d")
      ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
  }
}

struct Case {
  const char* name;
  Layout layout;
  // Pictures replaced by what stops a count; the first in name order is the one that stops it.
  std::vector<std::pair<int, Stop>> stops;
};

const Case kCases[] = {
    {"spread", Layout::Spread, {}},
    {"one series", Layout::OneSeries, {}},
    {"subfolders", Layout::Subfolders, {}},
    {"one series unreadable twice",
     Layout::OneSeries,
     {{2950, Stop::Unreadable}, {2100, Stop::Unreadable}}},
    {"one series special before unreadable",
     Layout::OneSeries,
     {{2900, Stop::Unreadable}, {1800, Stop::Special}}},
    {"one series too deep", Layout::OneSeries, {{2600, Stop::TooDeep}, {2990, Stop::Special}}},
    {"subfolders unreadable and too deep",
     Layout::Subfolders,
     {{2999, Stop::Special}, {2700, Stop::TooDeep}, {2300, Stop::Unreadable}}},
    {"spread special", Layout::Spread, {{2200, Stop::Special}, {100, Stop::Unreadable}}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ItemTreeWalk : public testing::TestWithParam<Case> {};

// The threads of this process.
int threadsNow() {
  return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The same, once the threads that were there before are all that are left, or after a few
// seconds: a thread leaves the list a moment after the join that waited for its end.
int threadsBack(int before) {
  for (int wait = 0; wait < 500 && threadsNow() > before; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return threadsNow();
}

TEST_P(ItemTreeWalk, CountsAsOneThreadInNameOrderAndKeysAsEarlierStarts) {
  const Case& c = GetParam();
  QTemporaryDir dir;
  const QString folder = dir.path() + "/Rar_Azodav";
  makePictures(folder, c.layout, 3000);
  for (const auto& [picture, stop] : c.stops) putStop(pictureAt(folder, c.layout, picture), stop);
  // As an ordinary user, so that a folder nobody may read is not read.
  AsOrdinaryUser user({dir.path()});
  ASSERT_FALSE(user.failed());
  const int threadsBefore = threadsNow();

  Counted seen, alone;
  const int error = ItemTree::countSeen(folder, seen);
  const int errorAlone = OneThread(true).count(folder, alone);
  EXPECT_EQ(error, errorAlone);
  EXPECT_EQ(differenceOf(seen, alone), "");
  EXPECT_EQ(ItemTree::quickDigest(seen).toStdString(), keyOnOneThread(alone).toStdString());

  Counted counted, countedAlone;
  QString stoppedAt;
  OneThread one(false);
  EXPECT_EQ(ItemTree::countInto(folder, counted, &stoppedAt), one.count(folder, countedAlone));
  EXPECT_EQ(stoppedAt.toStdString(), one.stoppedAt);
  if (c.stops.empty()) {
    EXPECT_EQ(differenceOf(counted, countedAlone), "");
  }
  EXPECT_EQ(threadsBack(threadsBefore), threadsBefore);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ItemTreeWalk, testing::ValuesIn(kCases), caseName<Case>);

// Every picture's entry looked at: while one thread is held at the middle one, another looks at
// the rest of the same series folder.
class ItemTreeShared : public testing::TestWithParam<Layout> {
 protected:
  void TearDown() override { SystemHooks::setStat(nullptr); }
};

TEST_P(ItemTreeShared, ALargeFolderIsWalkedOnSeveralThreads) {
  if (ItemTree::mostThreads() < 2) GTEST_SKIP() << "one thread on this machine";
  QTemporaryDir dir;
  const QString folder = dir.path() + "/Rar_Azodav";
  constexpr int kPictures = 4000;
  makePictures(folder, GetParam(), kPictures);
  std::mutex m;
  std::condition_variable met;
  int looked = 0;
  std::set<std::thread::id> threads;
  SystemHooks::setStat([&](int, const char* name) {
    if (name[0] != 'p') return 0;
    std::unique_lock<std::mutex> lock(m);
    threads.insert(std::this_thread::get_id());
    met.notify_all();
    if (++looked == kPictures / 2)
      met.wait_for(lock, std::chrono::seconds(30), [&] { return threads.size() > 1; });
    return 0;
  });
  Counted seen;
  EXPECT_EQ(ItemTree::countSeen(folder, seen), 0);
  SystemHooks::setStat(nullptr);
  EXPECT_GT(threads.size(), 1u);
  Counted alone;
  OneThread(true).count(folder, alone);
  EXPECT_EQ(differenceOf(seen, alone), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ItemTreeShared,
                         testing::Values(Layout::OneSeries, Layout::Subfolders),
                         [](const testing::TestParamInfo<Layout>& info) {
                           return info.param == Layout::OneSeries ? "OneSeries" : "Subfolders";
                         });

// A count reads at most its limit of entries, however they are shared out: exactly that many
// are counted, one more is too many.
TEST(ItemTreeLimit, OneEntryMoreThanTheLimitIsTooMany) {
  // So many entries are made several times quicker in memory than on a disk.
  QTemporaryDir memory(QStringLiteral("/dev/shm/divevazud-test-XXXXXX"));
  QTemporaryDir disk;
  const QTemporaryDir& dir = memory.isValid() ? memory : disk;
  const QString folder = dir.path() + "/Rar_Azodav";
  const std::string series = QFile::encodeName(folder).toStdString() + "/Series0";
  ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0755), 0);
  ASSERT_EQ(::mkdir(series.c_str(), 0755), 0);
  const ItemTree::OpenFd at{ItemTree::openFolder(AT_FDCWD, series.c_str())};
  // The picture folder and its series folder are entries too.
  for (int p = 0; p < ItemTree::kMaxEntries - 2; ++p)
    ::close(::openat(at.fd, numbered("p", p).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  Counted seen;
  ASSERT_EQ(ItemTree::countSeen(folder, seen), 0);
  ASSERT_EQ(seen.children.size(), 1u);
  const std::vector<Counted>& pictures = seen.children[0].children;
  EXPECT_EQ(pictures.size(), std::size_t(ItemTree::kMaxEntries - 2));
  EXPECT_TRUE(std::is_sorted(pictures.begin(), pictures.end(),
                             [](const Counted& a, const Counted& b) { return a.name < b.name; }));

  // What a walk on one thread gives is known: too many, and the picture folder's own entry.
  ::close(::openat(at.fd, "one more", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
  EXPECT_EQ(ItemTree::countSeen(folder, seen), EFBIG);
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
  EXPECT_TRUE(ItemTree::unchanged(seen.st, st));
  QString stoppedAt;
  EXPECT_EQ(ItemTree::countInto(folder, seen, &stoppedAt), EFBIG);
  EXPECT_TRUE(stoppedAt.startsWith(QFile::decodeName(series.c_str()) + "/"))
      << stoppedAt.toStdString();
}

// 40,000 entries of every kind with every field set, in layout: the key of such a tree is pinned
// to the bytes earlier starts wrote. So many that the lines of one series are made in many pieces.
Counted syntheticTree(Layout layout) {
  int n = 0;
  const auto entry = [&](const std::string& name, mode_t kind) {
    Counted e;
    e.name = name;
    e.st.st_mode = kind | 0644;
    e.st.st_size = S_ISREG(kind) ? 1000 + n * 37 : 4096;
    e.st.st_dev = 2049;
    e.st.st_ino = 100000 + n;
    e.st.st_mtim = {1700000000 + n, 123456789 - n};
    e.st.st_ctim = {1700000100 + n, 987654321 - n};
    if (S_ISLNK(kind)) e.target = numbered("../target ", n);
    if (n % 301 == 5) e.unseen = EACCES;
    ++n;
    return e;
  };
  Counted top = entry("/media/delivery/Rar_Azodav", S_IFDIR);
  const int series = layout == Layout::Spread ? 40 : 3;
  for (int s = 0; s < series; ++s) top.children.push_back(entry(numbered("S", s), S_IFDIR));
  for (int p = 0; p < 40000; ++p) {
    Counted* in = &top.children[layout == Layout::Spread ? p % series : 0];
    if (layout == Layout::Subfolders) {
      if (p % 25 == 0) in->children.push_back(entry(numbered("part", p / 25), S_IFDIR));
      in = &in->children.back();
    }
    in->children.push_back(entry(numbered("p", p) + (p % 3 ? ".jpg" : "\xe2\x80\x94.png"),
                                 p % 97 == 3 ? S_IFLNK : S_IFREG));
  }
  return top;
}

TEST(ItemTreeDigest, TheKeyIsTheOneEarlierStartsWrote) {
  const struct {
    Layout layout;
    const char* key;
  } cases[] = {
      {Layout::Spread, "cbb81f1ad6fb0d5edffdd3fe3adfa9a305e9d59bf2ba423e558fdc1bba6d01be"},
      {Layout::OneSeries, "ec410debfd9e201b35c14c40d092a878b2e2cc07613569b02c431ee6734a236d"},
      {Layout::Subfolders, "28b7d1091d1647eb0ae1d8491b76d713e5ff7febff38d6ce1015a821906ea48a"},
  };
  for (const auto& c : cases) {
    const Counted tree = syntheticTree(c.layout);
    const std::string key = ItemTree::quickDigest(tree).toStdString();
    EXPECT_EQ(key, keyOnOneThread(tree).toStdString());
    EXPECT_EQ(key, c.key);
  }
  // A tree of the item alone, and of one entry below it.
  Counted file = syntheticTree(Layout::Spread);
  file.children.resize(1);
  file.children[0].children.clear();
  EXPECT_EQ(ItemTree::quickDigest(file), keyOnOneThread(file));
  file.children.clear();
  EXPECT_EQ(ItemTree::quickDigest(file), keyOnOneThread(file));
}
}  // namespace
