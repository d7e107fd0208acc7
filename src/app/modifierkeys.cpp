/*
 * Asks the current interface for its modifier flags at each call and tests one of them; no key
 * state is kept.
 */
#include "app/modifierkeys.h"

#include "app/userinterface.h"

namespace {

bool held(Qt::KeyboardModifier key)
{
    const UserInterface* ui = UserInterface::current();
    return ui && ui->keyboardModifiers().testFlag(key);
}

}   // namespace

bool ModifierKeys::IsShift() { return held(Qt::ShiftModifier); }

bool ModifierKeys::IsCtrl() { return held(Qt::ControlModifier); }

bool ModifierKeys::IsAlt() { return held(Qt::AltModifier); }
