/*
 * Turns keys typed in a list cell into an incremental search of the list's table. A key press
 * extends the remembered text or starts it afresh, then search() looks the result up through an
 * index or by scanning a field. The longer text is kept only when a row was found, and the table
 * goes back to its former record otherwise.
 */
#include "ui/mygridtext.h"

#include "app/userinterface.h"
#include "engine/table.h"
#include "ui/mycolumn.h"
#include "ui/mygrid.h"

#include <QKeyEvent>
#include <QTime>

namespace {

MyGridText::Clock& searchClock()
{
    static MyGridText::Clock instance;
    return instance;
}

bool hasTag(Table& table, const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    // The name may be empty or belong to no index, so it is matched, ignoring case, against the
    // table's own tags.
    const QList<IndexDefinition> tags = table.database().tags(table.name());
    for (const IndexDefinition& tag : tags) {
        if (tag.tag.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void MyGridText::setClock(Clock value)
{
    searchClock() = std::move(value);
}

double MyGridText::now()
{
    if (searchClock())
        return searchClock()();
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

MyGridText::MyGridText(MyColumn* column) : QObject(column), m_column(column)
{
    setObjectName(QStringLiteral("Text"));
}

bool MyGridText::isSearchCharacter(QChar character)
{
    // The codes 32-126 and 192-255 of the Russian code page: Latin text and Cyrillic letters.
    const char16_t code = character.unicode();
    return (code >= 32 && code <= 126) || (code >= 0x0410 && code <= 0x044F) || code == 0x0401 || code == 0x0451;
}

void MyGridText::KeyPress(const QKeyEvent& event)
{
    KeyPress(event.key(), event.modifiers(), event.text());
}

void MyGridText::KeyPress(int keyCode, Qt::KeyboardModifiers modifiers, const QString& text)
{
    Q_UNUSED(keyCode);
    if (m_searchstyle < 1)
        return;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
    // Shift is allowed, for capitals. Ctrl, Alt or a key without a printable character ends the
    // current search text.
    if (!plain || text.size() != 1 || !isSearchCharacter(text.at(0))) {
        m_tag.clear();
        return;
    }
    const double time = now();
    // With a delay of 2, "a" at 10.0 and "b" at 11.5 search for "ab", while "b" at 12.5 searches
    // for "b" alone. A time below the last one means the clock passed midnight.
    if (time - m_timer > m_delay || time < m_timer)
        m_tag.clear();
    const QString candidate = m_tag + text;
    // After a miss the old text stays: "ab" found, "x" missed, then "c" searches for "abc".
    if (search(candidate))
        m_tag = candidate;
    m_timer = time;
}

bool MyGridText::search(const QString& candidate)
{
    MyGrid* grid = m_column->grid();
    Table* table = grid ? grid->table() : nullptr;
    if (!table)
        return false;
    const QString field = m_column->searchField();
    QString index = hasTag(*table, field) ? field : QString();
    if (index.isEmpty() && hasTag(*table, m_column->tag()))
        index = m_column->tag();
    if (index.isEmpty() && m_searchstyle == 1)
        m_column->setSearchStyle(2);   // for good: the column has nothing to seek in

    // A failed search may move the table, so its record number is kept for going back.
    const qint64 remembered = table->recNo();
    if (UserInterface* ui = UserInterface::current())
        ui->notify(QStringLiteral("Поиск :") + candidate);

    bool found = false;
    if (m_searchstyle == 1) {
        // The seek goes through an index of its own; the list keeps the order it shows.
        Table seeker(table->database(), table->name());
        found = seeker.setOrder(index) && seeker.seek(Value(candidate.toUpper()), Table::SeekMode::Prefix)
                && table->goTo(seeker.recNo());
    } else {
        // An unknown field gives a null schema and counts as not found.
        const FieldSchema* schema = table->schema().field(field);
        found = schema && table->locateText(schema->name(), candidate, m_searchstyle == 3);
    }
    if (found) {
        grid->syncToTable();
    } else if (remembered > 0 && table->recNo() != remembered) {
        table->goTo(remembered);
    }
    return found;
}
