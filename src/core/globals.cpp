/*
 * Keeps one Globals object, built on first use; a reset assigns over it, so references to it stay
 * valid.
 */
#include "core/globals.h"

Globals& globals()
{
    static Globals instance;
    return instance;
}

void resetGlobals() { globals() = Globals(); }
