// Bar: a container framed by four lines on its edges, sunken, raised or flat; the
// panels of a status bar are sunken bars.
#pragma once

#include <QWidget>

class Bar : public QWidget {
    Q_OBJECT
public:
    enum Effect { Flat = 0, Sunken = 1, Raised = 2 };

    explicit Bar(QWidget* parent = nullptr);

    int effect() const { return m_effect; }
    // Any value but 1 and 2 draws no frame.
    void setEffect(int effect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_effect = Flat;
};
