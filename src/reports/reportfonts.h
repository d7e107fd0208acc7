// ReportFonts: the fonts a form names (Windows faces) mapped to the free fonts with
// Cyrillic that the program installs, so that a form prints with close metrics anywhere.
#pragma once

#include <QFont>
#include <QString>

class ReportFonts {
public:
    // The free family that stands for a face; the face itself when it is no known one.
    static QString family(const QString& face);
    // A font of the face, point size and form style (1 bold, 2 italic, 4 underline,
    // 128 strike-through).
    static QFont font(const QString& face, double size, int style);
    // Registers the faces as substitutions, so that text drawn by name finds them too.
    static void install();
};
