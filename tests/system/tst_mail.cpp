// Mail sent by SMTP to a small server the test runs on 127.0.0.1: recipients, Russian
// subject and names encoded, UTF-8 body, attachments, the password asked and not kept.
#include "support_prompts.h"

#include "core/globals.h"
#include "system/mailer.h"
#include "system/mailmessage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// One SMTP session at a time, in a thread of its own: libcurl's sending blocks.
class SmtpServer {
public:
    // The constructor returns only after listen(), so a client may connect at once even if the
    // thread has not reached accept() yet: the connection waits in the backlog.
    SmtpServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialising leaves the port at 0, which asks the system for any free port. Test
        // runs side by side therefore do not compete for a fixed number.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The port chosen by bind() is known only to the system, so it is read back here. ntohs()
        // below turns it from network to host byte order for the settings file.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_listener, 1);
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting the listener down wakes a thread still blocked in accept(), which covers a test
    // that never connected. The join must follow, because destroying a joinable std::thread ends
    // the program.
    ~SmtpServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }

    int port() const { return m_port; }
    // What the client said, commands and message, once the session ended.
    QByteArray transcript() const
    {
        // Waits at most 200 times 10 ms, two seconds in all, for the session to end. Call it after
        // the mail has been sent, since the text is complete only once the client has quit or hung
        // up.
        for (int i = 0; i < 200 && !m_done; ++i)
            QThread::msleep(10);
        return m_transcript;
    }

private:
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) {
            // Nobody will connect any more, so transcript() is released at once with an empty
            // text.
            m_done = true;
            return;
        }
        const auto say = [client](const char* line) { ::send(client, line, strlen(line), 0); };
        // In SMTP the server speaks first; without this greeting the client would wait and send
        // nothing.
        say("220 test ESMTP\r\n");
        // Bytes received but not yet handled. TCP keeps no line borders: one recv() may bring half
        // a command or several at once, so text stays here until its line end has arrived.
        QByteArray pending;
        bool inData = false;
        bool awaitingCredentials = false;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            pending.append(buffer, n);
            m_transcript.append(buffer, n);
            // Handles all that is complete in pending and leaves for the next recv() when a line
            // end or the end of the message is still missing.
            for (;;) {
                if (inData) {
                    // A message ends with a line holding a single dot. The five bytes of that mark
                    // are removed with the message, and whatever follows them is read as commands
                    // again.
                    const qsizetype end = pending.indexOf("\r\n.\r\n");
                    if (end < 0)
                        break;
                    pending.remove(0, end + 5);
                    inData = false;
                    say("250 queued\r\n");
                    continue;
                }
                const qsizetype eol = pending.indexOf("\r\n");
                if (eol < 0)
                    break;
                // Upper case serves only the comparisons below. The transcript was filled from the
                // raw buffer, so addresses and base64 keep their case there.
                const QByteArray line = pending.left(eol).toUpper();
                pending.remove(0, eol + 2);
                // This test comes before the commands because the line after a bare AUTH PLAIN is
                // credentials, whatever letters it begins with.
                if (awaitingCredentials) {
                    awaitingCredentials = false;
                    say("235 ok\r\n");
                } else if (line == "AUTH PLAIN") {
                    // The client may send the credentials on a line of their own or together with
                    // the command. The exact comparison here catches the first form, answered with
                    // an empty challenge; the prefix test for AUTH further down catches the
                    // second.
                    awaitingCredentials = true;
                    say("334 \r\n");
                } else if (line.startsWith("EHLO"))
                    say("250-test\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
                else if (line.startsWith("AUTH"))
                    say("235 ok\r\n");
                else if (line.startsWith("DATA")) {
                    // From here on the lines are message text, so a body line such as "QUIT" is
                    // not taken for a command.
                    inData = true;
                    say("354 go on\r\n");
                } else if (line.startsWith("QUIT")) {
                    say("221 bye\r\n");
                    ::close(client);
                    m_done = true;
                    return;
                } else
                    say("250 ok\r\n");
            }
        }
        ::close(client);
        m_done = true;
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    QByteArray m_transcript;
    // Written by the server thread and polled by the test's thread. It is set after the last
    // append to the transcript, so a reader that sees true also sees the whole text.
    std::atomic<bool> m_done {false};
};

