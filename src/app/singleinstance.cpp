#include "app/singleinstance.h"

#include "app/useridentity.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr int kWaitMs = 1500;
const QByteArray kShowRequest = QByteArrayLiteral("SHOW\n");
const QByteArray kShownReply = QByteArrayLiteral("SHOWN\n");
}   // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() { return QLatin1String(kMutexName) + UserIdentity::loginName(); }

bool SingleInstance::insideDevelopmentHost() { return qEnvironmentVariable("AMBAR_DEVHOST") == QLatin1String("1"); }

bool SingleInstance::listening() const { return m_server && m_server->isListening(); }

bool SingleInstance::FindInstance()
{
    if (insideDevelopmentHost())
        return false;
    if (askRunningCopy())
        return true;
    listen();
    return false;
}

// A copy that accepts but does not answer has not shown its window yet: as with the
// marker that is not there yet, this copy then runs as well.
bool SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kWaitMs))
            return false;
    }
    return socket.readLine() == kShownReply;
}

void SingleInstance::listen()
{
    if (m_server)
        return;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered, so a socket file left by a copy that died is stale.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName()))
        return;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kShowRequest) {
                Q_EMIT showRequested();
                socket->write(kShownReply);
                socket->flush();
            }
        });
    }
}
