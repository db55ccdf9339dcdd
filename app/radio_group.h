#pragma once
// A group box of radio buttons with an item index, as the window's radio groups are used:
// the items are the radio buttons placed directly inside the box (in creation order), the
// index is the checked one (-1 for none), and clicked() fires only when the user clicks.

#include <QButtonGroup>
#include <QGroupBox>
#include <QList>

class QRadioButton;

namespace zole {

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  // Takes the radio buttons created inside the box as its items; call once after the form
  // has been set up (the items do not exist yet when the box is constructed).
  void adoptItems();

  int itemIndex() const;
  // An index outside the items clears the choice.
  void setItemIndex(int index);
  int count() const { return static_cast<int>(items_.size()); }
  QRadioButton* item(int index) const { return items_.value(index); }

 signals:
  void clicked();

 private:
  QButtonGroup group_;
  QList<QRadioButton*> items_;
};

}  // namespace zole
