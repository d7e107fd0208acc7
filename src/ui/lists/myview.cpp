/*
 * Keys go to the base list window first; an opening Enter it leaves unhandled runs OpenOnEnter,
 * which stops at the first target it finds: the owner, the container, the fallback, then the
 * kernel.
 */
#include "ui/lists/myview.h"

#include "app/kernel.h"
#include "app/methodcall.h"

void MyView::OpenOnEnter()
{
    if (QObject* owner = parentobject(); owner && MethodCall::has(owner, QStringLiteral("open"))) {
        MethodCall::call(owner, QStringLiteral("open"));
        return;
    }
    if (QObject* container = parent(); container && MethodCall::has(container, QStringLiteral("open"))) {
        MethodCall::call(container, QStringLiteral("open"));
        return;
    }
    if (m_fallback) {
        m_fallback();
        return;
    }
    // Without a current kernel nothing opens, yet KeyPress still reports the key as handled.
    if (Kernel* kernel = Kernel::current())
        kernel->Shell(Value(qint64(11)));
}

bool MyView::KeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    if (View::KeyPress(key, modifiers))
        return true;
    if (isOpeningEnter(key, modifiers)) {
        OpenOnEnter();
        return true;
    }
    return false;
}
