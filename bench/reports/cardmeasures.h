// CardMeasures: the customer card, the item card and the stock balances as the reports
// build them, each against the plain aggregate query of the same rows on the same data,
// at the full size and at a hundredth of it for the growth.
#pragma once

#include "benchoptions.h"

#include <QString>

class BenchDatabase;
class Database;

class CardMeasures {
public:
    // Prints one line per report and size and one growth line per report; false on a
    // failure, told on the error stream.
    static bool run(BenchDatabase& like, const QString& name, const BenchOptions& options);

private:
    struct Times {
        double ours = 0;
        double raw = 0;
    };
    // Items and groups for the generated lines (the generator leaves the item table empty).
    static bool addGoods(Database& db, QString* error);
    static bool measureAll(Database& db, const QString& name, qint64 lines, int repeat, bool print,
                           QList<Times>* times);
};
