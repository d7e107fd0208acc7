// DemoNames: the invented vocabulary of the demo firm: people, firms, streets, banks,
// goods groups and their goods with packs and purchase prices.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DemoNames {
public:
    // One pack of a product: its label in the item name and its purchase price.
    struct Pack {
        QString label;   // "1 кг"; empty: the name stands alone
        QString price;   // purchase price with VAT, "62.50"
    };
    struct Product {
        QString name;   // "Сахар-песок"
        QString unit;
        QList<Pack> packs;
        bool unlimited = false;   // a service: not kept in stock
    };
    struct Group {
        QString name;
        int nds;   // VAT rate of its goods, per cent
        QList<Product> products;
    };

    static QStringList maleSurnames();   // female forms add "а"
    static QStringList maleNames();
    static QStringList femaleNames();
    static QStringList patronymicStems();   // "Иванович" / "Ивановна" from "Иванов"
    static QStringList firmAdjectives();
    static QStringList firmNouns();
    static QStringList cities();   // "410012|Саратов|8452"
    static QStringList streets();
    static QStringList banks();
    static QStringList producers();   // producer groups of the lookup table
    static QList<Group> groups();
};
