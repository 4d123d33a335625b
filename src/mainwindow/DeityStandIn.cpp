/*
 * Builds a frameless tool window with a close box and two centred labels, and reports its opening
 * and closing through two callbacks. The flag open_ pairs them: showEvent sets it and closeEvent
 * clears it, so a repeated show, or a close with no show before it, reports nothing.
 */
#include "mainwindow/DeityStandIn.h"

#include <QCloseEvent>
#include <QLabel>
#include <QToolButton>

#include "platform/Fonts.h"

DeityStandIn::DeityStandIn(std::function<void()> opened, std::function<void()> closed)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      opened_(std::move(opened)),
      closed_(std::move(closed)) {
  setObjectName("winDeity");
  // An accepted close also deletes the object, so a plain pointer to it or its labels must not be
  // used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(700, 48);
  auto* closeBox = new QToolButton(this);
  closeBox->setText(QStringLiteral("×"));
  closeBox->setGeometry(2, 2, 16, 16);
  connect(closeBox, &QToolButton::clicked, this, &QWidget::close);
  stDeityChosenDotAnaEng = new QLabel(this);
  stDeityChosenDotAnaEng->setObjectName("stDeityChosenDotAnaEng");
  stDeityChosenDotAnaEng->setGeometry(24, 4, 660, 20);
  stDeityChosenDotAnaEng->setAlignment(Qt::AlignCenter);
  stDeityChosenDotAnaEng->setFont(Fonts::system());
  stDeityChosenDotAnaLat = new QLabel(this);
  stDeityChosenDotAnaLat->setObjectName("stDeityChosenDotAnaLat");
  stDeityChosenDotAnaLat->setGeometry(24, 26, 660, 18);
  stDeityChosenDotAnaLat->setAlignment(Qt::AlignCenter);
  QFont latin = Fonts::smallSystem();
  latin.setItalic(true);
  stDeityChosenDotAnaLat->setFont(latin);
}

void DeityStandIn::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (open_) return;
  open_ = true;
  if (opened_) opened_();
}

void DeityStandIn::closeEvent(QCloseEvent* event) {
  // Qt deletes the window only after this handler returns, so the labels still exist while the
  // callback runs.
  if (open_ && closed_) closed_();
  open_ = false;
  event->accept();
}
