/*
 * Fills an editable combo box with the distinct values of one table field. requery() finds the
 * table by its alias, scans it, passes the texts through distinctTexts() and then restores both
 * the typed text and the table's current record.
 */
#include "ui/controls/fieldbox.h"

#include "app/workareas.h"
#include "core/valuetext.h"
#include "engine/table.h"
#include "ui/controls/controllook.h"

#include <QCollator>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

FieldBox::FieldBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    ControlLook::apply(this);
}

QStringList FieldBox::distinctTexts(const QStringList& values)
{
    QStringList texts;
    for (const QString& v : values) {
        QString text = v;
        while (text.endsWith(QChar(' ')))
            text.chop(1);   // texts are compared without their trailing blanks
        if (!text.trimmed().isEmpty() && !texts.contains(text))
            texts.append(text);
    }
    // Plain code-point order would put ё after я; the Russian collator sorts it where a reader
    // expects it.
    QCollator collator {QLocale(QLocale::Russian)};
    std::sort(texts.begin(), texts.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return texts;
}

void FieldBox::requery()
{
    // clear() empties the edit line too, so the typed text is saved before it.
    const QString kept = currentText();
    clear();
    if (m_alias.isEmpty() || m_fieldName.isEmpty())
        return;
    Table* table = WorkAreas::instance().table(m_alias);
    if (!table)
        return;
    // The scan moves the table's position, so the current record is noted first.
    const qint64 row = table->recNo();
    QStringList values;
    table->scan([&](const Table& t) {
        values.append(ToStr(t.field(m_fieldName)));
        return true;
    });
    if (row > 0)
        table->standOn(row);   // the window's current row stays where it was
    addItems(distinctTexts(values));
    setEditText(kept);
}

void FieldBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // The selection waits for the event loop, so a mouse click that brought the focus does not
    // undo it by placing the cursor.
    if (QLineEdit* edit = lineEdit())
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
}
