// Mailer: sends one message by SMTP (libcurl): server, port, security and sender from
// Config.INI [Mail]; the password, when the server wants one, asked at each sending.
#pragma once

#include <QString>
#include <QStringList>

class Mailer {
public:
    struct Settings {
        QString server;
        int port = 25;
        // "none", "starttls" (the connection is made secure before signing on) or "ssl".
        QString security = QStringLiteral("none");
        QString from;
        QString fromName;
        QString user;   // empty: the server takes mail without signing on
    };

    // Config.INI [Mail]: Server, Port, Security, From, Name, User.
    static Settings settings();

    // mail(address, subject, text, att): `text` is the body or the name of a file with it
    // ("~" in a body text is a line break); `attachments` paths, or one text with ";".
    static bool mail(const QString& address, const QString& subject = QString(), const QString& text = QString(),
                     const QStringList& attachments = {});
    static QStringList splitList(const QString& text);
    static QString bodyOf(const QString& text);

    // The last failure as libcurl tells it, for the error log.
    static QString lastError();

private:
    static bool send(const Settings& settings, const QStringList& recipients, const QByteArray& message,
                     const QString& password);
};
