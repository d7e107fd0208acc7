/*
 * Keeps a typed value in a line edit: setValue() stores the type and shows the text, and value()
 * parses the text back by that type. Gaining the focus remembers the parsed value; leaving, by Tab
 * or otherwise, runs validate(), which asks change() only when the value differs. A refusal keeps
 * the focus or takes it back, and m_refusing marks that return so that it does not count as a new
 * entry.
 */
#include "ui/controls/mytext.h"

#include "core/datetimes.h"
#include "core/globals.h"
#include "core/picture.h"
#include "ui/controls/controllook.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

MyText::MyText(QWidget* parent) : QLineEdit(parent) { ControlLook::apply(this); }

QString MyText::textOf(const Value& value) const
{
    if (value.isNumeric() && !m_picture.isEmpty())
        return Picture::transform(value, m_picture).trimmed();
    if (value.isDateLike())
        return DateTimes::formatDate(value.toDate());
    if (value.isText())
        return value.toText();
    if (value.isNull())
        return QString();
    return Picture::defaultText(value);
}

void MyText::setValue(const Value& value)
{
    // A null makes this a text box, so it reads back as text, not as null.
    m_type = value.isNull() ? Value::Type::Text : value.type();
    setText(textOf(value));
    Q_EMIT valueChanged();
}

bool MyText::isNumberBox() const
{
    return m_type == Value::Type::Integer || m_type == Value::Type::Number || m_type == Value::Type::Currency;
}

Value MyText::value() const
{
    QString plain = text().trimmed();
    // Blanks that group digits must go before parsing: with '.' as the point, "1 234.5" is read as
    // 1234.5. The default case below returns the text untouched, blanks included.
    plain.remove(QChar(' '));
    const QChar point = globals().point;
    switch (m_type) {
    case Value::Type::Integer: return Value(Decimal::leadingNumber(plain, point).toInt64());
    case Value::Type::Number: return Value(Decimal::leadingNumber(plain, point));
    case Value::Type::Currency: return Value(Decimal::leadingNumber(plain, point).toCurrency());
    case Value::Type::Date: return Value(DateTimes::parseDate(plain));
    case Value::Type::DateTime: return Value(DateTimes::parseDateTime(plain));
    default: return Value(text());
    }
}

bool MyText::change() { return m_change ? m_change(this) : true; }

void MyText::remember() { m_entered = value(); }

bool MyText::validate()
{
    // Parsed values are compared, not texts: in an integer box, "5" retyped as " 5" is no change.
    if (value() == m_entered)
        return true;
    if (!change())
        return false;
    remember();   // one edit asks the hook once
    return true;
}

void MyText::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The focus is only coming back after a refusal. Remembering here would store the refused
    // value, and the next validate() would accept it as unchanged.
    if (m_refusing)
        return;
    remember();
    // Deferred: a mouse press right after would put the cursor back and drop the selection.
    if (m_selectOnEntry)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

bool MyText::focusNextPrevChild(bool next)
{
    // Checked before the focus moves. Once accepted, the value is remembered, so the validate() in
    // focusOutEvent() finds no change and the hook is not asked again.
    if (!validate())
        return true;   // the refused value keeps the focus here
    return QLineEdit::focusNextPrevChild(next);
}

void MyText::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a popup does not count as leaving the box.
    if (m_refusing || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!validate()) {
        m_refusing = true;
        setFocus(Qt::OtherFocusReason);
        m_refusing = false;
    }
}

bool MyText::isDecimalKey(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString key = event.text();
    if (key == QStringLiteral(".") || key == QStringLiteral(","))
        return true;
    return (event.modifiers() & Qt::KeypadModifier) && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
}

void MyText::keyPressEvent(QKeyEvent* event)
{
    // The keypad's decimal key gives '.' or ',' whatever the settings say; a number
    // box types the decimal point of the current number format instead, once.
    if (isNumberBox() && isDecimalKey(*event)) {
        const QChar point = globals().point;
        // With text selected the point goes in even if one is present, because insert() replaces
        // the selection: "12.5" selected whole becomes ".".
        if (!text().contains(point) || hasSelectedText())
            insert(QString(point));
        return;
    }
    QLineEdit::keyPressEvent(event);
}
