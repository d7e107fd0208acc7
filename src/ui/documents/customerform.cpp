/*
 * Builds the six customer pages and ties their controls to document fields by name. Each page
 * builder starts with addPage(), makes controls with text() or memo(), which bind and register
 * them, and places them with addRow(). m_firstFields holds one control per page in tab order, and
 * enterPage() uses it to place the focus. The blocked and owner boxes stand apart from the bound
 * fields: they write bits of the customer directly, and refresh() reads them back together with
 * the stop picture.
 */
#include "ui/documents/customerform.h"

#include "core/globals.h"
#include "trade/customer.h"
#include "ui/controls/codecombo.h"
#include "ui/controls/controllook.h"
#include "ui/controls/datebox.h"
#include "ui/controls/mycheck.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/myedit.h"
#include "ui/controls/myimage.h"
#include "ui/controls/mylabel.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

MyLabel* label(QWidget* parent, const QString& caption)
{
    auto* l = new MyLabel(parent);
    l->setText(caption);
    return l;
}

}   // namespace

CustomerForm::CustomerForm(QWidget* parent) : DocumentForm(parent)
{
    setObjectName(QStringLiteral("customer"));
    setWindowTitle(QStringLiteral("Данные клиента"));
}

// The order of the builders is the order of the tabs and of m_firstFields. The page signal is
// connected only after all pages exist, so adding tabs does not move the focus.
void CustomerForm::build()
{
    buildGeneral();
    buildBank();
    buildCertificate();
    buildContract();
    buildOther();
    buildDebts();
    // The stop picture stands outside the pages, at the left of the window's buttons.
    m_stop = new MyImage(this);
    m_stop->setObjectName(QStringLiteral("stop"));
    m_stop->setFixedSize(32, 32);
    m_stop->setPicture(QStringLiteral("controls/stop"));
    m_stop->setToolTip(QStringLiteral("Блокирован"));
    // The button row is taken to be the last item of the form's box layout. If either cast fails,
    // the picture stays a child of the window but is placed in no layout.
    if (auto* column = qobject_cast<QBoxLayout*>(layout()))
        if (auto* buttons = qobject_cast<QBoxLayout*>(column->itemAt(column->count() - 1)->layout()))
            buttons->insertWidget(0, m_stop);
    connect(pageFrame(), &QTabWidget::currentChanged, this, &CustomerForm::enterPage);
    // "Новый" starts the next customer on the first page.
    connect(cmdNew(), &QPushButton::clicked, this, [this] {
        pageFrame()->setCurrentIndex(0);
        // currentChanged is silent when the first page is already shown, so the focus is set by an
        // explicit call. Coming from another page, enterPage(0) simply runs twice.
        enterPage(0);
    });
    pageFrame()->setCurrentIndex(0);
    enterPage(0);
    resize(560, 400);
}

QGridLayout* CustomerForm::addPage(const QString& caption, const QString& heading)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* title = label(page, heading);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    pageFrame()->addTab(page, caption);
    // An empty slot for this page, filled by the first control placed on it. Exactly one is added
    // per tab, because enterPage() looks the control up by tab index.
    m_firstFields.append(nullptr);
    return grid;
}

// Makes a text box bound to the field and returns it without a parent; the caller must put it into
// a layout. The key is stored in lower case because fieldControl() lowers its argument too, so
// "Inn" and "inn" find the same box.
QWidget* CustomerForm::text(const QString& field, const QString& status)
{
    auto* box = new MyText;
    box->setObjectName(field);
    ControlLook::setStatusText(box, status);
    bind(box, field);
    m_fields.insert(field.toLower(), box);
    return box;
}

