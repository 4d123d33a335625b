#include "labels/MarginLabelSet.h"

#include <QEvent>
#include <QLabel>

#include "platform/Fonts.h"

MarginLabelSet::MarginLabelSet(QWidget* window, const QString& name, Qt::Alignment alignment,
                               int designLeft)
    : QObject(window),
      window_(window),
      name_(name),
      alignment_(alignment),
      designLeft_(designLeft) {
  members_.push_back(make());
  members_[0]->hide();
}

QLabel* MarginLabelSet::make() {
  // A closed member is kept aside and made new again: a rebuild on every resize step would
  // otherwise make and destroy every name control each time.
  if (!spare_.empty()) {
    QLabel* label = spare_.back();
    spare_.pop_back();
    label->setGeometry(designLeft_, 0, kWidth, kHeight);
    label->clear();
    label->show();
    return label;
  }
  auto* label = new QLabel(window_);
  label->setObjectName(name_);
  label->setGeometry(designLeft_, 0, kWidth, kHeight);
  label->setFont(Fonts::smallSystem());
  label->setAlignment(alignment_ | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  label->setAutoFillBackground(true);
  label->installEventFilter(this);
  // A member takes its set's place among the window's controls, not the top that a new
  // control gets: where the full-window view's right column reaches the Label box and its
  // colour squares, a name's opaque ground would cover them.
  if (!members_.empty()) label->stackUnder(members_.front());
  label->show();
  return label;
}

QLabel* MarginLabelSet::member(int index) const {
  return index >= 0 && index < count() ? members_[static_cast<size_t>(index)] : nullptr;
}

int MarginLabelSet::createMember() {
  members_.push_back(make());
  return count() - 1;
}

bool MarginLabelSet::closeMember(int index) {
  if (index < 1 || index >= count()) return false;
  QLabel* label = members_[static_cast<size_t>(index)];
  members_.erase(members_.begin() + index);
  label->hide();
  spare_.push_back(label);
  return true;
}

bool MarginLabelSet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < count(); ++i)
      if (members_[static_cast<size_t>(i)] == watched) {
        Q_EMIT mouseDown(i);
        break;
      }
  }
  // The press is never claimed: the name takes no mouse-up or drag.
  return QObject::eventFilter(watched, event);
}
