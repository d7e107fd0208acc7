// MyText: the text box of every window: selects its contents on entry, types the current
// decimal point in number boxes, and asks the change() hook once per edit on leaving.
#pragma once

#include "core/value.h"

#include <QLineEdit>
#include <functional>

class MyText : public QLineEdit {
    Q_OBJECT
public:
    using ChangeHook = std::function<bool(MyText*)>;

    explicit MyText(QWidget* parent = nullptr);

    // The value keeps the type it was given: a number box stays a number box.
    void setValue(const Value& value);
    Value value() const;
    Value::Type valueType() const { return m_type; }
    bool isNumberBox() const;
    // The display picture of a number box ("999 999.99"); its blanks are read back as
    // nothing, so what is shown can be edited as it stands.
    void setPicture(const QString& picture) { m_picture = picture; }
    const QString& picture() const { return m_picture; }
    // The value remembered on entry (`tmpval`).
    const Value& enteredValue() const { return m_entered; }
    // Whether entering the box selects its contents. A grid cell opened by a typed key
    // turns it off: the selection would come after the key and swallow it.
    void setSelectOnEntry(bool select) { m_selectOnEntry = select; }

    // The window's hook; its answer decides whether the changed value is accepted.
    void setChangeHook(ChangeHook hook) { m_change = std::move(hook); }
    virtual bool change();
    // Valid: true when unchanged since entry, else what change() answers.
    bool validate();

Q_SIGNALS:
    void valueChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The decimal key of either keyboard layout: '.' or ',' typed, or the keypad's
    // decimal key whatever character the layout gives it.
    static bool isDecimalKey(const QKeyEvent& event);
    QString textOf(const Value& value) const;
    void remember();

    Value::Type m_type = Value::Type::Text;
    QString m_picture;
    Value m_entered;
    ChangeHook m_change;
    bool m_refusing = false;
    bool m_selectOnEntry = true;
};
