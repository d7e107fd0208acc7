// Mru: the values recently entered into each kind of entry field, counted by use and
// kept per workstation in the table MRU.DBF of the current folder.
#pragma once

#include <QString>
#include <QStringList>

class Mru {
public:
    static constexpr int kFieldWidth = 20;
    static constexpr int kTextWidth = 80;
    static constexpr int kDisplayCount = 115;

    // The table in this folder (default: the current folder), created when missing.
    explicit Mru(const QString& folder = QString());

    QString path() const { return m_path; }
    int displayCount() const { return m_displayCount; }
    void setDisplayCount(int count) { m_displayCount = count; }

    // An empty text is ignored; a known value counts one more use, a new one starts at 0.
    bool put(const QString& field, const QString& text);
    // Most used first, at most displayCount() of them, values tied at the limit included.
    QStringList get(const QString& field);
    int usage(const QString& field, const QString& text);
    const QStringList& values() const { return m_values; }
    int count() const { return int(m_values.size()); }

private:
    bool ensureTable();

    QString m_path;
    int m_displayCount = kDisplayCount;
    QStringList m_values;
};
