/*
 * Draws the report form and turns mouse and keyboard input into calls on the document, which owns
 * the form and the selection. Form units are multiplied by kScale for drawing and divided by it on
 * the way back. A drag lives only in m_drag and m_offset: painting shows it through dragged(), and
 * the document is changed once, on release. The document's signals then bring the canvas up to
 * date.
 */
#include "ui/reports/designercanvas.h"

#include "reports/reportfonts.h"
#include "ui/reports/designerdocument.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double kHandle = 6;   // the resize handle's side, pixels
constexpr double kReach = 3;    // how near a thin line a click still hits it

QColor penColor(const ReportObject::Color& c, const QColor& fallback)
{
    return c.isDefault() ? fallback : QColor(c.red, c.green, c.blue);
}

Qt::Alignment alignmentOf(ReportObject::Alignment alignment)
{
    switch (alignment) {
    case ReportObject::Alignment::Right: return Qt::AlignRight;
    case ReportObject::Alignment::Center: return Qt::AlignHCenter;
    case ReportObject::Alignment::Left: break;
    }
    return Qt::AlignLeft;
}

}   // namespace

DesignerCanvas::DesignerCanvas(DesignerDocument* document, QWidget* parent) : QWidget(parent), m_document(document)
{
    // Plain widgets take no keyboard focus by default; without this the arrow and Delete keys
    // would not arrive.
    setFocusPolicy(Qt::StrongFocus);
    // A changed form can need another canvas size, so it goes through refresh(); a changed
    // selection needs only a repaint.
    connect(document, &DesignerDocument::changed, this, &DesignerCanvas::refresh);
    connect(document, &DesignerDocument::selectionChanged, this, qOverload<>(&QWidget::update));
}

// The number of the band's kind is the index into the names, so their order must follow that
// numbering. A number outside 0 to 8 gives an empty string.
QString DesignerCanvas::bandName(int kind)
{
    static const char* const names[] = {
        "Заголовок отчета", "Верхний колонтитул", "Заголовок колонки", "Заголовок группы", "Детали",
        "Итог группы",      "Итог колонки",       "Нижний колонтитул", "Итог отчета"};
    return kind >= 0 && kind < 9 ? QString::fromUtf8(names[kind]) : QString();
}

double DesignerCanvas::pageWidth() const
{
    const ReportHeader& header = m_document->form().header;
    // The printable width of the usual papers, portrait; landscape turns them.
    double width = 82700;
    double height = 116900;
    switch (header.paperSize()) {
    case 1: width = 85000, height = 110000; break;
    case 5: width = 85000, height = 140000; break;
    case 8: width = 116900, height = 165400; break;
    case 11: width = 58300, height = 82700; break;
    default: break;
    }
    // Paper 1 turned to landscape gives 110000, which is 1056 pixels at kScale.
    double result = header.orientation() == 1 ? height : width;
    // An object reaching past the paper's right edge widens the canvas, so it can still be seen
    // and grabbed.
    for (const ReportObject& o : m_document->form().objects)
        result = qMax(result, o.left + o.width);
    return result;
}

QSize DesignerCanvas::sizeHint() const
{
    const ReportForm& form = m_document->form();
    // The top of the band after the last one serves as the height of the whole layout.
    const double height = form.bandTop(int(form.bands.size()));
    return QSize(int(pageWidth() * kScale) + 1, int(height * kScale) + 1);
}

QRectF DesignerCanvas::objectRect(int object) const
{
    const ReportForm& form = m_document->form();
    const ReportObject& o = form.objects[object];
    // An object's top is counted from its band, so the band's own top is added first. A left of
    // 1000 comes out at 9.6 pixels.
    const double top = form.bandTop(o.band) + o.top;
    return QRectF(o.left * kScale, top * kScale, o.width * kScale, o.height * kScale);
}

QRectF DesignerCanvas::barRect(int band) const
{
    const ReportForm& form = m_document->form();
    // The bar lies below its band's area, so dragging it down makes the band above it higher.
    const double top = form.bandTop(band) + form.bands[band].height;
    return QRectF(0, top * kScale, width(), ReportForm::kBandBar * kScale);
}

QRectF DesignerCanvas::handleRect(int object) const
{
    // Taken from the dragged rectangle, so the handle stays on the lower right corner while the
    // object moves or grows.
    const QRectF rect = dragged(object, objectRect(object));
    return QRectF(rect.right() - kHandle / 2, rect.bottom() - kHandle / 2, kHandle, kHandle);
}

