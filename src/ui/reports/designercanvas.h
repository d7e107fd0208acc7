// DesignerCanvas: the form's bands and objects drawn at screen size; objects are selected,
// moved and resized with the mouse and the arrow keys, a band's bar is dragged to change
// its height. Every change goes to the DesignerDocument.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

class DesignerDocument;
class QPainter;
struct ReportObject;

class DesignerCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignerCanvas(DesignerDocument* document, QWidget* parent = nullptr);

    // Screen pixels per ten-thousandth of an inch (a screen of 96 dots per inch).
    static constexpr double kScale = 96.0 / 10000.0;

    QSize sizeHint() const override;
    // Where an object and a band's bar are drawn, in the canvas's pixels.
    QRectF objectRect(int object) const;
    QRectF barRect(int band) const;
    // The name a band's bar shows.
    static QString bandName(int kind);

Q_SIGNALS:
    // An object was double-clicked: its text is to be edited.
    void activated(int object);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Band };

    double pageWidth() const;
    int objectAt(const QPointF& point) const;
    int barAt(const QPointF& point) const;
    QRectF handleRect(int object) const;
    void paintBands(QPainter& painter) const;
    void paintObject(QPainter& painter, const ReportObject& object, const QRectF& rect) const;
    void paintSelection(QPainter& painter) const;
    // The drag in progress applied to an object's rectangle.
    QRectF dragged(int object, QRectF rect) const;
    void refresh();

    DesignerDocument* m_document;
    Drag m_drag = Drag::None;
    QPointF m_pressed;
    QPointF m_offset;   // the drag so far, in pixels
    int m_dragBand = -1;
};
