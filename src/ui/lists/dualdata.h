// DualData: the holder of one pane's grid in a two-pane window. It takes what a document
// type's Grid hook hands over: a link to the master pane goes to the window first (which
// may give the grid a table of the linked rows), then the columns go to the grid.
#pragma once

#include <QVariant>
#include <QWidget>
#include <functional>

class MyGrid;
struct GridDefinition;

class DualData : public QWidget {
    Q_OBJECT
public:
    using Linker = std::function<void(const GridDefinition&)>;

    explicit DualData(QWidget* parent);

    MyGrid* grid() const { return m_grid; }
    void setLinker(Linker linker) { m_linker = std::move(linker); }

    Q_INVOKABLE void applyGridDefinition(const QVariant& definition);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MyGrid* m_grid;
    Linker m_linker;
};
