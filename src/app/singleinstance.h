// SingleInstance: one running copy per user. The first copy listens on a local socket
// named after the mutex and the user; a second copy asks it to show itself and ends.
#pragma once

#include <QObject>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kMutexName = "My.Mutex.0001";

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString serverName();
    // A run from the build tree (AMBAR_DEVHOST=1) makes no check.
    static bool insideDevelopmentHost();

    // FindInstance: true when another copy was found and has brought itself to the front.
    bool FindInstance();
    bool listening() const;

Q_SIGNALS:
    // Another copy asked this one to show its main window maximised and in front.
    void showRequested();

private:
    bool askRunningCopy();
    void listen();
    void answer();

    QLocalServer* m_server = nullptr;
};
