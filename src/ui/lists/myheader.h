// MyHeader: the header of a list column: a click sorts by the column's tag and flips the
// direction, the right button offers the sort menu; the sort shows in bold, colour, picture.
#pragma once

#include <QObject>
#include <QString>

class MyColumn;
class QMenu;
class QWidget;

class MyHeader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(int sortorder READ sortorder)
    Q_PROPERTY(int xcoord READ xcoord)
    Q_PROPERTY(int ycoord READ ycoord)
    Q_PROPERTY(QString picture READ picture)
public:
    // Entries of the header menu, by number.
    enum MenuEntry { NoSort = 1, Ascending = 3, Descending = 4, FitWidths = 6 };

    explicit MyHeader(MyColumn* column);

    QString caption() const;
    void setCaption(const QString& caption);
    int sortorder() const { return m_sortorder; }
    int xcoord() const { return m_xcoord; }
    int ycoord() const { return m_ycoord; }
    const QString& picture() const { return m_picture; }

    void MouseUp(int button, int shift, int x, int y);
    void Click();
    void RightClick();
    void ShowOrder(int order);
    // The header menu; the caller owns it. Each action carries its entry number as data.
    QMenu* menu(QWidget* parent) const;
    void choose(int entry);

    // Set by the grid when another header sorts.
    void clearOrder();
    // The column has a tag that the table holds, so that the header can sort by it.
    bool sortable() const;

private:
    bool onSizingEdge() const;

    MyColumn* m_column;
    int m_sortorder = 0;
    int m_xcoord = 0;
    int m_ycoord = 0;
    QString m_picture;
};
