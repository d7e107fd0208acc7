// Storage: the stock document type (STORAGE): no table of its own; its one operation
// lists groups and items together in the storage view.
#pragma once

#include "documents/baseclass.h"

#include <QPointer>

class Storage : public BaseClass {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString title READ currentTitle WRITE setTitle)
    Q_PROPERTY(QString listclsid MEMBER listclsid)
    Q_PROPERTY(QString listcaption MEMBER listcaption)
    Q_PROPERTY(QString keyfield MEMBER keyfield)
    Q_PROPERTY(int facemask MEMBER facemask)

public:
    static constexpr auto kTitle = "Склад";

    explicit Storage(QObject* container = nullptr);
    ~Storage() override;

    QString name = QStringLiteral("STORAGE");
    QString listclsid = QStringLiteral("Storage.View.1");
    QString listcaption = QStringLiteral("Список ");
    QString keyfield = QStringLiteral("DOCID");
    int facemask = 0;

    // "Склад" while the kernel lists, empty otherwise: only listing offers this type.
    QString currentTitle();
    void setTitle(const QString& text) { title = text; }
    QObject* listform() const { return m_listform.data(); }

    Q_INVOKABLE bool Grant(const Value& action);
    // Opens the storage view once (groups "part" left, items "item" right) and shows it.
    Q_INVOKABLE bool List();

private:
    QPointer<QObject> m_listform;
};
