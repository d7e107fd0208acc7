/*
 * Turns an amount into words by counting it in whole kopecks, cutting the rubles into groups of
 * three digits and writing each group with its scale word. `NtoC` strips the sign and reads the
 * mode, `words` settles the mode that really applies and adds the kopeck part, and `NtoC` then
 * puts back the sign or a capital letter. Each added word brings a trailing space, which the later
 * steps count on.
 */
#include "core/amountwords.h"

#include "core/numbertext.h"

#include <array>

namespace {

using Raw = Decimal::Raw;

// Runs from the highest group to the lowest, in step with the divisor in `rubleWords`, and indexes
// `kJoined` and `kPlural`; the three must keep the same order.
enum Scale { Trillions, Milliards, Millions, Thousands, Rubles, ScaleCount };

const std::array<const char*, 10> kHundreds = {"",        "сто",      "двести",  "триста",    "четыреста",
                                               "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};

const std::array<const char*, 10> kTeens = {"десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
                                            "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};

// The first two entries are empty because 10 to 19 come from `kTeens`. In the same way `kUnits` is
// empty below five, where `kJoined` serves.
const std::array<const char*, 10> kTens = {"",          "",           "двадцать",  "тридцать",    "сорок",
                                           "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};

// Units 1..4 agree with their scale word, so they are written together with it.
const std::array<std::array<const char*, 4>, ScaleCount> kJoined = {{
    {"один триллион", "два триллиона", "три триллиона", "четыре триллиона"},
    {"один миллиард", "два миллиарда", "три миллиарда", "четыре миллиарда"},
    {"один миллион", "два миллиона", "три миллиона", "четыре миллиона"},
    {"одна тысяча", "две тысячи", "три тысячи", "четыре тысячи"},
    {"один рубль", "два рубля", "три рубля", "четыре рубля"},
}};

const std::array<const char*, ScaleCount> kPlural = {"триллионов", "миллиардов", "миллионов", "тысяч", "рублей"};

const std::array<const char*, 10> kUnits = {"", "", "", "", "", "пять", "шесть", "семь", "восемь", "девять"};

// 10^15 rubles in kopecks: the words reach trillions and no further.
constexpr Raw kKopeckLimit = Raw(100000000000000000LL);

void addWord(QString& text, const char* word)
{
    text += QString::fromUtf8(word);
    text += QChar(' ');
}

void addGroup(QString& text, int group, Scale scale)
{
    const int h = group / 100, t = group / 10 % 10, u = group % 10;
    if (h > 0)
        addWord(text, kHundreds[h]);
    // Teens take the plural whatever their last digit: 12 thousand is "двенадцать тысяч", while 22
    // goes on below to "двадцать две тысячи".
    if (t == 1) {
        addWord(text, kTeens[u]);
        addWord(text, kPlural[scale]);
        return;
    }
    if (t >= 2)
        addWord(text, kTens[t]);
    if (u >= 1 && u <= 4) {
        addWord(text, kJoined[scale][u - 1]);
    } else {
        if (u >= 5)
            addWord(text, kUnits[u]);
        addWord(text, kPlural[scale]);
    }
}

// The kopeck word agrees with its number as the ruble word does: 1 and 21 "копейка",
// 2-4 and 22-24 "копейки", the rest (11-14 among them) "копеек".
QString kopeckWord(int kopecks)
{
    const int u = kopecks % 10;
    if (kopecks % 100 / 10 == 1 || u == 0 || u >= 5)
        return QStringLiteral("копеек");
    return u == 1 ? QStringLiteral("копейка") : QStringLiteral("копейки");
}

int effectiveMode(int requested, const Decimal& amount, Raw kopecks)
{
    switch (requested) {
    // Judged on the amount in kopecks, so that 0.999 (one ruble once rounded) keeps its ruble.
    case 1: return kopecks < 100 ? 1 : 0;
    case 2: return amount.isWhole() ? 2 : 0;
    case 3: return amount.isWhole() ? 3 : 0;
    case 4: return 4;
    default: return 0;
    }
}

int requestedMode(const Value& mode)
{
    if (!mode.isNumeric())
        return 0;
    Decimal m = mode.toDecimal();
    // The range is checked before the conversion to int; 2.5 or 7 falls back to mode 0.
    return m.isWhole() && m >= Decimal::fromInt(1) && m <= Decimal::fromInt(4) ? int(m.toInt64()) : 0;
}

QString rubleWords(Raw kopecks, int mode)
{
    QString text;
    const Raw rubles = kopecks / 100;
    if (mode == 1)
        return text;
    if (rubles == 0) {
        addWord(text, "ноль");
        addWord(text, kPlural[Rubles]);
        return text;
    }
    Raw divisor = Raw(1000000000000LL);
    for (int scale = Trillions; scale <= Rubles; ++scale) {
        const int group = int(rubles / divisor % 1000);
        // Empty groups are left out, except the last, which still has to supply the word "рублей":
        // 1000000 gives "один миллион рублей".
        if (group != 0 || scale == Rubles)
            addGroup(text, group, Scale(scale));
        divisor /= 1000;
    }
    return text;
}

QString words(const Decimal& amount, int requested)
{
    // Mode 4 cuts the kopecks off before any rounding, so 1.999 stays one ruble instead of
    // becoming two.
    Decimal value = requested == 4 ? amount.truncated(0) : amount;
    // The raw value counts units of 1/scale, so dividing by a hundredth of the scale leaves
    // kopecks: 12.34 gives 1234.
    const Raw kopecks = value.rounded(2).raw() / (Decimal::scale() / 100);
    // From this limit on the trillions group would need more than three digits, so the amount is
    // written in figures.
    if (kopecks >= kKopeckLimit)
        return Num(Value(value), Value(2)) + QStringLiteral(" руб.");
    const int mode = effectiveMode(requested, value, kopecks);
    QString text = rubleWords(kopecks, mode);
    const int cents = int(kopecks % 100);
    switch (mode) {
    case 2:
    // Drops the space after the last word; mode 3 keeps it in front of "=".
    case 4: text.chop(1); break;
    case 3: text += QChar('='); break;
    // Kopecks are padded to two digits, as in "05 копеек".
    default: text += QStringLiteral("%1 ").arg(cents, 2, 10, QChar('0')) + kopeckWord(cents); break;
    }
    return text;
}

}   // namespace

QString NtoC(const Value& amount, const Value& mode)
{
    const Decimal value = amount.isNumeric() ? amount.toDecimal() : Decimal();
    const int requested = requestedMode(mode);
    QString text = words(value.abs(), requested);
    // The sign of what is written, so that -0.001 is not "Минус ноль рублей".
    const Decimal shown = requested == 4 ? value.truncated(0) : value.rounded(2);
    if (shown.isNegative()) {
        text[0] = text[0].toLower();
        return QStringLiteral("Минус ") + text;
    }
    text[0] = text[0].toUpper();
    return text;
}
