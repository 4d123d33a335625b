#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <memory>

#include "canvas/DecodeBudget.h"

// Decodes one picture of a series at the size of the chooser's preview box on a worker thread,
// and keeps the last picture so that a resize can be served without reading the file again.
// Its decodes wait behind the main window's shown picture; one that a newer request or forget()
// replaces leaves its wait unread.
class PreviewLoader : public QObject {
  Q_OBJECT
 public:
  struct Result {
    quint64 generation = 0;
    QString path;
    QSize stored;   // the picture's own size
    QImage image;   // the picture scaled to its fit in the box, in the screen's pixels
    QString error;  // empty when image is not null
  };

  explicit PreviewLoader(QObject* parent = nullptr);
  ~PreviewLoader() override;

  // Starts decoding the picture for a box of that size on a screen of a device pixel ratio;
  // only the newest request is answered. Returns the request's generation.
  quint64 request(const QString& path, QSize box, double ratio = 1);
  // Forgets the pending request and the kept picture (another series is chosen).
  void forget();
  quint64 generation() const { return generation_; }

  // The kept picture (the last one answered), and its path and stored size.
  const Result& kept() const { return kept_; }

  // The decode itself, on the calling thread, waiting for its share in the ticket's place.
  static Result decode(const QString& path, QSize box, double ratio = 1,
                       const DecodeBudget::Ticket* ticket = nullptr);
  // Waits for the worker (tests and benchmarks).
  void waitForIdle();

 Q_SIGNALS:
  // A decode of the newest request ended (image null on failure).
  void ready(const PreviewLoader::Result& result);

 private:
  // Calls off the decode of the last request, should it still wait for its share.
  void callOff();

  QThreadPool pool_;
  std::shared_ptr<DecodeBudget::Ticket> ticket_;
  quint64 generation_ = 0;
  Result kept_;
};
