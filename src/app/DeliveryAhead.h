#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <future>
#include <optional>
#include <vector>

// The key of the delivery beside the application, made on threads of its own while the
// application builds its menus and finds its support folder: a start beside an unchanged
// delivery then waits only for what is left of it.
class DeliveryAhead {
 public:
  // The items of a delivery beside the application in appFolder that are there: its database,
  // what SQLite keeps beside it, its picture folder.
  static QStringList itemsBeside(const QString& appFolder);

  // Starts making the key of what lies beside the application in appFolder.
  void start(const QString& appFolder);
  // The key made ahead, once made, when it is of items, beside the application in appFolder,
  // and each item is still the very entry it was when the key was begun; none otherwise, or
  // when none was begun. Each key made ahead is taken once.
  std::optional<QByteArray> take(const QString& appFolder, const QStringList& items);
  // Waits for a key made ahead and not taken, which stands for nothing later.
  void forget();

 private:
  struct Made {
    QString appFolder;
    QStringList items;
    std::vector<struct stat> tops;  // each item as the key was begun
    QByteArray state;
  };
  std::future<Made> made_;
};
