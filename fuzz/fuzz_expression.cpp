// Fuzzer of the expression engine: any text is parsed and evaluated in a small context.
// Only ExpressionError may escape the engine, never a crash, a hang, a sanitizer report
// or memory beyond the engine's limits.
#include "core/expression.h"
#include "support/mapcontext.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

MapContext& context()
{
    static MapContext c = [] {
        MapContext m;
        m.setCurrentAlias("goods");
        m.setField("goods", "name", Value("Товар"));
        m.setField("goods", "price", Value(*Currency::parse("12.34")));
        m.setField("goods", "qty", Value(3));
        m.setField("goods", "sdate", Value(QDate(2004, 3, 5)));
        m.setField("goods", "paid", Value(true));
        m.setVariable("text", Value("EVALUATE(text)"));
        m.setVariable("nothing", Value());
        return m;
    }();
    return c;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Expression e;
    try {
        e = Expression::parse(source);
    } catch (const ExpressionError&) {
        return 0;
    }
    try {
        e.evaluate(&context());
    } catch (const ExpressionError&) {
    }
    try {
        Expression::parseLiteralList(source);
    } catch (const ExpressionError&) {
    }
    return 0;
}
