// MailMessage: one e-mail as its MIME text: Russian names and subject encoded for the
// headers (RFC 2047), a UTF-8 body, and the attachments in base64.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class MailMessage {
public:
    QString fromAddress;
    QString fromName;
    QStringList to;
    QString subject;
    QString body;
    QStringList attachments;   // file paths
    bool receipt = true;       // ask for a read receipt
    QDateTime date = QDateTime::currentDateTime();

    // The message; false in `ok` when an attachment cannot be read.
    QByteArray text(bool* ok = nullptr) const;

    // A header word as "=?UTF-8?B?...?=" when it is not plain ASCII, else unchanged.
    static QByteArray encodedWord(const QString& text);
    // "Name <address>" with the name encoded as needed.
    static QByteArray mailbox(const QString& name, const QString& address);
    // The address part of "Name <address>" (or the text itself).
    static QString addressOf(const QString& recipient);

private:
    static QByteArray base64Lines(const QByteArray& data);
};
