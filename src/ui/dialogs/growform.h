// GrowForm: the base of the program's sizable windows ("Списки"): it gives back its
// stored position and size when initialised and stores them again when it closes.
#pragma once

#include "ui/controls/windowbinding.h"

#include <QPointer>
#include <QWidget>

class GrowForm : public QWidget {
    Q_OBJECT
public:
    explicit GrowForm(QWidget* parent = nullptr);

    QString clsid() const { return m_clsid; }
    void setClsid(const QString& clsid) { m_clsid = clsid; }
    QObject* parentObject() const { return m_parentObject; }
    void setParentObject(QObject* object) { m_parentObject = object; }
    QObject* app() const { return m_app; }

    // Keeps the application object and restores the stored geometry; false when none.
    bool init(QObject* app = nullptr);
    bool savePreferences();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WindowBinding binding();

    QString m_clsid;
    QPointer<QObject> m_parentObject;
    QPointer<QObject> m_app;
};
