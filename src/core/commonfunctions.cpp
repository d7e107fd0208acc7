/*
 * Makes the program's functions callable from expressions by name. Each registration gives a name,
 * the fewest and the most arguments, and a lambda that unpacks the argument list, calls the C++
 * function and hands back its result as a Value. The helpers arg, text and whole stand between the
 * two: they fill in omitted arguments and bring values to the type the function takes. A lambda
 * reads a[0] directly just where at least one argument is required, so the minimum and the lambda
 * must be changed together.
 */
#include "core/commonfunctions.h"

#include "core/amountwords.h"
#include "core/binarytext.h"
#include "core/functionlibrary.h"
#include "core/numbertext.h"
#include "core/picture.h"
#include "core/russiandates.h"
#include "core/typedvalues.h"
#include "core/valuetext.h"
#include "core/wordfields.h"

namespace {

// An optional argument that was not given is null, as the functions expect.
Value arg(const ValueList& args, int index) { return index < args.size() ? args[index] : Value(); }

// A text argument; values of other types are written as ToStr writes them, so that
// WORDNUMEX(123, 1) reads the digits rather than nothing.
QString text(const ValueList& args, int index, const QString& missing = QString())
{
    const Value v = arg(args, index);
    // A null passed explicitly counts as omitted too, so the caller gets the default in both
    // cases.
    if (v.isNull())
        return missing;
    return v.isText() ? v.toText() : ToStr(v);
}

// A whole-number argument; a missing or non-numeric one gives 0.
int whole(const ValueList& args, int index)
{
    const Value v = arg(args, index);
    if (!v.isNumeric())
        return 0;
    // The limits are applied while the value is still a Decimal, because a plain cast to int would
    // wrap: 5000000000 would turn into 705032704, whereas here it becomes 1073741824.
    const Decimal d = v.toDecimal();
    // Word numbers beyond int are past every field anyway.
    const Decimal limit = Decimal::fromInt(1 << 30);
    return d > limit ? (1 << 30) : (d < -limit ? -(1 << 30) : int(d.toInt64()));
}

using Library = FunctionLibrary;

void registerAmounts(Library& library)
{
    library.add("NtoC", 0, 2, [](const ValueList& a, ExpressionContext*) { return Value(NtoC(arg(a, 0), arg(a, 1))); });
    library.add("Num", 1, 2, [](const ValueList& a, ExpressionContext*) { return Value(Num(a[0], arg(a, 1))); });
    library.add("ToStr", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(ToStr(a[0])); });
    // The first argument is taken as text; the remaining ones, up to nine, are passed on as Values
    // with their types intact.
    library.add("fString", 1, 10,
                [](const ValueList& a, ExpressionContext*) { return Value(fString(text(a, 0), a.mid(1))); });
    // Without a second argument the picture arrives as an empty text.
    library.add("TRANSFORM", 1, 2,
                [](const ValueList& a, ExpressionContext*) { return Value(Picture::transform(a[0], text(a, 1))); });
}

void registerBinary(Library& library)
{
    library.add("ChkVal", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(ChkVal(a[0])); });
    library.add("Hex", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(Hex(a[0])); });
    library.add("B2C", 1, 2, [](const ValueList& a, ExpressionContext*) { return Value(B2C(a[0], arg(a, 1))); });
    // The argument goes through text(), so a number is first written out and the characters of its
    // digits are read as the bytes.
    library.add("C2B", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(C2B(text(a, 0))); });
    library.add("DWORD", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(DWord(a[0])); });
    library.add("SWord", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(SWord(a[0])); });
}

void registerDates(Library& library)
{
    library.add("DateFormat", 1, 2,
                [](const ValueList& a, ExpressionContext*) { return Value(DateFormat(a[0], arg(a, 1))); });
    library.add("LongDate", 0, 2,
                [](const ValueList& a, ExpressionContext*) { return Value(LongDate(arg(a, 0), arg(a, 1))); });
    library.add("GetMonth", 1, 2,
                [](const ValueList& a, ExpressionContext*) { return Value(GetMonth(a[0], arg(a, 1))); });
    library.add("GetWeek", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(GetWeek(a[0])); });
    // BOM, EOM, BOW and EOW may be called with no argument and then receive a null Value. BOY and
    // EOY need theirs.
    library.add("BOM", 0, 1, [](const ValueList& a, ExpressionContext*) { return BOM(arg(a, 0)); });
    library.add("EOM", 0, 1, [](const ValueList& a, ExpressionContext*) { return EOM(arg(a, 0)); });
    library.add("BOY", 1, 1, [](const ValueList& a, ExpressionContext*) { return BOY(a[0]); });
    library.add("EOY", 1, 1, [](const ValueList& a, ExpressionContext*) { return EOY(a[0]); });
    library.add("BOW", 0, 1, [](const ValueList& a, ExpressionContext*) { return BOW(arg(a, 0)); });
    library.add("EOW", 0, 1, [](const ValueList& a, ExpressionContext*) { return EOW(arg(a, 0)); });
}

void registerWords(Library& library)
{
    // An omitted third argument is an empty text here, while WordNumEx just below gets a space. In
    // both, a word number that is not numeric arrives as 0.
    library.add("WordVal", 2, 3, [](const ValueList& a, ExpressionContext*) {
        return Value(WordVal(text(a, 0), whole(a, 1), text(a, 2)));
    });
    library.add("WordNumEx", 2, 3, [](const ValueList& a, ExpressionContext*) {
        return Value(WordNumEx(text(a, 0), whole(a, 1), text(a, 2, QStringLiteral(" "))));
    });
    library.add("WordsEx", 1, 2, [](const ValueList& a, ExpressionContext*) {
        return Value(WordsEx(text(a, 0), text(a, 1, QStringLiteral(" "))));
    });
    // The separators' defaults live in these lambdas: "=" here, "~" for MyText, a space for
    // WordsEx. The functions themselves always receive a text.
    library.add("ReadMemo", 2, 3, [](const ValueList& a, ExpressionContext*) {
        return Value(ReadMemo(text(a, 0), text(a, 1), text(a, 2, QStringLiteral("="))));
    });
    library.add("ReadKeyParm", 2, 2,
                [](const ValueList& a, ExpressionContext*) { return Value(ReadKeyParm(text(a, 0), text(a, 1))); });
    library.add("ShortName", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(ShortName(text(a, 0))); });
    library.add("MyText", 1, 2, [](const ValueList& a, ExpressionContext*) {
        return Value(MyText(text(a, 0), text(a, 1, QStringLiteral("~"))));
    });
}

void registerValues(Library& library)
{
    library.add("Blank", 1, 1, [](const ValueList& a, ExpressionContext*) { return Blank(a[0]); });
    library.add("Char", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(Char(a[0])); });
    library.add("IsObject", 1, 1, [](const ValueList& a, ExpressionContext*) { return Value(IsObject(a[0])); });
    // The one function here that uses the expression's context; the others ignore it.
    library.add("IsCObject", 1, 1,
                [](const ValueList& a, ExpressionContext* context) { return Value(IsCObject(text(a, 0), context)); });
}

}   // namespace

// Adds the groups one after another. No name occurs in two of them, so a new function can go into
// whichever group suits it.
void registerCommonFunctions(FunctionLibrary& library)
{
    registerAmounts(library);
    registerBinary(library);
    registerDates(library);
    registerWords(library);
    registerValues(library);
}
