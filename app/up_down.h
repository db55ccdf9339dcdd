#pragma once
// A pair of arrow buttons that steps a whole number between a minimum and a maximum, shown
// in an associated edit box when it has one (the box's text is then the position, as the
// platform's up-down control reads it). Horizontal: left = previous, right = next.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zole {

class TUpDown : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(int position READ position WRITE setPosition)
  Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

 public:
  enum class Arrow { Next, Previous };

  explicit TUpDown(QWidget* parent = nullptr);

  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  void setMinimum(int value);
  void setMaximum(int value);
  // With an associated box: its text when that is a whole number, clamped to the range.
  int position() const;
  void setPosition(int value);
  Qt::Orientation orientation() const { return orientation_; }
  void setOrientation(Qt::Orientation orientation);
  void setAssociate(QLineEdit* box);

  // What a click on an arrow does: step the position, then report the click.
  void click(Arrow arrow);

 signals:
  void clicked(zole::TUpDown::Arrow arrow);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutArrows();
  int clamp(int value) const;

  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
  Qt::Orientation orientation_ = Qt::Vertical;
  QLineEdit* associate_ = nullptr;
  QToolButton* next_;
  QToolButton* previous_;
};

}  // namespace zole
