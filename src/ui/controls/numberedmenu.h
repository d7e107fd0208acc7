// NumberedMenu: a pop-up menu whose items carry numbers; showing it answers the number
// of the item chosen, 0 when the user closed it without a choice.
#pragma once

#include <QMenu>
#include <QPoint>
#include <optional>

class NumberedMenu : public QObject {
    Q_OBJECT
public:
    explicit NumberedMenu(QWidget* parent = nullptr);
    ~NumberedMenu() override;

    // "-" or "\-": a separator; "|" or "\|": the text after it starts a new column;
    // "\<" marks the hot letter.
    void addItem(int index, const QString& prompt, bool checked = false, bool disabled = false);
    // At the mouse when no position is given.
    int show(std::optional<QPoint> at = std::nullopt);
    int bar() const { return m_bar; }
    QMenu* menu() const { return m_menu; }

private:
    QMenu* m_menu;
    int m_bar = 0;
};
