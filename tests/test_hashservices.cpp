// The hash services without a window: what a hash is, what it costs on this
// machine, making hashes and checking passwords, with their refusals.
#include "core/hashlibrary.h"
#include "core/hashmethod.h"
#include "core/hashservices.h"
#include "core/programstate.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A syntactically whole hash of `prefixAndParameters`: the library reads the
// parameters only when it computes, so these are described and estimated
// without ever being run.
QByteArray bcryptOfCost(const char* prefix, int cost) {
    // Builds the prefix, the cost padded to two digits, a '$' and 53 letters, so that ("$2y$", 5)
    // gives "$2y$05$" and then the letters. A cost of 99 stays "99", so the text keeps its full
    // length, and the "cost 99" row is refused for its value rather than its shape. Chopping one
    // character, as the "cut short" row does, breaks that shape.
    return prefix + QByteArray::number(cost).rightJustified(2, '0') + '$' + QByteArray(53, 'A');
}
// Only the parameter field between "$y$" and the fixed salt changes from row to row, so any
// difference between two yescrypt estimates comes from the parameters alone.
QByteArray yescryptWith(const QByteArray& parameters) {
    return "$y$" + parameters + "$CYyj7iNLcyYdNQiADecCS.$" + QByteArray(43, 'A');
}
// The salt is always "saltsalt". The rows below pass a body length of 43 for "$5$" and 86 for
// "$6$", with or without a "rounds=N$" part in the prefix.
QByteArray shaCryptWith(const QByteArray& prefixAndRounds, int bodyLength) {
    return prefixAndRounds + "saltsalt$" + QByteArray(bodyLength, 'A');
}

} // namespace

// The library is loaded from the program folder. Its exports are bound once in initTestCase and
// then shared by every test function that follows.
class HashServicesTest : public QObject {
    Q_OBJECT

    HashLibrary library{QStringLiteral(PWFORGE_PROGRAM_DIR "libpwforge.so")};
    // Filled in by bind. Tests call its workFactor and significantBytes entries directly to
    // compare them with what the services report.
    HashExports exports;

private slots:
    // QtTest runs this before any other slot and skips all remaining tests if it fails, so a
    // library that cannot be bound stops the run here.
    void initTestCase() { QCOMPARE(library.bind(&exports), HashLibrary::Status::Ok); }

