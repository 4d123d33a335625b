#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The modal window that tells the user a value was refused: a stop icon, a read-only
// scrolling message and a Done button. A new one is made for each message.
class winLogicError : public QDialog {
  Q_OBJECT
 public:
  explicit winLogicError(QWidget* parent = nullptr);

  QPushButton* pbDone() const { return pbDone_; }
  QWidget* cnStop() const { return cnStop_; }
  QPlainTextEdit* taMessage() const { return taMessage_; }

  // Sizes the window to its message and places it on the main screen.
  void AdjustWindowSize();

  // The width search over wrap widths 150..800, given the measured text height at a width.
  static int BestWidthFor(const std::function<int(int wrapWidth)>& heightAt);
  // The window's place and size for a best width on a screen's available area.
  static QRect PlacementFor(int bestWidth, const QRect& available);

  void pbDone_Open();
  void pbDone_Action();
  void cnStop_Paint(QPainter& g);
  void taMessage_Open();
  void Event_Open();

 protected:
  void reject() override;  // only Done dismisses the window
  void resizeEvent(QResizeEvent* event) override;

 private:
  int BestWidth();

  QPushButton* pbDone_ = nullptr;
  QWidget* cnStop_ = nullptr;
  QPlainTextEdit* taMessage_ = nullptr;
};
