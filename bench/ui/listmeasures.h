// ListMeasures: the list window over one generated table of invoice lines: first paint,
// jump to the end, a search step, a sort change (again, and the first after a refresh) and
// the memory held, each against the raw query of the same rows painted from an in-memory
// model.
#pragma once

#include "measurement.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

class Database;
class Table;
class View;

class ListMeasures {
public:
    // One measure's medians: milliseconds, or megabytes for the memory.
    struct Figure {
        QString name;
        double ours = 0;
        double raw = 0;
    };

    // `prefix` starts every measure's name ("sqlite", "postgres"); `linePrefix` starts
    // every printed line (empty for the headline figures, "# ..." for a side run).
    ListMeasures(Database& db, qint64 rows, const QString& prefix, const QString& linePrefix, int repeat);
    ~ListMeasures();

    // Prints one line per measure; false (with error()) when a measure could not run or
    // the two sides disagreed.
    bool runAll();
    const QList<Figure>& figures() const { return m_figures; }
    const QString& error() const { return m_error; }

    // "<name> ours=<a> raw=<b> ratio=<a/b>" with the given decimals.
    static QString line(const Figure& figure, int decimals);

private:
    bool measure(const QString& name, const Measurement::Work& ours, const Measurement::Work& raw,
                 const Measurement::Setup& setup = {});
    bool firstPaint();
    bool jumpToEnd();
    bool searchStep();
    bool sortChange();
    bool sortChangeAfterRefresh();
    void memory(qint64 heapBefore);
    void print(const Figure& figure, int decimals);
    qint64 rawPage(const QString& where, const QString& order, const QVariantList& params);
    bool fail(const QString& error);

    Database& m_db;
    qint64 m_rows;
    QString m_prefix;
    QString m_linePrefix;
    int m_repeat;
    Table* m_lines = nullptr;
    std::unique_ptr<View> m_view;   // the list that stays open from the jump on
    QList<Figure> m_figures;
    QString m_error;
};