    // One row per hash text: the expected method, display name, work factor and the two weakness
    // flags. The method is carried as an int so QTest can hold it in a column.
    void describesHashes_data() {
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("workFactor");
        QTest::addColumn<bool>("weakMethod");
        QTest::addColumn<bool>("lowWorkFactor");
        // DES has no work factor, so 0 is expected, and the method alone makes it weak.
        QTest::newRow("DES") << QByteArray("abJnggxhB/yWI") << int(PWFORGE_DES) << "DES (crypt)"
                             << 0 << true << false;
        QTest::newRow("apr1") << QByteArray("$apr1$r31.....$HqJZimcKQFAMYayBlzkrA/")
                              << int(PWFORGE_APR1) << "Apache MD5 ($apr1$)" << 0 << true << false;
        QTest::newRow("MD5-crypt")
            << QByteArray("$1$saltsalt$qjXMvbEw8oaL.CzflDugX/") << int(PWFORGE_MD5CRYPT)
            << "MD5-crypt ($1$)" << 0 << true << false;
        QTest::newRow("SHA-1") << QByteArray("{SHA}W6ph5Mm5Pz8GgiULbPgzG37mj9g=")
                               << int(PWFORGE_SHA1) << "SHA-1 ({SHA})" << 0 << true << false;
        // htpasswd -B makes cost 5 unless told otherwise: low.
        QTest::newRow("bcrypt $2y$ cost 5") << bcryptOfCost("$2y$", 5) << int(PWFORGE_BCRYPT)
                                            << "bcrypt ($2y$)" << 5 << false << true;
        // Cost 9 is still low but cost 10 is not, so these rows place the bcrypt threshold between
        // 9 and 10.
        QTest::newRow("bcrypt $2y$ cost 9") << bcryptOfCost("$2y$", 9) << int(PWFORGE_BCRYPT)
                                            << "bcrypt ($2y$)" << 9 << false << true;
        QTest::newRow("bcrypt $2b$ cost 10") << bcryptOfCost("$2b$", 10) << int(PWFORGE_BCRYPT)
                                             << "bcrypt ($2b$)" << 10 << false << false;
        QTest::newRow("bcrypt $2a$ cost 31") << bcryptOfCost("$2a$", 31) << int(PWFORGE_BCRYPT)
                                             << "bcrypt ($2a$)" << 31 << false << false;
        // With no "rounds=" part the work factor is reported as 5000, and that is not low, while
        // the explicit 1000 in the next row is.
        QTest::newRow("SHA-256 implicit 5000 rounds")
            << shaCryptWith("$5$", 43) << int(PWFORGE_SHA256) << "SHA-256-crypt ($5$)" << 5000
            << false << false;
        QTest::newRow("SHA-256 1000 rounds")
            << shaCryptWith("$5$rounds=1000$", 43) << int(PWFORGE_SHA256) << "SHA-256-crypt ($5$)"
            << 1000 << false << true;
        // A rounds value under the range is reported as 1000, and then counts as low, just like an
        // explicit 1000.
        QTest::newRow("SHA-512 rounds below the range count as 1000")
            << shaCryptWith("$6$rounds=10$", 86) << int(PWFORGE_SHA512) << "SHA-512-crypt ($6$)"
            << 1000 << false << true;
        // This rounds number is too long for any 64-bit integer. It is held at 999999999 instead
        // of wrapping, and is not low.
        QTest::newRow("SHA-512 rounds beyond 64 bits")
            << shaCryptWith("$6$rounds=99999999999999999999999$", 86) << int(PWFORGE_SHA512)
            << "SHA-512-crypt ($6$)" << 999999999 << false << false;
        // The yescrypt work factor is derived from the parameter field. The default gives 5 and is
        // not low, while cost 4 is, so the threshold lies between them.
        QTest::newRow("yescrypt default") << yescryptWith("j9T") << int(PWFORGE_YESCRYPT)
                                          << "yescrypt ($y$)" << 5 << false << false;
        QTest::newRow("yescrypt cost 4") << yescryptWith("j8T") << int(PWFORGE_YESCRYPT)
                                         << "yescrypt ($y$)" << 4 << false << true;
        QTest::newRow("yescrypt cost 1 (r = 8)") << yescryptWith("j75") << int(PWFORGE_YESCRYPT)
                                                 << "yescrypt ($y$)" << 1 << false << true;
        QTest::newRow("yescrypt cost 11") << yescryptWith("jFT") << int(PWFORGE_YESCRYPT)
                                          << "yescrypt ($y$)" << 11 << false << false;
        // An unknown scheme gets an empty name and a work factor of 0, and is not counted as weak.
        QTest::newRow("unknown $id$") << QByteArray("$9$salt$hashhashhash") << int(PWFORGE_UNKNOWN)
                                      << "" << 0 << false << false;
        // The explicit length of 13 keeps the NUL byte, which a plain C-string constructor would
        // stop at. With the NUL, this DES-shaped text is described as unknown.
        QTest::newRow("NUL inside") << QByteArray("abJnggxhB\0yWI", 13) << int(PWFORGE_UNKNOWN)
                                    << "" << 0 << false << false;
    }
    void describesHashes() {
        QFETCH(QByteArray, hash);
        QFETCH(int, method);
        QFETCH(QString, name);
        QFETCH(int, workFactor);
        QFETCH(bool, weakMethod);
        QFETCH(bool, lowWorkFactor);
        const HashDescription description = DescribeHash(exports, hash);
        QCOMPARE(description.method, method);
        QCOMPARE(description.name, name);
        QCOMPARE(description.workFactor, workFactor);
        QCOMPARE(description.weakMethod, weakMethod);
        QCOMPARE(description.lowWorkFactor, lowWorkFactor);
        // Pins weak() to exactly the OR of the two flags for every row.
        QCOMPARE(description.weak(), weakMethod || lowWorkFactor);
    }

