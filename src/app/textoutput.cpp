/*
 * Keeps one output file for the whole process behind a function-local pointer. TextTo replaces it,
 * WriteText appends to it and TextOff releases it, so at most one file is open at a time.
 */
#include "app/textoutput.h"

#include "core/valuetext.h"

#include <QFile>
#include <memory>

namespace {

std::unique_ptr<QFile>& current()
{
    static std::unique_ptr<QFile> file;
    return file;
}

}   // namespace

bool TextOutput::TextTo(const QString& fileName)
{
    // Closing comes first, so an empty name or a failed open leaves no current output, not the
    // former one.
    TextOff();
    auto file = std::make_unique<QFile>(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (fileName.isEmpty() || !file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    current() = std::move(file);
    return true;
}

bool TextOutput::WriteText(const ValueList& texts)
{
    QFile* file = current().get();
    if (!file)
        return false;
    QByteArray bytes;
    for (const Value& text : texts)
        bytes += (text.isText() ? text.toText() : ToStr(text)).toUtf8();
    // Flushed at once: what was written must survive a crash before TextOff.
    return file->write(bytes) == bytes.size() && file->flush();
}

bool TextOutput::TextOff()
{
    if (!current())
        return true;
    const bool flushed = current()->flush();
    current()->close();
    current().reset();
    return flushed;
}

int TextOutput::handle() { return current() ? current()->handle() : -1; }