// The base64 body parts of a message, decoded, in order.
QList<QByteArray> base64Parts(const QByteArray& message)
{
    QList<QByteArray> parts;
    // Matches the encoding header, the headers left after it, the empty line, and then the lines
    // made of base64 characters alone. A boundary line begins with "--", and the minus is not in
    // that set, so the capture stops before it.
    const QRegularExpression part(
        "Content-Transfer-Encoding: base64\r\n(?:[^\r\n]+\r\n)*\r\n((?:[A-Za-z0-9+/=]+\r\n)+)");
    auto it = part.globalMatch(QString::fromLatin1(message));
    // fromBase64() skips the line breaks inside the capture, so the lines need not be joined
    // first.
    while (it.hasNext())
        parts << QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return parts;
}

}   // namespace

// Each case works on a Config.INI in a folder of its own: config() writes the [Mail] section,
// Mailer::mail() is called, and ScriptedPrompts records the messages shown and supplies the
// password. Only sendsToTheServer() needs SmtpServer; its transcript is what the sent message is
// judged by.
class TestMail : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Replaces the whole file, so settings from an earlier call do not remain. The lines passed in
    // must bring their own line ends.
    void config(const QByteArray& mail)
    {
        QFile file(m_dir->filePath("Config.INI"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Mail]\r\n" + mail);
    }

private Q_SLOTS:
    // Qt Test calls this before each data row. Assigning a new folder deletes the previous one
    // with its files, and localini must then be pointed at the new place.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        resetGlobals();
        globals().localini = m_dir->filePath("Config.INI");
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("no server") << QByteArray() << "a@b.ru"
                                   << "Не установлена поддержка электронной почты" << 48;
        // The address holds only a separator and blanks, so no recipient is left after splitting
        // although the text is not empty.
        QTest::newRow("no address") << QByteArray("Server=127.0.0.1\r\nFrom=me@b.ru\r\n") << " ; "
                                    << "Не указан адрес получателя" << 64;
        // Server and sender are given and the address is good, so the attempt gets as far as
        // connecting. Port 1 is expected to have no listener on the test machine.
        QTest::newRow("nobody listens") << QByteArray("Server=127.0.0.1\r\nPort=1\r\nFrom=me@b.ru\r\n") << "a@b.ru"
                                        << "Невозможно создать новую сессию для отправки сообщения" << 64;
    }

    void refusals()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, address);
        QFETCH(QString, message);
        QFETCH(int, icon);
        config(settings);
        ScriptedPrompts prompts;
        QVERIFY(!Mailer::mail(address, "Тема", "Текст"));
        // Exactly one message: a refusal must not be followed by a second one from a later step.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].text, message);
        QCOMPARE(prompts.messages[0].code, icon);
        QCOMPARE(prompts.messages[0].title, QString("Почта"));
    }

    // Two recipients, a subject and sender name in Russian, a body of two lines from
    // "~", and an attachment with a Russian name, signed on with the password asked.
    void sendsToTheServer()
    {
        // The server has to exist before config() is called, because its port goes into the
        // settings.
        SmtpServer server;
        config("Server=127.0.0.1\r\nPort=" + QByteArray::number(server.port())
               + "\r\nFrom=sklad@firm.ru\r\nName=Склад на Лесной\r\nUser=sklad\r\n");
        QFile attachment(m_dir->filePath("Накладная.txt"));
        QVERIFY(attachment.open(QIODevice::WriteOnly));
        attachment.write("строки накладной");
        attachment.close();
        ScriptedPrompts prompts;
        prompts.passwords << "s3cret-word";
        // Remembered to show that sending with an attachment from another folder leaves the
        // current folder as it was.
        const QString folder = QDir::currentPath();
        QVERIFY2(Mailer::mail("buh@firm.ru; Директор <boss@firm.ru>", "Счёт за март", "Первая~Вторая",
                              {attachment.fileName()}),
                 qPrintable(Mailer::lastError()));
        QCOMPARE(QDir::currentPath(), folder);
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(prompts.passwordPrompts.size(), 1);
        const QByteArray said = server.transcript();
        QCOMPARE(said.count("RCPT TO:"), 2);
        QVERIFY(said.contains("RCPT TO:<buh@firm.ru>"));
        QVERIFY(said.contains("RCPT TO:<boss@firm.ru>"));
        QVERIFY(said.contains("MAIL FROM:<sklad@firm.ru>"));
        // PLAIN credentials are an empty identity, a zero, the user, a zero and the password: 1 +
        // 5 + 1 + 11 = 18 bytes. The length is passed explicitly because the text begins with a
        // zero byte and would otherwise count as empty.
        QVERIFY(said.contains(QByteArray("\0sklad\0s3cret-word", 18).toBase64()));
        QVERIFY(said.contains("Subject: " + MailMessage::encodedWord("Счёт за март")));
        QVERIFY(said.contains("From: " + MailMessage::encodedWord("Склад на Лесной") + " <sklad@firm.ru>"));
        QVERIFY(said.contains(MailMessage::encodedWord("Директор") + " <boss@firm.ru>"));
        QVERIFY(said.contains("Disposition-Notification-To:"));
        QVERIFY(said.contains("filename=\"" + MailMessage::encodedWord("Накладная.txt") + '"'));
        // Two parts, the body first and the attachment second. The "~" of the body has become a
        // line break, while the attachment keeps its bytes.
        const QList<QByteArray> parts = base64Parts(said);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(QString::fromUtf8(parts[0]), QString("Первая\r\nВторая"));
        QCOMPARE(QString::fromUtf8(parts[1]), QString("строки накладной"));
        // The password was used, never written down.
        QFile ini(globals().localini);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("s3cret"));
    }

    // The argument is either a file name or the text itself. The contents of an existing file are
    // taken as they are, tilde included; in plain text each "~" becomes CR LF.
    void bodyFromFile()
    {
        QFile body(m_dir->filePath("body.txt"));
        QVERIFY(body.open(QIODevice::WriteOnly));
        body.write("Строка ~ с тильдой");
        body.close();
        QCOMPARE(Mailer::bodyOf(body.fileName()), QString("Строка ~ с тильдой"));
        QCOMPARE(Mailer::bodyOf("a~b"), QString("a\r\nb"));
    }

    void encodedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("ascii stays") << "Invoice 5" << QByteArray("Invoice 5");
        // Four Russian letters take eight bytes in UTF-8, which give twelve base64 characters with
        // one "=" of padding.
        QTest::newRow("russian") << "Счёт" << QByteArray("=?UTF-8?B?0KHRh9GR0YI=?=");
    }

    void encodedWords()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        QCOMPARE(MailMessage::encodedWord(text), encoded);
    }

    // A long subject is split into encoded words of at most 75 characters, each of whole
    // characters, which together decode to the subject.
    void longSubjectSplits()
    {
        const QString subject = QString("Акт сверки взаимных расчетов за первый квартал с ООО Ромашка и партнерами");
        const QByteArray encoded = MailMessage::encodedWord(subject);
        QString decoded;
        // Encoded words are folded onto separate lines; trimming removes the CR and the leading
        // blank that folding leaves around each.
        for (const QByteArray& word : encoded.split('\n')) {
            const QByteArray trimmed = word.trimmed();
            QVERIFY(trimmed.size() <= 75);
            QVERIFY(trimmed.startsWith("=?UTF-8?B?") && trimmed.endsWith("?="));
            // The prefix takes 10 characters and the closing "?=" takes 2, so size - 12 is the
            // base64 between them. Each word is decoded alone: a letter cut in two between words
            // would come out damaged and fail the final comparison.
            decoded += QString::fromUtf8(QByteArray::fromBase64(trimmed.mid(10, trimmed.size() - 12)));
        }
        QCOMPARE(decoded, subject);
    }
};

QTEST_GUILESS_MAIN(TestMail)
#include "tst_mail.moc"
