#include "trade/order.h"

Order::Order(QObject* container)
    : CashOrder(QStringLiteral("ORDER"), QStringLiteral("Приходный ордер"), QStringLiteral("Список приходных ордеров"),
                {QStringLiteral("Плательщик"), QStringLiteral("Не указан плательщик.")}, container)
{
    // The forms every data folder is given (Reports): the receipt cash order and the list.
    reportform = QStringLiteral("Order");
    listreportform = QStringLiteral("OrdList");
}
