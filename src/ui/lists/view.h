// View: a list window: a child window of the main window holding one grid over one open
// table, with the list keys, printing through its owner and per-user saved layout.
#pragma once

#include "ui/lists/mdiwindow.h"

#include <QPointer>

class MyGrid;
class QMdiArea;

class View : public MdiWindow {
    Q_OBJECT
    Q_PROPERTY(QString clsid READ clsid WRITE setClsid)
    Q_PROPERTY(QString alias READ alias WRITE setAlias)
    Q_PROPERTY(QObject* parentobject READ parentobject WRITE setParentobject)
    Q_PROPERTY(QString reportform MEMBER m_reportform)
    Q_PROPERTY(int facemask MEMBER m_facemask)
    Q_PROPERTY(QObject* activegrid MEMBER m_activegrid)
    Q_PROPERTY(bool unusedalias MEMBER m_unusedalias)
    Q_PROPERTY(bool saveviewonresize MEMBER m_saveviewonresize)
    Q_PROPERTY(int minwidth MEMBER m_minwidth)
    Q_PROPERTY(int minheight MEMBER m_minheight)
    Q_PROPERTY(bool view READ isView CONSTANT)
public:
    // The window goes into the MDI area (null: it stands alone, as in some tests).
    explicit View(QMdiArea* area, QWidget* parent = nullptr);
    ~View() override;

    MyGrid* grid() const { return m_grid; }
    void setClsid(const QString& clsid) { m_clsid = clsid; }
    const QString& alias() const { return m_alias; }
    // Shows the table of that alias (from the open work areas) in the grid.
    void setAlias(const QString& alias);
    QObject* parentobject() const { return m_parentobject; }
    void setParentobject(QObject* owner) { m_parentobject = owner; }
    bool isView() const { return true; }

    Q_INVOKABLE void Show(int style = 0);
    void SaveView() override;
    Q_INVOKABLE void RestoreView();
    Q_INVOKABLE QVariant Print(int what = 0);
    Q_INVOKABLE QVariant Preview() { return Print(1); }
    Q_INVOKABLE QVariant PrintModify() { return Print(2); }
    Q_INVOKABLE QVariant RightClick(int column);
    // The list keys.
    bool KeyPress(int key, Qt::KeyboardModifiers modifiers) override;
    // In the main window: sized for the columns and most of the area's height, which is
    // also the size the window takes when the windows are cascaded.
    QSize sizeHint() const override;

    // WindowDescription
    QString clsid() const override { return m_clsid; }
    // A size of nothing (a layout saved while the window was minimised or maximised)
    // leaves the window as it is.
    void setSize(int height, int width) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSize minimumFrame() const override { return QSize(m_minwidth, m_minheight); }
    virtual void layoutGrid();
    // Without a stored layout a window in the main window stands at the area's top-left
    // corner at the size of its hint.
    void placeByDefault();

private:
    MyGrid* m_grid;
    QString m_clsid;
    QString m_alias;
    QPointer<QObject> m_parentobject;
    QString m_reportform;
    int m_facemask = 2;
    QObject* m_activegrid = nullptr;
    bool m_unusedalias = false;
    bool m_saveviewonresize = false;
    int m_minwidth = 100;
    int m_minheight = 50;
    bool m_storedSize = false;   // the last RestoreView found a stored size
};
