// DocumentWindowMeasures: a supply and an invoice of 200 lines opened in their windows
// until the first paint, each against the raw queries of its header and lines painted
// from the same texts in a plain in-memory window.
#pragma once

#include "listmeasures.h"

#include <QString>
#include <memory>

class Database;
class Document;
class Kernel;

class DocumentWindowMeasures {
public:
    static constexpr int kLines = 200;

    DocumentWindowMeasures(Database& db, const QString& prefix, int repeat);
    ~DocumentWindowMeasures();

    // Prints one line per document type; false (with error()) when a side failed.
    bool runAll();
    const QList<ListMeasures::Figure>& figures() const { return m_figures; }
    const QString& error() const { return m_error; }

private:
    bool generate();
    bool measure(const QString& name, const QString& type, const QString& header, const QString& lines);
    qint64 openInWindow(Document& document, const QString& docid);
    qint64 rawPaint(const QString& header, const QString& lines, const QString& docid);
    bool fail(const QString& error);

    Database& m_db;
    QString m_prefix;
    int m_repeat;
    std::unique_ptr<Kernel> m_kernel;
    QList<ListMeasures::Figure> m_figures;
    QString m_error;
};
