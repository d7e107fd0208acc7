// GridCheckBox: the check box that serves as a grid's cell control; a click refreshes
// the grid it sits in so the row shows the new mark at once.
#pragma once

#include <QCheckBox>

class GridCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit GridCheckBox(QWidget* parent = nullptr);
};
