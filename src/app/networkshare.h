// NetworkShare: network paths ("\\SERVER\SHARE\..." or "//server/share/...") and drive
// paths: the share a path lies on, its server, and connecting or checking that share.
#pragma once

#include <QString>

class NetworkResources;
class UserInterface;

class NetworkShare {
public:
    // A path that starts with two backslashes or "//".
    static bool isNetworkPath(const QString& path);
    // "\\SERVER" of a network path in either spelling, upper-cased; "" for other paths.
    static QString server(const QString& path);
    // The path as this system's file functions take it.
    static QString localPath(const QString& path);
    // The share's folder can be reached (on Linux: mounted and a folder).
    static bool isConnected(const QString& path);

    // The language's GetNetName, on backslash paths only:
    // "\\srv\data\base\x.dbf" → "\\srv\data"; "\\srv\data" → itself; "\\srv\" → "";
    // "C:\base" → "C:"; anything else → "".
    static QString GetNetName(const QString& path);
    static QString GetServerName(const QString& path) { return GetNetName(path); }
    // The language's SetNetName: connects the share of a backslash path; false, after a
    // message, when it cannot be. A drive path needs no connection and answers true.
    // Messages go to `ui`, or to the process's interface when none is given.
    static bool SetNetName(const QString& path, UserInterface* ui = nullptr);
    // SetNetName on a path in either spelling.
    static bool connect(const QString& path, UserInterface* ui);

    // The resources used from now on (not owned); null: the system's own.
    static void setResources(NetworkResources* resources);

    static QString serverMessage(const QString& server);
    static QString refusalMessage(int code, const QString& share);

private:
    static NetworkResources& resources();
    static void tell(const QString& text, UserInterface* ui);
};
