/*
 * Shows how far a running piece of work has come. The work reports fractions through setValue(),
 * which redraws the bar at once without waiting for the event loop. The cancel button only raises
 * a flag: the work must let events be processed and ask cancelled() itself, and nothing here
 * lowers the flag again. The window refuses to be closed, so its owner ends it by destroying it.
 */
#include "ui/dialogs/progressform.h"

#include "core/picture.h"
#include "ui/controls/controllook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

ProgressForm::ProgressForm(const Value& text, const Value& caption, bool cancelButton, QWidget* parent)
    : QWidget(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      m_label(new QLabel(this)), m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("progress"));
    setWindowTitle(caption.isText() ? caption.toText() : QStringLiteral("Состояние процесса"));
    setFixedSize(kWidth, kHeight);
    m_label->setFont(ControlLook::programFont());
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(10, 8, kWidth - 20, 56);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(10, 70, kWidth - 21, 20);
    setText(text.isText() ? text : Value(QStringLiteral("Процесс выполнения")));
    setCancelButton(cancelButton);
    // Done after the cancel button has settled the height: a screen centre of (959, 519) less the
    // window's own (149, 49) puts the corner at (810, 470).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::unique_ptr<ProgressForm> ProgressForm::progress(const Value& value, const Value& text, const Value& caption)
{
    // An empty text is passed on as null, so the constructor puts in its default wording; given
    // directly, it would leave the label blank.
    auto form = std::make_unique<ProgressForm>(text.isText() && !text.toText().isEmpty() ? text : Value(), caption);
    form->setValue(value.isNull() ? Value(0) : value);
    form->show();
    // Draws the window now, as the work that follows may not return to the event loop for some
    // time.
    form->repaint();
    return form;
}

QString ProgressForm::text() const { return m_label->text(); }

void ProgressForm::setText(const Value& text)
{
    m_label->setText(text.isText() ? text.toText() : Picture::defaultText(text));
}

void ProgressForm::setValue(const Value& value)
{
    if (!value.isNumeric())
        return;
    // 0.25 becomes 25; 1.2 becomes 120, above the maximum of 100, and the bar keeps its position
    // instead of being clamped.
    const Decimal percent = value.toDecimal() * Decimal::fromInt(100);
    if (percent < Decimal::fromInt(m_bar->minimum()) || percent > Decimal::fromInt(m_bar->maximum()))
        return;
    m_bar->setValue(int(percent.toInt64()));
    m_bar->repaint();
}

int ProgressForm::position() const { return m_bar->value(); }

void ProgressForm::setCancelButton(bool on)
{
    if (on == hasCancelButton())
        return;
    if (!on) {
        // The Esc shortcut is a child of the button and goes with it.
        delete m_cancelButton;
        m_cancelButton = nullptr;
        setFixedSize(kWidth, kHeight);
        return;
    }
    setFixedSize(kWidth, kHeight + 30);
    m_cancelButton = new QPushButton(ControlLook::hotKeyText(QStringLiteral("\\<Отмена")), this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_cancelButton->setFont(ControlLook::programFont());
    // Uses the size just enlarged: (300 - 80) / 2 = 110 across and 130 - 5 - 24 = 101 down, below
    // the bar, which ends at 90.
    m_cancelButton->setGeometry((width() - 80) / 2, height() - 5 - 24, 80, 24);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_cancel = true; });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), m_cancelButton);
    connect(esc, &QShortcut::activated, m_cancelButton, &QPushButton::click);
    // A child added to a window already on screen stays hidden until it is shown explicitly.
    m_cancelButton->show();
}

void ProgressForm::closeEvent(QCloseEvent* event)
{
    // The user cannot close it: the work that showed it drops it.
    event->ignore();
}
