/*
 * Tests the AutoString helpers: AutoStringAllocLen builds UTF-16 text, AutoStringAllocBytes builds
 * raw bytes, and AutoStringReAlloc replaces content. AutoStringByteLength reads the size back from
 * the string itself, and each result is terminated by a NUL. A null AutoString behaves as the
 * empty string and may be freed.
 */
#include "platform/autostring.h"

#include <QTest>

#include <cstring>

class AutoStringTest : public QObject {
    Q_OBJECT

private slots:
    void allocatesLengthPrefixedTextWithTerminator() {
        AutoString s = AutoStringAllocLen(u"abc", 3);
        QVERIFY(s);
        // Three UTF-16 units take 6 bytes; the terminator is not counted.
        QCOMPARE(AutoStringByteLength(s), 6u);
        QCOMPARE(std::u16string(s), std::u16string(u"abc"));
        QCOMPARE(s[3], u'\0');
        AutoStringFree(s);
    }

    void allocatesZeroFilledWithoutText() {
        AutoString s = AutoStringAllocLen(nullptr, 13);
        QCOMPARE(AutoStringByteLength(s), 26u);
        // 13 units are 26 bytes. The two extra bytes compared here are the UTF-16 terminator, so
        // that must be zeroed too.
        const char zeros[28] = {};
        QVERIFY(std::memcmp(s, zeros, sizeof zeros) == 0);
        AutoStringFree(s);
    }

    void carriesRawBytes() {
        AutoString s = AutoStringAllocBytes("xyz", 3);
        QCOMPARE(AutoStringByteLength(s), 3u);
        // Building a QByteArray from a char pointer reads up to the first NUL, so
        // AutoStringAllocBytes must terminate right after the 3 bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(s)), QByteArray("xyz"));
        AutoStringFree(s);
    }

    void reallocationReplacesAndCopiesUpToNul() {
        AutoString s = AutoStringAllocBytes("secret", 6);
        // The new text is copied up to its NUL, giving 3 units and 6 bytes. Passing null frees the
        // string and nulls it, which still counts as success; a null target fails.
        QVERIFY(AutoStringReAlloc(&s, u"new"));
        QCOMPARE(AutoStringByteLength(s), 6u);
        QCOMPARE(std::u16string(s), std::u16string(u"new"));
        QVERIFY(AutoStringReAlloc(&s, nullptr));
        QCOMPARE(s, nullptr);
        QVERIFY(!AutoStringReAlloc(nullptr, u"x"));
    }

    void nullIsTheEmptyString() {
        QCOMPARE(AutoStringByteLength(nullptr), 0u);
        AutoStringFree(nullptr);
    }

    void refusesLengthsThatCannotBeAllocated() {
        // Both sizes are too large to allocate once they are doubled or a terminator is added, so
        // the functions must return null rather than a short buffer.
        QCOMPARE(AutoStringAllocLen(nullptr, UINT32_MAX), nullptr);
        QCOMPARE(AutoStringAllocBytes(nullptr, UINT32_MAX - 2), nullptr);
    }
};

QTEST_APPLESS_MAIN(AutoStringTest)
#include "test_autostring.moc"
