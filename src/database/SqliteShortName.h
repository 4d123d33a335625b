#pragma once

#include <QByteArray>
#include <QString>

// SQLite opens a database only while its name with "-journal" fits in 512 bytes, and it resolves
// every link in the name first, so a database deep in the folders cannot be opened by its path.
// While an object lives it holds the database's folder open and names the file through that open
// folder (/proc/self/fd/<n>/<file>), for a VFS that keeps such a name as given: SQLite opens the
// very file, and finds its -journal, -wal and -shm beside it, wherever it lies.
class SqliteShortName {
 public:
  explicit SqliteShortName(const QString& path);
  ~SqliteShortName();
  SqliteShortName(const SqliteShortName&) = delete;
  SqliteShortName& operator=(const SqliteShortName&) = delete;

  // Why SQLite cannot be given the file, as a clause that begins with kPathTooLong; empty when
  // it can.
  const QString& fault() const { return fault_; }
  // The name to give QSQLITE with QSQLITE_OPEN_URI: a file: URI with the query (such as
  // "immutable=1") and the VFS the name needs.
  QString uri(const QString& query = QString()) const;

  // The start of every fault: a path SQLite cannot be given.
  static constexpr const char* kPathTooLong = "cannot be read, as the path is too long";
  static bool isPathTooLong(const QString& fault);

  // The folder that names the process's open files by number ("/proc/self/fd"); tests name one
  // that does not, as on a system without it.
  static void setOpenFilesFolder(const QString& folder);

 private:
  int folder_ = -1;
  // The name SQLite is given, and whether it goes through the held folder.
  QString name_;
  bool throughFolder_ = false;
  QString fault_;
};
