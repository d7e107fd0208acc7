// CustBox: the customer picking box: a text box, a look button and a small choice button
// whose menu runs the window's list, find and clear operations.
#pragma once

#include <QWidget>
#include <functional>

class CmdLook;
class MyText;
class QToolButton;

class CustBox : public QWidget {
    Q_OBJECT
public:
    using Operation = std::function<void()>;
    // The menu's entries, numbered as the menu numbers them.
    enum Entry { None = 0, List = 1, Find = 2, Clear = 3 };

    explicit CustBox(QWidget* parent = nullptr);

    MyText* text() const { return m_text; }
    CmdLook* cmdLook() const { return m_look; }
    QToolButton* cmdChoice() const { return m_choice; }

    // The placing window supplies what the entries do; an entry whose operation is not
    // given is disabled, and so are both buttons while none is given.
    void setList(Operation operation);
    void setFind(Operation operation);
    void setClear(Operation operation);
    // Whether the menu offers the entry.
    bool offers(Entry entry) const;

    // Opens the menu below the look button and runs the chosen entry.
    void choice();
    // What choosing that entry does; None (the menu closed) does nothing.
    void run(Entry entry);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture(const QString& picture);
    void updateButtons();
    // The look button runs the entry its picture shows: the list, or the find once chosen.
    void look();

    MyText* m_text;
    CmdLook* m_look;
    QToolButton* m_choice;
    Operation m_list;
    Operation m_find;
    Operation m_clear;
};
