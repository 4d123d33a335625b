#pragma once

#include <ftw.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <cctype>
#include <cerrno>
#include <functional>

#include "app/App.h"
#include "app/FilesCorrectLocation.h"
#include "app/ReadWriteMemory.h"
#include "app/winSupportFiles.h"
#include "atlasmove/MoveSteps.h"
#include "atlasmove/SupportMoveRecord.h"
#include "atlasmove/SupportPlaces.h"
#include "common/BoundedInput.h"
#include "database/AtlasSchema.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"

// Lends the folders to an ordinary user and runs as that user while it lives: root reads any
// folder, whatever its permissions say.
class AsOrdinaryUser {
 public:
  static constexpr uid_t kNobody = 65534;
  explicit AsOrdinaryUser(const QStringList& trees) {
    if (::geteuid() != 0) return;
    for (const QString& tree : trees)
      ::nftw(
          QFile::encodeName(tree).constData(),
          [](const char* path, const struct stat*, int, struct FTW*) {
            return ::lchown(path, kNobody, kNobody);
          },
          64, FTW_PHYS);
    switched_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    if (!switched_) failed_ = true;
  }
  ~AsOrdinaryUser() {
    if (!switched_) return;
    [[maybe_unused]] const int u = ::seteuid(0);
    [[maybe_unused]] const int g = ::setegid(0);
  }
  bool failed() const { return failed_; }

 private:
  bool switched_ = false;
  bool failed_ = false;
};
// The open event as an ordinary user, the trees lent to that user; false when it cannot switch.
inline bool openEventAsOrdinaryUser(const QStringList& trees, App::OpenResult* result) {
  AsOrdinaryUser user(trees);
  if (user.failed()) return false;
  *result = App::instance()->Event_Open();
  return true;
}

// Messages and names read as text in a failure.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// Every entry below a folder, without following links or opening anything but regular files:
// its kind, and a regular file's size and digest.
// A parameterised test's name: the letters and digits of its case's name.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

inline QMap<QString, QString> snapshot(const QString& folder) {
  QMap<QString, QString> items;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    QString what = QString::number(st.st_mode & S_IFMT, 8);
    if (S_ISREG(st.st_mode)) {
      what += " " + QString::number(st.st_size);
      QFile f(path);
      // A huge sparse file is told by its size alone.
      if (st.st_size < (qint64(64) << 20) && f.open(QIODevice::ReadOnly))
        what += " " + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
    } else if (S_ISLNK(st.st_mode)) {
      what += " " + QFileInfo(path).symLinkTarget();
    }
    items.insert(path.mid(folder.size()), what);
  }
  return items;
}

// A snapshot as lines a failure can show.
inline std::string shown(const QMap<QString, QString>& items) {
  QString text;
  for (auto it = items.begin(); it != items.end(); ++it) text += it.key() + " " + it.value() + "\n";
  return text.toStdString();
}

// The entries of a snapshot below one of its names, or under every name that begins so.
inline QMap<QString, QString> below(const QMap<QString, QString>& all, const QString& prefix) {
  QMap<QString, QString> found;
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it.key().startsWith(prefix)) found.insert(it.key(), it.value());
  return found;
}

inline QMap<QString, QString> atlasOf(const QMap<QString, QString>& all) {
  QMap<QString, QString> found = below(all, "/ZorData.sqlite");
  found.insert(below(all, "/Rar_Azodav"));
  return found;
}

// Recorder that also plays the user in modal windows: each modal showing runs the next action.
class ScriptedUi : public RecordingUiServices {
 public:
  void showWindow(QWidget* window, bool modal) override {
    RecordingUiServices::showWindow(window, modal);
    if (auto* support = qobject_cast<winSupportFiles*>(window)) {
      titles.append(support->labTitle->text());
      locateShown.append(!support->pbLocateSomething->isHidden());
      if (!onSupportWindow.isEmpty()) onSupportWindow.takeFirst()(support);
    }
  }
  QList<std::function<void(winSupportFiles*)>> onSupportWindow;
  QStringList titles;
  QList<bool> locateShown;
};

