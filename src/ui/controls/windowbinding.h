// WindowBinding: a real window seen as the preference store's WindowDescription, so a
// window's position, size and state are saved when it closes and given back when it opens.
#pragma once

#include "app/windowdescription.h"

#include <QPointer>
#include <QWidget>

class WindowBinding : public WindowDescription {
public:
    WindowBinding(QWidget* window, const QString& clsid, const QString& comment = QString());

    void setForceNormalView(std::optional<bool> force) { m_forceNormal = force; }

    QString clsid() const override { return m_clsid; }
    QString comment() const override { return m_comment; }
    int top() const override;
    int left() const override;
    int height() const override;
    int width() const override;
    int state() const override;
    std::optional<bool> forceNormalView() const override { return m_forceNormal; }
    bool isSizable() const override;

    void setPosition(int top, int left) override;
    void setSize(int height, int width) override;
    void setState(int state) override;

private:
    // The geometry that counts: the window's own, or its MDI frame's inside the main window.
    QWidget* frame() const;

    QPointer<QWidget> m_window;
    QString m_clsid;
    QString m_comment;
    std::optional<bool> m_forceNormal;
};