    // What the window makes is described as the window meant it.
    void describesWhatItMakes_data() {
        // A work factor of 0 asks for the method's default.
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("workFactor");
        QTest::newRow("bcrypt default") << int(PWFORGE_BCRYPT) << 0;
        QTest::newRow("bcrypt 4") << int(PWFORGE_BCRYPT) << 4;
        QTest::newRow("SHA-256 default") << int(PWFORGE_SHA256) << 0;
        QTest::newRow("SHA-512 12345") << int(PWFORGE_SHA512) << 12345;
        // addRow formats the name, giving one row for each yescrypt cost from 1 through 6.
        for (int cost = 1; cost <= 6; ++cost)
            QTest::addRow("yescrypt %d", cost) << int(PWFORGE_YESCRYPT) << cost;
    }
    void describesWhatItMakes() {
        QFETCH(int, method);
        QFETCH(int, workFactor);
        const HashOutcome made = MakeHash(exports, "pw", method, workFactor);
        QCOMPARE(made.kind, HashOutcome::Kind::Ok);
        const HashDescription description = DescribeHash(exports, made.hash);
        QCOMPARE(description.method, method);
        // The name must match the table entry indexed by the method. toLatin1 makes the comparison
        // a byte comparison with the table's C string.
        QCOMPARE(description.name.toLatin1(),
                 QByteArray(kHashForms[std::size_t(method)].name.data()));
        // The reported factor equals the library's resolution of the request. For a row with 0
        // this is the default, not 0.
        QCOMPARE(description.workFactor, exports.workFactor(method, workFactor));
        // The estimate from the hash's text is the estimate of the request.
        const CostEstimate fromHash = EstimateCheckCost(made.hash);
        // Pricing a hash from its text must agree with pricing the request that made it: exactly
        // in bytes, and within floating tolerance in seconds.
        const CostEstimate fromRequest = EstimateHashCost(method, workFactor);
        QCOMPARE(fromHash.bytes, fromRequest.bytes);
        QVERIFY(qFuzzyCompare(fromHash.seconds, fromRequest.seconds));
        // A positive estimate is needed here, and the ratio tests below also divide by it.
        QVERIFY(fromHash.seconds > 0);
    }

