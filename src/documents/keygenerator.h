// KeyGenerator: new keys of document rows (ten-character text keys, number keys past
// every row ever written) and change stamps that tell any two saves apart.
#pragma once

#include "core/value.h"

#include <QDateTime>
#include <QString>

class KeyGenerator {
public:
    static constexpr int kTextKeyLength = 10;

    // "_" and nine upper-case letters and digits: six of the time in seconds, three of a
    // per-process sequence that starts at random, so that copies on other workstations
    // adding rows in the same second draw different keys. When the table is open, a key
    // that any of its rows holds (deleted ones included) is passed over; under the
    // table's lock that makes the key unique.
    static QString gencid(const QString& calias = QString(), const QString& keyfield = QString());
    // One more than the largest key over all rows, deleted ones included; 1 for an empty
    // table, 0 when the table is not open.
    static qint64 gennid(const QString& calias, const QString& keyfield);

    // A stamp later than `previous` and than every stamp this process gave before, in
    // milliseconds: a save within the same second as the last one still changes it.
    static QDateTime nextStamp(const QDateTime& previous = QDateTime());

    // A name for private cursors, unique in this process.
    static QString uniqueName();

private:
    static QString candidate();
    static bool keyTaken(const QString& calias, const QString& keyfield, const QString& key);
};
