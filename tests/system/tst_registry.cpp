// Registry store and the four registry functions: path notation, value types and their
// conversions, enumeration, deletion, and the store file shared by several writers.
#include "core/globals.h"
#include "system/registry.h"
#include "system/registrystore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

// Registry's functions take a path as text and are checked against a RegistryStore kept in a JSON
// file, passed in as the last argument. Cases that need a state regwrite() is not used for, such
// as foreign value types or empty keys, go to the store directly and read back through Registry.
class TestRegistry : public QObject {
    Q_OBJECT

private:
    // One folder serves all cases; init() removes the file in it instead. Being declared before
    // m_store, it is destroyed after the store.
    QTemporaryDir m_dir;
    std::unique_ptr<RegistryStore> m_store;

private Q_SLOTS:
    void init()
    {
        resetGlobals();
        QFile::remove(m_dir.filePath("registry.json"));
        // The store is made anew after the file is removed, so nothing kept by the previous case's
        // object can come back.
        m_store = std::make_unique<RegistryStore>(m_dir.filePath("registry.json"));
    }

    // The desired column is the default passed to regread(), and its type chooses the conversion
    // of the result. The type column is the number regenum() reports for the stored value.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Value>("written");
        QTest::addColumn<Value>("desired");
        QTest::addColumn<Value>("read");
        QTest::addColumn<quint32>("type");
        QTest::newRow("text") << "HKCU\\Software\\Ambar\\Name" << Value("Склад №1") << Value("") << Value("Склад №1")
                              << 1u;
        QTest::newRow("long root") << "HKEY_CURRENT_USER\\Software\\Ambar\\Name" << Value("x") << Value("")
                                   << Value("x") << 1u;
        // Stored as the number 5 and read with a logical default, so any non-zero number comes
        // back as true.
        QTest::newRow("whole number") << "HKLM\\Soft\\N" << Value(Decimal::fromInt(5)) << Value(false) << Value(true)
                                      << 4u;
        QTest::newRow("number as text default") << "HKLM\\Soft\\N" << Value(5) << Value("") << Value(qint64(5)) << 4u;
        // A fraction does not fit the whole-number type and is stored as text with a decimal
        // comma. The next row reads the same text with a numeric default and gets the number back.
        QTest::newRow("fraction") << "HKLM\\Soft\\F" << Value::number("5.5") << Value("") << Value("5,5") << 1u;
        QTest::newRow("fraction read as number")
            << "HKLM\\Soft\\F" << Value::number("5.5") << Value::number("1") << Value::number("5.5") << 1u;
        // -1 is stored as 32 bits, all set, and read without a sign: 4294967295.
        QTest::newRow("negative two's complement")
            << "HKU\\K\\V" << Value(-1) << Value("") << Value(qint64(4294967295LL)) << 4u;
        // 5000000000 is above 4294967295, the largest 32-bit number, so it is stored as text
        // instead of losing its upper bits.
        QTest::newRow("beyond 32 bits as text")
            << "HKCC\\K\\V" << Value(qint64(5000000000LL)) << Value("") << Value("5000000000") << 1u;
        QTest::newRow("logical") << "HKCR\\K\\V" << Value(true) << Value("") << Value(qint64(1)) << 4u;
        // Currency counts ten-thousandths, so raw 12345 is 1.2345, written as text with a comma.
        QTest::newRow("currency") << "HKCR\\K\\V" << Value(Currency::fromRaw(12345)) << Value("") << Value("1,2345")
                                  << 1u;
        QTest::newRow("date") << "HKCR\\K\\D" << Value(QDate(2004, 3, 5)) << Value(QDate(2000, 1, 1))
                              << Value(QDate(2004, 3, 5)) << 1u;
    }

    void roundTrip()
    {
        QFETCH(QString, path);
        QFETCH(Value, written);
        QFETCH(Value, desired);
        QFETCH(Value, read);
        QFETCH(quint32, type);
        QVERIFY(Registry::regwrite(path, written, false, m_store.get()));
        QCOMPARE(Registry::regread(path, desired, m_store.get()), read);
        QList<ValueList> rows;
        // Everything before the last backslash is the key. It holds the one value just written,
        // hence the count of 1; column 2 of the row is the type.
        const QString key = path.left(path.lastIndexOf('\\'));
        QCOMPARE(Registry::regenum(rows, key, true, m_store.get()), 1);
        QCOMPARE(rows.first().at(2), Value(qint64(type)));
    }

    void badPathsGiveTheDefault_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown root") << "HKXX\\Software\\Name";
        QTest::newRow("no backslash") << "HKCU";
        // A well-formed path to a key that is not there. Writing to it would be allowed, so
        // badPathsGiveTheDefault() leaves out the write for this row.
        QTest::newRow("missing key") << "HKCU\\Nowhere\\At\\All";
    }

    void badPathsGiveTheDefault()
    {
        QFETCH(QString, path);
        QCOMPARE(Registry::regread(path, Value("default"), m_store.get()), Value("default"));
        QCOMPARE(Registry::regread(path, Value(), m_store.get()), Value());
        // A row is put in beforehand to show that a failed listing returns 0 and leaves the
        // caller's rows alone.
        QList<ValueList> rows {{Value("kept")}};
        QCOMPARE(Registry::regenum(rows, path, false, m_store.get()), 0);
        QCOMPARE(rows.size(), 1);
        QVERIFY(!Registry::regdel(path, m_store.get()));
        if (!path.startsWith("HKCU\\Nowhere"))
            QVERIFY(!Registry::regwrite(path, Value("x"), false, m_store.get()));
        // Neither the failed reads nor the refused writes and deletions may create the store file.
        QVERIFY(!QFile::exists(m_store->fileName()));
    }

    void keyPathMeansDefaultValue()
    {
        // A value "Ambar" in Software and a key Software\Ambar: the path names the key.
        QVERIFY(Registry::regwrite("HKCU\\Software\\Ambar", Value("value of Software"), false, m_store.get()));
        // Created after the value of the same name, so from here on the path fits both. The
        // earlier write went to the value because the key did not exist yet.
        QVERIFY(m_store->createKey(RegistryStore::Root::CurrentUser, "Software\\Ambar"));
        QVERIFY(Registry::regwrite("HKCU\\Software\\Ambar", Value("default of the key"), false, m_store.get()));
        QCOMPARE(Registry::regread("HKCU\\Software\\Ambar", Value(""), m_store.get()), Value("default of the key"));
        // The value in Software still has its first text: the second write went to the key's
        // default. Text is stored with one closing zero byte after its 17 characters.
        QCOMPARE(m_store->value(RegistryStore::Root::CurrentUser, "Software", "Ambar")->data,
                 QByteArray("value of Software", 17) + '\0');
        // Keys and values are found without regard to case.
        QCOMPARE(Registry::regread("hkcu\\SOFTWARE\\ambar", Value(""), m_store.get()), Value("default of the key"));
    }

    // The data is put into the store as raw bytes, in forms regwrite() would not produce itself.
    // Lengths are given explicitly where the bytes contain zeros, which would otherwise cut the
    // literal short.
    void readsTypesWrittenByOthers_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<Value>("read");
        QTest::newRow("sz without zero") << 1u << QByteArray("abc") << Value("abc");
        QTest::newRow("sz stops at zero") << 1u << QByteArray("ab\0cd", 5) << Value("ab");
        // The name between the percent signs is returned as it stands, not replaced by the
        // environment's value.
        QTest::newRow("expand not expanded") << 2u << QByteArray("%TEMP%\0", 7) << Value("%TEMP%");
        QTest::newRow("binary") << 3u << QByteArray("\x01\x02", 2) << Value(QString::fromLatin1("\x01\x02"));
        // The highest byte comes first: 00 00 01 00 is 1 * 256 = 256.
        QTest::newRow("big endian") << 5u << QByteArray("\x00\x00\x01\x00", 4) << Value(qint64(256));
        // Only the final zero of the list is dropped. Of five bytes four remain, with the zero
        // after each string kept.
        QTest::newRow("multi") << 7u << QByteArray("a\0b\0\0", 5) << Value(QString::fromLatin1("a\0b\0", 4));
        QTest::newRow("unknown type") << 11u << QByteArray("12345678") << Value("default");
    }

    void readsTypesWrittenByOthers()
    {
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        QFETCH(Value, read);
        QVERIFY(m_store->setValue(RegistryStore::Root::LocalMachine, "Other", "v", RegistryValue {type, data}, true));
        QCOMPARE(Registry::regread("HKLM\\Other\\v", Value("default"), m_store.get()), read);
    }

    // The third argument of regwrite() asks for the binary type even though the value is text. The
    // default again decides the reading: text gives the text back, a logical default gives true.
    void textAndBinaryRoundTrip()
    {
        QVERIFY(Registry::regwrite("HKCU\\A\\bin", Value("двоичные"), true, m_store.get()));
        QCOMPARE(m_store->value(RegistryStore::Root::CurrentUser, "A", "bin")->type, quint32(RegistryValue::Binary));
        QCOMPARE(Registry::regread("HKCU\\A\\bin", Value(""), m_store.get()), Value("двоичные"));
        QCOMPARE(Registry::regread("HKCU\\A\\bin", Value(true), m_store.get()), Value(true));
    }

    void enumerateKeysAndValues()
    {
        // The closing backslash makes the path name the key itself, so each write creates a subkey
        // and sets its default value.
        for (const char* key : {"HKCR\\Root\\beta\\", "HKCR\\Root\\Alpha\\", "HKCR\\Root\\gamma\\"})
            QVERIFY(Registry::regwrite(key, Value("x"), false, m_store.get()));
        // 100 letters "k" sort after "gamma", so the three short names are listed before the long
        // one stops the listing.
        QVERIFY(m_store->createKey(RegistryStore::Root::ClassesRoot, "Root\\" + QString(100, 'k')));
        QList<ValueList> rows;
        // The listing stops at the first name the hundred-character buffer cannot hold.
        QCOMPARE(Registry::regenum(rows, "HKCR\\Root", false, m_store.get()), 3);
        QCOMPARE(rows, (QList<ValueList> {{Value("Alpha")}, {Value("beta")}, {Value("gamma")}}));

        // Sets the default value of Vals, which becomes the first of the rows; that is why the
        // named values are checked from index 1.
        QVERIFY(Registry::regwrite("HKCR\\Vals\\\\", Value(""), false, m_store.get()));
        QVERIFY(Registry::regwrite("HKCR\\Vals\\one", Value(1), false, m_store.get()));
        QVERIFY(Registry::regwrite("HKCR\\Vals\\text", Value("t"), false, m_store.get()));
        // This type is put in through the store. regenum() does list it, but with the unreadable
        // marker in place of its data.
        QVERIFY(m_store->setValue(RegistryStore::Root::ClassesRoot, "Vals", "exp", {2u, QByteArray("e\0", 2)}));
        // Three hundred characters are too many for the listing, which ends here. Of the six
        // values only the four before it are returned, so "after" is missing although it is short.
        // Values come in the order of writing, unlike the sorted keys.
        QVERIFY(Registry::regwrite("HKCR\\Vals\\big", Value(QString(300, 'b')), false, m_store.get()));
        QVERIFY(Registry::regwrite("HKCR\\Vals\\after", Value("a"), false, m_store.get()));
        rows.clear();
        QCOMPARE(Registry::regenum(rows, "HKCR\\Vals", true, m_store.get()), 4);
        QCOMPARE(rows.at(1), (ValueList {Value("one"), Value(qint64(1)), Value(qint64(4))}));
        QCOMPARE(rows.at(2), (ValueList {Value("text"), Value("t"), Value(qint64(1))}));
        QCOMPARE(rows.at(3), (ValueList {Value("exp"), Value(Registry::unreadableMarker()), Value(qint64(2))}));
        // A path that names a value lists the key it is in.
        rows.clear();
        QCOMPARE(Registry::regenum(rows, "HKCR\\Vals\\one", true, m_store.get()), 4);
    }

    void deleteKeyThenValue()
    {
        QVERIFY(Registry::regwrite("HKCU\\Del\\Leaf\\", Value("d"), false, m_store.get()));
        QVERIFY(Registry::regwrite("HKCU\\Del\\value", Value("v"), false, m_store.get()));
        // A key with subkeys is not removed, as the registry refuses it.
        QVERIFY(!Registry::regdel("HKCU\\Del\\", m_store.get()));
        // The refused deletion must not have removed the subkeys on its way.
        QVERIFY(m_store->keyExists(RegistryStore::Root::CurrentUser, "Del\\Leaf"));
        // No closing backslash is needed: the path names an existing key, and that is what gets
        // deleted. In the case of Del\value no such key exists, so the value is removed.
        QVERIFY(Registry::regdel("HKCU\\Del\\Leaf", m_store.get()));
        QVERIFY(!m_store->keyExists(RegistryStore::Root::CurrentUser, "Del\\Leaf"));
        QVERIFY(Registry::regdel("HKCU\\Del\\value", m_store.get()));
        QCOMPARE(Registry::regread("HKCU\\Del\\value", Value("gone"), m_store.get()), Value("gone"));
        QVERIFY(!Registry::regdel("HKCU\\Del\\value", m_store.get()));
    }

    // A file that cannot be parsed may still hold the user's data. The write must fail and leave
    // the bytes as they were, not start over with an empty store.
    void damagedFileIsNotOverwritten()
    {
        QFile file(m_store->fileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
        file.close();
        QVERIFY(!Registry::regwrite("HKCU\\A\\b", Value("x"), false, m_store.get()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{ not json"));
    }

    void concurrentWritersLoseNothing()
    {
        // Two stores on one file stand for two processes; every write must survive.
        RegistryStore other(m_store->fileName());
        // The prefixes keep the names apart, a0 to a39 and b0 to b39, so neither thread overwrites
        // the other's value on purpose. A write that got lost shows up as a count below 80.
        auto writer = [](RegistryStore* store, const QString& prefix) {
            for (int i = 0; i < 40; ++i)
                Registry::regwrite(QStringLiteral("HKCU\\Shared\\%1%2").arg(prefix).arg(i), Value(i), false, store);
        };
        std::thread first(writer, m_store.get(), QStringLiteral("a"));
        std::thread second(writer, &other, QStringLiteral("b"));
        // Both threads must be done before the count, and before the local store used by the
        // second one goes out of scope.
        first.join();
        second.join();
        QList<ValueList> rows;
        QCOMPARE(Registry::regenum(rows, "HKCU\\Shared", true, m_store.get()), 80);
    }

    void environmentChoosesTheFile()
    {
        // Set before instance() is asked for its file name. The regwrite() below passes no store
        // and so goes to this one.
        qputenv("AMBAR_REGISTRY", m_dir.filePath("env.json").toUtf8());
        QCOMPARE(RegistryStore::instance().fileName(), m_dir.filePath("env.json"));
        QVERIFY(Registry::regwrite("HKCU\\E\\v", Value("e")));
        QVERIFY(QFile::exists(m_dir.filePath("env.json")));
        // Taken back, so that the setting does not reach anything run later in the same process.
        qunsetenv("AMBAR_REGISTRY");
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
