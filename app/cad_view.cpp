#include "app/cad_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "dxf/names.h"
#include "geometry/primitives.h"
#include "simcad/cad_colors.h"
#include "simcad/cad_text.h"
#include "simcad/simulated_cad.h"

namespace zole {

namespace {

constexpr int kPickBoxPixels = 5;   // half the pick box: how near a click must be
constexpr int kDragPixels = 4;      // a press that moves less is a click
constexpr double kZoomStep = 1.25;  // one wheel notch
constexpr double kExtentMargin = 0.9;
constexpr double kSmallestLetterPixels = 3;  // smaller texts show as their boxes
const QColor kBackground(33, 40, 48);

bool IsDashed(const CadDrawing& drawing, const CadEntity& entity) {
  std::string ltype = entity.ltype;
  if (SameName(ltype, "BYLAYER")) {
    const CadLayer* layer = drawing.FindLayer(entity.layer);
    ltype = layer ? layer->ltype : "CONTINUOUS";
  }
  return ltype.find("HIDDEN") != std::string::npos || ltype.find("DASH") != std::string::npos;
}

}  // namespace

std::optional<Lettering> LetteringOf(const CadEntity& e) {
  const auto* t = std::get_if<CadText>(&e.geometry);
  if (!t) return std::nullopt;
  Lettering l;
  // A text aligned other than left on the baseline hangs from its alignment point.
  const bool aligned = !t->mtext && (t->horizontal != 0 || t->vertical != 0);
  l.anchor = aligned ? t->alignment : t->position;
  if (!t->mtext) l.anchor = OcsToWcs(l.anchor, e.extrusion);
  l.text = QString::fromStdString(ShownText(t->text));
  l.height = t->height;
  l.widthFactor = t->widthFactor > 0 ? t->widthFactor : 1;
  l.rotationDegrees = t->rotationDegrees;
  l.horizontal = t->horizontal;
  l.vertical = t->mtext ? 3 : t->vertical;  // a paragraph hangs from its top left corner
  return l;
}

QColor AciColour(int index) { return QColor::fromRgb(CadColorRgb(index)); }

CadView::CadView(SimulatedCad& cad, QWidget* parent) : QWidget(parent), cad_(cad) {
  setMouseTracking(true);
  setCursor(Qt::BlankCursor);  // the cross hairs are drawn instead
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kBackground);
  setPalette(p);
  setMinimumSize(320, 240);
}

const std::vector<CadView::Shape>& CadView::Shapes() {
  const CadDrawing& drawing = cad_.Drawing();
  if (drawing.Revision() == shapesRevision_) return shapes_;
  shapes_.clear();
  for (const CadEntity& e : drawing.Entities()) {
    if (!drawing.IsShown(e)) continue;
    shapes_.push_back({e.handle, AciColour(drawing.ShownColor(e)), IsDashed(drawing, e),
                       EntityOutlines(drawing, e), LetteringOf(e)});
  }
  shapesRevision_ = drawing.Revision();
  return shapes_;
}

QPointF CadView::ToScreen(const TAcadPoint& p) const {
  return {width() / 2.0 + static_cast<double>(p.x - centre_.x) * scale_,
          height() / 2.0 - static_cast<double>(p.y - centre_.y) * scale_};
}

TAcadPoint CadView::ToDrawing(const QPointF& s) const {
  const double scale = scale_ > 0 ? scale_ : 1;
  return TAcadPoint{centre_.x + (s.x() - width() / 2.0) / scale,
                    centre_.y - (s.y() - height() / 2.0) / scale, 0};
}

void CadView::ZoomExtents() {
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const Shape& s : Shapes()) {
    for (const CadOutline& o : s.outlines) {
      for (const TAcadPoint& p : o.points) {
        minX = std::min(minX, static_cast<double>(p.x));
        maxX = std::max(maxX, static_cast<double>(p.x));
        minY = std::min(minY, static_cast<double>(p.y));
        maxY = std::max(maxY, static_cast<double>(p.y));
      }
    }
  }
  if (minX > maxX) {  // an empty drawing: ten metres around the origin
    minX = minY = -5000;
    maxX = maxY = 5000;
  }
  centre_ = TAcadPoint{(minX + maxX) / 2, (minY + maxY) / 2, 0};
  const double w = std::max(maxX - minX, 1.0), h = std::max(maxY - minY, 1.0);
  scale_ = kExtentMargin * std::min(width() / w, height() / h);
  update();
}

std::optional<EntityHandle> CadView::EntityAt(const TAcadPoint& p) {
  const double tolerance = kPickBoxPixels / (scale_ > 0 ? scale_ : 1);
  const std::vector<Shape>& shapes = Shapes();
  // The one drawn last lies on top.
  for (auto s = shapes.rbegin(); s != shapes.rend(); ++s) {
    if (OutlinesNear(s->outlines, p, tolerance)) return s->handle;
  }
  return std::nullopt;
}

void CadView::SelectWindow(const TAcadPoint& c1, const TAcadPoint& c2) {
  // Dragged to the left: crossing, as in the CAD.
  cad_.SelectWindow(c1, c2, c2.x < c1.x);
}

void CadView::ClickAt(const QPointF& screen) {
  const TAcadPoint p = ToDrawing(screen);
  switch (cad_.Awaiting()) {
    case PromptKind::Point:
      cad_.Pick(p);
      break;
    case PromptKind::Objects:
      if (firstCorner_) {
        const TAcadPoint c1 = *firstCorner_;
        firstCorner_.reset();
        SelectWindow(c1, p);
      } else if (auto hit = EntityAt(p)) {
        cad_.Select({*hit}, p);
      } else {
        firstCorner_ = p;  // empty space: the first corner of a window
      }
      break;
    default:
      break;
  }
  update();
}

