/*
 * Fills the menus and toolbar of an InterFace by passing its items one at a time to
 * InterFace::Add. The small helpers turn literals into the Value arguments that Add takes, and the
 * add methods call them group by group. Items are tied together by name alone: a pad's name is the
 * parent of its popup, and the popup's name is the parent of its bars, so a parent goes in before
 * its children. The resulting items stay in the InterFace handed from call to call.
 */
#include "ui/shell/interfaceitems.h"

#include "ui/shell/face.h"
#include "ui/shell/interface.h"
#include "ui/shell/listcommands.h"

namespace {

// Fills the place of an argument that an item doesn't have. Add's arguments are positional, so a
// pad must still pass something for command and picture to reach status.
const Value kNone;

// Decodes UTF-8 because the captions are Cyrillic, which the Latin-1 conversion used for item
// names would garble. A null pointer would become a string Value rather than kNone, so bar tests
// its optional texts first.
Value text(const char* value) { return Value(QString::fromUtf8(value)); }

Value number(qint64 value) { return Value(value); }

// Gives a relative path: tool("New.BMP") yields BIN\Images\Tools\New.BMP.
QString tool(const char* name) { return QStringLiteral("BIN\\Images\\Tools\\") + QString::fromLatin1(name); }

// The parent is an empty string, since a pad hangs from no other item; tool and mask keep Add's
// defaults.
void pad(InterFace& face, const char* name, const char* prompt, const char* key, const char* status)
{
    face.Add(Face::Pad, QString::fromLatin1(name), QString(), text(prompt), text(key), kNone, kNone, text(status));
}

void popup(InterFace& face, const char* name, const char* parent)
{
    face.Add(Face::Popup, QString::fromLatin1(name), QString::fromLatin1(parent));
}

// Takes the popup before the item's own name, the reverse of Add's order. Key, picture and status
// may be null and then become kNone, but name, popup and prompt are passed on untested. The mask
// is a sum of state bits: 6 is ListWindow (2) plus DocumentWindow (4).
void bar(InterFace& face, const char* popupName, const char* name, const char* prompt, const char* key,
         const Value& command, const char* picture, const char* status, bool toolbar, int mask)
{
    face.Add(Face::Bar, QString::fromLatin1(name), QString::fromLatin1(popupName), text(prompt),
             key ? text(key) : kNone, command, picture ? Value(tool(picture)) : kNone, status ? text(status) : kNone,
             Value(toolbar), number(mask));
}

// A separator is a bar whose prompt is \- and which has no key, command or picture. It still gets
// a name of its own, because InterFace finds items by name.
void separator(InterFace& face, const char* popupName, const char* name, bool toolbar, int mask = 0)
{
    face.Add(Face::Bar, QString::fromLatin1(name), QString::fromLatin1(popupName), text("\\-"), kNone, kNone, kNone,
             kNone, Value(toolbar), number(mask));
}

}   // namespace

// The order of the calls is the order of the items. The View popup is created third, between Edit
// and Service, yet filled last; its bars still reach it because they name it as their parent.
void InterfaceItems::add(InterFace& face)
{
    pad(face, "PadFile", "\\<Файл", "Alt+A", "Создание, изменение, удаление, печать и другие операции с документами");
    popup(face, "File", "PadFile");
    addFile(face);
    pad(face, "PadEdit", "\\<Правка", "Alt+G", "Работа с текстовым буфером обмена");
    popup(face, "Edit", "PadEdit");
    addEdit(face);
    pad(face, "PadView", "\\<Документ", "Alt+L", "Дополнительные возможности документа");
    popup(face, "View", "PadView");
    pad(face, "PadService", "\\<Сервис", "Alt+C", "Функции управления программой");
    popup(face, "Service", "PadService");
    addService(face);
    pad(face, "PadWindow", "О\\<кно", "Alt+R", "Управление окнами программы");
    popup(face, "Window", "PadWindow");
    addWindow(face);
    addView(face);
    // The list commands that the items name act on the list last used.
    ListCommands::install(face);
}

void InterfaceItems::addFile(InterFace& face)
{
    bar(face, "File", "New", "\\<Новый", "F2", number(10), "New.BMP", "Создать текущий документ", true, 1);
    bar(face, "File", "Open", "\\<Открыть", "F3", number(11), "Open.BMP", "Изменить текущий документ", true, 2);
    bar(face, "File", "Save", "\\<Записать", "Ctrl+S", number(32), "Save.BMP", "Записать изменения в документе", true,
        4);
    separator(face, "File", "FSP1", true);
    bar(face, "File", "Delete", "\\<Удалить", "F8", number(12), "Delete.BMP", "Удалить текущий документ", false, 2);
    // Kept off the toolbar because Delete is too: with it, FSP1 and FSP2 would stand side by side
    // there, with no button between Save and List.
    separator(face, "File", "FSP2", false);
    bar(face, "File", "List", "\\<Список документов", "F4", number(14), "Lists.BMP", "Показать список документов", true,
        1);
    separator(face, "File", "FSP3", true);
    bar(face, "File", "PrintSetup", "Настройка печати", nullptr, number(25), "PrtSetup.BMP",
        "Настройка параметров принтера", false, 1);
    bar(face, "File", "Print", "\\<Печать", "F5", number(20), "Print.BMP", "Печать документа или списка документов",
        true, 6);
    bar(face, "File", "Preview", "Предварительный просмотр", "Shift+F5", number(21), "Preview.BMP",
        "Предварительный просмотр печати документа или списка документов", true, 6);
    bar(face, "File", "PrintModify", "Настройка формы отчета", "Ctrl+F5", number(24), "Report.BMP",
        "Изменение формы отчета", false, 6);
    separator(face, "File", "FSP4", true);
    bar(face, "File", "Quit", "\\<Выход", "F12", number(1), "Quit.BMP", "Завершить работу программы", false, 0);
}

