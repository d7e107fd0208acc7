// ComponentRegistration: RegActiveX and RegOCX. The program's built-in components (list
// view, mail) are registered by writing their class keys into the registry store.
#pragma once

#include <QList>
#include <QString>

class RegistryStore;
class UserInterface;

class ComponentRegistration {
public:
    struct Component {
        QString classId;   // "{...}", our own fixed identifier
        QString progId;
        QString description;
        QString defaultFile;   // empty: the program itself, which carries the component
    };

    static QString listViewClassId();
    static QString mailClassId();

    explicit ComponentRegistration(UserInterface* ui, RegistryStore* store = nullptr);

    // Adds or replaces a component that RegOCX can register.
    void addComponent(const Component& component);
    const Component* component(const QString& classId) const;

    bool RegActiveX();
    bool RegOCX(const QString& cclassid, const QString& cocxfile);

    // The file as given when it exists, else in the start folder or on the search path;
    // "" when it is nowhere.
    static QString findFile(const QString& file);

private:
    void keepDamagedStoreAside();
    QString askForFile(const Component* component, const QString& file);
    bool registerServer(const Component& component, const QString& file);

    UserInterface* m_ui;
    RegistryStore* m_store;
    QList<Component> m_components;
};