QWidget* CustomerForm::memo(const QString& field, const QString& status, int lines)
{
    auto* box = new MyEdit;
    box->setObjectName(field);
    ControlLook::setStatusText(box, status);
    const int line = box->fontMetrics().lineSpacing();
    // Room for the given number of text lines, the frame on both sides and 8 pixels over. With a
    // line spacing of 16 and a frame of 1, two lines give 2 * 16 + 2 * 1 + 8 = 42.
    box->setFixedHeight(lines * line + 2 * box->frameWidth() + 8);
    bind(box, field);
    m_fields.insert(field.toLower(), box);
    return box;
}

void CustomerForm::addRow(QGridLayout* grid, const QString& caption, QWidget* control)
{
    // rowCount() is the first free row: the heading takes row 0, so the first control goes to row
    // 1. A page sets its row stretch after the last row is added, since setting it on a new row
    // makes the grid longer.
    const int row = grid->rowCount();
    QLabel* l = label(grid->parentWidget(), caption);
    l->setBuddy(control);
    grid->addWidget(l, row, 0, Qt::AlignTop);
    grid->addWidget(control, row, 1);
    // Only the first control of the page is kept; later rows leave the slot alone.
    if (!m_firstFields.last())
        m_firstFields.last() = control;
}

void CustomerForm::buildGeneral()
{
    QGridLayout* grid = addPage(QStringLiteral("Общие"), QStringLiteral("Общие данные по клиенту"));
    addRow(grid, QStringLiteral("Наименование"), memo(QStringLiteral("name"), QString(), 2));
    addRow(grid, QStringLiteral("Кратко"), text(QStringLiteral("shortname"), QString()));
    addRow(grid, QStringLiteral("Адрес"), memo(QStringLiteral("address"), QString(), 2));
    addRow(grid, QStringLiteral("Телефон"), memo(QStringLiteral("Phones"), QStringLiteral("Телефон"), 2));
    auto* type = new CodeCombo(CodeCombo::Binding::Position, QString());
    type->setObjectName(QStringLiteral("type"));
    type->setFixedList(QStringLiteral("Организация,Предприниматель,Физическое лицо").split(QChar(',')));
    bind(type, QStringLiteral("type"));
    // This box comes from neither text() nor memo(), so it is bound and registered by hand.
    // Without the entry fieldControl() would return null for it.
    m_fields.insert(QStringLiteral("type"), type);
    addRow(grid, QStringLiteral("Тип"), type);
    addRow(grid, QStringLiteral("ИНН"), text(QStringLiteral("Inn"), QStringLiteral("ИНН")));
    grid->setRowStretch(grid->rowCount(), 1);
}

void CustomerForm::buildBank()
{
    QGridLayout* grid = addPage(QStringLiteral("Банк"), QStringLiteral("Банковские реквизиты"));
    addRow(grid, QStringLiteral("Банк"), memo(QStringLiteral("Bank"), QStringLiteral("Банк"), 2));
    addRow(grid, QStringLiteral("БИК"), text(QStringLiteral("Bic"), QStringLiteral("БИК")));
    addRow(grid, QStringLiteral("Расч. счет"), text(QStringLiteral("Calcaccnt"), QStringLiteral("Расч. счет")));
    addRow(grid, QStringLiteral("Корр. счет"), text(QStringLiteral("Bankaccnt"), QStringLiteral("Корр. счет")));
    addRow(grid, QStringLiteral("Директор"), memo(QStringLiteral("Director"), QStringLiteral("Директор"), 1));
    addRow(grid, QStringLiteral("Бухгалтер"), memo(QStringLiteral("Keeper"), QStringLiteral("Бухгалтер"), 1));
    addRow(grid, QStringLiteral("Кассир"), memo(QStringLiteral("Casher"), QStringLiteral("Кассир"), 1));
    grid->setRowStretch(grid->rowCount(), 1);
}