// Apart from Find, the commands are the negative InterFace::Standard values, which the platform
// carries out.
void InterfaceItems::addEdit(InterFace& face)
{
    const char* copyText = "Копировать выделенный текст";
    bar(face, "Edit", "Copy", "\\<Копировать", "Ctrl+C", number(InterFace::StdCopy), "Copy.BMP", copyText, false, 0);
    bar(face, "Edit", "Paste", "\\<Вставить", "Ctrl+V", number(InterFace::StdPaste), "Paste.BMP", copyText, false, 0);
    bar(face, "Edit", "Cut", "В\\<ырезать", "Ctrl+X", number(InterFace::StdCut), "Cut.BMP", copyText, false, 0);
    separator(face, "Edit", "ESP1", false);
    bar(face, "Edit", "Undo", "\\<Отменить", "Ctrl+U", number(InterFace::StdUndo), "Undo.BMP", copyText, false, 0);
    separator(face, "Edit", "ESP2", false);
    // Calls Add directly because the picture is the command number itself, and bar accepts only a
    // file name that it puts under the Tools folder.
    face.Add(Face::Bar, QStringLiteral("SelectAll"), QStringLiteral("Edit"), text("Выделить все"), text("Ctrl+A"),
             number(InterFace::StdSelectAll), number(InterFace::StdSelectAll), text("Выделить весь текстовый фрагмент"),
             Value(false), number(0));
    separator(face, "Edit", "ESP3", true);
    // A text command is looked up by name, so this string must match the one registered through
    // InterFace::setCommand.
    bar(face, "Edit", "Find", "Поиск", "Ctrl+F", text("myfind"), "Find.BMP", "Поиск в списке", true, 2);
}

void InterfaceItems::addService(InterFace& face)
{
    bar(face, "Service", "ToExcel", "Экспорт в Excel", nullptr, text("toexcel"), "Excel.BMP",
        "Экспорт документа в Excel", true, 2);
    bar(face, "Service", "ToHTML", "Экспорт в HTML", nullptr, text("tohtml"), "Html.BMP",
        "Экспорт документа в HTML формат", true, 2);
    bar(face, "Service", "QReport", "Быстрый отчет", nullptr, text("qreport"), "RepWiz.BMP",
        "Быстрое формирование отчета", true, 2);
    separator(face, "Service", "SSP1", true);
    bar(face, "Service", "Calc", "\\<Калькулятор", nullptr, text("runcalc"), "Calc.BMP", "Системный калькулятор", true,
        1);
    separator(face, "Service", "SSP9", true);
    bar(face, "Service", "Setup", "\\<Настройка", nullptr, text("setup"), "Setup.BMP", "Настройка программы", false, 0);
}

void InterfaceItems::addWindow(InterFace& face)
{
    bar(face, "Window", "NextWindow", "Следующее окно", "Ctrl+F6", number(InterFace::StdNextWindow), nullptr,
        "Переключиться на следующее окно", false, 0);
    separator(face, "Window", "WSP1", false);
    bar(face, "Window", "ArrangeWindow", "\\<Упорядочить окна", nullptr, number(InterFace::StdArrange), nullptr,
        "Упорядочить все окна так что бы их все было сразу видно", false, 0);
    bar(face, "Window", "CascadeWindow", "\\<Расположить окна", nullptr, number(InterFace::StdCascade), nullptr,
        "Расположить все окна так что бы их все было видно", false, 0);
    separator(face, "Window", "WSP2", false);
    bar(face, "Window", "ZoomWindow", "Размер окна", "Ctrl+F10", number(InterFace::StdZoom), nullptr,
        "Распахнуть/Восстановить размеры окна", false, 0);
}

// The masks 16, 32 and 64 lie above the bits named in InterFace::Bits, which end at Modal = 8. A
// sum names several bits, so 32 + 64 is 96.
void InterfaceItems::addView(InterFace& face)
{
    bar(face, "View", "ViewGrid", "Настройка списка ...", nullptr, text("grid"), nullptr, "Настройка списка", false, 2);
    bar(face, "View", "ViewColumn", "Настройка колонки ...", nullptr, text("column"), nullptr, "Настройка колонки",
        false, 2);
    // The whole call is stored as text, here DoObj("GetCustomer()"), so renaming the method in a
    // document won't be caught by the compiler.
    bar(face, "View", "ViewCustID", "Клиент", "F6", text("DoObj(\"GetCustomer()\")"), "User.BMP", "Выбрать клиента",
        false, 32);
    bar(face, "View", "ViewData", "Данные", "F7", text("DoObj(\"GetData()\")"), "Data.BMP", "Данные по документу",
        false, 32 + 64);
    bar(face, "View", "ViewOption", "Опции документа", nullptr, text("DoObj(\"GetOption()\")"), "W4.BMP",
        "Некоторые опции документа", false, 32 + 64);
    // Takes a mask, unlike the separators of the other menus, so that it shares a bit with the
    // bars around it: 32 with ViewOption and ViewOwner, 16 with ViewNote.
    separator(face, "View", "VW100", false, 16 + 32);
    bar(face, "View", "ViewOwner", "Владелец", nullptr, text("DoObj(\"GetOwner()\")"), "Man16.BMP", "Выбрать владельца",
        false, 32);
    separator(face, "View", "VW900", false, 16 + 32);
    bar(face, "View", "ViewNote", "Примечание", nullptr, text("note"), "Note16.BMP", "Примечание к документу", false,
        16);
}
