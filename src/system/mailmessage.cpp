/*
 * Builds a whole mail as bytes: the headers, then a base64 text body, alone or as the first part
 * of a multipart with the attachments after it. text drives the work: names and subject pass
 * through mailbox and encodedWord, body and files through base64Lines. addressOf parts address
 * from name, for the To header here and for the envelope in Mailer::send. Each call of text makes
 * a new Message-ID, so two calls give different bytes.
 */
#include "system/mailmessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

namespace {

// Control characters fail the test too, so a subject with a line break is encoded instead of
// splitting the header. An empty text passes.
bool isPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

const QByteArray kCrLf("\r\n");

}   // namespace

QByteArray MailMessage::encodedWord(const QString& text)
{
    if (isPlainAscii(text))
        return text.toLatin1();
    // Encoded words may be at most 75 characters: the text goes in pieces of whole
    // characters, each piece its own word.
    QByteArray result;
    QString piece;
    const auto flush = [&] {
        if (piece.isEmpty())
            return;
        // Words are parted by a folded line; readers drop the white space between adjacent encoded
        // words, so the text joins up again.
        if (!result.isEmpty())
            result += kCrLf + ' ';
        result += "=?UTF-8?B?" + piece.toUtf8().toBase64() + "?=";
        piece.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one unit, since half of it cannot be encoded in UTF-8 by
        // itself.
        QString next = text.mid(i, text[i].isHighSurrogate() ? 2 : 1);
        if (next.size() == 2)
            ++i;
        // 45 bytes become 60 base64 characters, and the 12 of the frame make 72, within the limit
        // of 75. In Cyrillic, at two bytes a letter, a word holds 22 letters.
        if ((piece + next).toUtf8().size() > 45)
            flush();
        piece += next;
    }
    flush();
    return result;
}

QByteArray MailMessage::mailbox(const QString& name, const QString& address)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return '<' + address.trimmed().toUtf8() + '>';
    // Quotes keep a comma in a plain name from splitting the recipient list. An encoded name stays
    // unquoted, as encoded words are not recognised inside quotes.
    const QByteArray shown = isPlainAscii(trimmed) ? '"' + trimmed.toLatin1() + '"' : encodedWord(trimmed);
    return shown + " <" + address.trimmed().toUtf8() + '>';
}

// The last pair of brackets counts: "Name <box>" gives "box". Without a proper pair the whole
// trimmed text is the address.
QString MailMessage::addressOf(const QString& recipient)
{
    const QString text = recipient.trimmed();
    const qsizetype open = text.lastIndexOf(u'<');
    const qsizetype close = text.lastIndexOf(u'>');
    return open >= 0 && close > open ? text.mid(open + 1, close - open - 1).trimmed() : text;
}

// MIME allows 76 characters a line: 100 bytes encode to 136 characters, giving lines of 76 and 60.
// Empty data gives no line.
QByteArray MailMessage::base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + kCrLf;
    return lines;
}

QByteArray MailMessage::text(bool* ok) const
{
    if (ok)
        *ok = true;
    QByteArray out;
    // Minutes from UTC, with the sign split off so the division works on a positive number: -12600
    // seconds is -210 minutes and prints as -0330.
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? u'-' : u'+')
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names English, as mail headers require, whatever the system
    // language.
    out += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
        + zone.toLatin1() + kCrLf;
    out += "From: " + mailbox(fromName, fromAddress) + kCrLf;
    QByteArrayList recipients;
    for (const QString& r : to) {
        const QString address = addressOf(r);
        const QString name = r.trimmed() == address ? QString() : r.left(r.lastIndexOf(u'<')).trimmed();
        recipients.append(mailbox(name, address));
    }
    out += "To: " + recipients.join("," + kCrLf + ' ') + kCrLf;
    out += "Subject: " + encodedWord(subject) + kCrLf;
    if (receipt)
        out += "Disposition-Notification-To: " + mailbox(fromName, fromAddress) + kCrLf;
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
        + fromAddress.section(u'@', -1).toUtf8() + '>' + kCrLf;
    out += "MIME-Version: 1.0" + kCrLf;
    // Begins with its own Content-Type, so it can either continue the main headers or head the
    // first part of a multipart.
    const QByteArray textPart = "Content-Type: text/plain; charset=UTF-8" + kCrLf + "Content-Transfer-Encoding: base64"
        + kCrLf + kCrLf + base64Lines(body.toUtf8());
    if (attachments.isEmpty())
        return out + textPart;
    // The underscore is not in the base64 alphabet, so no encoded line can look like the boundary.
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + kCrLf + kCrLf;
    out += "--" + boundary + kCrLf + textPart;
    for (const QString& path : attachments) {
        QFile file(path);
        // The unreadable file is left out and the rest still built, so the caller has to check
        // `ok` before using the result.
        if (!file.open(QIODevice::ReadOnly)) {
            if (ok)
                *ok = false;
            continue;
        }
        const QByteArray name = encodedWord(QFileInfo(path).fileName());
        out += "--" + boundary + kCrLf;
        out += "Content-Type: application/octet-stream; name=\"" + name + '"' + kCrLf;
        out += "Content-Transfer-Encoding: base64" + kCrLf;
        out += "Content-Disposition: attachment; filename=\"" + name + '"' + kCrLf + kCrLf;
        out += base64Lines(file.readAll());
    }
    // The two trailing dashes mark the end of the last part.
    out += "--" + boundary + "--" + kCrLf;
    return out;
}
