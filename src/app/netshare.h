// NetShare: network paths: the share a path lies on (server and share, or a drive) and
// connecting it before the data folder is used, with the system's own messages.
#pragma once

#include <QString>

class NetworkResources;
class UserInterface;

class NetShare {
public:
    // "\\srv\data\base\x.dbf" → "\\srv\data"; "\\srv\data" → itself; "\\srv\" → "";
    // "C:\base" → "C:"; anything else → "".
    static QString GetNetName(const QString& path);
    static QString GetServerName(const QString& path) { return GetNetName(path); }
    // Connects the share of a network path; false, after a message, when it cannot be.
    // A drive path needs no connection and answers true.
    // Messages go to `ui`, or to the process's interface when none is given.
    static bool SetNetName(const QString& path, UserInterface* ui = nullptr);

    // The resources used from now on (not owned); null: the system's own.
    static void setResources(NetworkResources* resources);

    static QString serverMessage(const QString& server);
    static QString refusalMessage(int code, const QString& share);

private:
    static NetworkResources& resources();
    static void tell(const QString& text, UserInterface* ui);
};
