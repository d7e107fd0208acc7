// NetworkResources: what connecting a share needs from the system: the shared folders a
// server offers and the connection itself, answering the platform's result codes.
#pragma once

#include <QString>
#include <QStringList>

class NetworkResources {
public:
    // Result codes of a connection, as the platform gives them.
    enum Code { Connected = 0, AccessDenied = 5, BadNetName = 67, InvalidPassword = 86 };

    virtual ~NetworkResources() = default;
    // The shares of "\\SERVER" as "\\SERVER\SHARE"; empty when none can be listed.
    virtual QStringList shares(const QString& server) = 0;
    // Connects "\\SERVER\SHARE" with the user's own credentials.
    virtual int connect(const QString& share) = 0;
};