    // Each step of a work factor costs what the method's rules say: bcrypt
    // and yescrypt double, SHA-crypt grows with its rounds, yescrypt's t adds passes.
    void estimatesFollowTheParameters_data() {
        // Each row pairs two hashes of one method. The ratios are high divided by low.
        QTest::addColumn<QByteArray>("lower");
        QTest::addColumn<QByteArray>("higher");
        QTest::addColumn<double>("timeRatio");
        QTest::addColumn<double>("memoryRatio"); // 0: neither needs memory worth counting
        QTest::newRow("bcrypt 10 -> 11")
            << bcryptOfCost("$2y$", 10) << bcryptOfCost("$2b$", 11) << 2.0 << 0.0;
        // Going from 4 to 31 is 27 doublings, so 1 << 27 = 134217728. Mixing "$2a$" and "$2y$"
        // shows the prefix variant does not change the price.
        QTest::newRow("bcrypt 4 -> 31")
            << bcryptOfCost("$2a$", 4) << bcryptOfCost("$2y$", 31) << double(1 << 27) << 0.0;
        // The implicit 5000 against an explicit 10000 gives a ratio of 2, so the SHA-crypt time is
        // linear in the rounds.
        QTest::newRow("SHA-256 5000 -> 10000")
            << shaCryptWith("$5$", 43) << shaCryptWith("$5$rounds=10000$", 43) << 2.0 << 0.0;
        QTest::newRow("yescrypt N doubles")
            << yescryptWith("j9T") << yescryptWith("jAT") << 2.0 << 2.0;
        // As the row name says, r grows fourfold, and both time and memory are expected to grow by
        // the same factor.
        QTest::newRow("yescrypt r 8 -> 32")
            << yescryptWith("j95") << yescryptWith("j9T") << 4.0 << 4.0;
        // "/" announces a time parameter; "/" again is t = 2: two passes instead of 4/3.
        QTest::newRow("yescrypt t = 2")
            << yescryptWith("j9T") << yescryptWith("j9T//") << 1.5 << 1.0;
    }
    void estimatesFollowTheParameters() {
        QFETCH(QByteArray, lower);
        QFETCH(QByteArray, higher);
        QFETCH(double, timeRatio);
        QFETCH(double, memoryRatio);
        const CostEstimate low = EstimateCheckCost(lower);
        const CostEstimate high = EstimateCheckCost(higher);
        // Guards the division below.
        QVERIFY(low.seconds > 0);
        // On failure, QVERIFY2 prints the measured ratio.
        QVERIFY2(qFuzzyCompare(high.seconds / low.seconds, timeRatio),
                 qPrintable(QString::number(high.seconds / low.seconds)));
        // A ratio of 0 requires both estimates to report exactly zero bytes, not just equal ones.
        if (memoryRatio == 0)
            QVERIFY(low.bytes == 0 && high.bytes == 0);
        else
            QVERIFY(qFuzzyCompare(double(high.bytes) / double(low.bytes), memoryRatio));
    }

    // The "acceptable" column is true only when the estimate stays within both limits.
    void refusesWhatNoServerWouldCheck_data() {
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("bcrypt 31, about 40 hours") << bcryptOfCost("$2y$", 31) << false;
        QTest::newRow("bcrypt 12") << bcryptOfCost("$2y$", 12) << true;
        QTest::newRow("a billion SHA-256 rounds")
            << shaCryptWith("$5$rounds=999999999$", 43) << false;
        QTest::newRow("SHA-512 default") << shaCryptWith("$6$", 86) << true;
        QTest::newRow("yescrypt 4 GiB") << yescryptWith("jHT") << false;
        QTest::newRow("yescrypt 16 GiB") << yescryptWith("jJT") << false;
        QTest::newRow("yescrypt 1 GiB") << yescryptWith("jFT") << true;
        // Only the time parameter is raised here, so the refusal comes from time alone.
        QTest::newRow("yescrypt huge t") << yescryptWith("j9T/zzzzzz") << false;
        QTest::newRow("yescrypt N = 2^40") << yescryptWith("jbT") << false;
        QTest::newRow("DES") << QByteArray("abJnggxhB/yWI") << true;
        // The other costly forms the system crypt checks.
        QTest::newRow("bcrypt $2x$ cost 31") << bcryptOfCost("$2x$", 31) << false;
        QTest::newRow("SHA-1-crypt, most rounds")
            << QByteArray("$sha1$4294967295$ExEikPxcP5HEM//iU6K4$cJhbquqkkVvi7.LB3ibzgXSuSW2q")
            << false;
        QTest::newRow("SHA-1-crypt, 1000 rounds")
            << QByteArray("$sha1$1000$ExEikPxcP5HEM//iU6K4$cJhbquqkkVvi7.LB3ibzgXSuSW2q") << true;
        QTest::newRow("SunMD5, most rounds")
            << QByteArray("$md5,rounds=4294963199$GoNCrOe6$$EBWfm6MG7F56UP.TO2T3E/") << false;
        QTest::newRow("scrypt, N = 2^40")
            << QByteArray(
                   "$7$bU..../....cMKiKct061jjvgFp$CfCcVNLTlB20ag9bxZpIrUPrUCaU61XB82o4dHBAjF6")
            << false;
        QTest::newRow("scrypt, small")
            << QByteArray(
                   "$7$6U..../....cMKiKct061jjvgFp$CfCcVNLTlB20ag9bxZpIrUPrUCaU61XB82o4dHBAjF6")
            << true;
        QTest::newRow("GOST-yescrypt 4 GiB")
            << QByteArray(
                   "$gy$jHT$3tRgdVGFV2TeXJcPr8nXS.$5F682qaXRslv97hxWyM/.uzDRW2zID2nOH1ddpwEKL2")
            << false;
    }
    void refusesWhatNoServerWouldCheck() {
        QFETCH(QByteArray, hash);
        QFETCH(bool, acceptable);
        const CostEstimate cost = EstimateCheckCost(hash);
        QCOMPARE(cost.acceptable(), acceptable);
        // Pins acceptable() to the two limit comparisons, with the seconds and bytes limits both
        // inclusive.
        QCOMPARE(cost.seconds <= kCostLimitSeconds && cost.bytes <= kCostLimitBytes, acceptable);
        // Refused at once: the verdict comes without running the hash.
        const CheckOutcome outcome = CheckPassword(exports, "pw", hash);
        // CheckPassword answers TooCostly exactly when the estimate is not acceptable, and it
        // carries the same estimate in its cost field.
        QCOMPARE(outcome.kind == CheckOutcome::Kind::TooCostly, !acceptable);
        if (!acceptable)
            QCOMPARE(outcome.cost.seconds, cost.seconds);
    }

