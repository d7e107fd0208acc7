// Setup: the setup object SETUP: folders and display formats from the settings files,
// network shares, the connection of the data folder and the main window's look.
#pragma once

#include "app/setupsettings.h"

#include <QObject>
#include <QPointer>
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

    // The settings dialog, modal; `form` holds it while it is open.
    Q_INVOKABLE void Set();
    // Fills `fields` from the settings files; only while the dialog is open.
    Q_INVOKABLE void Read();
    // Stores `fields` into the settings files and applies the desktop look; always true.
    Q_INVOKABLE bool Write();
    // Lets the user choose a data folder in the boot window and switches to it. False
    // when the choice was cancelled, a window refused to close or no folder connected.
    Q_INVOKABLE bool ReBoot();
    // The switch itself, without the boot window: closes every registered object (false
    // when one refuses), closes the data and connects `location`, going back to the
    // folder that worked when it cannot be connected.
    bool switchTo(const QString& location);

    // What the settings dialog shows and edits; the dialog binds its controls to it.
    SetupSettings fields;
    QPointer<QObject> form;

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
    bool closeRegistered();
    bool connect(const QString& folder);
    void rebootCaption();
    int say(const QString& text, int code) const;

    UserInterface* m_ui;
    QString m_default;
    QString m_plainCaption;
};
