// MyColumn: one column of a list grid ("Column" and its number): what it shows, its
// picture, sort tag and search style, whether its cells take typing, with its header
// and its cell box.
#pragma once

#include "ui/lists/listcolumndefinition.h"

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
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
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
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // The field an edited cell is written to: the source when it names a field of the
    // grid's table that a text box can hold; empty for an expression such as "(Name)",
    // which can only be shown.
    QString boundField() const;
    // Whether the cells can take typing at all: a grid that is not read-only and lets
    // cells be entered, an enabled column, and a field to write to.
    bool isEditable() const;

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
    bool m_enabled = true;
};
