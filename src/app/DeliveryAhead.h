#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>
#include <optional>

class TreeWatch;

// The key of the delivery beside the application, made on threads of its own while the
// application builds its menus and finds its support folder: a start beside an unchanged
// delivery then waits only for what is left of it.
class DeliveryAhead {
 public:
  DeliveryAhead();
  ~DeliveryAhead();
  DeliveryAhead(const DeliveryAhead&) = delete;
  DeliveryAhead& operator=(const DeliveryAhead&) = delete;

  // Starts making the key of what lies beside the application in appFolder.
  void start(const QString& appFolder);
  // The key made ahead, once made, when it is of items, beside the application in appFolder, and
  // nothing it covers has changed since it was looked at; none otherwise, or when none was begun.
  // Each key made ahead is taken once.
  std::optional<QByteArray> take(const QString& appFolder, const QStringList& items);
  // Ends a key made ahead and not taken, which stands for nothing later, and waits for its end
  // and for every thread of it.
  void forget();

 private:
  // Gives the watch's watches back to the system.
  void close();

  struct Made {
    QString appFolder;
    QStringList items;
    QByteArray state;
  };
  // What changed of the delivery since it was looked at; shared with the threads making the key.
  std::shared_ptr<TreeWatch> watch_;
  std::future<Made> made_;
  // Watches given back to the system off the start's way, and the watch that held them, closed
  // only at the next start or at the end: closing it at once may wait for the system a while.
  std::future<void> unwatched_;
  std::shared_ptr<TreeWatch> spent_;
};
