#pragma once

#include <QStringList>
#include <functional>

#include "platform/UiServices.h"

// The user of a screenshot run: windows show for real, but a modal one is handed to the waiting
// picture-taker and then closed, so nothing waits for a person. Message boxes, error reports
// and questions are gathered instead of shown; any of them means the run went wrong.
class ShotUi : public QtUiServices {
 public:
  void messageBox(const QString& text) override;
  void showWindow(QWidget* window, bool modal) override;
  void showReport(const QString& reportText) override;
  bool okCancel(const QString& text, QWidget* parent) override;
  QColor pickColor(const QString& prompt, const QColor& start) override;

  // Readies the next modal window as the user would before its picture is taken.
  std::function<void(QWidget*)> prepareModal;
  // Takes the picture of the next modal window, which then closes.
  std::function<void(QWidget*)> onModal;
  // What the run was told that it did not ask for, one line each.
  QStringList unexpected;
};
