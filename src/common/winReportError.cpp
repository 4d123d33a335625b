/*
 * Builds a small window around one word-wrapped, selectable label that holds the report text, and
 * centres it in the screen area ScreenFit gives. The constructor creates the label, and
 * resizeEvent stretches it along with the window. A RuntimeException during construction is caught
 * and handed to ErrorHandling with its type, number and message attached.
 */
#include "common/winReportError.h"

#include "common/ErrorHandling.h"
#include "common/ScreenFit.h"
#include "platform/Fonts.h"

winReportError::winReportError(const QString& reportText, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
  try {
    setWindowTitle("Oops! Error Message");
    resize(424, 200);
    setMinimumSize(200, 100);
    setMaximumSize(600, 600);

    labMessage_ = new QLabel(this);
    labMessage_->setObjectName("labMessage");
    // 384 by 160 is the 424 by 200 window less a 20-pixel margin on each side, the same sum
    // resizeEvent works out.
    labMessage_->setGeometry(20, 20, 384, 160);
    labMessage_->setWordWrap(true);
    labMessage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps Qt from reading angle brackets in a report as markup.
    labMessage_->setTextFormat(Qt::PlainText);
    labMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    labMessage_->setFont(Fonts::system());
    labMessage_->setAutoFillBackground(true);
    QPalette pal = labMessage_->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    labMessage_->setPalette(pal);
    labMessage_->setText(reportText);

    // On the screen of the window the user works in.
    const QRect area = ScreenFit::openerArea(this);
    // An empty area gives nothing to centre in, so the position is then left alone.
    if (!area.isEmpty())
      move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    ScreenFit::fitWhenShown(this);
  } catch (RuntimeException& e) {
    // The only location text that carries the exception's particulars itself.
    Location where = Location::window("winReportError", "Constructor");
    where.labelled.append({"TYPE: ", RuntimeExceptionExtension::Type(&e)});
    where.labelled.append({"ERROR CODE: ", QString::number(e.errorNumber())});
    where.labelled.append({"ERROR MESSAGE: ", e.message()});
    ErrorHandling::ReportCatch(e, where);
  }
}

void winReportError::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The label is still null if construction failed before creating it.
  if (!labMessage_) return;
  // Locked to all four edges: keep the 20-pixel margins.
  labMessage_->setGeometry(20, 20, qMax(0, width() - 40), qMax(0, height() - 40));
}
