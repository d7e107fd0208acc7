// FindForm: the "Поиск" window: looks through every column of the active list for a
// text, row by row from the current one, optionally once more from the top.
#pragma once

#include <QWidget>
#include <functional>

class GridSettingsTarget;
class QCheckBox;
class QLineEdit;
class QPushButton;

class FindForm : public QWidget {
    Q_OBJECT
public:
    using TargetFinder = std::function<GridSettingsTarget*()>;

    // The list windows' side: the grid of the most recently active list window.
    static void setTargetFinder(TargetFinder finder);

    explicit FindForm(const QString& text = QString(), QWidget* parent = nullptr);

    // myfind: a new find window, shown; it lives until "Отмена".
    static FindForm* myfind(const QString& text = QString());

    QLineEdit* textBox() const { return m_text; }
    QCheckBox* caseBox() const { return m_case; }
    QCheckBox* wrapBox() const { return m_wrap; }
    QPushButton* findButton() const { return m_find; }
    bool found() const { return m_found; }

    // One search; false when there was no target or nothing was found.
    bool find();
    // The display text the search compares: the value by "@format inputmask".
    static QString cellText(const GridSettingsTarget& target, int row, int column);

private:
    int pass(GridSettingsTarget& target, int from, const QString& text, int* column) const;
    void adjust(const GridSettingsTarget& target, int row, int column);

    QLineEdit* m_text;
    QCheckBox* m_case;
    QCheckBox* m_wrap;
    QPushButton* m_find;
    QPushButton* m_cancel;
    bool m_found = false;
};