// Temporary Application Support and application folders, as a new process finds them.
class StartupFolders : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    // As at start-up, the file types are registered before anything else runs.
    ASSERT_TRUE(App::InitFileTypes());
    root = tmp.path();
    QDir(root).mkpath("data");
    QDir(root).mkpath("app");
    savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    SupportPlaces::setAppFolder(root + "/app");
    support = root + "/data/" + SpecialFolders::kAppIdentifier;
    appFolder = root + "/app";
    App::instance()->appSupportFolder.clear();
    FilesCorrectLocation::quitApplication = false;
    FilesCorrectLocation::isAllTrue = false;
  }
  void TearDown() override {
    SupportPlaces::setAppFolder({});
    qputenv("XDG_DATA_HOME", savedDataHome);
    App::instance()->appSupportFolder.clear();
  }

  QTemporaryDir tmp;
  QString root;
  QString support;
  QString appFolder;
  QByteArray savedDataHome;
};

// The same with the start-up state reset, and the user played by a recorder.
class StartupFixture : public StartupFolders {
 protected:
  void SetUp() override {
    StartupFolders::SetUp();
    UiServices::setInstance(&ui);
    App* app = App::instance();
    app->dbf.clear();
    if (app->sqlDB.isValid()) app->sqlDB.close();
    FilesCorrectLocation::sqlChangesWaitIn.clear();
    FilesCorrectLocation::supportTakenBy.clear();
    FilesCorrectLocation::supportFault.clear();
    FilesCorrectLocation::supportUnmadePath.clear();
    FilesCorrectLocation::supportUnmadeError = 0;
  }
  void TearDown() override {
    MoveSteps::setHook(nullptr);
    UiServices::setInstance(&TestSupport::ui());
    App* app = App::instance();
    if (app->sqlDB.isValid()) app->sqlDB.close();
    StartupFolders::TearDown();
  }

