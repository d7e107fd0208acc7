/*
 * Makes keys and stamps from the clock, a per-process sequence and what the table already holds.
 * gencid draws candidates until keyTaken finds one free, gennid goes one past the largest number,
 * and nextStamp moves on where the clock has not. No key is reserved here, so the table lock must
 * be held from the call until the row is written.
 */
#include "documents/keygenerator.h"

#include "core/datetimes.h"
#include "documents/documenttables.h"
#include "engine/table.h"

#include <QRandomGenerator>

namespace {

constexpr int kTimeDigits = 6;
constexpr int kSequenceDigits = 3;
// 46656 values, exactly what three base 36 digits can hold; change it together with
// kSequenceDigits.
constexpr qint64 kSequenceRange = 36 * 36 * 36;
// Seconds counted from here fit six digits of base 36 until 2069.
const QDateTime kEpoch(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);

QString base36(qint64 number, int digits)
{
    static const char* const kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString text(digits, QChar('0'));
    // Fills from the right and leaves leading zeros: 37 in three digits becomes "011". Digits
    // beyond the width are dropped.
    for (int i = digits - 1; i >= 0 && number > 0; --i) {
        text[i] = QChar(kDigits[number % 36]);
        number /= 36;
    }
    return text;
}

qint64 nextSequence()
{
    static qint64 sequence = QRandomGenerator::global()->bounded(kSequenceRange);
    // After 46655 the sequence wraps to 0.
    sequence = (sequence + 1) % kSequenceRange;
    return sequence;
}

}   // namespace

QString KeyGenerator::candidate()
{
    const qint64 seconds = qMax<qint64>(0, kEpoch.secsTo(DateTimes::now()));
    return QChar('_') + base36(seconds, kTimeDigits) + base36(nextSequence(), kSequenceDigits);
}

bool KeyGenerator::keyTaken(const QString& calias, const QString& keyfield, const QString& key)
{
    Table* table = DocumentTables::table(calias);
    if (!table || !table->schema().hasField(keyfield))
        return false;
    const FieldSchema* field = table->schema().field(keyfield);
    Database& db = table->database();
    QSqlQuery* query = db.runPrepared(
        Sql::format("SELECT COUNT(*) FROM %1 WHERE %2 = %3",
                    {Sql::id(table->name()), Sql::id(field->name()), Sql::value(Value(key), field->type())}));
    const bool taken = query && query->next() && query->value(0).toLongLong() > 0;
    if (query)
        query->finish();
    return taken;
}

QString KeyGenerator::gencid(const QString& calias, const QString& keyfield)
{
    static QString last;
    // The sequence covers a whole second's worth of candidates; past that the table is
    // so full of this second's keys that waiting for the next second is the only way.
    for (qint64 attempt = 0; attempt < kSequenceRange * 4; ++attempt) {
        const QString key = candidate();
        // Comparing with the last key prevents an immediate repeat even when no table is open to
        // be searched.
        if (key == last || keyTaken(calias, keyfield, key))
            continue;
        last = key;
        return key;
    }
    // Empty means that no free key was found, so the caller must test for it.
    return QString();
}

qint64 KeyGenerator::gennid(const QString& calias, const QString& keyfield)
{
    Table* table = DocumentTables::table(calias);
    if (!table)
        return 0;
    const Value largest = table->max(keyfield, true);
    return largest.isNull() ? 1 : largest.toInt() + 1;
}

QDateTime KeyGenerator::nextStamp(const QDateTime& previous)
{
    static QDateTime lastIssued;
    QDateTime stamp = DateTimes::now();
    if (previous.isValid() && stamp <= previous)
        stamp = previous.addMSecs(1);
    // This second test can only raise the stamp, so it stays later than both values. With the
    // clock and previous at .500 the stamp becomes .501; a last issued .503 then makes it .504.
    if (lastIssued.isValid() && stamp <= lastIssued)
        stamp = lastIssued.addMSecs(1);
    lastIssued = stamp;
    return stamp;
}

QString KeyGenerator::uniqueName()
{
    static int counter = 0;
    // The counter alone makes the name unique in this process.
    return QStringLiteral("_W%1_%2").arg(++counter).arg(QRandomGenerator::global()->bounded(1000000));
}
