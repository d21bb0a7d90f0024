// The pwforge_... entry points of the hash library: known answers per method,
// work factor clamping, fresh salts, hash identification and checking, and
// the password handover.
#include "hashlib/pwforge.h"

#include <QTest>

#include <crypt.h>
#include <cstring>

namespace {

// The caller's variable as the program holds it: the password as 8-bit text.
struct PasswordVariable {
    // Owns the AutoString. The destructor frees whatever value points to at scope end, including a
    // value an entry point changed through &value.
    explicit PasswordVariable(const QByteArray& password)
        : value(AutoStringAllocBytes(password.constData(),
                                     static_cast<std::uint32_t>(password.size()))) {}
    ~PasswordVariable() { AutoStringFree(value); }
    // Copying is deleted so that two objects never free the same AutoString.
    PasswordVariable(const PasswordVariable&) = delete;
    PasswordVariable& operator=(const PasswordVariable&) = delete;

    // Uses the reported byte length, so nothing past it is read and zero bytes inside it are kept.
    QByteArray bytes() const {
        return QByteArray(reinterpret_cast<const char*>(value), AutoStringByteLength(value));
    }
    // Public so that tests can pass &value to the entry points, which replace the password in it.
    AutoString value;
};

// Takes ownership of result: it copies exactly the reported byte length, then frees result. A
// refused request therefore yields an empty array.
QByteArray takeHash(AutoString result) {
    const QByteArray hash(reinterpret_cast<const char*>(result), AutoStringByteLength(result));
    AutoStringFree(result);
    return hash;
}

// A null salt lets the library draw a fresh one, which the fresh-salt and clamping tests rely on.
// workFactor 0 asks for the method's default, as the clamping rows show.
QByteArray hashOf(const QByteArray& password, int method, int workFactor = 0,
                  const char* salt = nullptr) {
    PasswordVariable variable(password);
    return takeHash(pwforge_hash(&variable.value, method, workFactor, salt));
}

// Returns pwforge_verify's verdict unchanged: 1 for a match, 0 for no match, and -1 for a hash
// that cannot be used, as the malformed rows expect.
int verify(const QByteArray& password, const QByteArray& hash) {
    PasswordVariable variable(password);
    return pwforge_verify(&variable.value, hash.constData());
}

// Passes a whole hash as the setting, so the system crypt rebuilds that hash if the library made
// it correctly. When crypt_rn refuses the setting it returns null, which becomes an empty array.
QByteArray systemCrypt(const QByteArray& password, const QByteArray& setting) {
    struct crypt_data work;
    std::memset(&work, 0, sizeof work);
    const char* hash = crypt_rn(password.constData(), setting.constData(), &work, sizeof work);
    return hash ? QByteArray(hash) : QByteArray();
}

// The salt part of a hash the library made.
QByteArray saltOf(const QByteArray& hash, int method) {
    // DES keeps its salt in the first two characters. bcrypt's "$2y$NN$" prefix is 7 characters
    // long and is followed by 22 salt characters.
    if (method == PWFORGE_DES)
        return hash.left(2);
    if (method == PWFORGE_BCRYPT)
        return hash.mid(7, 22);
    // In "$5$rounds=1000$salt$body" the fields are "", "5", "rounds=1000", "salt" and "body". So
    // the second-to-last field is the salt whether or not a rounds field is present.
    const QList<QByteArray> fields = hash.split('$');
    return fields.size() >= 3 ? fields[fields.size() - 2] : QByteArray();
}

// The first 72 bytes end just before "chars after 72 are ignored". So the bcrypt known answer
// holds only if hashing stops at byte 72.
const QByteArray kLongBcryptPassword = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUV"
                                       "WXYZ0123456789chars after 72 are ignored";

} // namespace

