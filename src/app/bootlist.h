// BootList: the named data folders of the boot window: the main folder of Config.INI and
// the section MultiBoot, with adding, renaming and the checks of a choice.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class UserInterface;

class BootList {
public:
    struct Line {
        QString name;
        QString folder;          // "" when the folder named does not exist
        bool available = true;   // false: the folder has no BASE.INF
    };
    // Asks for a name, offering one; "" when the user gave none.
    using AskName = std::function<QString(const QString& prompt, const QString& offer)>;

    static const QString kMain;

    BootList(UserInterface* ui, QString title);

    const QList<Line>& lines() const { return m_lines; }
    // Reads the lines afresh from Config.INI.
    void requery();
    // Adds the folder under a name asked for; false when it was refused or no name given.
    bool add(const QString& folder, const AskName& askName);
    // Renames the line; the main line is never renamed.
    bool rename(int index, const AskName& askName);
    // The folder of the chosen line, or "" when the choice is refused (told to the user).
    QString choose(int index) const;

private:
    int say(const QString& text, int code) const;

    UserInterface* m_ui;
    QString m_title;
    QList<Line> m_lines;
};
