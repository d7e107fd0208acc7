// Setup: the setup object SETUP as far as the spine needs it: folders and display formats
// from the INI files, the main window's caption, and the check that the data folder is there.
#pragma once

#include <QObject>
#include <QString>

class Kernel;
class UserInterface;

class Setup : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString alias READ alias CONSTANT)

public:
    // Init: creates, registers and adopts the object; on failure sets `_isshutdown`
    // and answers null (the reason has been shown).
    static Setup* create(Kernel& kernel, UserInterface* ui);

    QString name() const { return QStringLiteral("SETUP"); }
    QString title() const { return QString(); }
    QString alias() const { return QStringLiteral("CONFIG"); }

    // `default`: the data folder of the first successful set-up.
    QString defaultFolder() const { return m_default; }
    QString screencaption;
    QString icon;
    QString picturefile;
    QString fontname = QStringLiteral("Arial");
    int fontsize = 8;

    Q_INVOKABLE bool StartUp();
    // Setup(): found by name without regard to case, as the class name takes the spelling.
    Q_INVOKABLE bool SetUp();
    Q_INVOKABLE void Interior();

    // A folder of the INI file as the program uses it: the separator at its end, Windows
    // separators turned into ours except in a network path.
    static QString folder(const QString& value);

private:
    explicit Setup(UserInterface* ui);
    void readFormats();
    bool dataFolderPresent();

    UserInterface* m_ui;
    QString m_default;
};
