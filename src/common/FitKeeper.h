#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class QWindow;

// Keeps a window whole on its screen and at the size it was asked for. It fits the window when
// it first shows, when it shows again after the viewer gave it a place or size, and once the
// window system has framed it; a window shown again where the user left it (as after a restore
// from minimized) stays there. Moved to a screen of another density, where the window system
// keeps its size in screen pixels, the window is put back to its wanted size in layout pixels.
//
// The wanted size is only one the user or the code asked for. The window system answers each
// resize the viewer asks for later, sometimes after answers to earlier ones; an answer that comes
// within five seconds of the request is never taken for a size the user asked for. One that comes
// later is taken as the user's: the wait ends then, so that a window system that answers with
// another size never keeps a size the user gives later from being taken.
class FitKeeper : public QObject {
 public:
  explicit FitKeeper(QWidget* window);

  // The code asks for the window at that size, which the fit may then limit: the size it wants.
  static void ask(const QWidget* window, const QSize& size);

  // While one lives, the changes made to the window are the fit's own: a size the screen limits
  // the window to is not a size anyone asked for.
  class OwnChange {
   public:
    explicit OwnChange(const QWidget* window);
    ~OwnChange();
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

   private:
    QPointer<FitKeeper> keeper_;
    bool was_ = false;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A size in layout pixels and the screen pixels per layout pixel it was had at.
  struct Sized {
    QSize size;
    qreal ratio = 0;
    bool known() const { return ratio > 0; }
  };

  static FitKeeper* of(const QWidget* window);
  void shown(bool bySystem);
  void hidden(bool bySystem);
  void placed();
  void asked();
  void answered(const QSize& size);
  void fitOnceFramed();
  void fitAgainSoon();
  void restore();

  QWidget* window_;
  QPointer<QWindow> watched_;
  // Shown before: a show that the viewer changed nothing for leaves the window where it is.
  bool shownBefore_ = false;
  // The viewer gave the window a place or a size since it was last shown.
  bool changedByViewer_ = false;
  // Shown, and the window system has not framed it yet.
  bool framePending_ = false;
  bool fitQueued_ = false;
  bool framedFitQueued_ = false;
  bool restorePending_ = false;
  bool own_ = false;
  // The size the viewer asked the window system for last, while its answer has not come.
  bool awaiting_ = false;
  QSize awaited_;
  QDeadlineTimer answerDue_;
  // What the window system last told of the window.
  Sized reported_;
  QSize wanted_;
};
