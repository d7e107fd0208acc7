// Face: one item of the interface's table: a pad of the menu bar, a popup or a bar with
// its key, command, picture, state mask and the toolbar button it may have.
#pragma once

#include "core/value.h"

#include <QObject>
#include <QString>

class InterFace;

// A record that InterFace::Add fills and InterFace draws. Properties declared with MEMBER write
// their field directly and redraw nothing; enable, visible, check and invert go through setters
// that tell the owner.
class Face : public QObject {
    Q_OBJECT
    Q_PROPERTY(int type MEMBER m_type)
    Q_PROPERTY(QString parentname MEMBER m_parentname)
    Q_PROPERTY(QString prompt MEMBER m_prompt)
    Q_PROPERTY(QString key MEMBER m_key)
    Q_PROPERTY(QString picture MEMBER m_picture)
    Q_PROPERTY(int pictres MEMBER m_pictres)
    Q_PROPERTY(QString statusbartext MEMBER m_statusbartext)
    Q_PROPERTY(QString tooltiptext MEMBER m_tooltiptext)
    Q_PROPERTY(bool toolbar MEMBER m_toolbar)
    Q_PROPERTY(int mask MEMBER m_mask)
    Q_PROPERTY(int bar MEMBER m_bar)
    Q_PROPERTY(QString popup MEMBER m_popup)
    Q_PROPERTY(bool enable READ enable WRITE setEnable)
    Q_PROPERTY(bool visible READ visible WRITE setVisible)
    Q_PROPERTY(bool check READ check WRITE setCheck)
    Q_PROPERTY(bool invert READ invert WRITE setInvert)
    Q_PROPERTY(QString skip MEMBER m_skip)
public:
    // An item of another type stays in the table but is not drawn in the menu.
    enum Type { Pad = 1, Popup = 2, Bar = 4 };

    Face(InterFace* owner, const QString& name);

    int type() const { return m_type; }
    const QString& parentname() const { return m_parentname; }
    const QString& prompt() const { return m_prompt; }
    const QString& key() const { return m_key; }
    const Value& command() const { return m_command; }
    const QString& picture() const { return m_picture; }
    int pictres() const { return m_pictres; }
    const QString& statusbartext() const { return m_statusbartext; }
    const QString& tooltiptext() const { return m_tooltiptext; }
    bool toolbar() const { return m_toolbar; }
    int mask() const { return m_mask; }
    int bar() const { return m_bar; }
    const QString& popup() const { return m_popup; }
    bool isSeparator() const;

    bool enable() const { return m_enable; }
    void setEnable(bool enable);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool check() const { return m_check; }
    void setCheck(bool check);
    bool invert() const { return m_invert; }
    void setInvert(bool invert);

    // Carries out the command: a number goes to the kernel, a text is run.
    Q_INVOKABLE void Click();

private:
    // InterFace fills the fields in Add and updates m_popup and m_bar while it builds the menu.
    friend class InterFace;

    InterFace* m_owner;
    int m_type = 0;
    QString m_parentname;
    // "\<" marks the access letter; a prompt starting with "\-" or "\|" makes the item a
    // separator.
    QString m_prompt;
    QString m_key;
    // A number or a text; Add turns a value of another kind into an empty one.
    Value m_command;
    QString m_picture;
    // Used when m_picture names no existing picture; 0 means none.
    int m_pictres = 0;
    QString m_statusbartext = QStringLiteral(" ");
    QString m_tooltiptext;
    bool m_toolbar = false;
    // State bits that govern the item; 0 leaves it alone when the active window changes. One
    // common bit enables an item, but items of the View popup need all their bits to be visible.
    int m_mask = 0;
    // The number within the built popup, 0 until the bar is drawn.
    int m_bar = 0;
    // The popup whose rebuilding concerns this item: for a bar its parent, for a popup its own
    // name, for a pad empty.
    QString m_popup;
    bool m_enable = true;
    bool m_visible = true;
    bool m_check = false;
    bool m_invert = false;
    QString m_skip;
};
