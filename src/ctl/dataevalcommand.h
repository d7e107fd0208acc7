// DataEvalCommand: `ambarctl eval` that also takes `--data DIR [--alias ALIAS]`: the
// expression then sees the folder's tables by alias, each at its first row.
#pragma once

#include "ctl/evalcommand.h"
#include "engine/database.h"
#include "engine/tablecontext.h"

#include <memory>

class DataEvalCommand : public EvalCommand {
public:
    QString synopsis() const override;
    int run(const QStringList& args, QTextStream& out, QTextStream& err) override;

protected:
    ExpressionContext* context() override { return m_context.get(); }

private:
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TableContext> m_context;
};
