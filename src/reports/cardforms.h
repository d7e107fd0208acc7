// CardForms: the print forms of the three reports of the Reports menu (CustCard, ItemCard,
// Lefts), written into a reports folder for the data folder to ship with.
#pragma once

#include <QString>

class ReportForm;

class CardForms {
public:
    // Writes the three forms; false and the reason when one cannot be written.
    static bool write(const QString& reportsFolder, QString* error = nullptr);
    // The forms themselves, by their file names without extension.
    static ReportForm customerCard();
    static ReportForm itemCard();
    static ReportForm lefts();
};
