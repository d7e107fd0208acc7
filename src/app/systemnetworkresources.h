// SystemNetworkResources: the shares of the machine's own network client. On Windows the
// network-resource enumeration and WNetAddConnection2; elsewhere the mounted SMB shares.
#pragma once

#include "app/networkresources.h"

class SystemNetworkResources : public NetworkResources {
public:
    // `mountTable`: where the mounted file systems are listed (Linux: /proc/mounts).
    explicit SystemNetworkResources(const QString& mountTable = QStringLiteral("/proc/mounts"));

    // Outside Windows a program cannot mount a share itself: a share is connected when
    // the system has it mounted (cifs/smb3), and a server is reachable when it has any.
    QStringList shares(const QString& server) override;
    int connect(const QString& share) override;

private:
    QStringList mountedShares() const;

    QString m_mountTable;
};
