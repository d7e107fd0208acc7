// ContX: one pane of a two-pane window: a sunken frame whose inner container (a
// DualData holding the pane's grid) is two pixels smaller than the pane.
#pragma once

#include <QFrame>

class DualData;
class MyGrid;

class ContX : public QFrame {
    Q_OBJECT
public:
    ContX(QWidget* parent, const QString& name);

    DualData* data() const { return m_data; }
    MyGrid* grid() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DualData* m_data;
};