void CustomerForm::buildCertificate()
{
    QGridLayout* grid = addPage(QStringLiteral("Свидетельство"), QStringLiteral("Свидетельство и паспортные данные"));
    // One frame each: series, number and date on a line, "Выдано" below them.
    const auto frame = [this, grid](const QString& caption, const QString& prefix, const QString& status) {
        auto* box = new QGroupBox(caption, grid->parentWidget());
        auto* inner = new QGridLayout(box);
        const QString series = status.isEmpty() ? QStringLiteral("Серия") : status;
        const QString number = status.isEmpty() ? QStringLiteral("№") : status;
        const QString date = status.isEmpty() ? QStringLiteral("от") : status;
        QWidget* first = text(prefix + QStringLiteral("serial"), series);
        inner->addWidget(label(box, QStringLiteral("Серия")), 0, 0);
        inner->addWidget(first, 0, 1);
        inner->addWidget(label(box, QStringLiteral("№")), 0, 2);
        inner->addWidget(text(prefix + QStringLiteral("number"), number), 0, 3);
        inner->addWidget(label(box, QStringLiteral("от")), 0, 4);
        inner->addWidget(text(prefix + QStringLiteral("date"), date), 0, 5);
        inner->addWidget(label(box, QStringLiteral("Выдано")), 1, 0, Qt::AlignTop);
        inner->addWidget(memo(prefix + QStringLiteral("who"), QStringLiteral("Выдано"), 2), 1, 1, 1, 5);
        inner->setColumnStretch(1, 1);
        inner->setColumnStretch(3, 1);
        inner->setColumnStretch(5, 1);
        grid->addWidget(box, grid->rowCount(), 0, 1, 2);
        // The frames bypass addRow(), so the page's first field is noted here. The first call
        // stores S_serial, and the second finds the slot taken.
        if (!m_firstFields.last())
            m_firstFields.last() = first;
    };
    frame(QStringLiteral(" Свидетельство  "), QStringLiteral("S_"), QStringLiteral("Свидетельство"));
    frame(QStringLiteral("  Паспорт  "), QStringLiteral("P_"), QString());
    grid->setRowStretch(grid->rowCount(), 1);
}

void CustomerForm::buildContract()
{
    QGridLayout* grid = addPage(QStringLiteral("Договор"), QStringLiteral("Данные по договору с клиентом"));
    addRow(grid, QStringLiteral("Договор"), text(QStringLiteral("Dog_number"), QStringLiteral("Договор")));
    auto* date = new DateBox;
    date->setObjectName(QStringLiteral("Dog_date"));
    date->date()->setObjectName(QStringLiteral("Dog_date"));
    ControlLook::setStatusText(date->date(), QStringLiteral("дата"));
    // The bound control is the one inside the date box, so the status text, the binding and the
    // registered entry go to date(). The outer box is what stands in the grid.
    bind(date->date(), QStringLiteral("Dog_date"));
    m_fields.insert(QStringLiteral("dog_date"), date->date());
    addRow(grid, QStringLiteral("Дата составл."), date);
    // The firm keeps no list of agents: the box shows none and cannot be opened, and
    // whatever agent a customer already carries stays as it is.
    m_agent = new CodeCombo(CodeCombo::Binding::Position, QStringLiteral("Агент"));
    m_agent->setObjectName(QStringLiteral("Agentid"));
    m_agent->setEnabled(false);
    m_agent->setToolTip(QStringLiteral("Список агентов не ведется"));
    bind(m_agent, QStringLiteral("Agentid"));
    m_fields.insert(QStringLiteral("agentid"), m_agent);
    addRow(grid, QStringLiteral("Агент"), m_agent);
    auto* points =
        label(grid->parentWidget(),
              QStringLiteral("Можно определить несколько точек у клиента на которые осуществляется доставка товара"));
    points->setWordWrap(true);
    grid->addWidget(points, grid->rowCount(), 0, 1, 2);
    // Nor are delivery points kept: the button is there, disabled, and says why.
    m_points = new MyCmd(grid->parentWidget());
    m_points->setObjectName(QStringLiteral("cmdPoints"));
    m_points->setText(QStringLiteral("Точки ..."));
    m_points->setEnabled(false);
    m_points->setToolTip(QStringLiteral("Точки доставки пока не ведутся"));
    grid->addWidget(m_points, grid->rowCount(), 1, Qt::AlignLeft);
    grid->setRowStretch(grid->rowCount(), 1);
}

