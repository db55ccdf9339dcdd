#pragma once
// The drawing of the simulated CAD in plan view, and the mouse of a person sitting at it: a
// click picks a point or an object, a drag (or two clicks on empty space) selects by window
// (left to right) or crossing (right to left), the right button and Enter end a selection,
// Escape cancels. The middle button pans, the wheel zooms about the cursor.

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "simcad/cad_geometry.h"

class QPainter;

namespace zole {

class SimulatedCad;

// A text shown as text: its anchor in world coordinates and the way it hangs from it.
struct Lettering {
  TAcadPoint anchor;
  QString text;
  double height = 0;
  double widthFactor = 1;
  double rotationDegrees = 0;
  int horizontal = 0;  // 0 left, 1 centre, 2 right (3 to 5 taken as centre)
  int vertical = 0;    // 0 baseline, 1 bottom, 2 middle, 3 top
};

// How a text entity is shown (its control codes drawn as the CAD draws them); nothing for
// other entities.
std::optional<Lettering> LetteringOf(const CadEntity& e);

// The colour of a CAD colour index on the dark drawing background (7 shows white).
QColor AciColour(int index);

class CadView : public QWidget {
  Q_OBJECT
 public:
  explicit CadView(SimulatedCad& cad, QWidget* parent = nullptr);

  // Fits every shown entity into the view.
  void ZoomExtents();
  // Screen <-> drawing coordinates.
  QPointF ToScreen(const TAcadPoint& p) const;
  TAcadPoint ToDrawing(const QPointF& screen) const;

  // The gestures, as the mouse and keys produce them (also for tests).
  void ClickAt(const QPointF& screen);
  void DragFromTo(const QPointF& from, const QPointF& to);
  void EndSelection();
  void Cancel();

 signals:
  void cursorMoved(double x, double y);
  // Keys that are not gestures: the window's command line takes them.
  void typed(QString text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Shape {
    EntityHandle handle = 0;
    QColor colour;
    bool dashed = false;
    std::vector<CadOutline> outlines;  // also a text's box, for picking
    std::optional<Lettering> lettering;
  };
  void DrawLettering(QPainter& painter, const Lettering& text) const;
  const std::vector<Shape>& Shapes();
  std::optional<EntityHandle> EntityAt(const TAcadPoint& p);
  void SelectWindow(const TAcadPoint& c1, const TAcadPoint& c2);

  SimulatedCad& cad_;
  std::vector<Shape> shapes_;
  long shapesRevision_ = -1;
  double scale_ = 0;  // pixels per drawing unit; 0 = fit on first paint
  TAcadPoint centre_;
  std::optional<QPointF> pressAt_;         // left button down here
  std::optional<QPointF> panFrom_;         // middle button down here
  std::optional<TAcadPoint> firstCorner_;  // a window begun by a click on empty space
  QPointF cursor_;
};

}  // namespace zole
