/*
 * Lets the user pick one line from a list and answers its key. The constructor builds the whole
 * window and stores each key in its row; choose, reached by the done button or a double click,
 * reads the key back and accepts. Cancelling leaves m_selected at 0. Focus changes of the list
 * pass through eventFilter and go out as status texts.
 */
#include "ui/dialogs/chooserdialog.h"

#include "core/globals.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ChooserDialog::ChooserDialog(const QString& description, const QList<UserInterface::ChooserLine>& lines,
                             QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("who"));
    setWindowTitle(description);
    setModal(true);
    if (parent)
        setWindowIcon(parent->window()->windowIcon());

    auto* picture = new QLabel(this);
    // The file name is appended directly, so globals().images has to end with a separator. When
    // the file does not exist the label simply stays empty.
    const QString pictureFile = globals().images + QStringLiteral("Who.BMP");
    if (QFile::exists(pictureFile))
        picture->setPixmap(QPixmap(pictureFile));
    auto* prompt = new QLabel(promptText(description), this);
    prompt->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(prompt, 1);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    m_list->setObjectName(QStringLiteral("OleList"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("Доступные документы")});
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    // The selection stays visible when the list has no focus.
    QPalette palette = m_list->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, palette.brush(QPalette::Active, QPalette::Highlight));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     palette.brush(QPalette::Active, QPalette::HighlightedText));
    m_list->setPalette(palette);
    for (const UserInterface::ChooserLine& line : lines) {
        auto* item = new QTreeWidgetItem(m_list, {line.text});
        // The key travels with the row, so choose does not depend on the row's position.
        item->setData(0, Qt::UserRole, line.key);
    }
    // With the first row current and the done button the default, Enter can confirm at once.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Focus events go to the list and not to the dialog; the filter shows them here without a
    // subclass of QTreeWidget.
    m_list->installEventFilter(this);
    // The signal's item and column are dropped: the double click has already made that row
    // current, and choose reads the current row.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &ChooserDialog::choose);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* done = buttons->addButton(QStringLiteral("&Готово"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Отмена"), QDialogButtonBox::RejectRole);
    done->setObjectName(QStringLiteral("done"));
    cancel->setObjectName(QStringLiteral("cancel"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &ChooserDialog::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(separator);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    // Takes the larger value in each direction: a hint of 350 by 320 gives 380 by 320. The layout
    // must be complete by now, since the hint comes from it and the size is then fixed.
    resize(sizeHint().expandedTo(QSize(380, 300)));
    setFixedSize(size());
}

QString ChooserDialog::promptText(const QString& description)
{
    return QStringLiteral("Укажите документ для операции \"") + description
        + QStringLiteral("\" и нажмите кнопку \"Готово\" для подтверждения Вашего выбора.");
}

void ChooserDialog::choose()
{
    QTreeWidgetItem* item = m_list->currentItem();
    // Without a current row, as with an empty list, the window stays open and only cancelling ends
    // it.
    if (!item)
        return;
    m_selected = item->data(0, Qt::UserRole).toInt();
    accept();
}

bool ChooserDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::FocusIn)
        Q_EMIT statusText(QStringLiteral("Список доступных документов"));
    else if (watched == m_list && event->type() == QEvent::FocusOut)
        Q_EMIT statusText(QString());
    // The events are only watched: the base class decides the answer, so the list still handles
    // its own focus.
    return QDialog::eventFilter(watched, event);
}
