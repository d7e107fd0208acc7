// ListViewControl: the list view of the windows: details view, whole rows selected,
// selection kept visible without focus, labels edited only by the program.
#pragma once

#include <QTreeWidget>

class ListViewControl : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListViewControl(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
