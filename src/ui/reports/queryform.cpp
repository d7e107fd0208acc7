/*
 * Holds the report parameters in controls and converts them to and from a QueryParameters. The
 * constructor creates all blocks and hides those the layout leaves out, so the other methods can
 * use any block without a null test. A click on a block's box runs checked(), which goes on to
 * lookup(); that asks a picker and stores the key in the block, where values() finds it.
 * setValues() sets the same state from code without opening a picker. A key not chosen is a run of
 * blanks, and a period without an end is Report::farEnd().
 */
#include "ui/reports/queryform.h"

#include "app/workareas.h"
#include "engine/database.h"
#include "engine/sql.h"
#include "reports/report.h"
#include "trade/pickers.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/controlpictures.h"
#include "ui/controls/mytext.h"
#include "ui/controls/widgethelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stands for "no key chosen". Tests on keys go through trimmed(), so an empty string and these ten
// blanks count the same, while callers of values() get the blanks.
const QString kBlank = QString(10, QChar(' '));

QString keyOrBlank(const QString& value) { return value.trimmed().isEmpty() ? kBlank : value; }

MyText* dateBox(QWidget* parent, const QString& status)
{
    auto* box = new MyText(parent);
    box->setValue(Value::emptyDate());
    box->setStatusTip(status);
    box->setToolTip(status);
    box->setMaximumWidth(100);
    return box;
}

}   // namespace

QueryForm::QueryForm(const QueryLayout& layout, QWidget* parent) : DialogForm(parent), m_layout(layout)
{
    setObjectName(QStringLiteral("QueryForm"));
    setWindowTitle(QStringLiteral("Формирование отчета"));
    auto* column = new QVBoxLayout(container());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(container());
    picture->setPixmap(ControlPictures::pixmap(QStringLiteral("dialogs/query"), QSize(32, 32)));
    m_text = new QLabel(QStringLiteral("Параметры формирования запроса"), container());
    m_text->setWordWrap(true);
    top->addWidget(picture);
    top->addWidget(m_text, 1);
    column->addLayout(top);

    m_ownerFrame = new QWidget(container());
    auto* ownerRow = new QHBoxLayout(m_ownerFrame);
    ownerRow->setContentsMargins(0, 0, 0, 0);
    m_ownerCheck = new QCheckBox(QStringLiteral("Владелец"), m_ownerFrame);
    m_ownerCheck->setStatusTip(QStringLiteral("Выбрать владельца из списка или нет"));
    m_owner = new CboOwner(m_ownerFrame);
    m_owner->Requery();
    if (m_owner->count() > 0)
        m_owner->setCurrentIndex(0);
    m_owner->setEnabled(false);
    m_ownerCheck->setMinimumWidth(90);
    ownerRow->addWidget(m_ownerCheck);
    ownerRow->addWidget(m_owner, 1);
    // toggled also fires when setChecked() is called from code, so the list follows its box in
    // either case.
    connect(m_ownerCheck, &QCheckBox::toggled, m_owner, &QWidget::setEnabled);
    column->addWidget(m_ownerFrame);
    m_ownerFrame->setVisible(layout.owner);

    const bool shown[3] = {layout.customer, layout.group, layout.item};
    const QString captions[3] = {QStringLiteral("Клиент"), QStringLiteral("Группа"), QStringLiteral("Товар")};
    // Kind doubles as an index: Customer 0, Group 1, Item 2. The two arrays above, m_blocks and
    // the tables in nameOf() follow this order, so a change to the enum must be made in all of
    // them.
    for (int kind = Customer; kind <= Item; ++kind) {
        QWidget* frame = makeBlock(Kind(kind), captions[kind]);
        column->addWidget(frame);
        // A hidden block still exists with its controls; values() asks isHidden(), which reports
        // this explicit hiding even while the dialog itself is not on screen.
        frame->setVisible(shown[kind]);
    }

    auto* period = new QHBoxLayout;
    m_from = dateBox(container(), QStringLiteral("Начало периода формирования данных"));
    m_to = dateBox(container(), QStringLiteral("Конец периода формирования данных"));
    period->addWidget(new QLabel(QStringLiteral("За период с"), container()));
    period->addWidget(m_from);
    period->addWidget(new QLabel(QStringLiteral("по"), container()));
    period->addWidget(m_to);
    m_note = new QLabel(layout.periodNote, container());
    m_note->setWordWrap(true);
    m_note->setVisible(!layout.periodNote.isEmpty());
    period->addWidget(m_note, 1);
    column->addLayout(period);
    column->addStretch(1);
    // The buttons go below the blocks: room for them under what the blocks need.
    resize(460, container()->sizeHint().height() + 70);
    WidgetHelpers::Aspect(this);
}

QWidget* QueryForm::makeBlock(Kind kind, const QString& caption)
{
    Block& b = m_blocks[kind];
    b.frame = new QWidget(container());
    auto* row = new QHBoxLayout(b.frame);
    row->setContentsMargins(0, 0, 0, 0);
    b.check = new QCheckBox(caption, b.frame);
    b.check->setStatusTip(QStringLiteral("Выбирать данных параметра из списка или нет"));
    b.check->setMinimumWidth(90);
    b.name = new MyText(b.frame);
    b.name->setReadOnly(true);
    b.name->setStatusTip(QStringLiteral("Данные по выбранному параметру"));
    b.look = new QToolButton(b.frame);
    b.look->setText(QStringLiteral("..."));
    b.look->setEnabled(false);
    b.value = kBlank;
    row->addWidget(b.check);
    row->addWidget(b.name, 1);
    row->addWidget(b.look);
    // clicked comes only from the user. With toggled, the setChecked() calls in setBlockValue()
    // and checked() would run this handler too and open a picker while values are being filled in.
    connect(b.check, &QCheckBox::clicked, this, [this, kind](bool on) { checked(kind, on); });
    connect(b.look, &QToolButton::clicked, this, [this, kind] { lookup(kind); });
    return b.frame;
}

