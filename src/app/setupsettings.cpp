/*
 * Carries the dialog's values between the settings files and a plain structure. read() asks for
 * each key with a default and also replaces values of an unusable type, so the structure is filled
 * even from an empty file. write() stores the values key by key and gathers the outcomes into one
 * answer. Nothing is cached here: each read() goes back to the profile functions.
 */
#include "app/setupsettings.h"

#include "core/globals.h"
#include "core/profile.h"

using namespace Profiles;

namespace {

const QString kBoot = QStringLiteral("Boot");
const QString kDesktop = QStringLiteral("Desktop");
const QString kDefault = QStringLiteral("Default");

bool logical(const QString& section, const QString& key, bool fallback)
{
    // The fallback is needed twice: the profile call gives it for a missing key, and the type
    // check gives it for a value that is not logical.
    const Value value = GetLocalProfile(section, key, Value(fallback));
    return value.isLogical() ? value.toBool() : fallback;
}

QString text(const QString& section, const QString& key, const QString& fallback)
{
    const Value value = GetLocalProfile(section, key, Value(fallback));
    return value.isText() ? value.toText() : fallback;
}

Value global(const QString& key, const Value& fallback)
{
    // Only null is replaced. Otherwise the value keeps the type the file gave it, so a rate may
    // arrive as text and users of `nds` and `tax` must allow for that.
    const Value value = GetGlobalProfile(kDefault, key, fallback);
    return value.isNull() ? fallback : value;
}

}   // namespace

SetupSettings SetupSettings::read()
{
    const Globals& g = globals();
    SetupSettings s;
    s.quit = logical(kBoot, QStringLiteral("Quit"), true);
    s.exitConfirm = logical(kBoot, QStringLiteral("ExitConfirm"), true);
    s.printPrompt = logical(QStringLiteral("Print"), QStringLiteral("Prompt"), false);
    s.caption = text(kDesktop, QStringLiteral("Caption"), QString());
    s.icon = text(kDesktop, QStringLiteral("Icon"), QString());
    s.wallpaper = text(kDesktop, QStringLiteral("WallPaper"), QString());
    // The defaults are the folders in use, so a dialog opened without these keys shows real paths
    // instead of blanks.
    s.tables = text(kBoot, QStringLiteral("Tables"), g.tables);
    s.reports = text(kBoot, QStringLiteral("Reports"), g.reports);
    s.plugins = text(kBoot, QStringLiteral("Plugins"), g.plugins);
    s.owner = global(QStringLiteral("Common.Owner"), Value(QString()));
    s.nds = global(QStringLiteral("Common.NDS"), Value(qint64(20)));
    s.tax = global(QStringLiteral("Common.Tax"), Value(qint64(5)));
    return s;
}

bool SetupSettings::write() const
{
    // Every key is tried, so one refused value does not leave the others unsaved.
    bool ok = true;
    // The store call is an argument and has run before `ok` is looked at. One false sticks: after
    // true, false, true the result is false.
    const auto keep = [&ok](bool stored) { ok = stored && ok; };
    keep(SetLocalProfile(kBoot, QStringLiteral("Quit"), Value(quit)));
    keep(SetLocalProfile(kBoot, QStringLiteral("ExitConfirm"), Value(exitConfirm)));
    keep(SetLocalProfile(QStringLiteral("Print"), QStringLiteral("Prompt"), Value(printPrompt)));
    // Icon and wallpaper are stored as typed; the set-up trims them when it looks for the files.
    keep(SetLocalProfile(kDesktop, QStringLiteral("Icon"), Value(icon)));
    keep(SetLocalProfile(kDesktop, QStringLiteral("WallPaper"), Value(wallpaper)));
    keep(SetLocalProfile(kDesktop, QStringLiteral("Caption"), Value(caption.trimmed())));
    // The structure has no colour, so each save replaces the one in the file. As -1 is a number,
    // Setup::Interior() takes it instead of the system colour.
    keep(SetLocalProfile(kDesktop, QStringLiteral("BackColor"), Value(qint64(-1))));
    keep(SetLocalProfile(kBoot, QStringLiteral("Tables"), Value(tables.trimmed())));
    keep(SetLocalProfile(kBoot, QStringLiteral("Reports"), Value(reports.trimmed())));
    keep(SetLocalProfile(kBoot, QStringLiteral("Plugins"), Value(plugins.trimmed())));
    keep(SetGlobalProfile(kDefault, QStringLiteral("Common.Owner"), owner));
    keep(SetGlobalProfile(kDefault, QStringLiteral("Common.NDS"), nds));
    keep(SetGlobalProfile(kDefault, QStringLiteral("Common.Tax"), tax));
    return ok;
}
