/*
 * Keeps no state of its own: the printed text lives in a label found by name on the window's
 * background. surface() finds or creates that label, screen() appends a line to it and printed()
 * reads it back.
 */
#include "ui/shell/screenprint.h"

#include "core/valuetext.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>

QLabel* ScreenPrint::surface(QMainWindow* window)
{
    if (!window)
        return nullptr;
    QWidget* background = window->centralWidget() ? window->centralWidget() : window;
    // The viewport covers the MDI area, so the label has to be its child to be seen.
    if (auto* mdi = qobject_cast<QMdiArea*>(background))
        background = mdi->viewport();
    auto* label = background->findChild<QLabel*>(QStringLiteral("screenprint"), Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(background);
        label->setObjectName(QStringLiteral("screenprint"));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Put below its siblings, so that it does not cover list windows already open.
        label->lower();
    }
    // The size is fitted at each call: a background of 800 by 600 gives a label of 792 by 592.
    label->setGeometry(background->rect().adjusted(4, 4, -4, -4));
    return label;
}

QString ScreenPrint::screen(QMainWindow* window, const ValueList& values)
{
    QLabel* label = surface(window);
    if (!label)
        return QString();
    QStringList parts;
    for (int i = 0; i < values.size() && i < kMaxArguments; ++i)
        parts.append(ToStr(values[i]));
    QString text = label->text();
    if (!text.isEmpty())
        text += QChar('\n');
    label->setText(text + parts.join(QChar(' ')));
    label->show();
    return QString();
}

QString ScreenPrint::printed(QMainWindow* window)
{
    QLabel* label = surface(window);
    return label ? label->text() : QString();
}