class HashMethodsTest : public QObject {
    Q_OBJECT

private slots:
    // Expected values come from outside this library where one exists:
    // openssl passwd (apr1, SHA-crypt), the crypt_blowfish and SHA-crypt
    // reference vectors, htpasswd -vb; yescrypt's from the system crypt.
    void knownAnswers_data() {
        // A workFactor of 0 asks for the method's default. The salt is passed as given and appears
        // verbatim in expected.
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("workFactor");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("DES") << int(PWFORGE_DES) << 0 << QByteArray("ab") << QByteArray("password")
                             << QByteArray("abJnggxhB/yWI");
        // Same answer as the row above: DES reads only the first eight bytes.
        QTest::newRow("DES reads eight bytes")
            << int(PWFORGE_DES) << 0 << QByteArray("ab") << QByteArray("password-and-more")
            << QByteArray("abJnggxhB/yWI");
        QTest::newRow("apr1") << int(PWFORGE_APR1) << 0 << QByteArray("saltsalt")
                              << QByteArray("password")
                              << QByteArray("$apr1$saltsalt$yAAkm4libquA.ZWLHbSBq/");
        // A one-character salt is accepted for apr1, and the UTF-8 password goes in as its bytes.
        QTest::newRow("apr1 short salt, utf-8")
            << int(PWFORGE_APR1) << 0 << QByteArray("a") << QByteArray("Grüße")
            << QByteArray("$apr1$a$Vjbqjk4v8XImqq65Gt3UE1");
        QTest::newRow("apr1 empty password")
            << int(PWFORGE_APR1) << 0 << QByteArray("12345678") << QByteArray()
            << QByteArray("$apr1$12345678$sHuPAw7VA9xjRbJz7zKV7/");
        // Cost 5 is written into the prefix as 05.
        QTest::newRow("bcrypt cost 5")
            << int(PWFORGE_BCRYPT) << 5 << QByteArray("CCCCCCCCCCCCCCCCCCCCC.") << QByteArray("U*U")
            << QByteArray("$2y$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW");
        QTest::newRow("bcrypt reads 72 bytes")
            << int(PWFORGE_BCRYPT) << 5 << QByteArray("abcdefghijklmnopqrstuu")
            << kLongBcryptPassword
            << QByteArray("$2y$05$abcdefghijklmnopqrstuu5s2v8.iXieOjg/.AySBTTZIIVFJeBui");
        // Work factor 0 gives cost 10, visible as $2y$10$.
        QTest::newRow("bcrypt default cost 10")
            << int(PWFORGE_BCRYPT) << 0 << QByteArray("abcdefghijklmnopqrstuu")
            << QByteArray("password")
            << QByteArray("$2y$10$abcdefghijklmnopqrstuu5Lo0g67CiD3M4RpN1BmBb4Crp5w7dbK");
        // Default rounds are left out of the hash, while 10000 rounds are written as rounds=10000.
        QTest::newRow("sha256 default rounds")
            << int(PWFORGE_SHA256) << 0 << QByteArray("saltstring") << QByteArray("Hello world!")
            << QByteArray("$5$saltstring$5B8vYYiY.CVt1RlTTf8KbXBH3hsxY/GNooZaBBGWEc5");
        QTest::newRow("sha256 10000 rounds")
            << int(PWFORGE_SHA256) << 10000 << QByteArray("saltstringsaltst")
            << QByteArray("Hello world!")
            << QByteArray("$5$rounds=10000$saltstringsaltst$3xv.VbSHBb41AL9AvLeujZkZRBAwqFMz2."
                          "opqey6IcA");
        QTest::newRow("sha512 default rounds")
            << int(PWFORGE_SHA512) << 0 << QByteArray("saltstring") << QByteArray("Hello world!")
            << QByteArray("$6$saltstring$svn8UoSVapNtMuq1ukKS4tPQd8iKwSMHWjl/O817G3uBnIFNjnQJues"
                          "I68u4OTLiBFdcbYEdFCoEOfaS35inz1");
        // 1000 is the lowest SHA-crypt round count per the clamping rows, and it is written out.
        QTest::newRow("sha512 1000 rounds")
            << int(PWFORGE_SHA512) << 1000 << QByteArray("saltsalt") << QByteArray("password")
            << QByteArray("$6$rounds=1000$saltsalt$Z/J9iYO1iE9xnr8JPQL57ZWsVRtVjrUv3CiWc/wKWseqX"
                          "gSqn3HFYJ/Ng7YXa8XlLj.wpdAwHOJJzuGFqBBRa0");
        // The default yescrypt cost appears as the field j9T. Cost 1 appears as j75, as
        // hashesCarryTheClampedWorkFactor also expects.
        QTest::newRow("yescrypt default cost")
            << int(PWFORGE_YESCRYPT) << 0 << QByteArray("F5Jx5fExrKuPp53xLKQ..1")
            << QByteArray("password")
            << QByteArray("$y$j9T$F5Jx5fExrKuPp53xLKQ..1$tnSYvahCwPBHKZUspmcxMfb0.WiB9W.zEaKlOBL35rC");
        QTest::newRow("yescrypt cost 1, utf-8")
            << int(PWFORGE_YESCRYPT) << 1 << QByteArray("F5Jx5fExrKuPp53xLKQ..1")
            << QByteArray("Grüße")
            << QByteArray("$y$j75$F5Jx5fExrKuPp53xLKQ..1$u1GOy6nwIeWRRLDNFlHP0w83fx7CcWPej1YGUAUsFiA");
        QTest::newRow("yescrypt empty password")
            << int(PWFORGE_YESCRYPT) << 0 << QByteArray("F5Jx5fExrKuPp53xLKQ..1") << QByteArray()
            << QByteArray("$y$j9T$F5Jx5fExrKuPp53xLKQ..1$5P1uc1zvKhieqEtKttbwCQrTPXpY1cK9wEnTDKAqLD8");
    }
    // Each row also checks that identify recognises the expected form, and that verify accepts the
    // password and rejects it with one byte added.
    void knownAnswers() {
        QFETCH(int, method);
        QFETCH(int, workFactor);
        QFETCH(QByteArray, salt);
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, expected);
        QCOMPARE(hashOf(password, method, workFactor, salt.constData()), expected);
        QCOMPARE(pwforge_identify(expected.constData()), method);
        QCOMPARE(verify(password, expected), 1);
        // The byte is prepended, not appended, so the change falls within DES's 8 and bcrypt's 72
        // significant bytes.
        QCOMPARE(verify("x" + password, expected), 0);
    }

    // The rows give these ranges: bcrypt 4..31 with default 10, SHA-crypt 1000..999999999 with
    // default 5000, and yescrypt 1..11 with default 5. DES and apr1 report 0, and -1 marks a
    // method number the library does not take.
    void workFactorsAreClamped_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("used");
        QTest::newRow("DES has none") << int(PWFORGE_DES) << 12 << 0;
        QTest::newRow("apr1 has none") << int(PWFORGE_APR1) << 0 << 0;
        QTest::newRow("bcrypt default") << int(PWFORGE_BCRYPT) << 0 << 10;
        QTest::newRow("bcrypt below") << int(PWFORGE_BCRYPT) << 3 << 4;
        QTest::newRow("bcrypt negative") << int(PWFORGE_BCRYPT) << -7 << 4;
        QTest::newRow("bcrypt inside") << int(PWFORGE_BCRYPT) << 12 << 12;
        QTest::newRow("bcrypt above") << int(PWFORGE_BCRYPT) << 32 << 31;
        QTest::newRow("sha256 default") << int(PWFORGE_SHA256) << 0 << 5000;
        QTest::newRow("sha256 below") << int(PWFORGE_SHA256) << 999 << 1000;
        // INT32_MAX clamps to the SHA-crypt upper bound.
        QTest::newRow("sha512 above") << int(PWFORGE_SHA512) << INT32_MAX << 999999999;
        QTest::newRow("sha512 inside") << int(PWFORGE_SHA512) << 20000 << 20000;
        QTest::newRow("yescrypt default") << int(PWFORGE_YESCRYPT) << 0 << 5;
        QTest::newRow("yescrypt below") << int(PWFORGE_YESCRYPT) << INT32_MIN << 1;
        QTest::newRow("yescrypt above") << int(PWFORGE_YESCRYPT) << 12 << 11;
        // Methods that are only checked still answer: md5crypt and sha1 give 0, gost-yescrypt
        // returns the requested 5.
        QTest::newRow("md5crypt is only checked") << int(PWFORGE_MD5CRYPT) << 5 << 0;
        QTest::newRow("sha1 is only checked") << int(PWFORGE_SHA1) << 5 << 0;
        QTest::newRow("gost-yescrypt is only checked") << int(PWFORGE_GOST_YESCRYPT) << 5 << 5;
        // Method 99 and PWFORGE_UNKNOWN both give -1.
        QTest::newRow("unknown method") << 99 << 5 << -1;
        QTest::newRow("PWFORGE_UNKNOWN") << int(PWFORGE_UNKNOWN) << 5 << -1;
    }
    void workFactorsAreClamped() {
        QFETCH(int, method);
        QFETCH(int, requested);
        QFETCH(int, used);
        QCOMPARE(pwforge_work_factor(method, requested), used);
    }

    // The hash really carries the clamped factor (cheap ends of each range only).
    void hashesCarryTheClampedWorkFactor_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("requested");
        QTest::addColumn<QByteArray>("prefix");
        // The cheap ends keep the test fast. bcrypt 1 becomes cost 04, SHA-crypt 10 and -1 become
        // rounds=1000, and yescrypt -1 becomes j75.
        QTest::newRow("bcrypt below") << int(PWFORGE_BCRYPT) << 1 << QByteArray("$2y$04$");
        QTest::newRow("sha256 below") << int(PWFORGE_SHA256) << 10 << QByteArray("$5$rounds=1000$");
        QTest::newRow("sha512 below") << int(PWFORGE_SHA512) << -1 << QByteArray("$6$rounds=1000$");
        QTest::newRow("yescrypt below") << int(PWFORGE_YESCRYPT) << -1 << QByteArray("$y$j75$");
    }
    void hashesCarryTheClampedWorkFactor() {
        QFETCH(int, method);
        QFETCH(int, requested);
        QFETCH(QByteArray, prefix);
        // The salt is fresh, so only the prefix is fixed. The verify call proves the clamped
        // setting can be checked.
        const QByteArray hash = hashOf("secret", method, requested);
        // Prints the hash on failure so that the actual prefix is visible.
        QVERIFY2(hash.startsWith(prefix), hash.constData());
        QCOMPARE(verify("secret", hash), 1);
    }

    // bytes is the number of leading password bytes the method reads, 0 meaning no limit among
    // these methods: DES reads 8 and bcrypt 72.
    void significantBytes_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QByteArray>("salt");
        QTest::newRow("DES") << int(PWFORGE_DES) << 8 << QByteArray("ab");
        QTest::newRow("apr1") << int(PWFORGE_APR1) << 0 << QByteArray("saltsalt");
        QTest::newRow("bcrypt") << int(PWFORGE_BCRYPT) << 72 << QByteArray("abcdefghijklmnopqrstuu");
        QTest::newRow("sha256") << int(PWFORGE_SHA256) << 0 << QByteArray("saltsalt");
        QTest::newRow("sha512") << int(PWFORGE_SHA512) << 0 << QByteArray("saltsalt");
        QTest::newRow("yescrypt") << int(PWFORGE_YESCRYPT) << 0 << QByteArray("F5Jx5fExrKuPp53xLKQ..1");
    }
    // A byte past the significant ones leaves the hash alone; for the other
    // methods the last of 100 bytes still counts.
    void significantBytes() {
        QFETCH(int, method);
        QFETCH(int, bytes);
        QFETCH(QByteArray, salt);
        QCOMPARE(pwforge_significant_bytes(method), bytes);
        // With a limit, the password is exactly that long; without one, it is 100 bytes. For
        // bcrypt: 72 'k', where changing byte 72 must change the hash and appending a 73rd must
        // not.
        const QByteArray password(bytes ? bytes : 100, 'k');
        // 4 is bcrypt's lowest cost. 1 clamps to the cheapest setting of the other clamped
        // methods: 1000 rounds for SHA-crypt and cost 1 for yescrypt.
        const int cheap = method == PWFORGE_BCRYPT ? 4 : 1;
        const QByteArray hash = hashOf(password, method, cheap, salt.constData());
        // An empty result would make the comparisons below equal without any hashing, so the hash
        // must exist first.
        QVERIFY(!hash.isEmpty());
        // Changing the last byte always counts: it lies within DES's 8 and bcrypt's 72 bytes, and
        // within the 100 bytes for the rest.
        QCOMPARE(hashOf(password.chopped(1) + 'z', method, cheap, salt.constData()) == hash, false);
        // The hashes are equal only when a limit exists: a byte past the limit is ignored, while
        // without a limit it changes the hash.
        QCOMPARE(hashOf(password + 'z', method, cheap, salt.constData()) == hash, bytes != 0);
    }
    // Forms that are only checked report 0, like the unlimited methods. Unknown method numbers
    // report -1.
    void significantBytesOfMethodsOnlyChecked() {
        QCOMPARE(pwforge_significant_bytes(PWFORGE_MD5CRYPT), 0);
        QCOMPARE(pwforge_significant_bytes(PWFORGE_SHA1), 0);
        QCOMPARE(pwforge_significant_bytes(PWFORGE_BSDICRYPT), 0);
        QCOMPARE(pwforge_significant_bytes(99), -1);
        QCOMPARE(pwforge_significant_bytes(PWFORGE_UNKNOWN), -1);
    }

    // The salt length a fresh hash carries, as saltOf extracts it.
    void freshSaltsHaveFullLength_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("saltLength");
        QTest::newRow("DES") << int(PWFORGE_DES) << 2;
        QTest::newRow("apr1") << int(PWFORGE_APR1) << 8;
        QTest::newRow("bcrypt") << int(PWFORGE_BCRYPT) << 22;
        QTest::newRow("sha256") << int(PWFORGE_SHA256) << 16;
        QTest::newRow("sha512") << int(PWFORGE_SHA512) << 16;
        QTest::newRow("yescrypt") << int(PWFORGE_YESCRYPT) << 22;
    }
    void freshSaltsHaveFullLength() {
        QFETCH(int, method);
        QFETCH(int, saltLength);
        const int cheap = method == PWFORGE_BCRYPT ? 4 : 1;
        const QByteArray first = hashOf("secret", method, cheap);
        const QByteArray second = hashOf("secret", method, cheap);
        // With a null salt the library draws one, and the hash must still identify as the
        // requested method and verify.
        QCOMPARE(pwforge_identify(first.constData()), method);
        // saltOf relies on the layout each method writes. The length shows the salt was drawn at
        // full size.
        QCOMPARE(saltOf(first, method).size(), saltLength);
        QCOMPARE(verify("secret", first), 1);
        QCOMPARE(verify("Secret", first), 0);
        // DES has 4096 salts: two draws may meet, five in a row will not.
        QByteArray salts = saltOf(first, method);
        // The loop runs only when the second salt equals the first. It then draws up to four more
        // salts, stopping at the first that differs. The check below fails only if every extra
        // draw matches as well.
        for (int i = 0; i < 4 && saltOf(second, method) == salts; ++i)
            salts = saltOf(hashOf("secret", method, cheap), method);
        QVERIFY(saltOf(second, method) != saltOf(first, method) || salts != saltOf(first, method));
        // What the system crypt makes of the same setting is what we made.
        if (method != PWFORGE_APR1)
            QCOMPARE(systemCrypt("secret", first), first);
    }

    // Each row must give an empty, non-null result and still leave "Good Bye" in the variable.
    void refusedRequestsGiveEmptyResults_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("method");
        QTest::addColumn<QByteArray>("salt");
        const QByteArray pw("secret");
        // md5crypt and sha1 are only checked, never made. Method 8 and PWFORGE_UNKNOWN are not
        // made either.
        QTest::newRow("md5crypt is not made") << pw << int(PWFORGE_MD5CRYPT) << QByteArray();
        QTest::newRow("sha1 is not made") << pw << int(PWFORGE_SHA1) << QByteArray();
        QTest::newRow("method 8") << pw << 8 << QByteArray();
        QTest::newRow("method -1") << pw << int(PWFORGE_UNKNOWN) << QByteArray();
        // DES needs exactly two salt characters from its alphabet. Going by these rows and the
        // known answers, apr1 takes 1 to 8 characters without '$'.
        QTest::newRow("DES salt too short") << pw << int(PWFORGE_DES) << QByteArray("a");
        QTest::newRow("DES salt too long") << pw << int(PWFORGE_DES) << QByteArray("abc");
        QTest::newRow("DES salt character") << pw << int(PWFORGE_DES) << QByteArray("a!");
        QTest::newRow("apr1 empty salt") << pw << int(PWFORGE_APR1) << QByteArray("");
        QTest::newRow("apr1 salt too long") << pw << int(PWFORGE_APR1) << QByteArray("123456789");
        QTest::newRow("apr1 salt with $") << pw << int(PWFORGE_APR1) << QByteArray("ab$cd");
        // bcrypt needs all 22 salt characters. SHA-crypt refuses a salt of 17 characters or one
        // containing ':'.
        QTest::newRow("bcrypt salt too short")
            << pw << int(PWFORGE_BCRYPT) << QByteArray("abcdefghijklmnopqrstu");
        QTest::newRow("sha256 salt too long")
            << pw << int(PWFORGE_SHA256) << QByteArray("saltstringsaltstr");
        QTest::newRow("sha512 salt with colon") << pw << int(PWFORGE_SHA512) << QByteArray("ab:c");
        QTest::newRow("yescrypt salt crypt cannot decode")
            << pw << int(PWFORGE_YESCRYPT) << QByteArray("abcdefghijklmnopqrstuv");
        // The system crypt takes at most 511 bytes; a hash it could not check is no use.
        QTest::newRow("sha256 password of 512 bytes")
            << QByteArray(512, 'p') << int(PWFORGE_SHA256) << QByteArray("saltsalt");
    }
    void refusedRequestsGiveEmptyResults() {
        QFETCH(QByteArray, password);
        QFETCH(int, method);
        QFETCH(QByteArray, salt);
        PasswordVariable variable(password);
        AutoString result =
            pwforge_hash(&variable.value, method, 1, salt.isNull() ? nullptr : salt.constData());
        // The result is an empty string rather than null, so the caller can always read and free
        // it.
        QVERIFY(result);
        QCOMPARE(AutoStringByteLength(result), 0u);
        QCOMPARE(result[0], u'\0');
        AutoStringFree(result);
        // The password is handed over even when the request is refused.
        QCOMPARE(variable.bytes(), QByteArray("Good Bye"));
    }

    void longPasswordsStillMakeDesHashes() {
        // Unlike the 512-byte SHA-256 row above, a 600-byte password still gives a DES hash, equal
        // to that of its first eight bytes.
        QCOMPARE(hashOf(QByteArray(600, 'p'), PWFORGE_DES, 0, "ab"),
                 hashOf("pppppppp", PWFORGE_DES, 0, "ab"));
    }

    // A null variable pointer hashes and verifies as the empty password, matching the apr1
    // empty-password known answer.
    void nullPasswordIsTheEmptyPassword() {
        QCOMPARE(takeHash(pwforge_hash(nullptr, PWFORGE_APR1, 0, "12345678")),
                 QByteArray("$apr1$12345678$sHuPAw7VA9xjRbJz7zKV7/"));
        QCOMPARE(pwforge_verify(nullptr, "$apr1$12345678$sHuPAw7VA9xjRbJz7zKV7/"), 1);
    }

    // Forms only checked, and other spellings of the ones made.
    void checksOtherForms_data() {
        // Each row checks three things: the method identify reports, a match for the right
        // password, and no match for "wrong".
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("method");
        QTest::newRow("$1$ (openssl passwd -1)")
            << QByteArray("$1$saltsalt$qjXMvbEw8oaL.CzflDtaK/") << QByteArray("password")
            << int(PWFORGE_MD5CRYPT);
        QTest::newRow("{SHA} (htpasswd -s)") << QByteArray("{SHA}W6ph5Mm5Pz8GgiULbPgzG37mj9g=")
                                             << QByteArray("password") << int(PWFORGE_SHA1);
        QTest::newRow("$2a$")
            << QByteArray("$2a$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW")
            << QByteArray("U*U") << int(PWFORGE_BCRYPT);
        QTest::newRow("$2b$")
            << QByteArray("$2b$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW")
            << QByteArray("U*U") << int(PWFORGE_BCRYPT);
        // The default rounds spelled out as rounds=5000 check against the same body as the known
        // answer without them.
        QTest::newRow("$5$ with rounds=5000 spelled out")
            << QByteArray("$5$rounds=5000$saltstring$5B8vYYiY.CVt1RlTTf8KbXBH3hsxY/GNooZaBBGWEc5")
            << QByteArray("Hello world!") << int(PWFORGE_SHA256);
        // An empty apr1 salt is accepted when checking, although making a hash with one is
        // refused, as the refused-requests rows show.
        QTest::newRow("$apr1$ with empty salt (openssl passwd -apr1 -salt '')")
            << QByteArray("$apr1$$jYtXyIcDHukcQfHjblNhq/") << QByteArray("x") << int(PWFORGE_APR1);
        // Every other form the system crypt checks: reference vectors where
        // they exist (crypt_blowfish's, the NT hash of "password"), else
        // what the system crypt makes.
        QTest::newRow("$2x$")
            << QByteArray("$2x$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW")
            << QByteArray("U*U") << int(PWFORGE_BCRYPT);
        QTest::newRow("BSDi extended DES") << QByteArray("_J9..CCCCXBrJUJV154M")
                                           << QByteArray("U*U*U*U*") << int(PWFORGE_BSDICRYPT);
        QTest::newRow("NT hash") << QByteArray("$3$$8846f7eaee8fb117ad06bdd830b7586c")
                                 << QByteArray("password") << int(PWFORGE_NTHASH);
        QTest::newRow("bigcrypt") << QByteArray("abJnggxhB/yWI5Oupr.oYP.A")
                                  << QByteArray("password12345678") << int(PWFORGE_BIGCRYPT);
        QTest::newRow("gost-yescrypt")
            << QByteArray("$gy$j75$3tRgdVGFV2TeXJcPr8nXS.$5F682qaXRslv97hxWyM/.uzDRW2zID2nOH1ddpwEKL2")
            << QByteArray("password") << int(PWFORGE_GOST_YESCRYPT);
        QTest::newRow("scrypt")
            << QByteArray("$7$6U..../....cMKiKct061jjvgFp$CfCcVNLTlB20ag9bxZpIrUPrUCaU61XB82o4dHBAjF6")
            << QByteArray("password") << int(PWFORGE_SCRYPT);
        QTest::newRow("SHA-1-crypt")
            << QByteArray("$sha1$1000$ExEikPxcP5HEM//iU6K4$cJhbquqkkVvi7.LB3ibzgXSuSW2q")
            << QByteArray("password") << int(PWFORGE_SHA1CRYPT);
        QTest::newRow("SunMD5 with rounds")
            << QByteArray("$md5,rounds=1000$GoNCrOe6$$EBWfm6MG7F56UP.TO2T3E/")
            << QByteArray("password") << int(PWFORGE_SUNMD5);
        QTest::newRow("SunMD5") << QByteArray("$md5$GoNCrOe6$$Iv6ZJa4d1/1zTPXQL9vG3/")
                                << QByteArray("password") << int(PWFORGE_SUNMD5);
    }
    void checksOtherForms() {
        QFETCH(QByteArray, hash);
        QFETCH(QByteArray, password);
        QFETCH(int, method);
        QCOMPARE(pwforge_identify(hash.constData()), method);
        QCOMPARE(verify(password, hash), 1);
        QCOMPARE(verify("wrong", hash), 0);
    }

    // Never "matches" for anything but a well-formed hash of the password.
    void malformedHashes_data() {
        // A verdict of -1 means the hash cannot be used. 0 is for a hash that identify accepts but
        // that matches none of the passwords.
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("verdict");
        const int unknown = PWFORGE_UNKNOWN;
        QTest::newRow("empty") << QByteArray("") << unknown << -1;
        QTest::newRow("plain text") << QByteArray("password") << unknown << -1;
        QTest::newRow("DES 12 characters") << QByteArray("abJnggxhB/yW") << unknown << -1;
        QTest::newRow("DES 14 characters") << QByteArray("abJnggxhB/yWII") << unknown << -1;
        QTest::newRow("DES foreign character") << QByteArray("abJnggxhB/yW!") << unknown << -1;
        QTest::newRow("DES with user") << QByteArray("u:abJnggxhB/yWI") << unknown << -1;
        QTest::newRow("DES with newline") << QByteArray("abJnggxhB/yWI\n") << unknown << -1;
        // identify still reports DES for this string, but verify gives a plain no, 0, for every
        // password.
        QTest::newRow("DES non-canonical last character")
            << QByteArray("abJnggxhB/yWJ") << int(PWFORGE_DES) << 0;
        QTest::newRow("BSD extended DES cut short")
            << QByteArray("_J9..CCCCXBrJUJV154") << unknown << -1;
        QTest::newRow("bigcrypt between blocks")
            << QByteArray("abJnggxhB/yWI5Oupr.oYP.") << unknown << -1;
        // The NT hash must be written in lower-case hex.
        QTest::newRow("NT hash in upper case")
            << QByteArray("$3$$8846F7EAEE8FB117AD06BDD830B7586C") << unknown << -1;
        QTest::newRow("scrypt short setting")
            << QByteArray("$7$6U..../...$CfCcVNLTlB20ag9bxZpIrUPrUCaU61XB82o4dHBAjF6") << unknown
            << -1;
        QTest::newRow("apr1 prefix only") << QByteArray("$apr1$") << unknown << -1;
        QTest::newRow("apr1 short body")
            << QByteArray("$apr1$saltsalt$yAAkm4libquA.ZWLHbSBq") << unknown << -1;
        QTest::newRow("apr1 salt too long")
            << QByteArray("$apr1$saltsalts$yAAkm4libquA.ZWLHbSBq/") << unknown << -1;
        QTest::newRow("apr1 body character")
            << QByteArray("$apr1$saltsalt$yAAkm4libquA.ZWLHbSBq!") << unknown << -1;
        QTest::newRow("$1$ no body") << QByteArray("$1$saltsalt$") << unknown << -1;
        // The bcrypt cost must be two digits from 04 to 31. 03, 32, 5 and +5 all leave the hash
        // unknown.
        QTest::newRow("bcrypt cost 03")
            << QByteArray("$2y$03$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW") << unknown
            << -1;
        QTest::newRow("bcrypt cost 32")
            << QByteArray("$2y$32$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW") << unknown
            << -1;
        QTest::newRow("bcrypt cost 5")
            << QByteArray("$2y$5$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW") << unknown
            << -1;
        QTest::newRow("bcrypt cost +5")
            << QByteArray("$2y$+5$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW") << unknown
            << -1;
        QTest::newRow("bcrypt short body")
            << QByteArray("$2y$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOe") << unknown
            << -1;
        QTest::newRow("$2x$ cut short")
            << QByteArray("$2x$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOe") << unknown
            << -1;
        // This one still identifies as SHA-256, but verify gives -1 because the system crypt
        // refuses the setting. The yescrypt "zzz" row below behaves the same way.
        QTest::newRow("sha256 rounds crypt refuses")
            << QByteArray("$5$rounds=10$saltstring$5B8vYYiY.CVt1RlTTf8KbXBH3hsxY/GNooZaBBGWEc5")
            << int(PWFORGE_SHA256) << -1;
        QTest::newRow("sha256 rounds not a number")
            << QByteArray("$5$rounds=5k$saltstring$5B8vYYiY.CVt1RlTTf8KbXBH3hsxY/GNooZaBBGWEc5")
            << unknown << -1;
        QTest::newRow("sha256 salt too long")
            << QByteArray("$5$saltstringsaltstr$5B8vYYiY.CVt1RlTTf8KbXBH3hsxY/GNooZaBBGWEc5")
            << unknown << -1;
        QTest::newRow("sha256 body of sha512 length")
            << QByteArray("$5$saltstring$svn8UoSVapNtMuq1ukKS4tPQd8iKwSMHWjl/O817G3uBnIFNjnQJues"
                          "I68u4OTLiBFdcbYEdFCoEOfaS35inz1")
            << unknown << -1;
        QTest::newRow("sha512 body of sha256 length")
            << QByteArray("$6$saltstring$5B8vYYiY.CVt1RlTTf8KbXBH3hsxY/GNooZaBBGWEc5") << unknown
            << -1;
        QTest::newRow("yescrypt no parameters")
            << QByteArray("$y$$F5Jx5fExrKuPp53xLKQ..1$tnSYvahCwPBHKZUspmcxMfb0.WiB9W.zEaKlOBL35rC")
            << unknown << -1;
        QTest::newRow("yescrypt parameters crypt refuses")
            << QByteArray("$y$zzz$F5Jx5fExrKuPp53xLKQ..1$tnSYvahCwPBHKZUspmcxMfb0.WiB9W.zEaKlOBL35rC")
            << int(PWFORGE_YESCRYPT) << -1;
        QTest::newRow("yescrypt no body") << QByteArray("$y$j9T$F5Jx5fExrKuPp53xLKQ..1$") << unknown
                                          << -1;
        // {SHA} needs its '=' padding, no '.' in the body, and an upper-case prefix.
        QTest::newRow("sha1 no padding") << QByteArray("{SHA}W6ph5Mm5Pz8GgiULbPgzG37mj9g") << unknown
                                         << -1;
        QTest::newRow("sha1 foreign character")
            << QByteArray("{SHA}W6ph5Mm5Pz8GgiULbPgzG37mj9.=") << unknown << -1;
        QTest::newRow("sha1 lower-case prefix")
            << QByteArray("{sha}W6ph5Mm5Pz8GgiULbPgzG37mj9g=") << unknown << -1;
        // Unlike the SunMD5 rows of checksOtherForms, this string is unknown to identify.
        QTest::newRow("Sun MD5") << QByteArray("$md5$rounds=904$Vc3VgyFx$$p") << unknown << -1;
    }
    void malformedHashes() {
        QFETCH(QByteArray, hash);
        QFETCH(int, method);
        QFETCH(int, verdict);
        // After identify, every password gets the same verdict, so none of them can turn a
        // malformed hash into a match.
        QCOMPARE(pwforge_identify(hash.constData()), method);
        // The passwords the well-formed neighbours of these hashes were made of.
        for (const QByteArray& password : {QByteArray("password"), QByteArray("U*U"),
                                           QByteArray("Hello world!"), QByteArray()})
            QCOMPARE(verify(password, hash), verdict);
    }

    // A null hash is unknown, verify gives -1, and the password is handed over all the same.
    void nullHash() {
        QCOMPARE(pwforge_identify(nullptr), int(PWFORGE_UNKNOWN));
        PasswordVariable variable("secret");
        QCOMPARE(pwforge_verify(&variable.value, nullptr), -1);
        QCOMPARE(variable.bytes(), QByteArray("Good Bye"));
    }

    // The system crypt refuses passwords of 512 bytes and more outright, and
    // so does htpasswd: a plain "no".
    void overlongPasswordsDoNotMatch() {
        // The SHA-256 and DES checks answer 0 rather than -1. apr1, with a fresh salt, still makes
        // and matches a hash of the same 512-byte password.
        const QByteArray password(512, 'p');
        QCOMPARE(verify(password, "$5$saltstring$5B8vYYiY.CVt1RlTTf8KbXBH3hsxY/GNooZaBBGWEc5"), 0);
        QCOMPARE(verify(password, "abJnggxhB/yWI"), 0);
        const QByteArray apr1 = hashOf(password, PWFORGE_APR1);
        QCOMPARE(verify(password, apr1), 1);
    }

    // Every entry point leaves the caller's variable reading "Good Bye",
    // whether it succeeded or not.
    void passwordIsHandedOver_data() {
        // call picks the entry point and the outcome in the switch below.
        QTest::addColumn<int>("call");
        QTest::newRow("hash") << 0;
        QTest::newRow("hash, unknown method") << 1;
        QTest::newRow("verify, match") << 2;
        QTest::newRow("verify, no match") << 3;
        QTest::newRow("verify, malformed hash") << 4;
    }
    void passwordIsHandedOver() {
        QFETCH(int, call);
        // Each case runs for the 8-byte password, the empty one, and one longer than eight bytes.
        for (const QByteArray& password :
             {QByteArray("password"), QByteArray(), QByteArray("a much longer password than eight")}) {
            PasswordVariable variable(password);
            switch (call) {
            case 0:
                AutoStringFree(pwforge_hash(&variable.value, PWFORGE_APR1, 0, nullptr));
                break;
            case 1:
                AutoStringFree(pwforge_hash(&variable.value, 42, 0, nullptr));
                break;
            case 2:
            case 3:
                // abJnggxhB/yWI is the DES known answer for "password", so in case 2 only the
                // first password matches. The J variant is the one identify still calls DES.
                pwforge_verify(&variable.value, call == 2 ? "abJnggxhB/yWI" : "abJnggxhB/yWJ");
                break;
            default:
                // Cost 99 with no salt or body makes a malformed hash.
                pwforge_verify(&variable.value, "$2y$99$");
            }
            QCOMPARE(variable.bytes(), QByteArray("Good Bye"));
            // The reported length is exactly 8 bytes, so nothing of a longer password remains
            // counted.
            QCOMPARE(AutoStringByteLength(variable.value), 8u);
        }
    }
};

// Creates a QCoreApplication but no GUI application for the tests.
QTEST_GUILESS_MAIN(HashMethodsTest)
#include "test_hashmethods.moc"
