// BootForm: the boot window "Выбор варианта загрузки данных": the named data folders,
// adding and renaming them, and the choice the setup object switches to.
#pragma once

#include "app/bootlist.h"

#include <QDialog>

class ListViewControl;
class MyCmd;
class MyText;

class BootForm : public QDialog {
    Q_OBJECT
public:
    explicit BootForm(QWidget* parent = nullptr);

    // `location`: the folder chosen with "Готово", otherwise "".
    QString location() const { return m_location; }
    // Shows the window modally and answers `location`.
    QString run();

    ListViewControl* list() const { return m_list; }
    MyText* folderBox() const { return m_folder; }
    BootList& lines() { return m_lines; }
    void requery();
    void addFolder();
    void renameLine();
    void finish();
    // The name the "Указать" and "Название" questions ask; the ui's input box by
    // default, tests answer it themselves.
    void setAskName(BootList::AskName ask) { m_ask = std::move(ask); }

private:
    int currentIndex() const;
    void showFolder();

    BootList m_lines;
    BootList::AskName m_ask;
    ListViewControl* m_list;
    MyText* m_folder;
    QString m_location;
};
