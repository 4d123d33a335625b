#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>
#include <memory>

#include "canvas/PaneGeometry.h"

// Reading pictures for the image pane: never more pixels than the pane shows, turned after
// scaling, and the neighbours of the shown picture made ready on worker threads.
namespace PictureLoader {

// The stored size from the file's header, or an empty size when it cannot be read or is refused
// (PictureFile).
QSize storedSize(const QString& path);

// The whole stored picture (EXIF rotation ignored: positions refer to the stored form).
QImage readFull(const QString& path, QString* error = nullptr);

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
Shown make(const QString& path, int code, const PaneGeometry::Room& room, double ratio = 1);
// The scaled picture for a pane of the given size, when the stored size is known.
QImage makeScaled(const QString& path, int code, QSize stored, int paneWidth, int paneHeight,
                  QString* error = nullptr, double ratio = 1);

}  // namespace PictureLoader

// Shown pictures by (path, code, room), computed ahead on worker threads. Thread-safe.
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

  // The shown picture for the key: from the cache, waiting for a decode in flight, or made
  // now on the calling thread.
  PictureLoader::Shown get(const Key& key);
  // Starts making these on worker threads (those not cached nor in flight).
  void prefetch(const QList<Key>& keys);
  // True when the key is ready without waiting.
  bool contains(const Key& key) const;
  // Drops everything; decodes in flight are discarded when they end.
  void clear();
  // Waits for every decode in flight (tests and benchmarks).
  void waitForIdle();

 private:
  struct State;
  std::shared_ptr<State> d;
  QThreadPool pool_;
};
