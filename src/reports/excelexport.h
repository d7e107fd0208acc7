// ExcelExport: a list written as an .xlsx workbook formatted as the firm's sheets are:
// size 9 font, thin borders, a bold centred caption row, widths from the grid, and a bold
// row of SUM formulas under the totalled columns.
#pragma once

#include "reports/listsheet.h"

#include <QString>

class ExcelExport {
public:
    // The longest memo text a cell takes.
    static constexpr int kMemoLength = 100;

    // Writes the file (to a temporary name first, then renamed over the old one); false
    // and the reason when the rows cannot be read or the workbook cannot be written.
    static bool write(const ListSheet& sheet, const QString& path, QString* error);
    // A column's name in the sheet: blanks and punctuation become "_", doubled "_" one.
    static QString columnName(const QString& caption);
};
