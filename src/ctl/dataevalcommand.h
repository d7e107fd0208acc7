// DataEvalCommand: `ambarctl eval` that also takes `--data DIR [--alias ALIAS]`: the
// folder is connected as the program connects it, and the expression sees its tables.
#pragma once

#include "ctl/evalcommand.h"
#include "engine/tablecontext.h"

#include <memory>

class UserInterface;

class DataEvalCommand : public EvalCommand {
public:
    QString synopsis() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

protected:
    ExpressionContext* context() override { return m_context.get(); }

private:
    int runOnData(const QString& folderPath, const QString& alias, const QStringList& rest, QTextStream& out,
                  QTextStream& err, UserInterface& ui);

    std::unique_ptr<TableContext> m_context;
};
