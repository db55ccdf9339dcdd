#include "app/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "geometry/number_text.h"

namespace zole {

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), next_(new QToolButton(this)), previous_(new QToolButton(this)) {
  for (QToolButton* b : {next_, previous_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(next_, &QToolButton::clicked, this, [this] { click(Arrow::Next); });
  connect(previous_, &QToolButton::clicked, this, [this] { click(Arrow::Previous); });
  layoutArrows();
}

void TUpDown::setMinimum(int value) {
  minimum_ = value;
  setPosition(position_);
}

void TUpDown::setMaximum(int value) {
  maximum_ = value;
  setPosition(position_);
}

int TUpDown::clamp(int value) const {
  return std::clamp(value, minimum_, std::max(minimum_, maximum_));
}

int TUpDown::position() const {
  if (associate_) {
    if (auto typed = ParseInteger(associate_->text().toStdString())) {
      return static_cast<int>(
          std::clamp<long long>(*typed, minimum_, std::max(minimum_, maximum_)));
    }
  }
  return position_;
}

void TUpDown::setPosition(int value) {
  position_ = clamp(value);
  if (associate_) associate_->setText(QString::number(position_));
}

void TUpDown::setOrientation(Qt::Orientation orientation) {
  orientation_ = orientation;
  layoutArrows();
}

void TUpDown::setAssociate(QLineEdit* box) {
  associate_ = box;
  setPosition(position_);
}

void TUpDown::click(Arrow arrow) {
  const int step = arrow == Arrow::Next ? 1 : -1;
  setPosition(position() + step);
  emit clicked(arrow);
}

void TUpDown::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutArrows();
}

void TUpDown::layoutArrows() {
  const int w = width();
  const int h = height();
  if (orientation_ == Qt::Horizontal) {
    previous_->setArrowType(Qt::LeftArrow);
    next_->setArrowType(Qt::RightArrow);
    previous_->setGeometry(0, 0, w / 2, h);
    next_->setGeometry(w / 2, 0, w - w / 2, h);
  } else {
    next_->setArrowType(Qt::UpArrow);
    previous_->setArrowType(Qt::DownArrow);
    next_->setGeometry(0, 0, w, h / 2);
    previous_->setGeometry(0, h / 2, w, h - h / 2);
  }
}

}  // namespace zole
