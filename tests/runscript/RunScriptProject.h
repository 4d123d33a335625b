#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <optional>
#include <vector>

#include "DemoInstall.h"
#include "startup/StartupFixture.h"

// run.sh as the user runs it, in a project folder of its own with a build it need not make: a
// copy of run.sh from the source tree, stubs for the package check and for CMake, and in
// build/release the stand-in viewer (the viewer's real start-up, writing down what it tells
// instead of showing it) and the stand-in demo atlas generator (the generator's real way of
// putting the demo atlas in use, with a small whole atlas copied in place of the one it draws).
class RunScriptProject : public testing::Test {
 protected:
  // Environment variables for one run: a value sets, none unsets.
  using Env = QList<std::pair<QString, std::optional<QString>>>;

  // What a finished run left to read.
  struct Finished {
    QString err;
    // What the viewer told, in order: "started", "message …", "report …", "window …",
    // "main window", "end <code>".
    QStringList told;
    bool said(const QString& prefix, const QString& text) const {
      for (const QString& entry : told)
        if (entry.startsWith(prefix + " ") && entry.contains(text)) return true;
      return false;
    }
  };

  static void SetUpTestSuite() {
    // The stand-ins are linked into each case's project, never copied there: the folders go
    // where hard links to the built ones can be made (the temporary folder, else beside the test
    // program), and only where neither can are they copied, once.
    const auto linked = [] {
      return ::link(RUNSCRIPT_VIEWER, standIn("divevazud").constData()) == 0 &&
             ::link(RUNSCRIPT_GENERATOR, standIn("make_demo_atlas").constData()) == 0;
    };
    for (const QString& where : {QDir::tempPath(), QCoreApplication::applicationDirPath()}) {
      suite_ = new QTemporaryDir(where + "/runscript-XXXXXX");
      if (suite_->isValid() && linked()) break;
      delete suite_;
      suite_ = nullptr;
    }
    if (!suite_) {
      suite_ = new QTemporaryDir(QDir::tempPath() + "/runscript-XXXXXX");
      ASSERT_TRUE(suite_->isValid());
      for (const auto& [built, name] : {std::pair{RUNSCRIPT_VIEWER, "divevazud"},
                                        std::pair{RUNSCRIPT_GENERATOR, "make_demo_atlas"}}) {
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(built), QFile::decodeName(standIn(name))));
        makeExecutable(QFile::decodeName(standIn(name)));
      }
    }
    // The small whole atlas the stand-in generator delivers.
    StartupFixture::makeAtlas(suite_->filePath("demo"), 3);
  }
  static void TearDownTestSuite() {
    delete suite_;
    suite_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(suite_, nullptr);
    project_ = std::make_unique<QTemporaryDir>(suite_->filePath("case-XXXXXX"));
    ASSERT_TRUE(project_->isValid());
    root = project_->path();
    beside = root + "/build/release";
    dataHome = root + "/data";
    support = dataHome + "/" + SpecialFolders::kAppIdentifier;
    demo = suite_->filePath("demo");
    ASSERT_TRUE(QDir().mkpath(beside + "/tools"));
    ASSERT_TRUE(QDir().mkpath(root + "/scripts"));
    ASSERT_TRUE(QDir().mkpath(root + "/stubs"));
    ASSERT_TRUE(QDir().mkpath(root + "/home"));
    ASSERT_TRUE(QDir().mkpath(dataHome));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DIVEVAZUD_SOURCE_DIR "/run.sh"), root + "/run.sh"));
    makeExecutable(root + "/run.sh");
    writeScript(root + "/scripts/install-deps.sh", "exit 0\n");
    writeScript(root + "/stubs/cmake", "exit 0\n");
    StartupFixture::writeFile(beside + "/build.ninja", "");
    ASSERT_NO_FATAL_FAILURE(placeStandIns());
  }

  void TearDown() override {
    // A run a failed case left going ends with it.
    for (const Running& run : running_) {
      ::kill(-run.pid, SIGKILL);
      ::waitpid(run.pid, nullptr, 0);
    }
    running_.clear();
  }

  // Starts ./run.sh with args in a process group of its own; env adds to the case's own
  // environment (its home, its data folder, the stubs first on the path).
  pid_t start(const Env& env = {}, const QStringList& args = {}) {
    return startProgram(root + "/run.sh", env, args);
  }
  // The viewer as the user starts it without run.sh, in the same environment.
  pid_t startViewer(const Env& env = {}) { return startProgram(beside + "/divevazud", env, {}); }
  // The value of a variable for the next start alone, as bytes that may be no text.
  void nextStartSets(const QByteArray& name, const QByteArray& bytes) {
    rawEnv_.append({name, bytes});
  }

  pid_t startProgram(const QString& program, const Env& env, const QStringList& args) {
    const int n = ++runs_;
    const QString told = root + QString("/told-%1").arg(n);
    const QString err = root + QString("/stderr-%1").arg(n);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", root + "/home");
    environment.insert("XDG_DATA_HOME", dataHome);
    environment.insert("PATH", root + "/stubs:" + environment.value("PATH"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("RUNSCRIPT_TOLD", told);
    environment.insert("RUNSCRIPT_ATLAS", demo);
    environment.insert("RUNSCRIPT_CALLS", root + "/generated");
    environment.remove("RUNSCRIPT_HOLD");
    for (const auto& [name, value] : env) {
      if (value)
        environment.insert(name, *value);
      else
        environment.remove(name);
    }
    for (const auto& raw : rawEnv_) environment.remove(QString::fromLatin1(raw.first));
    std::vector<QByteArray> strings;
    for (const QString& entry : environment.toStringList()) strings.push_back(entry.toLocal8Bit());
    for (const auto& [name, bytes] : rawEnv_) strings.push_back(name + "=" + bytes);
    rawEnv_.clear();
    std::vector<char*> envp;
    for (QByteArray& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<QByteArray> argStrings{QFile::encodeName(program)};
    for (const QString& a : args) argStrings.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const QByteArray outPath = QFile::encodeName(root + QString("/stdout-%1").arg(n));
    const QByteArray errPath = QFile::encodeName(err);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, as a terminal gives a command: an interruption goes to all of it.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    EXPECT_EQ(error, 0) << std::strerror(error);
    if (error == 0) running_.push_back({pid, told, err});
    return error == 0 ? pid : -1;
  }

  // Waits for a run to end (a generous bound only stops a hung test) and reads what it left.
  Finished finish(pid_t pid) {
    Finished done;
    auto it = std::find_if(running_.begin(), running_.end(),
                           [pid](const Running& r) { return r.pid == pid; });
    if (it == running_.end()) {
      ADD_FAILURE() << "no such run";
      return done;
    }
    const Running run = *it;
    running_.erase(it);
    QDeadlineTimer deadline(kBoundMs);
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && !deadline.hasExpired())
      QThread::msleep(20);
    if (ended != pid) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the run did not end";
    }
    done.err = QString::fromLocal8Bit(StartupFixture::readFile(run.err));
    const QString told = QString::fromUtf8(StartupFixture::readFile(run.told));
    for (const QString& entry : told.split(QStringLiteral("\n\x1e\n"), Qt::SkipEmptyParts))
      done.told << entry;
    return done;
  }

  Finished run(const Env& env = {}, const QStringList& args = {}) {
    return finish(start(env, args));
  }

  // True while a run started goes on (it is not reaped here).
  static bool goesOn(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }
  // What a run has written to its standard error so far.
  QString errorSoFar(pid_t pid) const {
    for (const Running& run : running_)
      if (run.pid == pid) return QString::fromLocal8Bit(StartupFixture::readFile(run.err));
    return {};
  }
  // True once a run says it waits for another run's generation; false where it ended first.
  bool waitsForAnotherRun(pid_t pid) const {
    QDeadlineTimer deadline(kBoundMs);
    while (goesOn(pid) && !errorSoFar(pid).contains("waiting for another run") &&
           !deadline.hasExpired())
      QThread::msleep(20);
    return goesOn(pid);
  }
  // How many times the demo atlas generator ran.
  int generated() const { return int(StartupFixture::readFile(root + "/generated").count('\n')); }

  // True once path is there (a generous bound only stops a hung test).
  static bool appears(const QString& path) {
    QDeadlineTimer deadline(kBoundMs);
    while (!BoundedInput::entryExists(path) && !deadline.hasExpired()) QThread::msleep(20);
    return BoundedInput::entryExists(path);
  }

  // The environment of a start in which the viewer cannot start at all, as where no display can
  // be had: it ends before its start-up looks at anything.
  static Env noDisplay() {
    return {
        {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  }

  // The names beside the viewer that are anything of an atlas, under the viewer's private names
  // too.
  QStringList atlasBeside() const {
    static const QRegularExpression kAtlas(QStringLiteral("^\\.?(ZorData\\.sqlite|Rar_Azodav)"));
    return QDir(beside)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(kAtlas);
  }
  // The support folder's entries whose names begin so.
  QStringList inSupport(const QString& prefix) const {
    return QDir(support)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression("^" + QRegularExpression::escape(prefix)));
  }
  // The folders generations work in, left in the support folder.
  QStringList workFolders() const { return inSupport(DemoInstall::kWorkPrefix); }
  // The line the demo atlas step said of why none was put in; empty when it said none.
  static QString noneBecause(const Finished& done) {
    for (const QString& line : done.err.split('\n'))
      if (line.startsWith("demo atlas: none is put in")) return line;
    return {};
  }
  // The user's atlas in use, edited by them: five series, and an object of their own.
  void makeUsersAtlasInUse() const {
    StartupFixture::makeAtlas(support, 5);
    StartupFixture::alter(support + "/ZorData.sqlite",
                          {"INSERT INTO Universal (uID, u48) VALUES (2, 'Deltoid')"});
  }

  // What the viewer told, as one line a failure can show.
  static std::string shownTold(const QStringList& told) { return told.join(" | ").toStdString(); }
  // A run (with env) over the user's atlas in use, made first where it is not there yet: the
  // viewer starts on that atlas, which stays as it was, nothing replaced, and nothing of an atlas
  // lies beside the viewer after.
  Finished runLeavesTheUsersAtlasInUse(const Env& env = {}) {
    if (!BoundedInput::entryExists(support + "/ZorData.sqlite")) makeUsersAtlasInUse();
    const auto inUse = atlasOf(snapshot(support));
    const Finished done = run(env);
    EXPECT_TRUE(done.told.contains("main window")) << shownTold(done.told);
    EXPECT_EQ(shown(atlasOf(snapshot(support))), shown(inUse));
    EXPECT_TRUE(inSupport("Replaced atlas").isEmpty());
    EXPECT_TRUE(atlasBeside().isEmpty()) << atlasBeside().join(", ").toStdString();
    EXPECT_TRUE(workFolders().isEmpty()) << workFolders().join(", ").toStdString();
    return done;
  }

  static void writeScript(const QString& path, const QByteArray& body) {
    StartupFixture::writeFile(path, "#!/usr/bin/env bash\n" + body);
    makeExecutable(path);
  }
  static void makeExecutable(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup |
                                    QFile::ExeOther | QFile::ReadOwner);
  }

  QString root;
  QString beside;
  QString dataHome;
  QString support;
  QString demo;

 private:
  // A stand-in of the test program's run.
  static QByteArray standIn(const char* name) {
    return QFile::encodeName(suite_->filePath(QString::fromLatin1(name)));
  }
  // The stand-ins as build/release/divevazud and build/release/tools/make_demo_atlas: hard
  // links, as the viewer looks beside its executable as the system resolves it (so no symbolic
  // link).
  void placeStandIns() {
    for (const char* name : {"divevazud", "tools/make_demo_atlas"}) {
      const QByteArray at = QFile::encodeName(beside + "/" + name);
      ASSERT_EQ(::link(standIn(QFileInfo(name).fileName().toLatin1().constData()).constData(),
                       at.constData()),
                0)
          << std::strerror(errno);
    }
  }

  struct Running {
    pid_t pid;
    QString told;
    QString err;
  };
  static constexpr int kBoundMs = 180000;
  static inline QTemporaryDir* suite_ = nullptr;
  std::unique_ptr<QTemporaryDir> project_;
  std::vector<Running> running_;
  QList<std::pair<QByteArray, QByteArray>> rawEnv_;
  int runs_ = 0;
};
