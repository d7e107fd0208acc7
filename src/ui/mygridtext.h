// MyGridText: the cell box of a list column; typing in it searches the list
// incrementally, the text growing while keys follow each other within `delay` seconds.
#pragma once

#include "core/value.h"

#include <QObject>
#include <QString>
#include <functional>

class MyColumn;
class QKeyEvent;

class MyGridText : public QObject {
    Q_OBJECT
    Q_PROPERTY(int searchstyle READ searchstyle)
    Q_PROPERTY(QString tag READ tag WRITE setTag)
    Q_PROPERTY(double timer READ timer)
    Q_PROPERTY(double delay READ delay WRITE setDelay)
    Q_PROPERTY(bool changesnotify MEMBER m_changesnotify)
    Q_PROPERTY(QString whenprocedure MEMBER m_whenprocedure)
    Q_PROPERTY(QString validprocedure MEMBER m_validprocedure)
public:
    // Seconds since midnight; tests put a clock of their own in.
    using Clock = std::function<double()>;
    static void setClock(Clock clock);
    static double now();

    explicit MyGridText(MyColumn* column);

    int searchstyle() const { return m_searchstyle; }
    void setSearchStyle(int style) { m_searchstyle = style; }
    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    double timer() const { return m_timer; }
    double delay() const { return m_delay; }
    void setDelay(double seconds) { m_delay = seconds; }

    // The search step of one key; the key itself is never consumed.
    void KeyPress(int keyCode, Qt::KeyboardModifiers modifiers, const QString& text);
    void KeyPress(const QKeyEvent& event);

private:
    static bool isSearchCharacter(QChar character);
    bool search(const QString& candidate);

    MyColumn* m_column;
    int m_searchstyle = 0;
    QString m_tag;
    double m_timer = 0;
    double m_delay = 2;
    bool m_changesnotify = true;
    QString m_whenprocedure;
    QString m_validprocedure;
};
