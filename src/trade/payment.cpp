#include "trade/payment.h"

Payment::Payment(QObject* container)
    : CashOrder(QStringLiteral("PAYMENT"), QStringLiteral("Расходный ордер"),
                QStringLiteral("Список расходных ордеров"),
                {QStringLiteral("Получатель"), QStringLiteral("Не указан получатель платежа.")}, container)
{
    // The forms every data folder is given (Reports): the payment cash order and the list.
    reportform = QStringLiteral("Payment");
    listreportform = QStringLiteral("PayList");
}
