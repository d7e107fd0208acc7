/*
 * Holds fixed lists of names for numeric codes, where an entry's position is its code, so
 * reordering a list changes what stored codes mean.
 */
#include "documents/codedlists.h"

QStringList CodedLists::supplyTypes() { return QStringLiteral("Остатки,Поставка,Возврат,Резерв").split(QChar(',')); }

QStringList CodedLists::invoiceTypes()
{
    return QStringLiteral("Наличный, Реализация, Списание, Возврат, Резерв").split(QChar(','));
}

QStringList CodedLists::cashTypes()
{
    return QStringLiteral("Наличный расчет,Через Банк,По взаиморасчету").split(QChar(','));
}

QStringList CodedLists::taxVariants()
{
    return QStringLiteral("Без налогов,НДС в сумме - НП в сумме,НДС в сумме - НП сверху,НДС сверху - НП в сумме,"
                          "НДС сверху - НП сверху")
        .split(QChar(','));
}

QString CodedLists::codeText(const QStringList& list, qint64 code)
{
    // Codes count from 1: in a list of four, 4 gives the last entry, while 0 and 5 give an empty
    // string.
    return code >= 1 && code <= list.size() ? list.at(int(code - 1)) : QString();
}
