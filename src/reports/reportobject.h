// ReportObject: one drawn object of a report form (label, field, line, box, picture) with
// its place in its band, its expression, picture, font, colours and printing rules.
#pragma once

#include "core/value.h"

#include <QHash>
#include <QString>

struct ReportObject {
    enum class Kind { Label, Field, Line, Box, Picture };
    // Where an object goes when fields above it in the band stretch.
    enum class Position { Top, Float, Bottom };
    enum class Alignment { Left = 0, Right = 1, Center = 2 };
    enum class PictureSource { File = 0, GeneralField = 1, Expression = 2 };
    // A picture larger or smaller than its frame.
    enum class PictureFit { Clip = 0, Scale = 1, Stretch = 2 };
    // The aggregate a field prints (the form's own numbering).
    enum class Total { None = 0, Count = 1, Sum = 2, Average = 3, Lowest = 4, Highest = 5, StdDev = 6, Variance = 7 };

    // A colour component of -1 means the default: black pen, white fill.
    struct Color {
        int red = -1;
        int green = -1;
        int blue = -1;
        bool isDefault() const { return red < 0 || green < 0 || blue < 0; }
        bool operator==(const Color&) const = default;
    };

    Kind kind = Kind::Label;
    QString uniqueId;
    qint64 timestamp = 0;
    int band = 0;   // index into ReportForm::bands
    // Ten-thousandths of an inch; top from the top of the band.
    double top = 0;
    double left = 0;
    double height = 0;
    double width = 0;

    QString name;         // a field's name; a picture's file or expression
    QString expression;   // a field's expression; a label's text as a quoted literal
    QString picture;      // display picture of a field, without its quotes
    QString comment;
    QChar dataType = QChar('C');   // the type a field's expression gives: C, N, D...

    QString fontFace;
    int fontSize = 10;
    int fontStyle = 0;   // 1 bold, 2 italic, 4 underline, 128 strike-through
    Color pen;
    Color fill;
    int penSize = 0;
    int penPattern = 0;    // 0 none, 8 solid, 1-4 dotted and dashed
    int fillPattern = 0;   // 0 none, 1 solid, 2+ hatches
    bool transparent = true;
    int objCode = 0;     // boxes: 4 rectangle; bands and header use it for their kind
    int curvature = 0;   // boxes: corner roundness, 0 square to 99 nearly round
    Alignment alignment = Alignment::Left;
    int spacing = 0;   // line spacing of stretched fields: 0 single, 1 one and a half, 2 double

    Position position = Position::Top;
    bool stretch = false;
    bool noRepeat = false;   // suppress a value equal to the one printed just before
    int printAgain = 0;      // with noRepeat, printed again on: 1 a new column, 2 a new page, 3 both
    int printOnGroup = 0;    // with noRepeat, printed again when group n changes
    QString printWhen;       // printed only when this expression is true

    Total total = Total::None;
    int reset = 1;   // 1 end of report, 2 end of page, 3 end of column, 4+n group n (from 1)

    PictureSource source = PictureSource::File;
    PictureFit fit = PictureFit::Clip;

    // The form's columns this model does not interpret, kept for writing back.
    QHash<QString, Value> extra;

    bool operator==(const ReportObject&) const = default;
};