void CadView::DragFromTo(const QPointF& from, const QPointF& to) {
  switch (cad_.Awaiting()) {
    case PromptKind::Objects:
      firstCorner_.reset();
      SelectWindow(ToDrawing(from), ToDrawing(to));
      break;
    case PromptKind::Point:
      cad_.Pick(ToDrawing(to));
      break;
    default:
      break;
  }
  update();
}

void CadView::EndSelection() {
  firstCorner_.reset();
  cad_.PressEnter();
  update();
}

void CadView::Cancel() {
  firstCorner_.reset();
  cad_.PressEscape();
  update();
}

void CadView::paintEvent(QPaintEvent*) {
  if (scale_ == 0) ZoomExtents();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const Shape& s : Shapes()) {
    QPen pen(s.colour, 0);
    if (s.dashed) pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    if (s.lettering && s.lettering->height * scale_ >= kSmallestLetterPixels) {
      DrawLettering(painter, *s.lettering);
      continue;
    }
    for (const CadOutline& o : s.outlines) {
      if (o.points.size() == 1) {
        painter.drawPoint(ToScreen(o.points.front()));
        continue;
      }
      QPolygonF polygon;
      for (const TAcadPoint& p : o.points) polygon << ToScreen(p);
      if (o.closed) {
        painter.drawPolygon(polygon);
      } else {
        painter.drawPolyline(polygon);
      }
    }
  }
  // The window being drawn: solid blue for a window, dashed green for a crossing.
  std::optional<QPointF> from;
  if (pressAt_ && (cursor_ - *pressAt_).manhattanLength() >= kDragPixels) from = pressAt_;
  if (firstCorner_) from = ToScreen(*firstCorner_);
  if (from && cad_.Awaiting() == PromptKind::Objects) {
    const bool crossing = cursor_.x() < from->x();
    const QColor colour = crossing ? QColor(0, 200, 0) : QColor(60, 120, 255);
    QColor fill = colour;
    fill.setAlpha(50);
    painter.setPen(QPen(colour, 1, crossing ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(fill);
    painter.drawRect(QRectF(*from, cursor_).normalized());
  }
  // The cursor, while the mouse is over the drawing: cross hairs with the pick box.
  if (!underMouse()) return;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 0));
  painter.drawLine(QPointF(0, cursor_.y()), QPointF(width(), cursor_.y()));
  painter.drawLine(QPointF(cursor_.x(), 0), QPointF(cursor_.x(), height()));
  painter.drawRect(QRectF(cursor_.x() - kPickBoxPixels, cursor_.y() - kPickBoxPixels,
                          2 * kPickBoxPixels, 2 * kPickBoxPixels));
}

void CadView::DrawLettering(QPainter& painter, const Lettering& l) const {
  QFont face = font();
  face.setPixelSize(std::max(1, static_cast<int>(std::lround(l.height * scale_))));
  const QFontMetricsF metrics(face);
  const double width = metrics.horizontalAdvance(l.text);
  const double x = l.horizontal == 0 ? 0 : l.horizontal == 2 ? -width : -width / 2;
  const double y = l.vertical == 3   ? metrics.ascent()
                   : l.vertical == 2 ? metrics.ascent() / 2
                   : l.vertical == 1 ? -metrics.descent()
                                     : 0;
  painter.save();
  painter.setFont(face);
  painter.translate(ToScreen(l.anchor));
  painter.rotate(-l.rotationDegrees);
  painter.scale(l.widthFactor, 1);
  painter.drawText(QPointF(x, y), l.text);
  painter.restore();
}

void CadView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  switch (event->button()) {
    case Qt::LeftButton:
      pressAt_ = event->position();
      break;
    case Qt::MiddleButton:
      panFrom_ = event->position();
      break;
    case Qt::RightButton:
      EndSelection();
      break;
    default:
      break;
  }
}

void CadView::mouseMoveEvent(QMouseEvent* event) {
  cursor_ = event->position();
  if (panFrom_ && scale_ > 0) {
    const QPointF d = cursor_ - *panFrom_;
    centre_.x -= d.x() / scale_;
    centre_.y += d.y() / scale_;
    panFrom_ = cursor_;
  }
  const TAcadPoint p = ToDrawing(cursor_);
  emit cursorMoved(static_cast<double>(p.x), static_cast<double>(p.y));
  update();
}

void CadView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    panFrom_.reset();
    return;
  }
  if (event->button() != Qt::LeftButton || !pressAt_) return;
  const QPointF from = *pressAt_;
  pressAt_.reset();
  if ((event->position() - from).manhattanLength() < kDragPixels) {
    ClickAt(event->position());
  } else {
    DragFromTo(from, event->position());
  }
}

void CadView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) ZoomExtents();
}

void CadView::wheelEvent(QWheelEvent* event) {
  if (scale_ <= 0) return;
  const TAcadPoint before = ToDrawing(event->position());
  const double notches = event->angleDelta().y() / 120.0;
  scale_ *= std::pow(kZoomStep, notches);
  // Keep the point under the cursor where it is.
  const TAcadPoint after = ToDrawing(event->position());
  centre_.x += before.x - after.x;
  centre_.y += before.y - after.y;
  update();
}

void CadView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EndSelection();
      return;
    case Qt::Key_Escape:
      Cancel();
      return;
    default:
      if (!event->text().isEmpty() && event->text().front().isPrint()) {
        emit typed(event->text());
        return;
      }
      QWidget::keyPressEvent(event);
  }
}

void CadView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

}  // namespace zole
