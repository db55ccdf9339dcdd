#include "app/radio_group.h"

#include <QRadioButton>

namespace zole {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  group_.setExclusive(true);
  connect(&group_, &QButtonGroup::buttonClicked, this, [this] { emit clicked(); });
}

void TRadioGroup::adoptItems() {
  for (QRadioButton* button : findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
    if (items_.contains(button)) continue;
    group_.addButton(button, static_cast<int>(items_.size()));
    items_.append(button);
  }
}

int TRadioGroup::itemIndex() const { return group_.checkedId(); }

void TRadioGroup::setItemIndex(int index) {
  if (index >= 0 && index < count()) {
    items_[index]->setChecked(true);
    return;
  }
  // An exclusive group does not let the last checked button go.
  group_.setExclusive(false);
  for (QRadioButton* button : items_) button->setChecked(false);
  group_.setExclusive(true);
}

}  // namespace zole
