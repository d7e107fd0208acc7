/*
 * Builds the window of a catalogue item and keeps its name, group and packing in step while they
 * are edited. The part methods each make one block of controls; build puts them together, sets the
 * tab order and fills the lists. The edit handlers commit what is typed, change the document and
 * then refresh the window from it. Each refresh with a document remembers the name of the group
 * shown, so that a later change of group knows which old group name to replace. The group itself
 * opens as a separate transient document, and closing its window rereads the group list.
 */
#include "ui/documents/itemform.h"

#include "core/globals.h"
#include "documents/document.h"
#include "trade/item.h"
#include "trade/itemname.h"
#include "trade/part.h"
#include "trade/pickerslookups.h"
#include "ui/controls/cmdlook.h"
#include "ui/controls/controllook.h"
#include "ui/controls/groupbox.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/mylabel.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"
#include "ui/controls/taxcalc.h"
#include "ui/controls/textcombo.h"
#include "ui/controls/tmgroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& caption, QWidget* buddy)
{
    auto* l = new MyLabel;
    l->setText(caption);
    l->setWordWrap(false);
    l->setBuddy(buddy);
    return l;
}

// Both names are used by build or its parts, by refresh and by the handlers; kName also finds the
// name box through box().
const QString kName = QStringLiteral("name");
const QString kGroup = QStringLiteral("groupid");

}   // namespace

ItemForm::ItemForm(QWidget* parent) : DocumentForm(parent)
{
    setObjectName(QStringLiteral("item"));
    setWindowTitle(QString::fromUtf8(Item::kTitle));
}

// The field name serves twice: as the object name that box() searches for and as the binding to
// the document. The box is made without a parent, so the caller has to put it in a layout, which
// hands it to the page.
MyText* ItemForm::addBox(const QString& field, const QString& status, const QString& picture)
{
    auto* box = new MyText;
    box->setObjectName(field);
    ControlLook::setStatusText(box, status);
    if (!picture.isEmpty())
        box->setPicture(picture);
    bind(box, field);
    m_boxes.append(box);
    return box;
}

