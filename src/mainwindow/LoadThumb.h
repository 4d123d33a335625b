#pragma once

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "canvas/DecodeBudget.h"

// The thumbnails of a series, made off the main thread. A pass works on a snapshot of the
// series' file paths, never on the main window's lists; each thumbnail comes back through a
// queued signal to the thread that owns the loader, tagged with the pass it belongs to, so a
// result of an older series can be told apart and ignored. Its decodes wait behind the shown
// picture's, and an interrupted pass's decodes that still wait for their share leave unread.
// Touches no widget.
class LoadThumb : public QObject {
  Q_OBJECT

 public:
  // A thumbnail: 200 x 200 layout pixels, 16 bits per pixel; made in the pixels of the screen
  // it is shown on (its device pixel ratio set).
  static constexpr int kSide = 200;
  // Series of more pictures than this get no thumbnails.
  static constexpr int kMaxPictures = 100;

  explicit LoadThumb(QObject* parent = nullptr);
  // Interrupts the pass and waits for its workers: none may outlive the loader.
  ~LoadThumb() override;

  // Where a stored picture of the given size lands in the thumbnail: scaled by 200 / its longer
  // side, the shorter side centred; the rest keeps the thumbnail's fill.
  static QRectF placement(QSize stored);
  // Makes the thumbnail of one picture file for a screen of a device pixel ratio, decoding no
  // more pixels than the thumbnail shows, its decode waiting in the ticket's place. A null
  // picture (with *error set) when the file cannot be read as a picture or the ticket is
  // cancelled first.
  static QImage makeThumb(const QString& path, QString* error = nullptr, double ratio = 1,
                          const DecodeBudget::Ticket* ticket = nullptr);

  // Starts a pass over the paths (ends any pass still running first) for a screen of a device
  // pixel ratio, and returns its number.
  quint64 start(const QStringList& paths, double ratio = 1);
  // Asks the running pass to stop after the pictures being decoded; those still waiting for
  // their share of the decode budget are left unread.
  void interrupt();
  // Waits for the workers of the pass to end, at most the given milliseconds (-1: no limit).
  // True when none is left running.
  bool wait(int milliseconds = -1);
  // True from start until the pass has ended, by finishing, failing or being interrupted.
  bool isRunning() const;
  // The number of the pass started last (0 before the first).
  quint64 currentPass() const { return pass_; }
  // How many workers a pass uses.
  int workers() const { return pool_.maxThreadCount(); }

 Q_SIGNALS:
  // Picture `index` of pass `pass` has its thumbnail.
  void thumbReady(quint64 pass, int index, const QImage& thumb);
  // Picture `index` of pass `pass` could not be read; its thumbnail stays blank.
  void thumbFailed(quint64 pass, int index, const QString& error);
  // Every worker of pass `pass` has ended.
  void passFinished(quint64 pass);

 private:
  struct Pass;
  void runWorker(std::shared_ptr<Pass> pass);

  QThreadPool pool_;
  std::shared_ptr<Pass> running_;
  quint64 pass_ = 0;
};
