#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>
#include <functional>
#include <memory>

#include "canvas/DecodeBudget.h"
#include "canvas/PaneGeometry.h"

// Reading pictures for the image pane: never more pixels than the pane shows, turned after
// scaling, and the neighbours of the shown picture made ready on worker threads.
namespace PictureLoader {

// The stored size from the file's header, or an empty size when it cannot be read or is refused
// (PictureFile).
QSize storedSize(const QString& path);

// The whole stored picture (EXIF rotation ignored: positions refer to the stored form).
// Every read here waits for its decode's share in the ticket's place (DecodeBudget; no ticket:
// the shown picture's).
QImage readFull(const QString& path, QString* error = nullptr,
                const DecodeBudget::Ticket* ticket = nullptr);

// Turns a stored picture to an orientation code (1 to 8); other codes leave it as it is.
QImage turn(const QImage& stored, int code);

// What the pane shows for one picture: its stored size, the pane's fit in the room, and the
// picture scaled and turned as the pane paints it (in the pixels of a screen of the given device
// pixel ratio, which the picture carries; the fit is in layout pixels).
struct Shown {
  bool ok = false;
  QString error;
  QSize stored;
  PaneGeometry::Fit fit;
  QImage scaled;
};

// Reads the picture for a pane fitted into the room under the code.
Shown make(const QString& path, int code, const PaneGeometry::Room& room, double ratio = 1,
           const DecodeBudget::Ticket* ticket = nullptr);
// The scaled picture for a pane of the given size, when the stored size is known.
QImage makeScaled(const QString& path, int code, QSize stored, int paneWidth, int paneHeight,
                  QString* error = nullptr, double ratio = 1,
                  const DecodeBudget::Ticket* ticket = nullptr);

}  // namespace PictureLoader

// Shown pictures by (path, code, room), computed ahead on worker threads. Thread-safe. The
// shown picture's decode goes ahead of the neighbours' (and of every other decode of the
// budget); a neighbour that is no longer next to the shown picture is called off while it waits.
class PictureCache {
 public:
  struct Key {
    QString path;
    int code = 1;
    PaneGeometry::Room room;
    // The device pixel ratio of the pane's screen.
    double ratio = 1;
    bool operator==(const Key& o) const;
  };

  explicit PictureCache(int capacity = 6);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The shown picture for the key: from the cache, waiting for a decode in flight (moved up to
  // the shown picture's place), or made now on the calling thread (also when its worker has not
  // started yet).
  PictureLoader::Shown get(const Key& key);
  // Starts making these on worker threads (those not cached nor in flight). Each call replaces
  // the last one of its priority: a decode in flight at that priority and not among these is
  // called off (a neighbour no longer next to the shown picture, a picture the user has stepped
  // past). The shown picture (Shown) goes first.
  void prefetch(const QList<Key>& keys,
                DecodeBudget::Priority priority = DecodeBudget::Priority::Background);
  // Called on a worker thread each time a decode started by prefetch ends: ready (read or
  // failed), called off, or dropped by clear().
  void setOnEnded(std::function<void()> onEnded);
  // True when the key is ready without waiting.
  bool contains(const Key& key) const;
  // True while the key's decode is asked for and has neither ended nor been called off.
  bool pending(const Key& key) const;
  // Drops everything; decodes in flight are discarded when they end.
  void clear();
  // Waits for every decode in flight (tests and benchmarks).
  void waitForIdle();

 private:
  struct State;
  std::shared_ptr<State> d;
  QThreadPool pool_;
};