void QueryForm::setText(const QString& text)
{
    m_text->setText(text.isEmpty() ? QStringLiteral("Параметры формирования запроса") : text);
}

void QueryForm::setValues(const QueryParameters& values)
{
    m_from->setValue(values.datemin.isValid() ? Value(values.datemin) : Value::emptyDate());
    // The far end and an invalid date both show as an empty box, and values() turns an empty box
    // back into the far end, so an open period survives the round trip.
    const bool endless = !values.datemax.isValid() || values.datemax == Report::farEnd();
    m_to->setValue(endless ? Value::emptyDate() : Value(values.datemax));
    setOwnerValue(values.ownerid);
    setBlockValue(Customer, values.custid);
    setBlockValue(Group, values.groupid);
    setBlockValue(Item, values.itemid);
}

QueryParameters QueryForm::values() const
{
    // A hidden block counts as off even when setValues() has checked its box, so a key for a block
    // the user cannot see never reaches the report.
    const auto read = [](const Block& b) { return !b.frame->isHidden() && b.check->isChecked() ? b.value : kBlank; };
    QueryParameters p;
    p.datemin = m_from->value().toDate();
    p.datemax = m_to->value().toDate();
    if (!p.datemax.isValid())
        p.datemax = Report::farEnd();
    p.ownerid = !m_ownerFrame->isHidden() && m_ownerCheck->isChecked() ? m_owner->value().toText() : kBlank;
    p.custid = read(m_blocks[Customer]);
    p.groupid = read(m_blocks[Group]);
    p.itemid = read(m_blocks[Item]);
    return p;
}

// A blank value switches the owner off but leaves the list's current entry as it was; values()
// ignores that entry while the box is unchecked.
void QueryForm::setOwnerValue(const QString& value)
{
    const bool chosen = !value.trimmed().isEmpty();
    m_ownerCheck->setChecked(chosen);
    m_owner->setEnabled(chosen);
    if (chosen)
        m_owner->setValue(Value(value));
}

// Sets key, name, box and button together so that they agree. A key whose name is not found is
// still kept, with the name box left empty.
void QueryForm::setBlockValue(Kind kind, const QString& value)
{
    Block& b = m_blocks[kind];
    b.value = keyOrBlank(value);
    const bool chosen = !value.trimmed().isEmpty();
    b.name->setText(chosen ? nameOf(kind, value) : QString());
    b.check->setChecked(chosen);
    b.look->setEnabled(chosen);
}

// Switching off forgets the key and name, so switching on again starts from blanks. That is why a
// blank value after lookup() below means the picker gave nothing.
void QueryForm::checked(Kind kind, bool on)
{
    Block& b = m_blocks[kind];
    b.look->setEnabled(on);
    if (!on) {
        b.value = kBlank;
        b.name->clear();
        return;
    }
    lookup(kind);
    // Nothing chosen: the block stays off, as a value would have left it.
    if (b.value.trimmed().isEmpty()) {
        // This does not come back into checked(), since setChecked() emits no clicked signal.
        b.check->setChecked(false);
        b.look->setEnabled(false);
    }
}

// Opens the picker on the block's present key and replaces the key only when a new one is given; a
// blank result leaves key and name alone. The box is not touched, so a key set here counts in
// values() only while the box is checked.
void QueryForm::lookup(Kind kind)
{
    Block& b = m_blocks[kind];
    // Starting from the present key matters for the customer: when getcust() returns false, the
    // old key stays and only its name is read again.
    QString chosen = b.value;
    if (kind == Customer) {
        Value custid(b.value);
        Value name;
        if (Pickers::getcust(custid, name))
            chosen = custid.toText();
    } else if (kind == Group) {
        chosen = Pickers::getgroup(Value(b.value)).toText();
    } else {
        // The item picker also receives the group block's key, which is blank when no group is
        // chosen.
        chosen = Pickers::getitem(Value(b.value), Value(m_blocks[Group].value)).toText();
    }
    if (chosen.trimmed().isEmpty())
        return;
    b.value = chosen;
    b.name->setText(nameOf(kind, chosen));
}

// Finds the display name for a key; empty without a database, for a blank key or when no row
// matches. Rows marked deleted are passed over, and among several with the same key the lowest
// _recno wins.
QString QueryForm::nameOf(Kind kind, const QString& key)
{
    Database* db = WorkAreas::instance().database();
    if (!db || key.trimmed().isEmpty())
        return {};
    const char* tables[3] = {"Customer", "Part", "Item"};
    const char* keys[3] = {"custid", "groupid", "itemid"};
    const std::optional<QVariantList> row =
        db->firstRow(Sql::format("SELECT t.%1 FROM %2 t WHERE t.%3 = %4 AND t.%5 = 0 ORDER BY t.%6 LIMIT 1",
                                 {Sql::id(QStringLiteral("name")), Sql::id(QString::fromLatin1(tables[kind])),
                                  Sql::id(QString::fromLatin1(keys[kind])), Sql::text(key.trimmed()),
                                  Sql::id(QStringLiteral("_deleted")), Sql::id(QStringLiteral("_recno"))}));
    return row && !row->isEmpty() ? row->first().toString().trimmed() : QString();
}
