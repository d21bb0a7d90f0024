// The strength estimate: zxcvbn's verdicts for a table of passwords, the
// common-password call-out, what part of odd or huge input it looks at, and
// the guessing time it leads to.
#include "core/passwordstrength.h"
#include "support/childprocess.h"

#include <QTest>

#include <cmath>

class PasswordStrengthTest : public QObject {
    Q_OBJECT

private slots:
    // In the order zxcvbn ranks them, weakest first: common words and
    // passwords, keyboard walks, dates, words with digits, passphrases, random.
    void verdictsFollowTheEstimator_data() {
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<QList<bool>>("common");
        QTest::newRow("weakest first")
            << QStringList{"password",      "123456",       "jennifer",
                           "zxcvbnm",       "1qaz2wsx",     "qwertyuiop",
                           "01011990",      "19/07/1985",   "Kettle2019",
                           "blue42sky",     "horse7kettle", "Tr0ub4dor&3",
                           "VAfaqFODK3sO",  "desist+cannon=debris+onto",
                           "horse-battery7Staple+kettle",   "qJ8$wZ3!nV6^tR1&"}
            << QList<int>{0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 4, 4, 4, 4}
            << QList<bool>{true,  true,  true,  true,  true,  true,  false, false,
                           false, false, false, false, false, false, false, false};
    }
    void verdictsFollowTheEstimator() {
        QFETCH(QStringList, passwords);
        QFETCH(QList<int>, scores);
        QFETCH(QList<bool>, common);
        double previous = -1;
        for (qsizetype i = 0; i < passwords.size(); ++i) {
            const StrengthEstimate estimate =
                EstimateStrength(StrengthInputOf(passwords[i], 0).bytes);
            const QByteArray where = passwords[i].toUtf8();
            QVERIFY2(estimate.bits > previous, where.constData());
            QVERIFY2(estimate.score == scores[i],
                     qPrintable(QStringLiteral("%1: score %2").arg(passwords[i]).arg(estimate.score)));
            QVERIFY2(estimate.common == common[i], where.constData());
            previous = estimate.bits;
        }
    }

    // What the estimate looks at: the method's bytes, whole characters, no
    // more than the cap, nothing after a NUL.
    void inputIsCapped_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("significantBytes");
        QTest::addColumn<QByteArray>("looked");
        QTest::addColumn<bool>("capped");
        const QString forty = QString(40, QLatin1Char('x'));
        QTest::newRow("short, all bytes") << "pässwörd" << 0 << QByteArray("pässwörd") << false;
        QTest::newRow("DES reads 8 bytes") << "password123" << 8 << QByteArray("password") << false;
        QTest::newRow("DES cut falls into ö") << "passwöd" << 6 << QByteArray("passw") << false;
        QTest::newRow("at the cap") << forty << 0 << forty.toUtf8() << false;
        QTest::newRow("beyond the cap") << forty + "yz" << 0 << forty.toUtf8() << true;
        QTest::newRow("100 KB paste") << QString(100 * 1024, QLatin1Char('1')) << 0
                                      << QByteArray(40, '1') << true;
        QTest::newRow("NUL ends it") << QString::fromUtf8("abc\0def", 7) << 0 << QByteArray("abc")
                                     << false;
        QTest::newRow("pair at the cap") << QString(39, QLatin1Char('a')) + QString::fromUtf8("😀b")
                                         << 0 << QByteArray(39, 'a') + "😀" << true;
        // As the hash gets it: Qt writes a lone surrogate as "?".
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "ab" << 0 << QByteArray("?ab")
                                        << false;
        QTest::newRow("empty") << QString() << 0 << QByteArray() << false;
    }
    void inputIsCapped() {
        QFETCH(QString, password);
        QFETCH(int, significantBytes);
        QFETCH(QByteArray, looked);
        QFETCH(bool, capped);
        const StrengthInput input = StrengthInputOf(password, significantBytes);
        QCOMPARE(input.bytes, looked);
        QCOMPARE(input.capped, capped);
    }

    // Input that makes zxcvbn slow, binary bytes and text that is not UTF-8:
    // every estimate ends (the child's time limit catches a hang).
    void oddInputNeverHangs_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("repeated digits, 100 KB") << QString(100 * 1024, QLatin1Char('1')).replace(
            QLatin1String("11"), QLatin1String("12"));
        QTest::newRow("repeated letter") << QString(5000, QLatin1Char('a'));
        QTest::newRow("dates") << QString(2000, QLatin1Char('0')).replace(QLatin1String("00"),
                                                                      QLatin1String("01"));
        QString binary;
        for (int i = 1; i < 2000; ++i)
            binary += QChar(i % 255 + 1);
        QTest::newRow("binary without NUL") << binary;
        QTest::newRow("not UTF-8") << QString::fromLatin1("\xff\xfe\xc3\x28\xa0\xa1\xe2\x28\xa1");
    }
    void oddInputNeverHangs() {
        QFETCH(QString, password);
        const int status = RunInChild(
            [&] {
                const StrengthInput input = StrengthInputOf(password, 0);
                const StrengthEstimate estimate = EstimateStrength(input.bytes);
                return estimate.bits >= 0 && estimate.score >= 0 && estimate.score <= 4 ? 0 : 1;
            },
            ChildSetup{std::nullopt, false, 10});
        QCOMPARE(status, 0);
    }

    // 2^bits guesses at this machine's hash time, sped up by the attacker.
    void guessingTime_data() {
        QTest::addColumn<double>("bits");
        QTest::addColumn<double>("secondsPerHash");
        QTest::addColumn<double>("seconds");
        QTest::newRow("20 bits, DES speed") << 20.0 << 4e-6 << std::exp2(20) * 4e-6 / 1e4;
        QTest::newRow("40 bits, bcrypt 10") << 40.0 << 0.05 << std::exp2(40) * 0.05 / 1e4;
        QTest::newRow("no bits") << 0.0 << 1.0 << 1e-4;
    }
    void guessingTime() {
        QFETCH(double, bits);
        QFETCH(double, secondsPerHash);
        QFETCH(double, seconds);
        QCOMPARE(GuessingSeconds(bits, secondsPerHash), seconds);
    }
};

QTEST_GUILESS_MAIN(PasswordStrengthTest)
#include "test_passwordstrength.moc"
