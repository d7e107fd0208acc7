// OldFirmGenerator: writes an old data folder of a given number of invoice lines (supply
// lines a tenth of them, customers and items a thousandth) whose batch remainders agree
// with its sales, so that its import verifies.
#pragma once

#include <QString>

class OldFirmGenerator {
public:
    // Rounded to whole documents of ten lines and whole supplies.
    explicit OldFirmGenerator(qint64 invoiceLines) : m_lines(qMax<qint64>(100, invoiceLines / 100 * 100)) {}
    bool write(const QString& folder, QString* error) const;
    qint64 invoiceLines() const { return m_lines; }
    // Every row of every table written.
    qint64 rows() const;

private:
    qint64 batches() const { return m_lines / 10; }
    qint64 parties() const { return qMax<qint64>(10, m_lines / 1000); }
    static bool deletedLine(qint64 line) { return line % 997 == 5; }

    qint64 m_lines;
};
