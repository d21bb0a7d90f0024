/*
 * Checks the pwforge entry point against the system crypt. Each test wraps a password in an
 * AutoString, lets callPwforge run pwforge with two salt indices, and compares the copied result
 * with crypt_rn given the salt those indices should select. The tests also pin the result's
 * layout: 13 hash bytes in a buffer that reports 26 bytes, with a zero tail. They also require the
 * caller's variable to read "Good Bye" afterwards. Rows cover in-range and out-of-range indices,
 * the eight-character, seven-bit limit of traditional DES crypt, and missing passwords.
 */
#include "hashlib/pwforge.h"

#include <QTest>

#include <crypt.h>
#include <cstring>

namespace {

// Calls the entry point as the program does and returns the hash text and
// what the caller's variable holds afterwards.
struct Call {
    // Read only up to the first zero byte, so this holds the hash text and none of the zero tail.
    QByteArray hash;
    quint32 hashBytes = 0;
    // Bytes from position 13 up to the reported length; for a 13-character hash reported as 26
    // bytes, that is 13 bytes.
    QByteArray tail;
    // What the caller's variable holds after pwforge has returned, read as text and by reported
    // length.
    QByteArray passwordAfter;
    quint32 passwordBytesAfter = 0;
};

// Every field is copied out before the two AutoStringFree calls, so the returned Call refers to no
// AutoString memory.
Call callPwforge(const QByteArray& password, int index1, int index2) {
    AutoString variable =
        AutoStringAllocBytes(password.constData(), static_cast<std::uint32_t>(password.size()));
    AutoString result = pwforge(&variable, index1, index2);
    Call call;
    call.hash = QByteArray(reinterpret_cast<const char*>(result));
    call.hashBytes = AutoStringByteLength(result);
    call.tail = QByteArray(reinterpret_cast<const char*>(result), call.hashBytes).sliced(13);
    call.passwordAfter = QByteArray(reinterpret_cast<const char*>(variable));
    call.passwordBytesAfter = AutoStringByteLength(variable);
    AutoStringFree(result);
    AutoStringFree(variable);
    return call;
}

QByteArray referenceCrypt(const QByteArray& password, const char* salt) {
    struct crypt_data data;
    // The work area starts zeroed. crypt_rn's result points into data, so it is copied into the
    // QByteArray before data leaves scope.
    std::memset(&data, 0, sizeof data);
    return QByteArray(crypt_rn(password.constData(), salt, &data, sizeof data));
}

} // namespace

