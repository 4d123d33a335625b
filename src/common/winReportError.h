#pragma once

#include <QLabel>
#include <QWidget>

// The non-modal window that shows one error report; one instance per report.
class winReportError : public QWidget {
  Q_OBJECT
 public:
  explicit winReportError(const QString& reportText, QWidget* parent = nullptr);

  QLabel* labMessage() const { return labMessage_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* labMessage_ = nullptr;
};
