/*
 * Repaints the surrounding grid after a user's click: the handler climbs the parent chain to the
 * nearest item view and updates its viewport, or does nothing when there is none.
 */
#include "ui/controls/gridcheckbox.h"

#include <QAbstractItemView>

GridCheckBox::GridCheckBox(QWidget* parent) : QCheckBox(parent)
{
    setText(QString());
    connect(this, &QCheckBox::clicked, this, [this] {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                view->viewport()->update();
                return;
            }
        }
    });
}