int DesignerCanvas::objectAt(const QPointF& point) const
{
    const ReportForm& form = m_document->form();
    // The last drawn lies on top.
    for (int i = int(form.objects.size()) - 1; i >= 0; --i) {
        // The margin counts for hits too: a later object within 3 pixels of the point wins over an
        // earlier one right under it.
        if (objectRect(i).adjusted(-kReach, -kReach, kReach, kReach).contains(point))
            return i;
    }
    return -1;
}

int DesignerCanvas::barAt(const QPointF& point) const
{
    for (int i = 0; i < m_document->form().bands.size(); ++i) {
        if (barRect(i).contains(point))
            return i;
    }
    return -1;
}

QRectF DesignerCanvas::dragged(int object, QRectF rect) const
{
    // Only selected objects follow the mouse; the others keep their rectangle.
    if (!m_document->selection().contains(object))
        return rect;
    // A resize stops at zero size: an object 50 pixels wide dragged 80 to the left gets width 0,
    // not -30. resizeSelection() applies the same floor on release.
    if (m_drag == Drag::Move)
        rect.translate(m_offset);
    else if (m_drag == Drag::Resize)
        rect.adjust(0, 0, qMax(m_offset.x(), -rect.width()), qMax(m_offset.y(), -rect.height()));
    return rect;
}

void DesignerCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Later drawing covers earlier: bands at the bottom, then objects in list order, which
    // objectAt() relies on, then the selection marks.
    paintBands(painter);
    const ReportForm& form = m_document->form();
    for (int i = 0; i < form.objects.size(); ++i)
        paintObject(painter, form.objects[i], dragged(i, objectRect(i)));
    paintSelection(painter);
}

