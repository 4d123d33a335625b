#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <functional>

class QPushButton;

// What the two help windows share: the frame, the Done button with its size note, and the
// sizing to a topic's text. A new window is made for each help request and shown modally.
class HelpDialog : public QDialog {
  Q_OBJECT
 public:
  QPushButton* pbDone = nullptr;

  // The given size when both sides are non-zero, else measured from the text in the font;
  // then placed near the top right of the main screen.
  void sizeAndPlace(const QString& text, int width, int height, const QFont& measureFont);
  // "Width: " W "   Height: " H "  Title: " T, the developer note of the window's size.
  QString sizeNote() const;
  // With the Option (Alt) key down the size note goes to a Desktop file; then the window closes.
  void doneWithNote();

  // Whether the Alt key is down now; tests replace it (an empty function restores it).
  static void setAltKeySource(std::function<bool()> source);
  static bool altKeyDown();

 protected:
  HelpDialog(const QString& designTitle, QWidget* viewer);
  void resizeEvent(QResizeEvent* e) override;

 private:
  void layoutControls(const QSize& size);
  QWidget* viewer_ = nullptr;
};
