// The check dialog against Apache's own verdicts, on malformed input, and the
// parser of what is pasted into it.
#include "check/frmcheck.h"
#include "core/hashlibrary.h"
#include "core/htpasswdline.h"
#include "core/programstate.h"
#include "mainwindow/frmmain.h"
#include "support/controls.h"
#include "support/modal.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kMatch = QStringLiteral("Das Passwort passt zum Hash.");
const QString kNoMatch = QStringLiteral("Das Passwort passt nicht zum Hash.");
const QString kMalformed = QStringLiteral("Kein gültiger Hash.");
const QString kUnknown = QStringLiteral("Unbekanntes Hash-Verfahren.");
const QString kEmpty = QStringLiteral("Bitte einen Hash oder eine .htpasswd-Zeile einfügen.");

QString htpasswd() {
    return QStandardPaths::findExecutable(QStringLiteral("htpasswd"));
}

// "user:hash" as `htpasswd -nb<flag>` makes it.
QString htpasswdLine(const char* flag, const QString& password) {
    QProcess tool;
    tool.start(htpasswd(), {QStringLiteral("-nb") + QLatin1String(flag), "alice", password});
    tool.waitForFinished();
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
}

// Apache's verdict: true when `htpasswd -vb` accepts the password for the line.
bool apacheAccepts(const QString& line, const QString& password) {
    QTemporaryDir folder;
    QFile file(folder.filePath(".htpasswd"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(line.toLatin1() + "\n");
    file.close();
    QProcess tool;
    tool.start(htpasswd(), {"-vb", file.fileName(), line.section(':', 0, 0), password});
    tool.waitForFinished();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

} // namespace

class CheckDialogTest : public QObject {
    Q_OBJECT

    HashLibrary library{QStringLiteral(PWFORGE_PROGRAM_DIR "libpwforge.so")};
    HashExports exports;

    // What the dialog says for the pasted text and the typed password.
    QString verdict(const QString& pasted, const QString& password) {
        frmCheck dialog(exports);
        FindControl<QLineEdit>(&dialog, "txtHash")->setText(pasted);
        // A copy of its own: the dialog wipes the characters it was given.
        FindControl<QLineEdit>(&dialog, "txtCheckPassword")
            ->setText(QString(password.constData(), password.size()));
        QTest::mouseClick(FindControl<QPushButton>(&dialog, "cmdCheck"), Qt::LeftButton);
        return FindControl<QLabel>(&dialog, "lblResult")->text();
    }

private slots:
    void initTestCase() {
        QVERIFY2(!htpasswd().isEmpty(), "htpasswd (apache2-utils) is needed");
        QCOMPARE(library.bind(&exports), HashLibrary::Status::Ok);
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
    }

    void agreesWithApache_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("weak");
        QTest::addColumn<QStringList>("candidates");
        const QString ascii = QStringLiteral("s3cret!pass");
        const QString utf8 = QString::fromUtf8("Grüße🔑");
        const QStringList asciiTries = {ascii, "s3cret!p", "s3cret!", "S3cret!pass", "", "x"};
        const QStringList utf8Tries = {utf8, QString::fromUtf8("Grüsse🔑"), "Gr", utf8 + "!"};
        const struct {
            const char* flag;
            const char* method;
            bool weak;
        } tools[] = {{"B", "bcrypt ($2y$)", false},
                     {"m", "Apache MD5 ($apr1$)", true},
                     {"s", "SHA-1 ({SHA})", true},
                     {"d", "DES (crypt)", true}};
        for (const auto& tool : tools) {
            QTest::addRow("htpasswd -nb%s ascii", tool.flag)
                << htpasswdLine(tool.flag, ascii) << tool.method << tool.weak << asciiTries;
            QTest::addRow("htpasswd -nb%s utf-8", tool.flag)
                << htpasswdLine(tool.flag, utf8) << tool.method << tool.weak << utf8Tries;
        }
        QTest::newRow("htpasswd -nbB empty password")
            << htpasswdLine("B", "") << "bcrypt ($2y$)" << false << QStringList{"", " ", "a"};
        // The methods htpasswd cannot make, made by the library; Apache checks
        // them through the system's crypt.
        const struct {
            int code;
            const char* method;
        } methods[] = {{PWFORGE_SHA256, "SHA-256-crypt ($5$)"},
                       {PWFORGE_SHA512, "SHA-512-crypt ($6$)"},
                       {PWFORGE_YESCRYPT, "yescrypt ($y$)"}};
        for (const auto& m : methods)
            QTest::addRow("%s", m.method)
                << "alice:" + QString::fromLatin1(HashWithMethod(exports, utf8.toUtf8(), m.code, 0))
                << m.method << false << utf8Tries;
    }
    void agreesWithApache() {
        QFETCH(QString, line);
        QFETCH(QString, method);
        QFETCH(bool, weak);
        QFETCH(QStringList, candidates);
        QVERIFY2(line.startsWith("alice:"), qPrintable(line));
        const QString bareHash = line.section(':', 1);
        bool someMatched = false;
        for (const QString& candidate : candidates) {
            const bool apache = apacheAccepts(line, candidate);
            someMatched = someMatched || apache;
            for (const QString& pasted : {line, bareHash, "  " + line + "\r\n"}) {
                const QStringList said = verdict(pasted, candidate).split('\n');
                const QByteArray where = (pasted + " / " + candidate).toUtf8();
                QVERIFY2(said.contains(apache ? kMatch : kNoMatch), where.constData());
                QVERIFY2(said.contains("Verfahren: " + method), where.constData());
                QCOMPARE(said.contains(method + " gilt als schwach."), weak);
                QCOMPARE(said.contains("Benutzer: alice"), pasted != bareHash);
            }
        }
        QVERIFY(someMatched); // the table holds the right password
    }

    // The verdict names the servers that cannot read the checked method.
    void namesServersThatCannotRead_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("servers");
        QTest::newRow("bcrypt") << htpasswdLine("B", "pw") << QString();
        QTest::newRow("DES") << htpasswdLine("d", "pw")
                             << QStringLiteral("Apache httpd (Windows), Caddy, Traefik");
        QTest::newRow("{SHA}") << htpasswdLine("s", "pw") << QStringLiteral("Caddy");
        QTest::newRow("yescrypt")
            << "alice:" + QString::fromLatin1(HashWithMethod(exports, "pw", PWFORGE_YESCRYPT, 0))
            << QStringLiteral("Apache httpd (Windows), nginx (musl), Caddy, Traefik");
    }
    void namesServersThatCannotRead() {
        QFETCH(QString, line);
        QFETCH(QString, servers);
        const QStringList said = verdict(line, QStringLiteral("pw")).split('\n');
        QVERIFY2(said.contains(kMatch), qPrintable(said.join('|')));
        const QStringList notes = said.filter(QStringLiteral("Nicht lesbar"));
        QCOMPARE(notes, servers.isEmpty() ? QStringList()
                                          : QStringList{"Nicht lesbar für: " + servers});
    }

    void malformedOrUnknownInput_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("answer");
        const QString bcrypt = htpasswdLine("B", "pw").section(':', 1);
        QTest::newRow("nothing") << "" << kEmpty;
        QTest::newRow("blanks") << " \t\r\n" << kEmpty;
        QTest::newRow("no hash after user") << "alice:" << kMalformed;
        QTest::newRow("no user before hash") << ":" + bcrypt << kMalformed;
        QTest::newRow("two lines") << "alice:" + bcrypt + "\nbob:" + bcrypt << kMalformed;
        QTest::newRow("comment") << "# alice:" + bcrypt << kMalformed;
        QTest::newRow("blank inside") << "alice:" + bcrypt.left(20) + " " + bcrypt.mid(20)
                                      << kMalformed;
        QTest::newRow("bcrypt cut short") << bcrypt.left(59) << kMalformed;
        QTest::newRow("bcrypt cost 99") << "$2y$99$" + bcrypt.mid(7) << kMalformed;
        QTest::newRow("bcrypt bad character") << bcrypt.left(59) + "!" << kMalformed;
        QTest::newRow("bare apr1 prefix") << "$apr1$" << kMalformed;
        QTest::newRow("SHA-1 not base64") << "{SHA}!!!!" << kMalformed;
        QTest::newRow("plain word") << "password" << kMalformed;
        QTest::newRow("DES one short") << "abJnggxhB/yW" << kMalformed;
        QTest::newRow("non-ASCII hash") << QString::fromUtf8("abJnggxhB/yWä") << kMalformed;
        QTest::newRow("NUL inside") << QString("abJnggxhB") + QChar(0) + "yWI" << kMalformed;
        QTest::newRow("long") << QString(1024, 'a') << kMalformed;
        QTest::newRow("unknown $id$") << "$9$salt$hashhashhash" << kUnknown;
        QTest::newRow("argon2") << "$argon2id$v=19$m=65536,t=3,p=4$c2FsdA$aGFzaA" << kUnknown;
        QTest::newRow("SSHA") << "alice:{SSHA}c2FsdHNhbHRzYWx0" << kUnknown;
    }
    void malformedOrUnknownInput() {
        QFETCH(QString, pasted);
        QFETCH(QString, answer);
        for (const QString& password : {QString(), QStringLiteral("pw")}) {
            const QStringList said = verdict(pasted, password).split('\n');
            QVERIFY2(said.contains(answer), qPrintable(said.join(" | ")));
            QVERIFY(!said.contains(kMatch));
        }
    }

    void passwordIsWipedWhenTheDialogCloses_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Close button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void passwordIsWipedWhenTheDialogCloses() {
        QFETCH(int, way);
        frmCheck dialog(exports);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* password = FindControl<QLineEdit>(&dialog, "txtCheckPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::keyClicks(password, QStringLiteral("geheim"));
        // Shares the control's characters: what is wiped there shows here.
        const QString shared = password->text();
        QCOMPARE(shared, QStringLiteral("geheim"));
        if (way == 0)
            QTest::mouseClick(FindControl<QPushButton>(&dialog, "cmdClose"), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(password, Qt::Key_Escape);
        else
            QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
        QVERIFY(password->text().isEmpty());
        QCOMPARE(shared, QString(6, QChar(0)));
    }

    void reachedFromTheMenu() {
        QTemporaryDir settings;
        IniFile = settings.filePath("pwforge.ini");
        Settings = SettingsRecord{};
        frmMain window;
        window.show();
        QString title;
        ModalHandler handler([&](QWidget* modal) {
            if (auto* check = qobject_cast<frmCheck*>(modal)) {
                title = check->windowTitle();
                check->reject();
            }
        });
        FindControl<QAction>(&window, "mnuExtrasCheck")->trigger();
        QCOMPARE(title, QStringLiteral("Passwort prüfen"));
    }

    void parsesPastedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // 0 empty, 1 malformed, 2 hash
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("hash");
        QTest::newRow("bare") << "abJnggxhB/yWI" << 2 << "" << "abJnggxhB/yWI";
        QTest::newRow("line") << "bob:abJnggxhB/yWI" << 2 << "bob" << "abJnggxhB/yWI";
        QTest::newRow("line end") << "bob:xy\r\n" << 2 << "bob" << "xy";
        QTest::newRow("further field") << "bob:xy:comment" << 2 << "bob" << "xy";
        QTest::newRow("non-ASCII user") << QString::fromUtf8("jürgen:xy") << 2
                                        << QString::fromUtf8("jürgen") << "xy";
        QTest::newRow("user with blank") << "a b:xy" << 2 << "a b" << "xy";
        QTest::newRow("tab in user") << "a\tb:xy" << 1 << "" << "";
        QTest::newRow("empty field") << "bob::xy" << 1 << "" << "";
        QTest::newRow("only colon") << ":" << 1 << "" << "";
        QTest::newRow("blanks") << "   " << 0 << "" << "";
    }
    void parsesPastedText() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, user);
        QFETCH(QString, hash);
        const HtpasswdLine line = ParseHtpasswdLine(text);
        QCOMPARE(static_cast<int>(line.kind), kind);
        QCOMPARE(line.user, user);
        QCOMPARE(QString::fromLatin1(line.hash), hash);
    }
};

QTEST_MAIN(CheckDialogTest)
#include "test_checkdialog.moc"
