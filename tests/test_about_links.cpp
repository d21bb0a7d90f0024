/*
 * Tests OpenWebsite and OpenMail by letting a RecordingOpener in the test's scope stand in for the
 * desktop. The opener collects every address handed to it in handed, and it reports failure when
 * constructed with false. Each test creates its opener before the call, because the functions are
 * never passed one. The data tables pair what a caption shows with the exact string the desktop
 * must receive, or list inputs that must be refused with nothing handed on.
 */
#include "platform/shellopen.h"
#include "support/recordingopener.h"

#include <QTest>

class AboutLinksTest : public QObject {
    Q_OBJECT

private slots:
    void websiteAddressesHandedToTheDesktop_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("handed");
        QTest::newRow("https") << "https://www.example.org/pwforge"
                               << "https://www.example.org/pwforge";
        QTest::newRow("bare address gets http") << "www.example.org"
                                                << "http://www.example.org";
        QTest::newRow("bare address with a port") << "example.org:8080/x"
                                                  << "http://example.org:8080/x";
        QTest::newRow("scheme in capitals") << "HTTP://Example.ORG/Pfad"
                                            << "http://example.org/Pfad";
        QTest::newRow("spaces around") << "  www.example.org  "
                                       << "http://www.example.org";
        QTest::newRow("query, & and a space") << "www.example.org/a b?x=1&y=2"
                                              << "http://www.example.org/a%20b?x=1&y=2";
    }

    void websiteAddressesHandedToTheDesktop() {
        QFETCH(QString, caption);
        QFETCH(QString, handed);
        RecordingOpener opener;
        QVERIFY(OpenWebsite(caption));
        QCOMPARE(opener.handed, QStringList{handed});
    }

    // A refusal means OpenWebsite returns false and the opener receives nothing. The rows cover
    // other schemes, plain paths, a missing host, an embedded line break and a space inside the
    // host.
    void addressesThatAreNoWebsitesAreRefused_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << "";
        QTest::newRow("only spaces") << "   ";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("file address") << "file:///etc/passwd";
        QTest::newRow("file path") << "/usr/bin/xterm";
        QTest::newRow("windows path") << "C:\\Windows\\notepad.exe";
        QTest::newRow("other scheme") << "ftp://example.org/";
        QTest::newRow("mail address") << "mailto:someone@example.org";
        QTest::newRow("no host") << "http://";
        QTest::newRow("line break") << "www.example.org\nfile:///etc/passwd";
        QTest::newRow("space in the host") << "www.exam ple.org";
        // Even 5000 slashes leave the host empty, so such a long input must still be refused.
        QTest::newRow("very long, no host") << "http://" + QString(5000, QLatin1Char('/'));
    }

    void addressesThatAreNoWebsitesAreRefused() {
        QFETCH(QString, caption);
        RecordingOpener opener;
        QVERIFY(!OpenWebsite(caption));
        QVERIFY(opener.handed.isEmpty());
    }

    void mailAddressesArePercentEncoded_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("handed");
        // The address goes into the mailto path percent-encoded, and the subject follows as
        // ?subject= with its space written as %20.
        QTest::newRow("plain") << "pwforge@example.org"
                               << "mailto:pwforge@example.org?subject=Pwforge%201.1.0";
        // An empty address is still a success: the mail opens with only the subject filled in.
        QTest::newRow("empty: only the subject") << ""
                                                 << "mailto:?subject=Pwforge%201.1.0";
        // ?, = and & inside the address are encoded, so the address cannot start its own query
        // with cc or bcc headers; @ stays readable.
        QTest::newRow("headers in the address")
            << "a@example.org?cc=b@example.org&bcc=c@example.org"
            << "mailto:a@example.org%3Fcc%3Db@example.org%26bcc%3Dc@example.org"
               "?subject=Pwforge%201.1.0";
        // CR and LF become %0D%0A, and the colon and space become %3A and %20, so no extra header
        // line can be injected.
        QTest::newRow("line break in the address")
            << "a@example.org\r\nBcc: c@example.org"
            << "mailto:a@example.org%0D%0ABcc%3A%20c@example.org?subject=Pwforge%201.1.0";
        // Non-ASCII characters are encoded as their UTF-8 bytes: ü becomes %C3%BC.
        QTest::newRow("non-ASCII") << "jürgen@example.org"
                                   << "mailto:j%C3%BCrgen@example.org?subject=Pwforge%201.1.0";
    }

    void mailAddressesArePercentEncoded() {
        QFETCH(QString, caption);
        QFETCH(QString, handed);
        RecordingOpener opener;
        QVERIFY(OpenMail(caption, QStringLiteral("Pwforge 1.1.0")));
        QCOMPARE(opener.handed, QStringList{handed});
    }

    void subjectCannotAddHeaders() {
        RecordingOpener opener;
        // &, = and # in the subject are encoded, so the subject can neither add a body parameter
        // nor cut the address with a fragment.
        QVERIFY(OpenMail(QStringLiteral("a@example.org"), QStringLiteral("x&body=y#z")));
        QCOMPARE(opener.handed,
                 QStringList{QStringLiteral("mailto:a@example.org?subject=x%26body%3Dy%23z")});
    }

    void desktopThatDoesNotTakeTheAddressIsAFailure() {
        // The opener records each address but reports failure. Both calls therefore return false,
        // yet each still reached the desktop once, which gives the count of 2.
        RecordingOpener opener(false);
        QVERIFY(!OpenWebsite(QStringLiteral("www.example.org")));
        QVERIFY(!OpenMail(QStringLiteral("a@example.org"), QStringLiteral("s")));
        QCOMPARE(opener.handed.size(), 2);
    }
};

QTEST_GUILESS_MAIN(AboutLinksTest)
#include "test_about_links.moc"
