#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

class LoadThumb;

// The thumbnails of the open series as the main window keeps them: the list by picture index,
// the running flag, and the pass that fills them. Results of an older series never reach the
// list; the flag clears on every end of a pass (finished, failed or interrupted). Pictures that
// cannot be read are reported once, when the pass has finished: their count and the first.
class SeriesThumbnails : public QObject {
  Q_OBJECT

 public:
  explicit SeriesThumbnails(QObject* parent = nullptr);
  ~SeriesThumbnails() override;

  // Starts the thumbnails of a newly opened series, ending a pass of the previous one first.
  // Up to LoadThumb::kMaxPictures pictures: the list gets one blank entry per picture, filled
  // as they come. More: the list is emptied, no pass runs, and the result is true (the strip
  // is then shown at once, without previews). The thumbnails are made for a screen of the given
  // device pixel ratio.
  bool create(const QStringList& picturePaths, double ratio = 1);
  // Asks a running pass to stop and waits for it, at most the given milliseconds; the flag is
  // clear afterwards when the pass has ended.
  void end(int milliseconds);

  // Thumbnail by picture index; blank ones are not ready yet or could not be made.
  const QList<QImage>& apThumb() const { return apThumb_; }
  // True from the start of a pass until it has ended.
  bool thumbRunning() const { return thumbRunning_; }
  LoadThumb& loader() { return *loader_; }

 Q_SIGNALS:
  // The running flag changed (menus follow it).
  void thumbRunningChanged(bool running);

 private:
  void setRunning(bool running);
  void onReady(quint64 pass, int index, const QImage& thumb);
  void onFailed(quint64 pass, int index, const QString& error);
  void onFinished(quint64 pass);
  // One report for the pass: how many pictures could not be read, and the first of them.
  void reportFailures();

  LoadThumb* loader_;
  QList<QImage> apThumb_;
  QStringList paths_;
  int failed_ = 0;
  int firstFailed_ = -1;
  QString firstError_;
  quint64 pass_ = 0;
  bool thumbRunning_ = false;
};