QCheckBox* CustomerForm::bitBox(const QString& caption, int bit)
{
    auto* box = new MyCheck;
    box->setText(caption);
    ControlLook::setStatusText(box, caption);
    // A tick sets the bit, its removal clears it; the refresh that follows shows the rest.
    connect(box, &QCheckBox::clicked, this, [this, bit](bool on) {
        commitEdits();
        if (auto* customer = qobject_cast<Customer*>(document()))
            customer->setBit(bit, on);
        refresh();
    });
    return box;
}

void CustomerForm::buildOther()
{
    QGridLayout* grid = addPage(QStringLiteral("Прочие"), QStringLiteral("Прочие данные клиента"));
    // The bit boxes are not entered in m_fields, so fieldControl() returns null for "blocked" and
    // "owner"; they are reached through blockedBox() and ownerBox().
    m_blocked = bitBox(QStringLiteral("Блокирован"), Customer::kBlockedBit);
    m_blocked->setObjectName(QStringLiteral("blocked"));
    m_owner = bitBox(QStringLiteral("Это владелец"), Customer::kOwnerBit);
    m_owner->setObjectName(QStringLiteral("owner"));
    grid->addWidget(m_blocked, 1, 0, 1, 2);
    grid->addWidget(m_owner, 2, 0, 1, 2);
    auto* warning =
        label(grid->parentWidget(), QStringLiteral("Будьте внимательны когда устанавливаете или снимаете эту отметку"));
    warning->setWordWrap(true);
    grid->addWidget(warning, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    // The boxes were put into the grid directly, without addRow(), so the page's first field is
    // named here.
    m_firstFields.last() = m_blocked;
}

void CustomerForm::buildDebts()
{
    QGridLayout* grid = addPage(QStringLiteral("Долги"), QStringLiteral("Данные по долгам клиента"));
    // The cast holds because text() creates a MyText and only returns it as a QWidget.
    auto* saldo = static_cast<MyText*>(text(QStringLiteral("saldo"), QStringLiteral("Долг")));
    // Blank when there is no debt.
    saldo->setPicture(QStringLiteral("@Z ") + globals().pic_summa);
    saldo->setAlignment(Qt::AlignRight);
    addRow(grid, QStringLiteral("Долг"), saldo);
    // addPage() gave the stretch to column 1. Moving it to the empty column 2 keeps the amount box
    // from spreading over the page.
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(grid->rowCount(), 1);
}

void CustomerForm::enterPage(int index)
{
    // Ctrl+Tab, or "Новый", and the clerk types into the page's first field straight away.
    if (QWidget* first = m_firstFields.value(index))
        first->setFocus(Qt::TabFocusReason);
}

void CustomerForm::refresh()
{
    // The pictures and bit boxes may not exist yet if a refresh comes before build(), hence the
    // null checks. m_blocked and m_owner are made together in buildOther(), so one check covers
    // both. The base refresh runs in every case, even when the document is not a customer.
    if (auto* customer = qobject_cast<Customer*>(document())) {
        const bool blocked = customer->bit(Customer::kBlockedBit);
        if (m_stop)
            m_stop->setVisible(blocked);
        if (m_blocked) {
            // Keeps both boxes silent while they are set from the document; their signals return
            // at the end of this block.
            const QSignalBlocker quietBlocked(m_blocked);
            const QSignalBlocker quietOwner(m_owner);
            m_blocked->setChecked(blocked);
            m_owner->setChecked(customer->bit(Customer::kOwnerBit));
        }
    }
    DocumentForm::refresh();
}
