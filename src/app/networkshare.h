// NetworkShare: network paths (two backslashes or "//" at the start) and the check that
// their share is connected, which on Linux means mounted and reachable as a folder.
#pragma once

#include <QString>

class UserInterface;

class NetworkShare {
public:
    static bool isNetworkPath(const QString& path);
    // GetNetName: "\\SERVER\SHARE" of a network path in upper case; "" for other paths.
    static QString share(const QString& path);
    // The share up to its third separator: "\\SERVER".
    static QString server(const QString& path);
    // The path as this system's file functions take it.
    static QString localPath(const QString& path);
    // The share's folder can be reached.
    static bool isConnected(const QString& path);

    // SetNetName on a path in either spelling: connects its share, with the messages of
    // the environment helpers when it cannot be.
    static bool SetNetName(const QString& path, UserInterface* ui);
};
