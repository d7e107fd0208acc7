// ScopeStack: the names of the handlers that are running, outermost first, so that an
// error entry can show the program stack; a guard object marks each handler's scope.
#pragma once

#include <QStringList>

class ScopeStack {
public:
    // Marks one handler for the life of the guard. When an exception leaves the scope,
    // the stack as it was at the throw is kept for the error log.
    class Guard {
    public:
        explicit Guard(const QString& name);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        int m_uncaught;
    };

    static QStringList current();
    // The stack of the error being handled: the one kept when the exception unwound the
    // guards, else the current one. Forgets the kept stack.
    static QStringList takeErrorStack();
    static void clear();
};
