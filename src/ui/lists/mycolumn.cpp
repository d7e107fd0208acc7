/*
 * Ties one grid column's definition to its header and cell box, and works out which field the
 * column searches, which it writes to and whether it can be edited. The search style is kept in
 * the cell box alone. The editing checks ask the grid and its table on each call, so they follow
 * later changes there.
 */
#include "ui/lists/mycolumn.h"

#include "engine/table.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/mygridtext.h"
#include "ui/lists/myheader.h"

MyColumn::MyColumn(MyGrid* grid, int index, int section, const ListColumnDefinition& definition)
    : QObject(grid), m_grid(grid), m_header(nullptr), m_text(nullptr), m_index(index), m_section(section),
      m_controlsource(definition.source), m_inputmask(definition.picture), m_tag(definition.sortTag),
      m_fieldname(definition.searchField)
{
    setObjectName(QStringLiteral("Column%1").arg(index));
    m_header = new MyHeader(this);
    m_text = new MyGridText(this);
    // Needs the cell box made just above, since the column keeps no search style of its own.
    m_text->setSearchStyle(definition.searchStyle);
    // A tag named exactly like the field wins over the one given.
    if (Table* table = grid->table(); table && !definition.source.trimmed().isEmpty()) {
        for (const IndexDefinition& tag : table->database().tags(table->name())) {
            if (tag.tag.compare(definition.source.trimmed(), Qt::CaseInsensitive) == 0)
                m_tag = definition.source.trimmed();
        }
    }
}

int MyColumn::searchstyle() const { return m_text->searchstyle(); }

void MyColumn::setSearchStyle(int style) { m_text->setSearchStyle(style); }

QString MyColumn::searchField() const
{
    // With no field name and the source "( Name )", the outer parentheses and the blanks go,
    // leaving "Name".
    QString field = m_fieldname.trimmed().isEmpty() ? m_controlsource.trimmed() : m_fieldname.trimmed();
    if (field.startsWith(QLatin1Char('(')) && field.endsWith(QLatin1Char(')')))
        field = field.mid(1, field.size() - 2).trimmed();
    return field;
}

QString MyColumn::boundField() const
{
    const Table* table = m_grid->table();
    const FieldSchema* field = table ? table->schema().field(m_controlsource.trimmed()) : nullptr;
    // A logical field wants a check box, not typed text.
    if (!field || field->type() == FieldSchema::Type::Logical)
        return QString();
    // The schema's spelling of the name is returned, not the one typed in the source.
    return field->name();
}

bool MyColumn::isEditable() const
{
    return !m_grid->readonly() && m_grid->allowcellselection() && m_enabled && !boundField().isEmpty();
}

// Sends the column's number, which starts at 1 and is what gridColumn() takes, not its section in
// the model.
void MyColumn::RightClick() { Q_EMIT m_grid->rightClicked(m_index); }
