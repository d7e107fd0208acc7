// QueryParameters: the six parameters of a report that are kept per user between runs:
// the period and the owner, customer, goods group and item (blank meaning all).
#pragma once

#include <QDate>
#include <QString>

struct QueryParameters {
    QDate datemin;
    QDate datemax;
    QString ownerid;
    QString custid;
    QString groupid;
    QString itemid;
};
