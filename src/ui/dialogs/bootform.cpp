/*
 * Shows the data folders held by BootList and lets the user add, rename or choose one. Rows are
 * created in the order of m_lines.lines(), so a row's position is also the index passed to rename
 * and choose; requery rebuilds both together to keep that true. A choice ends in finish, which
 * stores the folder and accepts, and run hands it back.
 */
#include "ui/dialogs/bootform.h"

#include "app/filehelpers.h"
#include "app/userinterface.h"
#include "ui/controls/cmdcancel.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/controllook.h"
#include "ui/controls/controlpictures.h"
#include "ui/controls/listviewcontrol.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/mylabel.h"
#include "ui/controls/mytext.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QScrollBar>

namespace {

const QString kTitle = QStringLiteral("Выбор варианта загрузки данных");
const QString kChoiceStatus = QStringLiteral("Выбор места расположения данных");

}   // namespace

BootForm::BootForm(QWidget* parent)
    : QDialog(parent), m_lines(UserInterface::current(), kTitle), m_list(new ListViewControl(this)),
      m_folder(new MyText(this))
{
    setObjectName(QStringLiteral("Boot"));
    setWindowTitle(kTitle);
    // With CustomizeWindowHint set, Qt shows only the decorations asked for, so the title and the
    // close button are requested by name.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    if (QWidget* main = parent ? parent->window() : nullptr)
        setWindowIcon(main->windowIcon());
    // getText answers a null string when the user cancels; what that means for the line is left to
    // BootList.
    m_ask = [this](const QString& prompt, const QString& offer) {
        return QInputDialog::getText(this, windowTitle(), prompt, QLineEdit::Normal, offer);
    };
    auto* picture = new QLabel(this);
    picture->setPixmap(ControlPictures::pixmap(QStringLiteral("dialogs/diskette"), QSize(32, 32)));
    auto* text = new MyLabel(this);
    text->setWordWrap(true);
    text->setText(QStringLiteral("Укажите вариант загрузки данных или укажите папку с данными"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Наименование"), QStringLiteral("Расположение")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(false);
    // The folder column stays hidden; the read-only box below the list shows the folder of the
    // current row instead.
    m_list->setColumnHidden(1, true);
    m_folder->setReadOnly(true);
    auto* add = new MyCmd(this);
    add->setText(QStringLiteral("&Указать"));
    auto* rename = new MyCmd(this);
    rename->setText(QStringLiteral("&Название"));
    for (MyCmd* button : {add, rename})
        ControlLook::setStatusText(button, kChoiceStatus);
    auto* ok = new CmdOk(this);
    auto* cancel = new CmdCancel(this);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { showFolder(); });
    connect(add, &QPushButton::clicked, this, [this] { addFolder(); });
    connect(rename, &QPushButton::clicked, this, [this] { renameLine(); });
    connect(ok, &QPushButton::clicked, this, [this] { finish(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0);
    layout->addWidget(text, 0, 1, 1, 3);
    layout->addWidget(m_list, 1, 0, 1, 4);
    layout->addWidget(m_folder, 2, 0, 1, 4);
    layout->addWidget(add, 3, 0);
    layout->addWidget(rename, 3, 1);
    layout->addWidget(ok, 3, 2);
    layout->addWidget(cancel, 3, 3);
    resize(420, 320);
    // Comes last, because it fills the finished list, and selecting the first row relies on the
    // connection made above.
    requery();
}

QString BootForm::run()
{
    // Cleared first, so that cancelling a second run does not answer the folder of the one before.
    m_location.clear();
    exec();
    return m_location;
}

void BootForm::requery()
{
    m_lines.requery();
    m_list->clear();
    const QColor hidden = palette().color(QPalette::Window);
    for (const BootList::Line& line : m_lines.lines()) {
        auto* item = new QTreeWidgetItem(m_list, {line.name, line.folder});
        // An unavailable line is painted in the background colour: it cannot be read.
        if (!line.available) {
            item->setForeground(0, hidden);
            item->setForeground(1, hidden);
        }
    }
    // Leaves room for the vertical scroll bar: a viewport of 400 and a bar of 16 give a column of
    // 384.
    m_list->setColumnWidth(0, m_list->viewport()->width() - m_list->verticalScrollBar()->sizeHint().width());
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // With an empty list no row becomes current, so the folder box has to be brought up to date
    // here.
    showFolder();
}

int BootForm::currentIndex() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    // -1 stands for no current row; rename and choose receive it unchanged.
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void BootForm::showFolder()
{
    const int index = currentIndex();
    m_folder->setValue(Value(index >= 0 ? m_lines.lines().value(index).folder : QString()));
}

void BootForm::addFolder()
{
    const QString folder = FileHelpers::GetFolder(QString(), QStringLiteral("Располжение данных"));
    // The rows are rebuilt only when add answers true; otherwise the list and its selection stay
    // as they were.
    if (m_lines.add(folder, m_ask))
        requery();
}

void BootForm::renameLine()
{
    const int index = currentIndex();
    if (m_lines.rename(index, m_ask))
        requery();
}

void BootForm::finish()
{
    // An empty answer from choose keeps the window open with nothing stored, so the user can pick
    // another line or cancel.
    const QString folder = m_lines.choose(currentIndex());
    if (folder.isEmpty())
        return;
    m_location = folder;
    accept();
}
