// MyToolBar: the program's single toolbar "Панель управления": docked at the top, not
// movable, holding the buttons and separators of the interface items named like them.
#pragma once

#include <QToolBar>

class ToolBarButton;

class MyToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit MyToolBar(QWidget* parent = nullptr);

    ToolBarButton* button(const QString& name) const;
    bool hasControl(const QString& name) const;
    ToolBarButton* addButton(const QString& name);
    void addSeparatorNamed(const QString& name);
    void setButtonVisible(const QString& name, bool visible);

    void Enable();
    void Disable();
    void Clear();
    // The names of the controls from left to right (for tests and checks).
    QStringList controlNames() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
