#pragma once

#include <QString>

#include "help/HelpDialog.h"

class QPlainTextEdit;

// The help window for a topic whose page is plain text.
class winHelpSimple : public HelpDialog {
  Q_OBJECT
 public:
  winHelpSimple();

  QPlainTextEdit* taHelp = nullptr;
  // The page text of the topic shown.
  QString contentSimpleText;

  // Sizes and places the window, sets the title and the text, and shows it modally.
  void PrepareAndShowWindow(const QString& page, const QString& title, int width, int height);
  void AdjustWindowSize(int width, int height);
  void pbDone_Pressed();
};
