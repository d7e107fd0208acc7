// SettingsForm: the settings dialog "Настройки" over the setup object: appearance,
// document defaults and folders on three pages, read on opening and stored by "Готово".
#pragma once

#include "ui/dialogs/dialogform.h"

class CboOwner;
class MyCheck;
class MyPageFrame;
class MyText;
class Setup;

class SettingsForm : public DialogForm {
    Q_OBJECT
public:
    explicit SettingsForm(Setup& setup, QWidget* parent = nullptr);

    MyPageFrame* pages() const { return m_pages; }
    MyCheck* quitBox() const { return m_quit; }
    MyCheck* confirmBox() const { return m_confirm; }
    MyCheck* promptBox() const { return m_prompt; }
    MyText* captionBox() const { return m_caption; }
    MyText* iconBox() const { return m_icon; }
    MyText* wallpaperBox() const { return m_wallpaper; }
    MyText* ndsBox() const { return m_nds; }
    MyText* taxBox() const { return m_tax; }
    CboOwner* ownerBox() const { return m_owner; }
    MyText* tablesBox() const { return m_tables; }
    MyText* reportsBox() const { return m_reports; }
    MyText* pluginsBox() const { return m_plugins; }

    // Shows the fields of the setup object (after its Read).
    void refresh();
    // Puts the controls' values into the setup object's fields.
    void store();

protected:
    void okClick() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* appearancePage();
    QWidget* dataPage();
    QWidget* foldersPage();
    MyText* textBox(QWidget* parent, const QString& statusText);
    MyCheck* checkBox(QWidget* parent, const QString& caption, const QString& statusText);
    QWidget* browsed(QWidget* parent, MyText* box, std::function<void()> pick);
    void pickPicture(MyText* box, const QString& extension);
    void pickFolder(MyText* box, const QString& description);

    Setup& m_setup;
    MyPageFrame* m_pages;
    MyCheck* m_quit = nullptr;
    MyCheck* m_confirm = nullptr;
    MyCheck* m_prompt = nullptr;
    MyText* m_caption = nullptr;
    MyText* m_icon = nullptr;
    MyText* m_wallpaper = nullptr;
    MyText* m_nds = nullptr;
    MyText* m_tax = nullptr;
    CboOwner* m_owner = nullptr;
    MyText* m_tables = nullptr;
    MyText* m_reports = nullptr;
    MyText* m_plugins = nullptr;
};
