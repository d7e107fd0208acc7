/*
 * Joins the arguments into one expression, evaluates it against context() and prints the result;
 * missing or invalid input yields kInvalidInput.
 */
#include "ctl/evalcommand.h"

#include "core/expression.h"
#include "core/valuetext.h"

QString EvalCommand::summary() const { return QStringLiteral("вычисляет выражение и печатает его значение"); }

int EvalCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty()) {
        err << "ambarctl eval: не указано выражение\n";
        return kInvalidInput;
    }
    // An expression left unquoted reaches us in pieces; the blanks between them return.
    const QString source = args.join(QChar(' '));
    try {
        // evaluate() throws before anything is inserted, so a failed expression leaves no partial
        // line in out.
        out << ToStr(Expression::evaluate(source, context())) << '\n';
        return kSuccess;
    } catch (const ExpressionError& e) {
        err << "ambarctl eval: " << e.message() << '\n';
        return kInvalidInput;
    }
}
