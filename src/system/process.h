// Process: an outside program started from a command line and waited for (with the
// user's means to stop waiting or end it), or left to run and watched on a timer.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class Process : public QObject {
    Q_OBJECT
public:
    explicit Process(QObject* parent = nullptr);
    ~Process() override;

    QString commandline;
    QString startdir;
    int show = 1;      // 1 normal, 0 hidden; the window system decides the rest
    int timeout = 0;   // milliseconds; 0: no limit
    bool standalone = false;
    int interval = 0;       // with standalone: milliseconds between checks; 0: no watch
    qint64 processid = 0;   // the started program's process id
    QDateTime start;

    // Starts the program; false without a command line or when it cannot be started.
    // Without `standalone` it returns once Wait() has.
    Q_INVOKABLE bool Run();
    // Waits for the program, every 100 ms, asking the user on Escape and after `timeout`.
    Q_INVOKABLE void Wait();
    // Ends the program; says so when it cannot.
    Q_INVOKABLE bool Kill();
    // Drops the object's hold on itself, ending a watch.
    Q_INVOKABLE void Release();

    bool isRunning() const;
    // The watching object keeps itself alive through this until it releases itself.
    bool isHeld() const { return bool(m_self); }

private:
    void tick();
    bool terminate();

    std::shared_ptr<Process> m_self;
    QTimer m_timer;
};
