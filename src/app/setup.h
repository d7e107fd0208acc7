// Setup: the setup object SETUP: folders and display formats from the settings files,
// network shares, the connection of the data folder and the main window's look.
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
    ~Setup() override;

    QString name() const { return QStringLiteral("SETUP"); }
    QString title() const { return QString(); }
    QString alias() const { return QStringLiteral("CONFIG"); }

    // `default`: the data folder of the first successful set-up.
    QString defaultFolder() const { return m_default; }
    QString screencaption;
    QString icon;
    QString picturefile;
    qint64 backcolor = -1;
    QString fontname = QStringLiteral("Arial");
    int fontsize = 8;

    Q_INVOKABLE bool StartUp();
    // Setup(): found by name without regard to case, as the class name takes the spelling.
    Q_INVOKABLE bool SetUp();
    Q_INVOKABLE void Interior();
    // Closes the preference table and the tables of users, their groups, rights and the
    // lookup table.
    Q_INVOKABLE void Destroy();

    // A folder of the settings file as the program uses it: the separator at its end and,
    // off Windows, Windows separators turned into ours (a network path keeps its "//").
    static QString folder(const QString& value);

    // The data folder given, opened as the start-up opens the one of the settings file:
    // `_tables`, the title and formats of its BASE.INF, its network share, the database
    // and every table under its own name. False when any of it fails (the reason has
    // been told through `ui`). For tools that name the folder themselves.
    static bool openDataFolder(const QString& path, UserInterface* ui);

private:
    explicit Setup(UserInterface* ui);
    void readFolders();
    // What comes from the data folder `_tables` before its database is opened.
    static bool readDataSet(UserInterface* ui);
    static void readFormats();
    static bool connectShares(UserInterface* ui);

    UserInterface* m_ui;
    QString m_default;
};
