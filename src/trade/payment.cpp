#include "trade/payment.h"

Payment::Payment(QObject* container)
    : CashOrder(QStringLiteral("PAYMENT"), QStringLiteral("Расходный ордер"),
                QStringLiteral("Список расходных ордеров"),
                {QStringLiteral("Получатель"), QStringLiteral("Не указан получатель платежа.")}, container)
{
}
