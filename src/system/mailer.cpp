/*
 * Sends one mail over SMTP with libcurl, using settings from the local profile. mail checks
 * settings and recipients, has MailMessage build the whole text in memory, asks for a password if
 * a user name is set, and passes everything to send. There libcurl draws the text from the buffer
 * through readUpload. The outcome goes to a process-wide string that lastError returns; it is
 * written only after a transfer has run, so it tells of the latest one.
 */
#include "system/mailer.h"

#include "core/profile.h"
#include "system/mailmessage.h"
#include "system/systemprompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>
#include <memory>

namespace {

const QString kTitle = QStringLiteral("Почта");

QString& lastErrorText()
{
    static QString text;
    return text;
}

// A value that is not text gives the fallback, while a text of blanks gives an empty string.
QString localText(const QString& key, const QString& fallback = QString())
{
    const Value value = Profiles::GetLocalProfile(QStringLiteral("Mail"), key, Value(fallback));
    return value.isText() ? value.toText().trimmed() : fallback;
}

struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

// libcurl calls this repeatedly, and a return of 0 ends the message. With 100000 bytes and room
// for 65536 the calls return 65536, 34464 and then 0.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = upload->data.size() - upload->offset;
    const qsizetype n = qMin(room, left);
    memcpy(buffer, upload->data.constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

// The current folder comes back whatever the sending did.
struct KeepFolder {
    QString folder = QDir::currentPath();
    ~KeepFolder() { QDir::setCurrent(folder); }
};

}   // namespace

Mailer::Settings Mailer::settings()
{
    Settings s;
    s.server = localText(QStringLiteral("Server"));
    s.security = localText(QStringLiteral("Security"), QStringLiteral("none")).toLower();
    bool ok = false;
    const int port = localText(QStringLiteral("Port")).toInt(&ok);
    // A missing, non-numeric, zero or negative port falls back to the usual one for the security
    // mode: 465 for "ssl", 25 for the others, "starttls" included.
    s.port = ok && port > 0 ? port : (s.security == QLatin1String("ssl") ? 465 : 25);
    s.from = localText(QStringLiteral("From"));
    s.fromName = localText(QStringLiteral("Name"));
    s.user = localText(QStringLiteral("User"));
    return s;
}

// Blank parts are dropped: "a; ;b;" gives two items, and a text of separators alone gives an empty
// list.
QStringList Mailer::splitList(const QString& text)
{
    QStringList parts;
    for (const QString& part : text.split(u';')) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    return parts;
}

// The text is first tried as a file name. File content is returned as it is, with any "~" kept;
// only literal text has "~" turned into line breaks. A file that cannot be opened falls through to
// the literal case.
QString Mailer::bodyOf(const QString& text)
{
    QString name = text.trimmed();
    name.replace(u'\\', u'/');
    if (!name.isEmpty() && QFileInfo(name).isFile()) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
    }
    return QString(text).replace(u'~', QStringLiteral("\r\n"));
}

QString Mailer::lastError() { return lastErrorText(); }

bool Mailer::mail(const QString& address, const QString& subject, const QString& text, const QStringList& attachments)
{
    SystemPrompts& prompts = SystemPrompts::current();
    const Settings s = settings();
    if (s.server.isEmpty() || s.from.isEmpty()) {
        prompts.messageBox(QStringLiteral("Не установлена поддержка электронной почты"), 48, kTitle);
        return false;
    }
    const QStringList recipients = splitList(address);
    if (recipients.isEmpty()) {
        prompts.messageBox(QStringLiteral("Не указан адрес получателя"), 64, kTitle);
        return false;
    }
    KeepFolder keep;
    MailMessage message;
    message.fromAddress = s.from;
    message.fromName = s.fromName;
    message.to = recipients;
    message.subject = subject;
    message.body = bodyOf(text);
    for (const QString& path : attachments)
        message.attachments.append(QString(path).replace(u'\\', u'/').trimmed());
    bool readable = true;
    const QByteArray bytes = message.text(&readable);
    QString password;
    // Without a user name no password is asked. An empty answer counts as giving up and ends the
    // call with no further message.
    if (!s.user.isEmpty()) {
        password =
            prompts.askPassword(QStringLiteral("Пароль для ") + s.user + QStringLiteral(" на ") + s.server, kTitle);
        if (password.isEmpty())
            return false;
    }
    // An unreadable attachment keeps send from being called, so no mail goes out with a file
    // lacking.
    const bool sent = readable && send(s, recipients, bytes, password);
    // The password lives only for this one sending.
    password.fill(QChar(0));
    if (!sent)
        prompts.messageBox(QStringLiteral("Невозможно создать новую сессию для отправки сообщения"), 64, kTitle);
    return sent;
}

bool Mailer::send(const Settings& s, const QStringList& recipients, const QByteArray& message, const QString& password)
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return false;
    const bool ssl = s.security == QLatin1String("ssl");
    // With "ssl" the scheme is smtps and the connection is encrypted from the start. Other modes
    // begin as plain smtp, which "starttls" upgrades further down.
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(ssl ? "smtps" : "smtp", s.server).arg(s.port).toUtf8();
    const QByteArray from = '<' + s.from.toUtf8() + '>';
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcpt(nullptr, curl_slist_free_all);
    // Appending returns the head of the same list, so ownership is released first; otherwise reset
    // would free the list it has just been given. The envelope takes bare addresses, hence
    // addressOf.
    for (const QString& r : recipients)
        rcpt.reset(curl_slist_append(rcpt.release(), ('<' + MailMessage::addressOf(r).toUtf8() + '>').constData()));
    // libcurl keeps plain pointers to this object, the recipient list and the error buffer, so all
    // three must live until curl_easy_perform returns.
    Upload upload {message, 0};
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    // Upload mode makes libcurl fetch the mail text through the read callback.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    // This limit covers the whole transfer, connecting included, so large attachments must fit
    // into the 120 seconds. The call blocks until then at the longest.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    // CURLUSESSL_ALL makes the transfer fail when the server offers no encryption, instead of
    // going on in the clear.
    if (s.security == QLatin1String("starttls"))
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    QByteArray user = s.user.toUtf8();
    QByteArray secret = password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, secret.constData());
    }
    const CURLcode result = curl_easy_perform(c);
    // Overwrites the UTF-8 copy made above; the QString it came from is dealt with in mail after
    // send returns.
    secret.fill('\0');
    // The buffer holds the detailed reason if libcurl wrote one, otherwise the general text for
    // the code is used. Success empties the string.
    lastErrorText() = result == CURLE_OK ? QString() : QString::fromUtf8(error[0] ? error : curl_easy_strerror(result));
    return result == CURLE_OK;
}
