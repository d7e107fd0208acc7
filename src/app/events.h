// Events: the table of extra operation codes read from the INI section [Events]; each row
// names a method (with an optional literal argument list), a caption and the ask flag.
#pragma once

#include "core/value.h"

#include <QList>
#include <QObject>

class Events : public QObject {
    Q_OBJECT
public:
    struct Row {
        int code = 0;
        QString method;   // may end in "(args)" or "[args]"
        QString description;
        bool alwaysAsks = false;
        bool operator==(const Row& other) const = default;
    };

    explicit Events(QObject* parent = nullptr);

    // true: the table comes from the local Config.INI; false: from the data set's BASE.INF.
    bool localevents = false;

    Q_INVOKABLE void Load();
    Q_INVOKABLE void Clear();
    Q_INVOKABLE bool Add(const Value& nopcode, const Value& cmethod, const Value& cdescription = Value(),
                         const Value& lskiptop = Value());
    Q_INVOKABLE void Remove(const Value& xwhat);
    // Fills the three results only when the code has a row with a method.
    bool GetEvent(const Value& nopcode, QString& method, QString& description, bool& alwaysAsks) const;

    // One INI value "method;description;flag" as a row; nothing when it has no method.
    static std::optional<Row> parseEntry(int code, const QString& value);
    // The code an INI key stands for; 0 when it does not read as a number.
    static int codeOfKey(const QString& key);

    const QList<Row>& rows() const { return m_rows; }

private:
    bool isBlank() const;
    static std::optional<int> codeOf(const Value& value);

    QList<Row> m_rows;
};
