// Dual: the generic two-pane window: a child window of the main window with a master
// pane on the left (`tree`), the rows that belong to the master's current row on the
// right (`list`) and a splitter (`split`) between them. The window sees every key first,
// keeps both grids' column layouts, its own place and the split position per user, and
// answers for the document type of the pane that has the focus.
#pragma once

#include "ui/lists/mdiwindow.h"

#include <QPointer>
#include <memory>

class ContX;
class DualData;
class DualLink;
class MyGrid;
class QMdiArea;
class Split;
struct GridDefinition;

class Dual : public MdiWindow {
    Q_OBJECT
    Q_PROPERTY(QString clsid READ clsid)
    Q_PROPERTY(QObject* parentobject READ parentobject)
    Q_PROPERTY(int facemask READ facemask WRITE setFacemask)
    Q_PROPERTY(QObject* activegrid READ activegrid WRITE setActivegrid)
public:
    static constexpr int kMinWidth = 120;
    static constexpr int kMinHeight = 80;
    static constexpr int kFirstWidth = 640;
    static constexpr int kFirstHeight = 400;

    // `name` names the window and its layouts; the window goes into the MDI area (null:
    // it stands alone, as in some tests).
    Dual(QMdiArea* area, const QString& name, QWidget* parent = nullptr);
    ~Dual() override;

    ContX* tree() const { return m_tree; }
    ContX* list() const { return m_list; }
    Split* split() const { return m_split; }
    MyGrid* leftGrid() const;
    MyGrid* rightGrid() const;
    // The link of the right pane to the left one; null until a Grid hook asked for it.
    DualLink* link() const { return m_link.get(); }

    // Shows the two open work areas, has TreeGrid and ListGrid add the columns, reads
    // the saved layouts and lays the panes out. False when either table is not open.
    bool Init(const QString& leftAlias, const QString& rightAlias);
    void ReSize();
    Q_INVOKABLE void Show();
    // Both grids' column layouts, the window's place and the split position.
    void SaveView() override;
    // Reads both panes afresh (rows were written or deleted), each staying on its row.
    Q_INVOKABLE void Refresh();
    // The list keys on the active pane, and Enter.
    bool KeyPress(int key, Qt::KeyboardModifiers modifiers) override;
    // Enter: the current row of the active pane opens through that pane's owner.
    Q_INVOKABLE void OpenOnEnter();
    // Shows a row of the child area (by record number): the left pane goes to the first
    // master row it belongs to, the right pane to the row. False when it is not shown.
    bool showChildRow(qint64 recno);

    // The owner of the pane whose grid has the focus; null when neither has it.
    QObject* parentobject() const;
    // Interface state bits added while the window is active.
    int facemask() const { return m_facemask; }
    void setFacemask(int bits) { m_facemask = bits; }
    QObject* activegrid() const { return m_activegrid; }
    void setActivegrid(QObject* grid) { m_activegrid = grid; }

    // WindowDescription
    QString clsid() const override { return objectName() + QStringLiteral(".View"); }

protected:
    // The columns of each pane, from its owner.
    virtual void TreeGrid(DualData& pane);
    virtual void ListGrid(DualData& pane);
    // The document type whose rows a pane shows; null: none.
    virtual QObject* ownerOf(const MyGrid* pane) const;

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    QSize minimumFrame() const override { return QSize(kMinWidth, kMinHeight); }
    // Reads both panes again once the operation in progress has written its rows.
    void refreshSoon();

private:
    MyGrid* activePane() const;
    void linkPanes(const GridDefinition& definition);
    // The pane's rows read again and its current row shown.
    void reloadPane(MyGrid* pane);
    void followLeft();
    void followRight();
    void restoreView();
    void stretchTreeColumn();
    void fitFirstOpening();
    int splitForTree() const;

    ContX* m_tree;
    ContX* m_list;
    Split* m_split;
    std::unique_ptr<DualLink> m_link;
    QPointer<QObject> m_activegrid;
    int m_facemask = 0;
    bool m_ready = false;
    bool m_refreshPending = false;
};