void DesignerCanvas::paintBands(QPainter& painter) const
{
    const ReportForm& form = m_document->form();
    painter.setFont(ReportFonts::font(QStringLiteral("Arial"), 8, 0));
    for (int i = 0; i < form.bands.size(); ++i) {
        // While a band is dragged only its bar moves; the bands and objects below follow once the
        // new height is set on release.
        QRectF bar = barRect(i);
        if (m_drag == Drag::Band && m_dragBand == i)
            bar.translate(0, m_offset.y());
        const bool chosen = m_document->selectedBand() == i;
        painter.fillRect(bar, chosen ? QColor(170, 200, 240) : QColor(225, 225, 225));
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(bar.topLeft(), bar.topRight());
        const ReportBand& band = form.bands[i];
        QString name = bandName(int(band.kind));
        if (!band.expression.isEmpty())
            name += QStringLiteral(": ") + band.expression;
        painter.setPen(Qt::black);
        painter.drawText(bar.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
    }
}

void DesignerCanvas::paintObject(QPainter& painter, const ReportObject& o, const QRectF& rect) const
{
    QPen pen(penColor(o.pen, Qt::black));
    // A pen size below 1 is still drawn one pixel wide.
    pen.setWidthF(qMax(1, o.penSize));
    switch (o.kind) {
    case ReportObject::Kind::Line:
        painter.setPen(pen);
        // The longer side decides the direction, and the line runs through the middle of the
        // rectangle. Equal sides give a horizontal line.
        if (rect.width() >= rect.height())
            painter.drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
        else
            painter.drawLine(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
        return;
    case ReportObject::Kind::Box: {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Curvature is a percentage of half the shorter side: a box of 200 by 100 pixels with
        // curvature 50 gets a radius of 25.
        const double radius = qMin(rect.width(), rect.height()) / 2 * qBound(0, o.curvature, 99) / 100.0;
        painter.drawRoundedRect(rect, radius, radius);
        return;
    }
    case ReportObject::Kind::Picture:
        // The picture itself is not loaded; a dashed, crossed frame marks its place.
        painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        painter.drawRect(rect);
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.topRight());
        return;
    case ReportObject::Kind::Label:
    case ReportObject::Kind::Field: break;
    }
    const ReportForm& form = m_document->form();
    // An object without a font face takes face, size and style together from the form's header;
    // its own size and style are then ignored.
    const bool own = !o.fontFace.isEmpty();
    QFont font = ReportFonts::font(own ? o.fontFace : form.header.fontFace, own ? o.fontSize : form.header.fontSize,
                                   own ? o.fontStyle : form.header.fontStyle);
    // Points become pixels at the 96 dots per inch of kScale, whatever the real screen has: 12
    // points are 16 pixels. The text thus keeps its proportion to the objects.
    font.setPixelSize(qMax(1, int(std::lround((own ? o.fontSize : form.header.fontSize) * 96.0 / 72.0))));
    painter.setFont(font);
    const bool field = o.kind == ReportObject::Kind::Field;
    if (field) {
        // A field shows its expression in a dotted frame; a label its text.
        painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
        painter.drawRect(rect);
    }
    painter.setPen(field ? QColor(0, 0, 160) : penColor(o.pen, Qt::black));
    const QString text =
        field ? (o.expression.isEmpty() ? QStringLiteral("Поле") : o.expression) : ReportForm::labelText(o.expression);
    // Text larger than its object runs over the edge instead of being cut off.
    painter.drawText(rect, int(alignmentOf(o.alignment) | Qt::AlignTop) | Qt::TextDontClip, text);
}

void DesignerCanvas::paintSelection(QPainter& painter) const
{
    painter.setBrush(Qt::NoBrush);
    for (int index : m_document->selection()) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        painter.drawRect(dragged(index, objectRect(index)).adjusted(-1, -1, 1, 1));
        painter.fillRect(handleRect(index), QColor(0, 90, 200));
    }
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    m_pressed = point;
    m_offset = QPointF();
    // Handles are tried before objects, because half of a handle lies outside its object and may
    // cover a neighbour.
    for (int index : m_document->selection()) {
        if (handleRect(index).adjusted(-1, -1, 1, 1).contains(point)) {
            m_drag = Drag::Resize;
            return;
        }
    }
    const int object = objectAt(point);
    if (object >= 0) {
        QList<int> chosen = m_document->selection();
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
            // Shift or Ctrl toggles the object in the selection and leaves the rest alone.
            if (chosen.contains(object))
                chosen.removeAll(object);
            else
                chosen.append(object);
        } else if (!chosen.contains(object)) {
            // A plain click on an object already selected skips this, so a group can be dragged by
            // one of its members.
            chosen = {object};
        }
        m_document->select(chosen);
        // An object just toggled off must not start dragging the remaining ones.
        m_drag = chosen.contains(object) ? Drag::Move : Drag::None;
        return;
    }
    const int bar = barAt(point);
    if (bar >= 0) {
        m_document->selectBand(bar);
        m_drag = Drag::Band;
        m_dragBand = bar;
        return;
    }
    // Empty space inside a band selects that band but starts no drag. The point is turned into
    // form units first.
    m_document->selectBand(m_document->form().bandAt(point.y() / kScale));
    m_drag = Drag::None;
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None)
        return;
    // Measured from the press point rather than summed up per event, so rounding cannot build up.
    m_offset = event->position() - m_pressed;
    if (m_drag == Drag::Band)
        m_offset.setX(0);
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    // The drag is copied and cleared before the document changes; otherwise a repaint would add
    // the offset to positions that already include it.
    const Drag drag = m_drag;
    // Back to form units: 96 pixels make 10000.
    const QPointF offset = (event->position() - m_pressed) / kScale;
    m_drag = Drag::None;
    m_offset = QPointF();
    // A click without movement must not reach the document as a change.
    if (offset.isNull()) {
        update();
        return;
    }
    if (drag == Drag::Move)
        m_document->moveSelection(offset.x(), offset.y());
    else if (drag == Drag::Resize)
        m_document->resizeSelection(offset.x(), offset.y());
    else if (drag == Drag::Band)
        m_document->setBandHeight(m_dragBand, m_document->form().bands[m_dragBand].height + offset.y());
    // When limits leave the form unchanged, the document pushes no step, so the preview has to be
    // wiped here.
    update();
}

void DesignerCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int object = objectAt(event->position());
    if (object >= 0)
        Q_EMIT activated(object);
}

void DesignerCanvas::keyPressEvent(QKeyEvent* event)
{
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -DesignerDocument::kPixel; break;
    case Qt::Key_Right: dx = DesignerDocument::kPixel; break;
    case Qt::Key_Up: dy = -DesignerDocument::kPixel; break;
    case Qt::Key_Down: dy = DesignerDocument::kPixel; break;
    case Qt::Key_Delete: m_document->removeSelection(); return;
    // Other keys go to the base class, so that parent widgets can still handle them.
    default: QWidget::keyPressEvent(event); return;
    }
    if (m_document->selection().isEmpty()) {
        // With a band chosen, Up and Down change its height.
        const int band = m_document->selectedBand();
        // Left and Right have no meaning for a band and are swallowed.
        if (band >= 0 && dy != 0)
            m_document->setBandHeight(band, m_document->form().bands[band].height + dy);
        return;
    }
    // Shift with an arrow resizes by one pixel, about 104.17 form units, instead of moving.
    if (event->modifiers() & Qt::ShiftModifier)
        m_document->resizeSelection(dx, dy);
    else
        m_document->moveSelection(dx, dy);
}

void DesignerCanvas::refresh()
{
    updateGeometry();
    // updateGeometry() only informs a layout; the explicit resize makes the canvas fit when no
    // layout manages it.
    resize(sizeHint());
    update();
}
