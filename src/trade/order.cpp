#include "trade/order.h"

Order::Order(QObject* container)
    : CashOrder(QStringLiteral("ORDER"), QStringLiteral("Приходный ордер"), QStringLiteral("Список приходных ордеров"),
                {QStringLiteral("Плательщик"), QStringLiteral("Не указан плательщик.")}, container)
{
}
