// MyList: the list box of every window: a list of entries, one picked at a time.
// Its status text clears the status line while the list has the focus.
#pragma once

#include <QListWidget>

class MyList : public QListWidget {
    Q_OBJECT
public:
    explicit MyList(QWidget* parent = nullptr);
};