// Case does not matter: "minprice" finds the box made as "Minprice". Null when no box has that
// name, which includes every call before build.
MyText* ItemForm::box(const QString& field) const
{
    for (MyText* b : m_boxes)
        if (b->objectName().compare(field, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

QWidget* ItemForm::pricesPart()
{
    auto* part = new QWidget;
    auto* grid = new QGridLayout(part);
    grid->setContentsMargins(0, 0, 0, 0);
    // Zero prices show blank: an item without a third price has an empty box there.
    const QString money = QStringLiteral("@Z ") + globals().pic_summa;
    // Price1 to Price5 fill rows 0 to 4, so the minimum price goes in row 5 and the empty row 6
    // takes the spare height. Another price would have to move both.
    for (int n = 1; n <= 5; ++n) {
        MyText* price = addBox(QStringLiteral("Price%1").arg(n), QStringLiteral("Цена"), money);
        grid->addWidget(label(QStringLiteral("Цена %1").arg(n), price), n - 1, 0);
        grid->addWidget(price, n - 1, 1);
    }
    MyText* least = addBox(QStringLiteral("Minprice"), QStringLiteral("Минимальная цена"), money);
    grid->addWidget(label(QStringLiteral("Мин. цена"), least), 5, 0);
    grid->addWidget(least, 5, 1);
    grid->setRowStretch(6, 1);
    return part;
}

QWidget* ItemForm::taxesPart()
{
    auto* frame = new QGroupBox(QStringLiteral("  Налоги  "));
    auto* grid = new QGridLayout(frame);
    // The rates use the percent picture alone, without the blank-zero prefix that prices and
    // amounts get.
    const QString percent = globals().pic_percent;
    MyText* nds = addBox(QStringLiteral("Nds"), QStringLiteral("Ставка НДС"), percent);
    MyText* tax = addBox(QStringLiteral("Tax"), QStringLiteral("Ставка НСП"), percent);
    m_tax = new TaxCalc;
    bind(m_tax, QStringLiteral("taxcalc"));
    grid->addWidget(label(QStringLiteral("Ставка НДС"), nds), 0, 0);
    grid->addWidget(nds, 0, 1);
    grid->addWidget(label(QStringLiteral("Ставка НСП"), tax), 1, 0);
    grid->addWidget(tax, 1, 1);
    grid->addWidget(label(QStringLiteral("Вариант"), m_tax), 2, 0);
    grid->addWidget(m_tax, 2, 1);
    return frame;
}

QWidget* ItemForm::packingPart()
{
    auto* frame = new QGroupBox(QStringLiteral("  Фасовка  "));
    auto* grid = new QGridLayout(frame);
    const QString amount = QStringLiteral("@Z ") + globals().pic_amount;
    MyText* pack = addBox(QStringLiteral("pack"), QStringLiteral("Количество единиц товара в упаковке"), amount);
    MyText* inBox = addBox(QStringLiteral("box"), QStringLiteral("Количество единиц товара в коробке"), amount);
    MyText* packing = addBox(QStringLiteral("packing"), QStringLiteral("Пример сформированной фасовки"));
    // The formula is built from the two numbers; Tab passes it by.
    packing->setFocusPolicy(Qt::ClickFocus);
    // Only the two numbers carry the hook. A formula typed by hand in the packing box does not
    // start a rebuild, but a later change to either number runs the document's Packing again.
    for (MyText* number : {pack, inBox})
        number->setChangeHook([this](MyText*) {
            packingChanged();
            return true;
        });
    grid->addWidget(label(QStringLiteral("В упаковке"), pack), 0, 0);
    grid->addWidget(pack, 0, 1);
    grid->addWidget(label(QStringLiteral("В коробке"), inBox), 1, 0);
    grid->addWidget(inBox, 1, 1);
    grid->addWidget(label(QStringLiteral("Фасовка"), packing), 2, 0);
    grid->addWidget(packing, 2, 1);
    return frame;
}

QLayout* ItemForm::groupsPart()
{
    auto* grid = new QGridLayout;
    m_group = new GroupBox;
    bind(m_group, kGroup);
    // A new group may also change the item's name, so the choice needs this handler besides the
    // binding to the group field.
    connect(m_group, &CodeCombo::valueChanged, this, &ItemForm::groupChosen);
    m_groupLook = new CmdLook;
    m_groupLook->setObjectName(QStringLiteral("cmdGroup"));
    ControlLook::setStatusText(m_groupLook, QStringLiteral("Открыть группу товара"));
    connect(m_groupLook, &QToolButton::clicked, this, &ItemForm::lookGroup);
    grid->addWidget(label(QStringLiteral("Группа"), m_group), 0, 0);
    grid->addWidget(m_group, 0, 1);
    grid->addWidget(m_groupLook, 0, 2);

    m_producer = new TmGroup;
    bind(m_producer, QStringLiteral("TradeID"));
    // The producer groups are rows of the lookup table, which no window edits yet.
    m_producerLook = new CmdLook;
    m_producerLook->setObjectName(QStringLiteral("cmdProducer"));
    m_producerLook->setEnabled(false);
    m_producerLook->setToolTip(QStringLiteral("Справочник групп товаропроизводителей в программе не правится"));
    grid->addWidget(label(QStringLiteral("Товарная группа"), m_producer), 1, 0);
    grid->addWidget(m_producer, 1, 1);
    grid->addWidget(m_producerLook, 1, 2);
    grid->setColumnStretch(1, 1);
    return grid;
}

void ItemForm::build()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* head = new QGridLayout;
    MyText* name = addBox(kName, QStringLiteral("Наименование товара"));
    m_unit = new TextCombo(QStringLiteral("Единица измерения единицы товара"));
    m_unit->setObjectName(QStringLiteral("unit"));
    bind(m_unit, QStringLiteral("unit"));
    head->addWidget(label(QStringLiteral("Наименование"), name), 0, 0);
    head->addWidget(name, 0, 1, 1, 2);
    head->addWidget(label(QStringLiteral("Ед.изм"), m_unit), 1, 0);
    head->addWidget(m_unit, 1, 1);
    head->setColumnStretch(2, 1);
    layout->addLayout(head);

    auto* middle = new QHBoxLayout;
    middle->addWidget(pricesPart());
    auto* frames = new QVBoxLayout;
    frames->addWidget(taxesPart());
    frames->addWidget(packingPart());
    middle->addLayout(frames, 1);
    layout->addLayout(middle);
    layout->addLayout(groupsPart());

    auto* checks = new QHBoxLayout;
    m_join = new QCheckBox(QStringLiteral("Объединять название группы и товара"));
    m_join->setObjectName(QStringLiteral("join"));
    ControlLook::setStatusText(m_join, QStringLiteral("Название группы стоит в начале названия товара"));
    // Uses clicked, not toggled: Qt does not send clicked for setChecked, so refresh can set the
    // tick without running joinToggled and rewriting the name.
    connect(m_join, &QCheckBox::clicked, this, &ItemForm::joinToggled);
    m_note = new QCheckBox(QStringLiteral("Примечание"));
    m_note->setObjectName(QStringLiteral("note"));
    ControlLook::setStatusText(m_note, QStringLiteral("Записать примечание к товару"));
    // The box opens the note dialog; the refresh after it ticks the box by the note itself.
    connect(m_note, &QCheckBox::clicked, this, [this] { editNote(); });
    checks->addWidget(m_join);
    checks->addStretch(1);
    checks->addWidget(m_note);
    layout->addLayout(checks);
    layout->addStretch(1);

    pageFrame()->addTab(page, QString::fromUtf8(Item::kTitle));
    pageFrame()->tabBar()->hide();
    // With its tabs hidden the page frame cannot take the focus: Tab past "Выход" comes
    // back to the first field instead of stopping there.
    pageFrame()->setFocusPolicy(Qt::NoFocus);
    // Has to come after addTab and after all the parts are made: it uses their pointers, and Qt
    // links tab order only between widgets of the same window.
    setTabOrder();
    m_unit->setOffered(PickersLookups::units());
    m_group->Requery();
    m_producer->Requery();
    name->setFocus();
    resize(560, 460);
}

void ItemForm::setTabOrder()
{
    // Tab walks the fields as they are read, top to bottom, then the window's buttons.
    QList<QWidget*> order {box(kName), m_unit};
    for (const char* field : {"Price1", "Price2", "Price3", "Price4", "Price5", "Minprice", "Nds", "Tax"})
        order << box(QString::fromLatin1(field));
    // Two controls are left out of the chain: the packing box, which takes focus by click only,
    // and the producer look button, which is disabled.
    order << m_tax << box(QStringLiteral("pack")) << box(QStringLiteral("box")) << m_group << m_groupLook << m_producer
          << m_join << m_note;
    order << cmdSave() << cmdNew() << cmdCancel();
    // Qt takes the order in pairs, so each widget is linked to the one before it; the 21 widgets
    // here make 20 links. A null entry would break the chain, so every name above must match a box
    // made in build.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void ItemForm::refresh()
{
    // The base form refreshes even without a document; only the states worked out below need one.
    DocumentForm::refresh();
    Document* doc = document();
    if (!doc)
        return;
    const QString name = doc->field(kName).toText();
    // Taken anew on each refresh and used by groupChosen as the old group name, so it must not be
    // updated before that handler has rewritten the item's name.
    m_shownGroup = groupName(doc->field(kGroup));
    // The tick is bound to no field: it is worked out from the name and the group, and so follows
    // a name edited by hand once the window refreshes.
    m_join->setChecked(ItemName::carriesGroup(name, m_shownGroup));
    // A note of nothing but spaces counts as no note.
    m_note->setChecked(!doc->field(QStringLiteral("note")).toText().trimmed().isEmpty());
}

// The commit comes first so that Packing works from the number just typed; the refresh then shows
// the formula it left in the document.
void ItemForm::packingChanged()
{
    commitEdits();
    if (auto* item = qobject_cast<Item*>(document()))
        item->Packing();
    refresh();
}

// Looks the name up in the group box's own entries, so the answer is only as fresh as its last
// Requery. The code is trimmed before comparing: " 12 " finds the entry with key "12". An empty or
// unknown code gives an empty string, and an entry with a blank key never matches an empty code.
QString ItemForm::groupName(const Value& groupid) const
{
    const QString key = groupid.toText().trimmed();
    for (const PickersEntry& entry : m_group->entries())
        if (!key.isEmpty() && entry.key == key)
            return entry.text;
    return QString();
}

void ItemForm::groupChosen()
{
    // The box has written the new group; a name that carried the old group's name takes
    // the new one's.
    Document* doc = document();
    if (!doc)
        return;
    commitEdits();
    const QString to = groupName(doc->field(kGroup));
    // At this point the document holds the new group while m_shownGroup still holds the old one.
    // Moving "Tea Green" from "Tea" to "Coffee" passes that name, "Tea" and "Coffee" to regrouped.
    // With the box unticked the name is left alone.
    if (m_join->isChecked())
        doc->setField(kName, Value(ItemName::regrouped(doc->field(kName).toText(), m_shownGroup, to)));
    refresh();
}

void ItemForm::joinToggled(bool join)
{
    Document* doc = document();
    if (!doc)
        return;
    commitEdits();
    const QString name = doc->field(kName).toText();
    const QString group = groupName(doc->field(kGroup));
    doc->setField(kName, Value(join ? ItemName::joined(name, group) : ItemName::parted(name, group)));
    // Sets the tick again from the resulting name, so the box shows what the name really carries
    // and not merely what was clicked.
    refresh();
}

void ItemForm::lookGroup()
{
    Document* item = document();
    // One group window at a time: while a group document is still open, another click does
    // nothing.
    if (!item || m_openGroup)
        return;
    commitEdits();
    Part* group = BaseClass::make<Part>();
    if (!group)
        return;
    // The group's work area is the program's: it stays open when this document goes.
    group->closealiasondestroy = false;
    group->setTransient(true);
    m_openGroup = group;
    const Value groupid = item->field(kGroup);
    // A code missing from the group list is treated like no group at all: the window then starts a
    // new group instead of opening one.
    const bool known = !groupName(groupid).isEmpty();
    if (known)
        group->Open(Value(groupid.toText().trimmed()));
    else
        group->New();
    QObject* window = group->form();
    // Without a window there will be no destroyed signal to clean up, so the group is deleted
    // here. The guarded pointer clears itself with it, and the next click can try again.
    if (!window) {
        delete group;
        groupWindowClosed();
        return;
    }
    // With this form as the context, Qt drops the connection if the item window goes first, so the
    // handler never runs on a dead form. The group is released with deleteLater because the signal
    // comes from inside the window's destructor, when the group's own code may still be running.
    connect(window, &QObject::destroyed, this, [this] {
        if (m_openGroup)
            m_openGroup->deleteLater();
        groupWindowClosed();
    });
}

void ItemForm::groupWindowClosed()
{
    // A group written in that window is offered now; the item keeps its own group.
    m_group->Requery();
    refresh();
}
