// Printers: the printer of the run, its setup dialog and the printer choice; a printer
// chosen once is used for all later printing until the program ends.
#pragma once

class QPrinter;
class QWidget;

class Printers {
public:
    static QPrinter& printer();
    static bool pageSetup(QWidget* parent);
    static bool select(QWidget* parent);
};