    // For the check rows, limitBytes is 0 whenever no length limit is reported.
    void checksPasswords_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("limitBytes");
        // size() counts bytes, not characters, so the padding below makes the longest password
        // exactly 511 bytes whatever these letters take.
        const QByteArray password("Grüße");
        const auto matchKind = int(CheckOutcome::Kind::Match);
        const auto noMatchKind = int(CheckOutcome::Kind::NoMatch);
        // Covers every method value from PWFORGE_DES through PWFORGE_YESCRYPT inclusive, with one
        // right and one wrong password each.
        for (int method = PWFORGE_DES; method <= PWFORGE_YESCRYPT; ++method) {
            QTest::addRow("%d right", method) << method << password << matchKind << 0;
            QTest::addRow("%d wrong", method) << method << QByteArray("Grüsse") << noMatchKind << 0;
        }
        // The system crypt takes at most 511 bytes; the answer says so.
        const QByteArray longest = password + QByteArray(511 - password.size(), 'x');
        // One byte more than the 511 limit is refused as PasswordTooLong, and the outcome carries
        // 511.
        QTest::newRow("bcrypt, 512 bytes") << int(PWFORGE_BCRYPT) << longest + 'x'
                                           << int(CheckOutcome::Kind::PasswordTooLong) << 511;
        QTest::newRow("yescrypt, 4096 bytes") << int(PWFORGE_YESCRYPT) << QByteArray(4096, 'x')
                                              << int(CheckOutcome::Kind::PasswordTooLong) << 511;
        // At exactly 511 bytes the password is read and compared. It differs from the stored
        // password, so the answer is NoMatch rather than a refusal.
        QTest::newRow("SHA-256, 511 bytes") << int(PWFORGE_SHA256) << longest << noMatchKind << 0;
        // Apache's own forms have no such limit.
        QTest::newRow("apr1, 4096 bytes")
            << int(PWFORGE_APR1) << QByteArray(4096, 'x') << noMatchKind << 0;
    }
    void checksPasswords() {
        QFETCH(int, method);
        QFETCH(QByteArray, typed);
        QFETCH(int, kind);
        QFETCH(int, limitBytes);
        // Every row checks against a hash of the same password made with work factor 4.
        // outcome.hash then reports the method of that stored hash.
        const HashOutcome made = MakeHash(exports, "Grüße", method, 4);
        QCOMPARE(made.kind, HashOutcome::Kind::Ok);
        const CheckOutcome outcome = CheckPassword(exports, typed, made.hash);
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.limitBytes, limitBytes);
        QCOMPARE(outcome.hash.method, method);
    }

    // The rows separate two refusals. A recognizable scheme the services do not handle gives
    // UnknownMethod. Text that is not a well-formed hash gives Malformed.
    void checksOddInput_data() {
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<int>("kind");
        const auto malformed = int(CheckOutcome::Kind::Malformed);
        const auto unknown = int(CheckOutcome::Kind::UnknownMethod);
        QTest::newRow("empty") << QByteArray() << malformed;
        QTest::newRow("plain word") << QByteArray("password") << malformed;
        QTest::newRow("bcrypt cut short") << bcryptOfCost("$2y$", 10).chopped(1) << malformed;
        // The text has full length, but a cost of 99 is refused as Malformed, not priced as
        // TooCostly.
        QTest::newRow("bcrypt cost 99") << bcryptOfCost("$2y$", 99) << malformed;
        QTest::newRow("argon2") << QByteArray("$argon2id$v=19$m=65536,t=3,p=4$c2FsdA$aGFzaA")
                                << unknown;
        QTest::newRow("SSHA") << QByteArray("{SSHA}c2FsdHNhbHRzYWx0") << unknown;
        // The same bytes that DescribeHash calls unknown are Malformed to CheckPassword.
        QTest::newRow("NUL inside") << QByteArray("abJnggxhB\0yWI", 13) << malformed;
    }
    void checksOddInput() {
        QFETCH(QByteArray, hash);
        QFETCH(int, kind);
        QCOMPARE(int(CheckPassword(exports, "pw", hash).kind), kind);
    }

    void makingRefusesWhatCannotBeMade_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("workFactor");
        QTest::addColumn<int>("passwordBytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("limitBytes");
        const auto ok = int(HashOutcome::Kind::Ok);
        const auto tooLong = int(HashOutcome::Kind::PasswordTooLong);
        const auto tooCostly = int(HashOutcome::Kind::TooCostly);
        // These two rows place the making limit exactly at 511 bytes, just as in checking.
        QTest::newRow("bcrypt 511 bytes") << int(PWFORGE_BCRYPT) << 4 << 511 << ok << 0;
        QTest::newRow("bcrypt 512 bytes") << int(PWFORGE_BCRYPT) << 4 << 512 << tooLong << 511;
        // The default work factor still hits the length limit.
        QTest::newRow("SHA-512 512 bytes") << int(PWFORGE_SHA512) << 0 << 512 << tooLong << 511;
        QTest::newRow("yescrypt 600 bytes") << int(PWFORGE_YESCRYPT) << 1 << 600 << tooLong << 511;
        // DES reads 8 bytes, but servers check it with the system crypt;
        // Apache MD5 takes any length.
        QTest::newRow("DES 511 bytes") << int(PWFORGE_DES) << 0 << 511 << ok << 0;
        // The 511 limit applies to DES as well, even though 511 bytes of DES input are accepted.
        QTest::newRow("DES 4096 bytes") << int(PWFORGE_DES) << 0 << 4096 << tooLong << 511;
        QTest::newRow("apr1 4096 bytes") << int(PWFORGE_APR1) << 0 << 4096 << ok << 0;
        // A refusal for cost reports no length limit, so limitBytes stays 0.
        QTest::newRow("bcrypt cost 31") << int(PWFORGE_BCRYPT) << 31 << 8 << tooCostly << 0;
        QTest::newRow("a billion SHA-256 rounds")
            << int(PWFORGE_SHA256) << 999999999 << 8 << tooCostly << 0;
    }
    void makingRefusesWhatCannotBeMade() {
        QFETCH(int, method);
        QFETCH(int, workFactor);
        QFETCH(int, passwordBytes);
        QFETCH(int, kind);
        QFETCH(int, limitBytes);
        // The password is passwordBytes copies of 'p'.
        const QByteArray password(passwordBytes, 'p');
        const HashOutcome outcome = MakeHash(exports, password, method, workFactor);
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.limitBytes, limitBytes);
        // A hash is returned if and only if the outcome is Ok.
        QCOMPARE(outcome.hash.isEmpty(), kind != int(HashOutcome::Kind::Ok));
        if (kind == int(HashOutcome::Kind::Ok))
            QCOMPARE(VerifyPassword(exports, password, outcome.hash), 1);
        if (kind == int(HashOutcome::Kind::TooCostly))
            QVERIFY(outcome.cost.seconds > kCostLimitSeconds);
    }

    // Like crypt, the services read a password up to its first NUL, and say so;
    // the limits apply to what is read.
    void passwordsAreReadUpToANul() {
        // The explicit length of 6 keeps "pw", the NUL and "zzz". With the 600 added bytes the
        // total is 606, over the 511 limit. Only "pw" is read, so making succeeds.
        const QByteArray withNul = QByteArray("pw\0zzz", 6) + QByteArray(600, 'z');
        const HashOutcome made = MakeHash(exports, withNul, PWFORGE_BCRYPT, 4);
        QCOMPARE(made.kind, HashOutcome::Kind::Ok);
        QVERIFY(made.cutAtNul);
        // The hash verifies against "pw" alone, so nothing after the NUL entered it.
        QCOMPARE(VerifyPassword(exports, "pw", made.hash), 1);
        const CheckOutcome checked = CheckPassword(exports, withNul, made.hash);
        QCOMPARE(checked.kind, CheckOutcome::Kind::Match);
        QVERIFY(checked.cutAtNul);
        const CheckOutcome plain = CheckPassword(exports, "pw", made.hash);
        QCOMPARE(plain.kind, CheckOutcome::Kind::Match);
        // cutAtNul is set only when a NUL was actually present, both when checking and when
        // making.
        QVERIFY(!plain.cutAtNul && !MakeHash(exports, "pw", PWFORGE_DES, 0).cutAtNul);
    }

    // Values outside a range go to its nearest end, however long the number.
    void workFactorsFromTheSettingsFile_data() {
        // Each line is written under a [Settings] header into a fresh file.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("workFactor"); // 0: the method's default
        // These rows use the HashMethod enum, whereas the earlier rows use the library's
        // constants.
        const int bcrypt = int(HashMethod::Bcrypt);
        const int sha256 = int(HashMethod::SHA256);
        const int sha512 = int(HashMethod::SHA512);
        const int yescrypt = int(HashMethod::Yescrypt);
        // Twenty nines exceed any 64-bit integer.
        const QByteArray huge = "99999999999999999999";
        QTest::newRow("bcrypt 12") << QByteArray("BcryptCost=12") << bcrypt << 12;
        // Blanks around the number and a leading '+' are accepted.
        QTest::newRow("bcrypt with blanks and +") << QByteArray("BcryptCost= +7 ") << bcrypt << 7;
        // For bcrypt, values above 31 become 31, and values of 0 or below become 4.
        QTest::newRow("bcrypt huge") << "BcryptCost=" + huge << bcrypt << 31;
        QTest::newRow("bcrypt huge negative") << "BcryptCost=-" + huge << bcrypt << 4;
        QTest::newRow("bcrypt 0") << QByteArray("BcryptCost=0") << bcrypt << 4;
        QTest::newRow("bcrypt -1") << QByteArray("BcryptCost=-1") << bcrypt << 4;
        QTest::newRow("bcrypt 32") << QByteArray("BcryptCost=32") << bcrypt << 31;
        // Anything that is not a plain decimal integer reads as 0, the default. This includes
        // empty text, a word, an exponent and digits outside ASCII.
        QTest::newRow("bcrypt empty") << QByteArray("BcryptCost=") << bcrypt << 0;
        QTest::newRow("bcrypt word") << QByteArray("BcryptCost=high") << bcrypt << 0;
        QTest::newRow("bcrypt 1e3") << QByteArray("BcryptCost=1e3") << bcrypt << 0;
        QTest::newRow("bcrypt Arabic-Indic digits")
            << QByteArray("BcryptCost=\xd9\xa1\xd9\xa2") << bcrypt << 0;
        // The one ShaRounds key serves both SHA-256 and SHA-512. It is held between 1000 and
        // 999999999.
        QTest::newRow("rounds huge") << "ShaRounds=" + huge << sha256 << 999999999;
        QTest::newRow("rounds 0") << QByteArray("ShaRounds=0") << sha512 << 1000;
        // 4294967296 is 2^32. It is held at the top of the range rather than wrapping to 0.
        QTest::newRow("rounds beyond int")
            << QByteArray("ShaRounds=4294967296") << sha512 << 999999999;
        QTest::newRow("rounds 6000") << QByteArray("ShaRounds=6000") << sha256 << 6000;
        // For yescrypt the range is 1 to 11.
        QTest::newRow("yescrypt huge") << "YescryptCost=" + huge << yescrypt << 11;
        QTest::newRow("yescrypt 0") << QByteArray("YescryptCost=0") << yescrypt << 1;
        QTest::newRow("yescrypt 12") << QByteArray("YescryptCost=12") << yescrypt << 11;
        // DES has no work factor, so it reads 0 even when a BcryptCost line is present.
        QTest::newRow("DES has none") << "BcryptCost=" + huge << int(HashMethod::DES) << 0;
    }
    void workFactorsFromTheSettingsFile() {
        QFETCH(QByteArray, line);
        QFETCH(int, method);
        QFETCH(int, workFactor);
        // Each row gets its own folder, which is removed when it goes out of scope.
        QTemporaryDir folder;
        // The setting is read from the file this names, so it must be set and the file written
        // before WorkFactorSetting runs.
        IniFile = folder.filePath(QStringLiteral("pwforge.ini"));
        QFile file(IniFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\n" + line + "\n");
        file.close();
        const int read = WorkFactorSetting(static_cast<HashMethod>(method));
        QCOMPARE(read, workFactor);
        // The library uses it as it stands.
        if (read != 0)
            QCOMPARE(exports.workFactor(method, read), read);
    }

    // The table is what the settings file and the library agree on.
    void tableAgreesWithTheLibrary() {
        // For every method, the setting name must round-trip to the same method, and the table's
        // byte count must match the library's.
        for (int i = 0; i < kHashMethodCount; ++i) {
            const auto method = static_cast<HashMethod>(i);
            QCOMPARE(HashMethodFromSetting(HashMethodSettingValue(method)), method);
            const HashForm& form = FormOf(method);
            QCOMPARE(exports.significantBytes(i), form.significantBytes);
            if (form.workFactor.exists()) {
                // Asking with 0, with a negative value and with INT32_MAX must give the table's
                // default, minimum and maximum respectively.
                QCOMPARE(exports.workFactor(i, 0), form.workFactor.byDefault);
                QCOMPARE(exports.workFactor(i, -5), form.workFactor.minimum);
                QCOMPARE(exports.workFactor(i, INT32_MAX), form.workFactor.maximum);
            } else {
                // A method without a work factor answers 0 to any request.
                QCOMPARE(exports.workFactor(i, 7), 0);
            }
        }
    }
};

// Builds a QCoreApplication with no GUI and runs every private slot in order.
QTEST_GUILESS_MAIN(HashServicesTest)
#include "test_hashservices.moc"
