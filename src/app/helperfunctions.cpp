/*
 * Fills the FunctionLibrary with names that expressions can call and ties each name to a helper.
 * An entry is a name, two numbers that match the fewest and the most arguments its lambda handles,
 * and a lambda that unpacks the Value list, calls the helper and hands back the result. The small
 * converters arg, text and aliases settle how missing or wrongly typed arguments look to the
 * helpers. The lambdas capture nothing, so they find the interface and other state at the moment
 * they are called.
 */
#include "app/helperfunctions.h"

#include "app/filehelpers.h"
#include "app/keyboardlayout.h"
#include "app/modifierkeys.h"
#include "app/networkshare.h"
#include "app/objecthelpers.h"
#include "app/preferences.h"
#include "app/tablehelpers.h"
#include "app/textoutput.h"
#include "app/useridentity.h"
#include "app/userinterface.h"
#include "core/functionlibrary.h"
#include "core/valuetext.h"

namespace {

// A missing argument reads as a default Value, which lets the lambdas reach for optional arguments
// without checking the count.
Value arg(const ValueList& args, int index) { return index < args.size() ? args[index] : Value(); }

// Anything but text becomes an empty string, so a number 5 gives "" and not "5"; text loses its
// outer blanks.
QString text(const ValueList& args, int index)
{
    const Value v = arg(args, index);
    return v.isText() ? v.toText().trimmed() : QString();
}

// Keeps one entry for each argument. Unlike in text, a number is not turned into an empty string
// but goes through ToStr.
QStringList aliases(const ValueList& args)
{
    QStringList list;
    for (const Value& v : args)
        list << (v.isText() ? v.toText().trimmed() : ToStr(v));
    return list;
}

using Args = const ValueList&;
using Context = ExpressionContext*;

void addTableFunctions(FunctionLibrary& library)
{
    library.add(QStringLiteral("NewID"), 1, 2,
                [](Args a, Context) { return TableHelpers::NewID(text(a, 0), text(a, 1)); });
    // The answer is a fixed true, so an expression learns nothing from it about what UnUse did.
    library.add(QStringLiteral("UnUse"), 1, 9, [](Args a, Context) {
        TableHelpers::UnUse(aliases(a));
        return Value(true);
    });
    library.add(QStringLiteral("MyLock"), 0, 9,
                [](Args a, Context) { return Value(TableHelpers::MyLock(aliases(a))); });
    library.add(QStringLiteral("MyUnLock"), 0, 9, [](Args a, Context) {
        TableHelpers::MyUnLock(aliases(a));
        return Value(true);
    });
    library.add(QStringLiteral("ReUse"), 1, 1, [](Args a, Context) { return Value(TableHelpers::ReUse(text(a, 0))); });
    library.add(QStringLiteral("RWCursor"), 0, 1,
                [](Args a, Context) { return Value(TableHelpers::RWCursor(text(a, 0))); });
    library.add(QStringLiteral("GoRec"), 1, 2, [](Args a, Context) {
        // The type test comes first, so a first argument that is not a number gives false and
        // GoRec is not called.
        return Value(arg(a, 0).isNumeric() && TableHelpers::GoRec(arg(a, 0).toInt(), text(a, 1)));
    });
    library.add(QStringLiteral("TableName"), 1, 1,
                [](Args a, Context) { return Value(TableHelpers::TableName(text(a, 0))); });
}

void addFileFunctions(FunctionLibrary& library)
{
    library.add(QStringLiteral("Path"), 1, 2, [](Args a, Context) {
        // The path is not trimmed, unlike arguments read with text, so blanks at its ends reach
        // Path. The second argument counts only when it is logical: a number 1 does not shorten.
        return Value(FileHelpers::Path(arg(a, 0).toText(), arg(a, 1).isLogical() && arg(a, 1).toBool()));
    });
    library.add(QStringLiteral("GetFolder"), 0, 3, [](Args a, Context) {
        // The 1 repeats the default of flags in the header, because this call passes the argument
        // in any case; change both together.
        return Value(
            FileHelpers::GetFolder(text(a, 0), arg(a, 1).toText(), arg(a, 2).isNumeric() ? int(arg(a, 2).toInt()) : 1));
    });
    library.add(QStringLiteral("GetFileEx"), 1, 3, [](Args a, Context) {
        return Value(FileHelpers::GetFileEx(text(a, 0), text(a, 1), arg(a, 2).toText()));
    });
    library.add(QStringLiteral("Mkdir"), 1, 1, [](Args a, Context) { return Value(FileHelpers::Mkdir(text(a, 0))); });
    library.add(QStringLiteral("CompareDir"), 2, 2,
                [](Args a, Context) { return Value(FileHelpers::CompareDir(text(a, 0), text(a, 1))); });
    library.add(QStringLiteral("WindowsDir"), 0, 0, [](Args, Context) { return Value(FileHelpers::WindowsDir()); });
    library.add(QStringLiteral("WindowsSystemDir"), 0, 0,
                [](Args, Context) { return Value(FileHelpers::WindowsSystemDir()); });
    library.add(QStringLiteral("TempDir"), 0, 0, [](Args, Context) { return Value(FileHelpers::TempDir()); });
    library.add(QStringLiteral("TextTo"), 1, 1, [](Args a, Context) { return Value(TextOutput::TextTo(text(a, 0))); });
    // The whole list goes on as it is, so the values keep their types and up to 20 of them fit in
    // one call.
    library.add(QStringLiteral("WriteText"), 1, 20, [](Args a, Context) { return Value(TextOutput::WriteText(a)); });
    library.add(QStringLiteral("TextOff"), 0, 0, [](Args, Context) { return Value(TextOutput::TextOff()); });
}

void addWorkstationFunctions(FunctionLibrary& library)
{
    library.add(QStringLiteral("GetNetName"), 1, 1,
                [](Args a, Context) { return Value(NetworkShare::GetNetName(arg(a, 0).toText())); });
    library.add(QStringLiteral("GetServerName"), 1, 1,
                [](Args a, Context) { return Value(NetworkShare::GetServerName(arg(a, 0).toText())); });
    library.add(QStringLiteral("SetNetName"), 1, 1,
                [](Args a, Context) { return Value(NetworkShare::SetNetName(arg(a, 0).toText())); });
    library.add(QStringLiteral("GetUserName"), 0, 0, [](Args, Context) { return Value(UserIdentity::loginName()); });
    library.add(QStringLiteral("GetComputerName"), 0, 0,
                [](Args, Context) { return Value(UserIdentity::machineName()); });
    library.add(QStringLiteral("IsShift"), 0, 0, [](Args, Context) { return Value(ModifierKeys::IsShift()); });
    library.add(QStringLiteral("IsCtrl"), 0, 0, [](Args, Context) { return Value(ModifierKeys::IsCtrl()); });
    library.add(QStringLiteral("IsAlt"), 0, 0, [](Args, Context) { return Value(ModifierKeys::IsAlt()); });
    library.add(QStringLiteral("GetLayout"), 0, 0, [](Args, Context) { return Value(KeyboardLayout::GetLayout()); });
    library.add(QStringLiteral("ENG"), 0, 0, [](Args, Context) { return Value(KeyboardLayout::ENG()); });
    library.add(QStringLiteral("RUS"), 0, 0, [](Args, Context) { return Value(KeyboardLayout::RUS()); });
    library.add(QStringLiteral("RestoreLayout"), 1, 1,
                [](Args a, Context) { return Value(KeyboardLayout::RestoreLayout(arg(a, 0).toInt())); });
}

void addMessageAndObjectFunctions(FunctionLibrary& library)
{
    library.add(QStringLiteral("MBox"), 0, 3, [](Args a, Context) {
        // Looked up on every call, since no interface need exist when the library is filled.
        // Without one the answer is 0 and no message is shown.
        UserInterface* ui = UserInterface::current();
        return ui ? Value(ui->MBox(arg(a, 0), arg(a, 1), arg(a, 2))) : Value(0);
    });
    library.add(QStringLiteral("Notify"), 0, 1, [](Args a, Context) {
        if (UserInterface* ui = UserInterface::current())
            ui->Notify(arg(a, 0));
        // True also when there is no interface to show the text, so it does not prove that the
        // user saw it.
        return Value(true);
    });
    library.add(QStringLiteral("GetMainObj"), 1, 1, [](Args a, Context) {
        return arg(a, 0).isObject() ? Value::object(ObjectHelpers::GetMainObj(arg(a, 0).toObject())) : Value();
    });
    library.add(QStringLiteral("ShowAllToolBars"), 0, 0,
                [](Args, Context) { return Value(ObjectHelpers::ShowAllToolBars()); });
    // The same default Value that arg gives for a missing argument, so where a lambda reads with
    // arg, Nothing() stands for leaving the argument out.
    library.add(QStringLiteral("Nothing"), 0, 0, [](Args, Context) { return Value(); });
}

// The Date forms take one more argument in front, so the name moves from index 0 to 1 and the
// limits grow by one: 2 to 4 for LocalSet, 3 to 5 for DateLocalSet. Names are trimmed through
// text; values pass on unchanged with their types.
void addPreferenceFunctions(FunctionLibrary& library)
{
    library.add(QStringLiteral("LocalSet"), 2, 4, [](Args a, Context) {
        return Value(Preferences::LocalSet(text(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)));
    });
    library.add(QStringLiteral("LocalGet"), 1, 3,
                [](Args a, Context) { return Preferences::LocalGet(text(a, 0), arg(a, 1), arg(a, 2)); });
    library.add(QStringLiteral("GlobalSet"), 2, 2,
                [](Args a, Context) { return Value(Preferences::GlobalSet(text(a, 0), arg(a, 1))); });
    library.add(QStringLiteral("GlobalGet"), 1, 2,
                [](Args a, Context) { return Preferences::GlobalGet(text(a, 0), arg(a, 1)); });
    library.add(QStringLiteral("DateLocalSet"), 3, 5, [](Args a, Context) {
        return Value(Preferences::DateLocalSet(arg(a, 0), text(a, 1), arg(a, 2), arg(a, 3), arg(a, 4)));
    });
    library.add(QStringLiteral("DateLocalGet"), 2, 4,
                [](Args a, Context) { return Preferences::DateLocalGet(arg(a, 0), text(a, 1), arg(a, 2), arg(a, 3)); });
    library.add(QStringLiteral("DateGlobalSet"), 3, 3,
                [](Args a, Context) { return Value(Preferences::DateGlobalSet(arg(a, 0), text(a, 1), arg(a, 2))); });
    library.add(QStringLiteral("DateGlobalGet"), 2, 3,
                [](Args a, Context) { return Preferences::DateGlobalGet(arg(a, 0), text(a, 1), arg(a, 2)); });
}

}   // namespace

// Adding a name again replaces the earlier entry, so a name used in two groups would end up with
// the later group's function.
void registerHelperFunctions(FunctionLibrary& library)
{
    addTableFunctions(library);
    addFileFunctions(library);
    addWorkstationFunctions(library);
    addMessageAndObjectFunctions(library);
    addPreferenceFunctions(library);
}
