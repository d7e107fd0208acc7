// EvalCommand: `ambarctl eval 'EXPR'` evaluates one expression with the function library
// and prints its value as ToStr writes it; an invalid expression exits with code 2.
#pragma once

#include "ctl/command.h"

class ExpressionContext;

class EvalCommand : public Command {
public:
    QString name() const override { return QStringLiteral("eval"); }
    QString synopsis() const override { return QStringLiteral("'ВЫРАЖЕНИЕ'"); }
    QString summary() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

protected:
    // Where the names of the expression come from; none by default.
    virtual ExpressionContext* context() { return nullptr; }
};
