// MyColumn: one column of a list grid ("Column" and its number): what it shows, its
// picture, sort tag and search style, with its header and its cell box.
#pragma once

#include "ui/listcolumndefinition.h"

#include <QObject>

class MyGrid;
class MyGridText;
class MyHeader;

class MyColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString controlsource READ controlsource)
    Q_PROPERTY(QString inputmask READ inputmask)
    Q_PROPERTY(QString tag READ tag WRITE setTag)
    Q_PROPERTY(int searchstyle READ searchstyle WRITE setSearchStyle)
    Q_PROPERTY(QString fieldname READ fieldname WRITE setFieldname)
    Q_PROPERTY(int index READ index)
public:
    // `section` is the column's place in the grid's model.
    MyColumn(MyGrid* grid, int index, int section, const ListColumnDefinition& definition);

    MyGrid* grid() const { return m_grid; }
    MyHeader* header() const { return m_header; }
    MyGridText* text() const { return m_text; }
    int section() const { return m_section; }
    int index() const { return m_index; }
    const QString& controlsource() const { return m_controlsource; }
    const QString& inputmask() const { return m_inputmask; }
    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    int searchstyle() const;
    void setSearchStyle(int style);
    const QString& fieldname() const { return m_fieldname; }
    void setFieldname(const QString& name) { m_fieldname = name; }
    // The field searched: `fieldname`, else the source without its parentheses.
    QString searchField() const;

    void RightClick();

private:
    MyGrid* m_grid;
    MyHeader* m_header;
    MyGridText* m_text;
    int m_index;
    int m_section;
    QString m_controlsource;
    QString m_inputmask;
    QString m_tag;
    QString m_fieldname;
};