class HashLibTest : public QObject {
    Q_OBJECT

private slots:
    // Each row names the salt the two indices should select. The in-range rows follow the order
    // a–z, A–Z, 0–9, '.', '/', so 26 gives 'A', 61 gives '9' and 63 gives '/'. An index outside
    // 0..63 gives 'G' in the first position and 'c' in the second, each independently. The rows
    // with 64, 1000, -1 and INT32_MIN show this.
    void hashesWithTheChosenSalt_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("index1");
        QTest::addColumn<int>("index2");
        QTest::addColumn<QByteArray>("salt");
        QTest::newRow("known answer") << QByteArray("password") << 0 << 1 << QByteArray("ab");
        QTest::newRow("first and last character")
            << QByteArray("geheim") << 0 << 63 << QByteArray("a/");
        QTest::newRow("upper case and digit")
            << QByteArray("Test123") << 26 << 61 << QByteArray("A9");
        QTest::newRow("both above range") << QByteArray("geheim") << 64 << 64 << QByteArray("Gc");
        QTest::newRow("far above range") << QByteArray("geheim") << 100 << 1000 << QByteArray("Gc");
        QTest::newRow("only first above range")
            << QByteArray("geheim") << 64 << 1 << QByteArray("Gb");
        QTest::newRow("only second above range")
            << QByteArray("geheim") << 0 << 64 << QByteArray("ac");
        QTest::newRow("negative indices")
            << QByteArray("geheim") << -1 << INT32_MIN << QByteArray("Gc");
        QTest::newRow("utf-8 password") << QByteArray("Pässwört") << 62 << 7 << QByteArray(".h");
        QTest::newRow("single character") << QByteArray("x") << 5 << 6 << QByteArray("fg");
    }
    void hashesWithTheChosenSalt() {
        QFETCH(QByteArray, password);
        QFETCH(int, index1);
        QFETCH(int, index2);
        QFETCH(QByteArray, salt);
        const Call call = callPwforge(password, index1, index2);
        // Matching crypt_rn checks the whole hash for the expected salt, not just its prefix.
        QCOMPARE(call.hash, referenceCrypt(password, salt.constData()));
        QVERIFY(call.hash.startsWith(salt));
        QCOMPARE(call.hash.size(), 13);
    }

    void knownAnswer() {
        QCOMPARE(callPwforge("password", 0, 1).hash, QByteArray("abJnggxhB/yWI"));
    }

    // The 13 hash characters fill the first 13 bytes, the reported length is 26 bytes, and bytes
    // 13 to 25 are all zero.
    void resultIsThirteenUnitsWithZeroTail() {
        const Call call = callPwforge("password", 0, 1);
        QCOMPARE(call.hashBytes, 26u);
        QCOMPARE(call.tail, QByteArray(13, '\0'));
    }

    // The password is replaced whatever its length: 11 input bytes become the 8 bytes of "Good
    // Bye".
    void callersVariableReadsGoodBye() {
        const Call call = callPwforge("very secret", 3, 4);
        QCOMPARE(call.passwordAfter, QByteArray("Good Bye"));
        QCOMPARE(call.passwordBytesAfter, 8u); // four two-byte units
    }

    // Each pair differs only past the eighth byte or only in a byte's top bit, and must hash
    // alike. 'd' (0x64) and 0xe4 differ only in bit 7, as do 'p' (0x70) and 0xf0.
    void onlyTheFirstEightSevenBitCharactersCount_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("ninth character differs")
            << QByteArray("abcdefgh1") << QByteArray("abcdefgh2");
        QTest::newRow("long tail")
            << QByteArray("abcdefgh") << QByteArray("abcdefgh").append(1000, 'z');
        QTest::newRow("top bit of a byte")
            << QByteArray("passwor\x64") << QByteArray("passwor\xe4");
        QTest::newRow("top bit of first byte") << QByteArray("\x70"
                                                             "ass")
                                               << QByteArray("\xf0"
                                                             "ass");
    }
    void onlyTheFirstEightSevenBitCharactersCount() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QCOMPARE(callPwforge(first, 10, 20).hash, callPwforge(second, 10, 20).hash);
    }

    void differentPasswordsGiveDifferentHashes() {
        QVERIFY(callPwforge("abcdefg1", 10, 20).hash != callPwforge("abcdefg2", 10, 20).hash);
    }

    // 4096 bytes of 'k' must hash like the eight-character "kkkkkkkk". Indices 1 and 2 select salt
    // "bc".
    void longestPasswordOfTheWindowStillHashes() {
        const QByteArray longPassword(1024 * 4, 'k'); // 1024 four-byte characters
        QCOMPARE(callPwforge(longPassword, 1, 2).hash, referenceCrypt("kkkkkkkk", "bc"));
    }

    // A null password value hashes as the empty password, and the variable afterwards holds "Good
    // Bye".
    void missingPasswordDoesNotCrash() {
        AutoString empty = nullptr;
        AutoString result = pwforge(&empty, 0, 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(result)), referenceCrypt("", "ab"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(empty)), QByteArray("Good Bye"));
        AutoStringFree(result);
        AutoStringFree(empty);

        // A null pointer to the variable also hashes as the empty password, with no variable to
        // update.
        result = pwforge(nullptr, 0, 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(result)), referenceCrypt("", "ab"));
        AutoStringFree(result);
    }
};

// No application object is created; the tests need no event loop.
QTEST_APPLESS_MAIN(HashLibTest)
#include "test_hashlib.moc"
