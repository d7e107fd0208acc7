/*
 * Guards push and pop names on one shared list; the innermost guard left by an exception copies it
 * for takeErrorStack before the names are gone.
 */
#include "app/scopestack.h"

#include <exception>

namespace {

struct State {
    QStringList names;
    QStringList errorStack;
    bool errorStackKept = false;
};

State& state()
{
    static State instance;
    return instance;
}

}   // namespace

ScopeStack::Guard::Guard(const QString& name) : m_uncaught(std::uncaught_exceptions())
{
    // A new scope after a caught error means that error is over.
    state().errorStackKept = false;
    state().errorStack.clear();
    state().names.append(name);
}

ScopeStack::Guard::~Guard()
{
    State& s = state();
    // Compared with the count at construction, so a guard created during unwinding is not taken
    // for a failed one. With A, B, C running, C keeps all three names and the flag stops B and A.
    if (std::uncaught_exceptions() > m_uncaught && !s.errorStackKept) {
        s.errorStack = s.names;
        s.errorStackKept = true;
    }
    if (!s.names.isEmpty())
        s.names.removeLast();
}

QStringList ScopeStack::current() { return state().names; }

QStringList ScopeStack::takeErrorStack()
{
    State& s = state();
    QStringList stack = s.errorStackKept ? s.errorStack : s.names;
    s.errorStackKept = false;
    s.errorStack.clear();
    return stack;
}

void ScopeStack::clear() { state() = State(); }