 public:
  // The names makeImages gives its n series folders.
  static QStringList seriesNames(int n) {
    QStringList names;
    for (int i = 0; i < n; ++i) names << QString("Series%1").arg(i, 2, 10, QChar('0'));
    return names;
  }
  // A small atlas database with every table and column the viewer reads, one object, and a
  // FolderInfo row for each listed series.
  static void makeDatabase(const QString& path, const QStringList& series = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      ASSERT_TRUE(AtlasSchema::create(db, false));
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec("INSERT INTO Universal (uID, u48) VALUES (1, 'Biceps brachii')"));
      for (int i = 0; i < series.size(); ++i) {
        q.prepare("INSERT INTO FolderInfo (fdID, fdName) VALUES (?, ?)");
        q.addBindValue(i + 1);
        q.addBindValue(series[i]);
        ASSERT_TRUE(q.exec());
      }
      db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
  }
  // The atlas database with its Universal table made again as (x TEXT): every table is there,
  // but not the columns the viewer reads.
  static void stripUniversal(const QString& path) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec("DROP TABLE Universal"));
      ASSERT_TRUE(q.exec("CREATE TABLE Universal (x TEXT)"));
      q.finish();
      db.close();
    }
    QSqlDatabase::removeDatabase("damage");
  }
  // Runs statements on a writable connection to an existing database.
  static void alter(const QString& path, const QStringList& statements) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "alter");
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      for (const QString& sql : statements) ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
      q.finish();
      db.close();
    }
    QSqlDatabase::removeDatabase("alter");
  }
  // The atlas database with Universal a view over the real table.
  static void universalAView(const QString& path) {
    alter(path, {"ALTER TABLE Universal RENAME TO UniversalRows",
                 "CREATE VIEW Universal AS SELECT * FROM UniversalRows"});
  }
  // The atlas database with its table Universal named universal.
  static void universalInSmallLetters(const QString& path) {
    alter(path, {"ALTER TABLE Universal RENAME TO tmp_u", "ALTER TABLE tmp_u RENAME TO universal"});
  }
  // An atlas database at path in WAL mode whose path + "-wal" holds a change not yet merged into
  // it: the series Series00 renamed Renamed. Both files are copied while their writer is open.
  static void makeDatabaseWithUnmergedWal(const QString& path, const QStringList& series) {
    QTemporaryDir scratch;
    const QString made = scratch.filePath("ZorData.sqlite");
    makeDatabase(made, series);
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "wal_writer");
      db.setDatabaseName(made);
      ASSERT_TRUE(db.open());
      {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA journal_mode=WAL") && q.next());
        ASSERT_EQ(q.value(0).toString(), "wal");
        ASSERT_TRUE(q.exec("PRAGMA wal_autocheckpoint=0"));
        ASSERT_TRUE(q.exec("UPDATE FolderInfo SET fdName = 'Renamed' WHERE fdName = 'Series00'"));
        ASSERT_EQ(q.numRowsAffected(), 1);
      }
      QDir().mkpath(QFileInfo(path).absolutePath());
      ASSERT_TRUE(QFile::copy(made, path));
      ASSERT_TRUE(QFile::copy(made + "-wal", path + "-wal"));
      ASSERT_GT(QFileInfo(path + "-wal").size(), 32);
      db.close();
    }
    QSqlDatabase::removeDatabase("wal_writer");
  }
  // Kills the process at once, as a power cut or the user would.
  [[noreturn]] static void killNow() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(9);
  }
  // Runs startUp in a child process under the move's step hook, which may kill it; true when it
  // was killed.
  static bool killedDuring(const std::function<int(const QString& step)>& hook,
                           const std::function<void()>& startUp) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      MoveSteps::setHook(hook);
      startUp();
      ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    // A child that ends otherwise than whole or killed by the hook failed.
    EXPECT_TRUE(WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL)
        << "status " << status;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  // Each message says only what the folders show: what is in place, kept, hidden or back.
  // delivered is a snapshot of deliveredFrom (the application folder when empty) before the move.
  void expectMessagesTrue(const QMap<QString, QString>& supportBefore,
                          const QMap<QString, QString>& delivered,
                          QString deliveredFrom = {}) const {
    if (deliveredFrom.isEmpty()) deliveredFrom = appFolder;
    static const QRegularExpression kList(QStringLiteral("(?:, | and )"));
    const auto items = [](const QString& list) { return list.split(kList, Qt::SkipEmptyParts); };
    // A delivery that a start-up put back beside the application and then took in again: what
    // was true before it is no longer what the folders show.
    qsizetype from = 0;
    for (qsizetype i = 0; i < ui.messages.size(); ++i)
      if (ui.messages[i].startsWith("The atlas delivered beside the application")) from = i;
    for (const QString& message : ui.messages.mid(from)) {
      SCOPED_TRACE(message.toStdString());
      QRegularExpressionMatch m =
          QRegularExpression("the new ([^.]+?) (?:is|are) in place").match(message);
      if (m.hasMatch()) {
        for (const QString& name : items(m.captured(1)))
          EXPECT_EQ(shown(below(snapshot(support), "/" + name)),
                    shown(below(delivered, "/" + name)))
              << name.toStdString();
      }
      if (message.contains("the support folder holds what it held before") ||
          message.contains("The atlas in use stays as it is")) {
        EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(atlasOf(supportBefore)));
      }
      for (const QString& pattern :
           {QStringLiteral("(?:is|are) kept in (.+?): (.+?)(?:, with its record)?\\. "),
            QStringLiteral("lies under hidden names in (.+?): (.+?)\\. ")}) {
        QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(message);
        while (it.hasNext()) {
          const QRegularExpressionMatch k = it.next();
          for (const QString& name : items(k.captured(2))) {
            EXPECT_TRUE(BoundedInput::entryExists(k.captured(1) + "/" + name))
                << (k.captured(1) + "/" + name).toStdString();
          }
        }
      }
      m = QRegularExpression("(?:was|were) kept in (/.+?)(?:\\. |\\.$|$|: )").match(message);
      if (m.hasMatch()) {
        EXPECT_GT(FilesCorrectLocation::entryCount(m.captured(1)), 0)
            << m.captured(1).toStdString();
      }
      // Back as it was delivered; not back where nothing is. Each sentence on its own.
      for (const QString& said : message.split(QRegularExpression("\\.(?: |$)"))) {
        m = QRegularExpression("(/[^:]+?) (?:is|are) back where").match(said);
        for (const QString& path : m.hasMatch() ? items(m.captured(1)) : QStringList()) {
          EXPECT_TRUE(BoundedInput::entryExists(path)) << path.toStdString();
          // Nothing of what was delivered there is missing.
          if (path.startsWith(deliveredFrom + "/")) {
            const QString name = path.mid(deliveredFrom.size());
            const auto now = snapshot(deliveredFrom);
            for (const QString& entry : below(delivered, name).keys())
              EXPECT_TRUE(now.contains(entry)) << (deliveredFrom + entry).toStdString();
          }
        }
        m = QRegularExpression("(/[^:]+?) (?:is|are) not back, as the move").match(said);
        for (const QString& path : m.hasMatch() ? items(m.captured(1)) : QStringList())
          EXPECT_FALSE(BoundedInput::entryExists(path)) << path.toStdString();
      }
      if (message.contains("It stays beside the application")) {
        EXPECT_TRUE(BoundedInput::entryExists(appFolder + "/ZorData.sqlite") &&
                    BoundedInput::entryExists(appFolder + "/Rar_Azodav"));
      }
    }
  }

  // The folders of the support folder whose names begin with prefix.
  QStringList keptFolders(const QString& prefix) const {
    return QDir(support).entryList({prefix + "*"}, QDir::Dirs | QDir::NoDotAndDotDot);
  }
  // The folders beside the application that keep what stays there of a delivery part of which
  // went.
  QStringList restFolders() const {
    return QDir(appFolder).entryList({"Rest of delivery *"}, QDir::Dirs | QDir::NoDotAndDotDot);
  }
  // Where what lay at path beside the application is after the start: there, or in the one
  // folder beside it that keeps what stays of a delivery.
  QString nowBeside(const QString& path) const {
    const QStringList rest = restFolders();
    if (BoundedInput::entryExists(path) || rest.size() != 1 || !path.startsWith(appFolder + "/"))
      return path;
    return appFolder + "/" + rest[0] + path.mid(appFolder.size());
  }
  // The entries of the support folder under hidden names.
  QStringList hiddenInSupport() const {
    return QDir(support)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("^\\."));
  }
  // The support-files window's page as the user sees it: its text, and how its title and page
  // fit the window.
  struct SeenPage {
    QString text;
    qreal titleWidth = 0;
    int titleRoom = 0;
    int sideways = -1;
    // The text the page shows before it is scrolled.
    QString unscrolled;
  };
  // At the support-files window's next showing, shows it, reads it into seen, and quits it.
  void seePageAndQuit(SeenPage& seen) {
    ui.onSupportWindow = {[&seen](winSupportFiles* w) {
      w->show();
      QCoreApplication::processEvents();
      seen.text = w->htmlProblem->toPlainText();
      seen.titleWidth = QFontMetricsF(w->labTitle->font()).horizontalAdvance(w->labTitle->text());
      seen.titleRoom = w->labTitle->contentsRect().width();
      seen.sideways = w->htmlProblem->horizontalScrollBar()->maximum();
      QTextCursor shown(w->htmlProblem->document());
      shown.setPosition(
          w->htmlProblem->cursorForPosition(w->htmlProblem->viewport()->rect().bottomRight())
              .position(),
          QTextCursor::KeepAnchor);
      seen.unscrolled = shown.selection().toPlainText();
      w->pbQuit->click();
    }};
  }
  // Start-up as the user goes through it, quitting a support-files window if one shows; the
  // database it opened is closed again.
  App::OpenResult startUpQuitting() {
    ui.clear();
    // As a new process finds it.
    App::instance()->appSupportFolder.clear();
    ui.onSupportWindow = {[](winSupportFiles* w) { w->pbQuit->click(); },
                          [](winSupportFiles* w) { w->pbQuit->click(); }};
    const App::OpenResult r = App::instance()->Event_Open();
    App::instance()->sqlDB.close();
    return r;
  }
  // Start-up as the user goes through it: on the support-files window, Locate with chosen given
  // in the chooser; on a second showing, Quit.
  App::OpenResult startUpLocating(const QString& chosen) {
    TestSupport::dialogs().answer = FolderItem(chosen);
    ui.onSupportWindow = {[](winSupportFiles* w) { w->pbLocateSomething->click(); },
                          [](winSupportFiles* w) { w->pbQuit->click(); }};
    const App::OpenResult r = App::instance()->Event_Open();
    TestSupport::dialogs().answer = FolderItem();
    return r;
  }
  // The object of that id in the database the application opened; empty when there is none or
  // it cannot be read.
  static std::string objectInUse(int id) {
    QSqlQuery q(App::instance()->sqlDB);
    q.prepare("SELECT u48 FROM Universal WHERE uID = ?");
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toString().toStdString() : std::string();
  }
  // An image folder with n series folders, a picture in each.
  static void makeImages(const QString& path, int n) {
    QDir().mkpath(path);
    for (const QString& name : seriesNames(n)) writeFile(path + "/" + name + "/p001.png", "png");
  }
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A settings memory file in the support folder, written by the settings memory itself.
  static void makeMemory(qint64 language) {
    ReadWriteMemory memory;
    memory.languageChosen = language;
    memory.saveMemory();
  }
  // A complete atlas in a folder: the database and an image folder of the series it lists.
  static void makeAtlas(const QString& folder, int series = 32) {
    QDir().mkpath(folder);
    makeDatabase(folder + "/ZorData.sqlite", seriesNames(series));
    makeImages(folder + "/Rar_Azodav", series);
  }
  // The atlas in use, and a new one of three series delivered beside the application, its
  // database holding an object of its own.
  void makeInUseAndDelivered() const {
    QDir(support).removeRecursively();
    QDir(appFolder).removeRecursively();
    makeAtlas(support);
    makeAtlas(appFolder, 3);
    alter(appFolder + "/ZorData.sqlite",
          {"INSERT INTO Universal (uID, u48) VALUES (2, 'Deltoid')"});
  }
  // The atlas in use, and a new one of three series beside the application, pictures 1 to last
  // in each.
  void makeInUseAndDeliveredWithPictures(int last) const {
    makeInUseAndDelivered();
    for (const QString& series : seriesNames(3))
      for (int p = 2; p <= last; ++p)
        writeFile(
            appFolder + "/Rar_Azodav/" + series + QString("/p%1.png").arg(p, 3, 10, QChar('0')),
            series.toUtf8() + " picture " + QByteArray::number(p));
  }
  // A start taking the delivery in from another disk, killed just before the kill-th item of it
  // is unlinked under the name its removal gave it.
  void killedAtDiscard(int kill) {
    int unlinks = 0;
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step.startsWith("discard " + appFolder + "/") && ++unlinks == kill) killNow();
          return acrossDisks(step);
        },
        [&] { startUpQuitting(); }));
  }
  // A start taking the delivery in from another disk, killed just before the item at path is
  // unlinked under the name its removal gave it.
  void killedAtDiscardOf(const QString& path) {
    const QString hidden =
        QFileInfo(path).path() + "/." + QFileInfo(path).fileName() + ".divevazud-discard";
    ASSERT_TRUE(killedDuring(
        [&](const QString& step) {
          if (step == "discard " + hidden) killNow();
          return acrossDisks(step);
        },
        [&] { startUpQuitting(); }))
        << "no step discard " << hidden.toStdString();
  }
  // A start as the user makes it, the delivery's folder on another disk, each step seen by more
  // first; what it said. *completed tells whether the open event completed.
  std::string startUpAcrossDisks(const std::function<int(const QString&)>& more = {},
                                 bool* completed = nullptr) {
    MoveSteps::setHook([&](const QString& step) {
      if (more)
        if (const int error = more(step)) return error;
      return acrossDisks(step);
    });
    const bool done = startUpQuitting().completed;
    MoveSteps::setHook(nullptr);
    if (completed) *completed = done;
    return ui.messages.join("|").toStdString();
  }

  // The atlas in use and a delivery beside the application holding it byte for byte; *log is a
  // log elsewhere with a change committed to it that their database lacks.
  void makeHeldDeliveryWithUnmergedLog(QString* log) {
    const QString scratch = root + "/scratch/ZorData.sqlite";
    *log = scratch + "-wal";
    makeDatabaseWithUnmergedWal(scratch, seriesNames(3));
    for (const QString& folder : {support, appFolder}) {
      QDir(folder).removeRecursively();
      makeImages(folder + "/Rar_Azodav", 3);
      ASSERT_TRUE(QFile::copy(scratch, folder + "/ZorData.sqlite"));
    }
  }
  // Two more starts, each made by start (true where it went on), tell nothing and leave the
  // support folder as settled and the application folder as beside.
  void expectLaterStartsLeaveAlone(const std::function<bool()>& start,
                                   const QMap<QString, QString>& settled,
                                   const QMap<QString, QString>& beside) {
    for (int later = 0; later < 2; ++later) {
      SCOPED_TRACE(later);
      EXPECT_TRUE(start());
      EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
      EXPECT_EQ(shown(snapshot(support)), shown(settled));
      EXPECT_EQ(shown(snapshot(appFolder)), shown(beside));
    }
  }

  // The home and the application folder copied to another place, as a backup or a new machine
  // keeps them (with cp -a, or with cp -r, which gives every item new times too), and the viewer
  // started from the copies.
  void copyHome(const char* how = "-a") {
    for (const auto& [from, to] :
         {std::pair{root + "/data", root + "/data2"}, std::pair{root + "/app", root + "/app2"}})
      ASSERT_EQ(std::system(QString("cp %1 '%2' '%3'")
                                .arg(QString::fromLatin1(how), from, to)
                                .toLocal8Bit()
                                .constData()),
                0);
    qputenv("XDG_DATA_HOME", (root + "/data2").toUtf8());
    support = root + "/data2/" + SpecialFolders::kAppIdentifier;
    appFolder = root + "/app2";
    SupportPlaces::setAppFolder(appFolder);
  }

  // The home and the application folder restored from such a copy: the originals are gone.
  void restoreHomeFromCopy() {
    copyHome();
    ASSERT_EQ(std::system(QString("rm -rf '%1/data' '%1/app'").arg(root).toLocal8Bit().constData()),
              0);
  }

  // Writes path as the editing mode saves a series' dots: written anew and renamed over the old
  // file.
  static void saveAsTheEditingModeDoes(const QString& path, const QByteArray& bytes) {
    QSaveFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write(bytes);
    ASSERT_TRUE(saved.commit());
  }
  // A step as between two file systems: nothing renames out of the application folder.
  int acrossDisks(const QString& step) const {
    return step.startsWith("rename " + appFolder + "/") ? EXDEV : 0;
  }

 protected:
  ScriptedUi ui;
};
