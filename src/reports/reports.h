// Reports: the collection of the reports of the Reports menu, a member of the kernel: its
// members in menu order, the menu's entries built from them, and the choice of an entry.
#pragma once

#include "documents/baseclass.h"

class Report;

class Reports : public BaseClass {
    Q_OBJECT
    Q_PROPERTY(QString popup MEMBER popup)
    Q_PROPERTY(int lastselectedbar MEMBER lastselectedbar)

public:
    // One entry of the menu; a member without the right or a title has none, but keeps
    // its number so that the others still match their positions.
    struct Bar {
        int number = 0;
        QString title;   // "\-" a separator line, "\|" a column break
        QString hotkey;
        QString hotkeycaption;
    };

    explicit Reports(QObject* container = nullptr);
    ~Reports() override;

    QString popup = QStringLiteral("Reports");
    int lastselectedbar = 0;

    // The collection of the kernel with the three reports of the system; the kernel owns it.
    static Reports* install();
    static Reports* current();

    // Adds a member of a class the collection knows ("CustomerCard", "ItemCard", "Lefts",
    // "ReportSeparator", "ReportDelimiter"); null when the name is taken or the class unknown.
    Q_INVOKABLE QObject* Add(const QString& name, const QString& className, const QString& classLibrary = {},
                             const QString& application = {});
    Report* add(const QString& name, Report* report);
    Q_INVOKABLE void remove(const QString& name);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void makemenu();
    Q_INVOKABLE void selection(int bar);
    Q_INVOKABLE int FreeBar() const;
    Q_INVOKABLE void Print(int) {}
    bool Close() override { return true; }

    const QList<Report*>& members() const { return m_members; }
    Report* member(const QString& name) const;
    // The entries of the menu as makemenu last defined them.
    const QList<Bar>& bars() const { return m_bars; }

Q_SIGNALS:
    // The entries changed: the menu shows `bars()` again.
    void menuChanged();

private:
    void DefineBar(Report* report, int number);

    QList<Report*> m_members;
    QList<Bar> m_bars;
};
