// The password generator: the length or word count asked for, the alphabet,
// fresh output every time, and no password at all when the system's random
// source cannot be read.
#include "core/passwordgenerator.h"
#include "support/childprocess.h"

#include <QSet>
#include <QTest>


namespace {

// Runs of letters: passwdqc joins its words with digits and punctuation.
QStringList wordsOf(const QString& passphrase) {
    QStringList words;
    QString word;
    for (QChar c : passphrase + QLatin1Char(' ')) {
        if (c.isLetter()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    return words;
}

// Printable ASCII without the space: safe to type, paste and hand to any server.
bool printableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    return true;
}

} // namespace

class PasswordGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void passphraseHasTheWordsAskedFor_data() {
        QTest::addColumn<int>("words");
        for (int words = kMinPassphraseWords; words <= kMaxPassphraseWords; ++words)
            QTest::addRow("%d words", words) << words;
    }
    void passphraseHasTheWordsAskedFor() {
        QFETCH(int, words);
        QSet<QString> seen;
        for (int run = 0; run < 20; ++run) {
            const GeneratedPassword made = GeneratePassphrase(words);
            QVERIFY(made.ok());
            QCOMPARE(wordsOf(made.text).size(), words);
            QVERIFY2(printableAscii(made.text), qPrintable(made.text));
            seen.insert(made.text);
        }
        QCOMPARE(seen.size(), 20); // every run differs
    }

    void randomPasswordHasTheLengthAskedFor_data() {
        QTest::addColumn<int>("length");
        for (int length : {kMinPasswordLength, kDefaultPasswordLength, 33, kMaxPasswordLength})
            QTest::addRow("%d characters", length) << length;
    }
    void randomPasswordHasTheLengthAskedFor() {
        QFETCH(int, length);
        QSet<QString> seen;
        bool upper = false, lower = false, digit = false, other = false;
        for (int run = 0; run < 50; ++run) {
            const GeneratedPassword made = GenerateRandomPassword(length);
            QVERIFY(made.ok());
            QCOMPARE(made.text.size(), length);
            QVERIFY2(printableAscii(made.text), qPrintable(made.text));
            seen.insert(made.text);
            for (QChar c : made.text) {
                upper = upper || c.isUpper();
                lower = lower || c.isLower();
                digit = digit || c.isDigit();
                other = other || !c.isLetterOrNumber();
            }
        }
        QCOMPARE(seen.size(), 50);
        // The alphabet is the whole mix, not letters alone.
        QVERIFY(upper && lower && digit && other);
    }

    void choicesOutsideTheRangeMakeNothing_data() {
        QTest::addColumn<bool>("passphrase");
        QTest::addColumn<int>("count");
        QTest::newRow("2 words") << true << kMinPassphraseWords - 1;
        QTest::newRow("9 words") << true << kMaxPassphraseWords + 1;
        QTest::newRow("11 characters") << false << kMinPasswordLength - 1;
        QTest::newRow("49 characters") << false << kMaxPasswordLength + 1;
        QTest::newRow("no characters") << false << 0;
    }
    void choicesOutsideTheRangeMakeNothing() {
        QFETCH(bool, passphrase);
        QFETCH(int, count);
        const GeneratedPassword made =
            passphrase ? GeneratePassphrase(count) : GenerateRandomPassword(count);
        QCOMPARE(made.failure, GeneratedPassword::Failure::OutOfRange);
        QVERIFY(made.text.isEmpty());
    }

    // In a child with a mount namespace of its own, /dev/urandom reads as
    // /dev/null: both generators must fail instead of making a password.
    void unreadableRandomSourceMakesNoPassword() {
        const int status = RunInChild([] {
            if (!HideRandomSourceInThisChild())
                return 77;
            const GeneratedPassword words = GeneratePassphrase(kDefaultPassphraseWords);
            const GeneratedPassword chars = GenerateRandomPassword(kDefaultPasswordLength);
            const auto refused = [](const GeneratedPassword& made) {
                return made.failure == GeneratedPassword::Failure::RandomSourceUnavailable &&
                       made.text.isEmpty();
            };
            return refused(words) && refused(chars) ? 0 : 1;
        });
        if (status == 77)
            QSKIP("no mount namespace here to hide /dev/urandom in");
        QCOMPARE(status, 0);
    }
};

QTEST_GUILESS_MAIN(PasswordGeneratorTest)
#include "test_passwordgenerator.moc"
