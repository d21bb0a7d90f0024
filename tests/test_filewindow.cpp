// The password-file window: opening (and refusing) files, the list and its
// marks, the filter, adding, setting passwords, deleting, checking, copying,
// saving, a file changed on disk and the question about unsaved changes.
// Saved files are checked with Apache's htpasswd and byte by byte.
#include "check/frmcheck.h"
#include "core/hashlibrary.h"
#include "core/programstate.h"
#include "filewindow/filetexts.h"
#include "filewindow/frmfileuser.h"
#include "filewindow/frmpasswordfile.h"
#include "filewindow/userlistmodel.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programwindow.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/testfiles.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>

namespace {

// A file with every kind of line: users of weak and strong methods, a
// duplicate, a line servers read differently, a comment, a blank line and a
// line without ':'. Passwords: the user's name followed by "-pw".
const QByteArray kMixedFile =
    "# Web team\n"
    "alice:$2y$10$mfk1AxFsEJ41rPr51DSLA.SBDMNtk02gUXpapHkcSK5NsjyHjF8Zu\n"
    "bob:$apr1$LkC8LO7j$axIE1UMwmLO20qQwShXOb0\n"
    "\n"
    "carol:4QNeAZpTmPYOo\n"
    "dave:{SHA}uE1+cBGmURe+4zihKsjfuHZgJbQ=\n"
    "justaname\n"
    "alice:$apr1$.0N0pBO/$rXBC2sZAaVhbNAd6Z8uGY1\n"
    "erin:$apr1$.0N0pBO/$rXBC2sZAaVhbNAd6Z8uGY1:extra\n"
    "j\xC3\xB6rg:$2y$10$mfk1AxFsEJ41rPr51DSLA.SBDMNtk02gUXpapHkcSK5NsjyHjF8Zu\n"
    "kim:$2y$05$6ohAidG1cmtUmcKe4P4CAuqiD6hV5sf.QwYXucpVW.jxPGZw2Z8UW\n"
    "lee:plain text\n";

const QStringList kMixedUsers = {
    "alice", "bob", "carol", "dave", "alice", "erin", QString::fromUtf8("jörg"), "kim", "lee"};

QString htpasswd() {
    return QStandardPaths::findExecutable(QStringLiteral("htpasswd"));
}

// Apache's verdict on `password` for the line Apache uses for `user` in the
// file at `path`. htpasswd -v refuses a whole file with a line it does not
// read (such as one without ':'), so the line is checked on its own.
bool apacheAccepts(const QString& path, const QString& user, const QString& password) {
    QByteArray line;
    for (const QByteArray& candidate : readFile(path).split('\n'))
        if (line.isEmpty() && candidate.startsWith(user.toUtf8() + ':'))
            line = candidate;
    QTemporaryDir folder;
    const QString single = folder.filePath(QStringLiteral("line"));
    QFile file(single);
    if (line.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(line.trimmed() + '\n');
    file.close();
    QProcess tool;
    tool.start(htpasswd(), {"-vb", single, user, password});
    tool.waitForFinished();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QList<QByteArray> linesOf(const QByteArray& bytes) {
    return bytes.split('\n');
}

// What a user dialog is given, and what came of it.
struct UserDialogInput {
    QString user;
    QString password;
    QString repeat;
    int method = -1;     // the method list's entry; -1 leaves the preselected one
    int workFactor = -1; // -1 leaves the preselected one
};
struct UserDialogSeen {
    bool repeatShown = false;
    int method = -1;
    int workFactor = -1;
    QStringList messages; // the texts of the message boxes shown over it
};

} // namespace

class FileWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    QTemporaryDir dir;
    HashLibrary library{QStringLiteral(PWFORGE_PROGRAM_DIR "libpwforge.so")};
    HashExports exports;
    // What the main window would pass on: a fast strong method.
    HashChoice choice;
    std::unique_ptr<frmPasswordFile> window;

    template <typename T> T* control(const char* name) {
        return FindControl<T>(window.get(), QLatin1String(name));
    }
    QAbstractItemModel* list() { return control<QTableView>("lstUsers")->model(); }
    QString path() const { return dir.filePath(QStringLiteral(".htpasswd")); }

    QStringList shownUsers() {
        QStringList users;
        for (int row = 0; row < list()->rowCount(); ++row)
            users << list()->index(row, UserListModel::UserColumn).data().toString();
        return users;
    }
    QString shown(int row, int column) { return list()->index(row, column).data().toString(); }

    void makeWindow() {
        window = std::make_unique<frmPasswordFile>(exports, [this] { return choice; });
    }
    void openMixed() {
        writeFile(path(), kMixedFile);
        makeWindow();
        QVERIFY(window->openFile(path()));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Selects the rows shown at `rows` in the list.
    void select(const QList<int>& rows) {
        auto* view = control<QTableView>("lstUsers");
        view->clearSelection();
        for (const int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->setCurrentIndex(view->model()->index(rows.first(), 0),
                                                QItemSelectionModel::NoUpdate);
    }

    // Clicks `button` of the window and goes through the user dialog it opens
    // as `input` says. A dialog that shows a message is cancelled afterwards.
    UserDialogSeen throughUserDialog(const char* button, const UserDialogInput& input) {
        UserDialogSeen seen;
        bool filled = false;
        ModalHandler handler([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen.messages << box->text();
                box->accept();
                return;
            }
            auto* dialog = qobject_cast<frmFileUser*>(modal);
            if (!dialog)
                return;
            if (filled) {
                if (!seen.messages.isEmpty())
                    dialog->reject();
                return;
            }
            filled = true;
            auto* repeat = dialog->findChild<QLineEdit*>(QStringLiteral("txtRepeat"));
            auto* method = dialog->findChild<QComboBox*>(QStringLiteral("cboMethod"));
            auto* workFactor = dialog->findChild<QSpinBox*>(QStringLiteral("spnWorkFactor"));
            seen.repeatShown = repeat->isVisibleTo(dialog);
            seen.method = method->currentData().toInt();
            seen.workFactor = workFactor->value();
            auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("txtUser"));
            if (!user->isReadOnly())
                user->setText(input.user);
            dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(input.password);
            repeat->setText(input.repeat);
            if (input.method >= 0)
                method->setCurrentIndex(method->findData(input.method));
            if (input.workFactor >= 0)
                workFactor->setValue(input.workFactor);
            // Queued: a message box the click opens runs its own loop, and
            // this handler must return for the next poll to reach it.
            QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(QStringLiteral("cmdOk")),
                                      "click", Qt::QueuedConnection);
        });
        QTest::mouseClick(FindControl<QPushButton>(window.get(), QLatin1String(button)),
                          Qt::LeftButton);
        return seen;
    }

    // Clicks `button` and answers the message box it shows with the button
    // whose text is `answer` (its "&" left out); returns the box's text.
    QString answerMessage(const std::function<void()>& act, const QString& answer,
                          QMessageBox::Icon* icon = nullptr) {
        QString text;
        ModalHandler handler([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return;
            text = box->text();
            if (icon)
                *icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(QLatin1Char('&')) == answer) {
                    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                    return;
                }
            box->reject();
        });
        act();
        return text;
    }

private slots:
    void initTestCase() {
        QVERIFY(!htpasswd().isEmpty());
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
        IniFile = settingsDir.filePath(QStringLiteral("pwforge.ini"));
        QCOMPARE(library.bind(&exports), HashLibrary::Status::Ok);
    }

    void init() { choice = HashChoice{PWFORGE_SHA512, 1000, true}; }

    void cleanup() {
        window.reset();
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir.path()));
    }

    // The users in file order, with their methods, marks and the counts.
    void listShowsUsersWithMarks() {
        openMixed();
        QCOMPARE(shownUsers(), kMixedUsers);
        QVERIFY(window->windowTitle().contains(QStringLiteral(".htpasswd")));
        QCOMPARE(shown(0, UserListModel::WorkFactorColumn), QStringLiteral("10"));
        QVERIFY(shown(0, UserListModel::MethodColumn).contains(QStringLiteral("bcrypt")));
        QVERIFY(shown(1, UserListModel::MethodColumn).contains(QStringLiteral("$apr1$")));
        QCOMPARE(shown(2, UserListModel::WorkFactorColumn), QString());

        // bcrypt at cost 5, as htpasswd -B makes it, is weak by its work
        // factor; a plain-text password is no hash the servers know.
        const QList<bool> weak = {false, true, true, true, true, true, false, true, true};
        for (int row = 0; row < weak.size(); ++row) {
            QCOMPARE(list()->index(row, 0).data(UserListModel::WeakRole).toBool(), weak[row]);
            QCOMPARE(shown(row, UserListModel::NotesColumn)
                         .contains(QStringLiteral("Schwaches Verfahren")),
                     weak[row] && row < 7);
        }
        QCOMPARE(shown(8, UserListModel::MethodColumn), QStringLiteral("unbekannt"));
        QCOMPARE(shown(8, UserListModel::NotesColumn), QStringLiteral("Unbekanntes Verfahren"));
        QVERIFY(shown(7, UserListModel::NotesColumn)
                    .contains(QStringLiteral("Arbeitsfaktor zu niedrig")));
        QCOMPARE(shown(7, UserListModel::WorkFactorColumn), QStringLiteral("5"));
        QVERIFY(
            shown(4, UserListModel::NotesColumn).contains(QStringLiteral("Doppelt: wirkt nie")));
        QVERIFY(list()->index(4, 0).data(UserListModel::DuplicateRole).toBool());
        QVERIFY(!list()->index(0, 0).data(UserListModel::DuplicateRole).toBool());
        QVERIFY(shown(5, UserListModel::NotesColumn)
                    .contains(QStringLiteral("Nicht jeder Server liest die Zeile so")));
        QVERIFY(!shown(1, UserListModel::NotesColumn).contains(QStringLiteral("Server")));

        // The duplicate takes no part: seven users, five of them weak.
        QCOMPARE(control<QLabel>("lblWeakCount")->text(),
                 QStringLiteral("6 von 8 Benutzern haben schwache Hashes."));
        QVERIFY(control<QLabel>("lblOtherLines")->text().contains(QStringLiteral("andere): 3;")));
        QVERIFY(!window->hasUnsavedChanges());
        QVERIFY(!control<QPushButton>("cmdSave")->isEnabled());
        QVERIFY(!control<QPushButton>("cmdDelete")->isEnabled());
    }

    // Files that are no password files: a clear message, no window, nothing
    // written, nothing waits (a FIFO is never opened).
    void unreadableFilesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "gibt es nicht";
        QTest::newRow("folder") << "folder"
                                << "keine gewöhnliche Datei";
        QTest::newRow("fifo") << "fifo"
                              << "keine gewöhnliche Datei";
        QTest::newRow("device") << "device"
                                << "keine gewöhnliche Datei";
        QTest::newRow("binary") << "binary"
                                << "NUL-Bytes";
        QTest::newRow("huge") << "huge"
                              << "zu groß";
    }
    void unreadableFilesAreRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QString target = path();
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(target));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            target = QStringLiteral("/dev/zero");
        } else if (kind == QLatin1String("binary")) {
            writeFile(target, QByteArray("alice:x\n\0bob:y\n", 16));
        } else if (kind == QLatin1String("huge")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(100LL * 1024 * 1024)); // sparse: no disk space taken
        }
        const QByteArray before = QFileInfo(target).isFile() ? readFile(target) : QByteArray();

        makeWindow();
        MessageBoxCatcher catcher;
        QVERIFY(!window->openFile(target));
        QVERIFY(catcher.message.shown);
        QCOMPARE(catcher.message.icon, QMessageBox::Critical);
        QVERIFY2(catcher.message.text.contains(message), qPrintable(catcher.message.text));
        QVERIFY(catcher.message.text.contains(target));
        QVERIFY(!window->isVisible());
        if (kind == QLatin1String("missing"))
            QVERIFY(!QFileInfo::exists(target));
        if (QFileInfo(target).isFile() && kind != QLatin1String("device"))
            QCOMPARE(readFile(target), before);
    }

    // A save that cannot write says why and keeps the edits for another try.
    void failedSaveKeepsTheEdits() {
        openMixed();
        select({1});
        answerMessage(
            [this] { QTest::mouseClick(control<QPushButton>("cmdDelete"), Qt::LeftButton); },
            QStringLiteral("Löschen"));
        QVERIFY(QFile::remove(path()));
        QVERIFY(QDir().mkdir(path())); // a folder where the file was
        MessageBoxCatcher catcher;
        QVERIFY(!window->save());
        QVERIFY(catcher.message.shown);
        QCOMPARE(catcher.message.icon, QMessageBox::Critical);
        QVERIFY2(catcher.message.text.contains(path()), qPrintable(catcher.message.text));
        QVERIFY(QFileInfo(path()).isDir());
        QVERIFY(window->hasUnsavedChanges());
        QVERIFY(window->isVisible());
    }

    // Every reason a file is refused has its own sentence naming the file;
    // a refused save says the file is unchanged.
    void fileErrorMessages_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("words");
        using E = PasswordFile::Error;
        QTest::newRow("missing") << int(E::Missing) << false << "gibt es nicht";
        QTest::newRow("not regular") << int(E::NotRegular) << false << "keine gewöhnliche Datei";
        QTest::newRow("no rights, reading")
            << int(E::NoRights) << false << "Keine Rechte zum Lesen";
        QTest::newRow("no rights, saving")
            << int(E::NoRights) << true << "Keine Rechte zum Schreiben";
        QTest::newRow("binary") << int(E::Binary) << false << "NUL-Bytes";
        QTest::newRow("too large") << int(E::TooLarge) << false << "zu groß";
        QTest::newRow("locked") << int(E::Locked) << true << "Ein anderes Programm schreibt";
        QTest::newRow("no room") << int(E::NoRoom) << true << "Kein Platz";
        QTest::newRow("failed, reading") << int(E::Failed) << false << "nicht gelesen";
        QTest::newRow("failed, saving") << int(E::Failed) << true << "nicht gespeichert";
    }
    void fileErrorMessages() {
        QFETCH(int, error);
        QFETCH(bool, saving);
        QFETCH(QString, words);
        const QString text = FileErrorText(static_cast<PasswordFile::Error>(error),
                                           QStringLiteral("/srv/.htpasswd"), saving);
        QVERIFY2(text.contains(words), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("/srv/.htpasswd")));
        if (saving)
            QVERIFY(text.contains(QStringLiteral("unverändert")));
    }

    // The filter narrows the list as the user types, ignoring case, also for
    // names that are not ASCII; an empty filter shows everyone again.
    void filterNarrowsTheList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("users");
        QTest::newRow("nothing") << "" << kMixedUsers;
        QTest::newRow("one letter") << "e" << QStringList{"alice", "dave", "alice", "erin", "lee"};
        QTest::newRow("other case") << "ALI" << QStringList{"alice", "alice"};
        QTest::newRow("inside") << "ro" << QStringList{"carol"};
        QTest::newRow("whole name") << "kim" << QStringList{"kim"};
        QTest::newRow("non-ASCII, other case")
            << QString::fromUtf8("JÖ") << QStringList{QString::fromUtf8("jörg")};
        QTest::newRow("ASCII part of a non-ASCII name")
            << "RG" << QStringList{QString::fromUtf8("jörg")};
        QTest::newRow("no one") << "zz" << QStringList{};
    }
    void filterNarrowsTheList() {
        QFETCH(QString, typed);
        QFETCH(QStringList, users);
        openMixed();
        QTest::keyClicks(control<QLineEdit>("txtFilter"), typed);
        QCOMPARE(shownUsers(), users);
        control<QLineEdit>("txtFilter")->clear();
        QCOMPARE(shownUsers(), kMixedUsers);
    }

    // Edits through a narrowed list reach the right user; the selection stays
    // on users the filter still shows.
    void editsThroughTheFilter() {
        openMixed();
        select({2}); // carol
        QTest::keyClicks(control<QLineEdit>("txtFilter"), "a");
        QCOMPARE(shownUsers(), (QStringList{"alice", "carol", "dave", "alice"}));
        auto* view = control<QTableView>("lstUsers");
        QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(view->selectionModel()->selectedRows().first().data().toString(),
                 QStringLiteral("carol"));

        select({2}); // dave
        answerMessage(
            [this] { QTest::mouseClick(control<QPushButton>("cmdDelete"), Qt::LeftButton); },
            QStringLiteral("Löschen"));
        QCOMPARE(shownUsers(), (QStringList{"alice", "carol", "alice"}));
        select({1}); // carol, now the row after the deleted one
        QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("carol:4QNeAZpTmPYOo"));
        control<QLineEdit>("txtFilter")->clear();
        QStringList remaining = kMixedUsers;
        remaining.removeAt(3);
        QCOMPARE(shownUsers(), remaining);
    }

    // A new user goes at the end; the saved file keeps every other byte and
    // Apache accepts the password. Method and work factor default to the
    // main window's choice.
    void addUserAndSave_data() {
        QTest::addColumn<bool>("hidePassword");
        QTest::newRow("typed twice behind stars") << true;
        QTest::newRow("typed once in the clear") << false;
    }
    void addUserAndSave() {
        QFETCH(bool, hidePassword);
        choice.hidePassword = hidePassword;
        openMixed();
        const UserDialogSeen seen =
            throughUserDialog("cmdAdd", {"zoe", "zoe-pw", hidePassword ? "zoe-pw" : "", -1, -1});
        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(seen.repeatShown, hidePassword);
        QCOMPARE(seen.method, int(PWFORGE_SHA512));
        QCOMPARE(seen.workFactor, 1000);
        QCOMPARE(shownUsers(), kMixedUsers + QStringList{"zoe"});
        QVERIFY(window->hasUnsavedChanges());
        QVERIFY(window->windowTitle().contains(QStringLiteral("*")) || window->isWindowModified());

        QVERIFY(window->save());
        QVERIFY(!window->hasUnsavedChanges());
        const QByteArray saved = readFile(path());
        QVERIFY(saved.startsWith(kMixedFile));
        QVERIFY(saved.mid(kMixedFile.size()).startsWith("zoe:$6$rounds=1000$"));
        QVERIFY(saved.endsWith('\n'));
        QVERIFY(apacheAccepts(path(), "zoe", "zoe-pw"));
        QVERIFY(apacheAccepts(path(), "bob", "bob-pw"));
    }

    // Names Apache would read differently, or that exist, are refused with
    // a message saying why; nothing is added.
    void refusedUserNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Bitte einen Benutzernamen eingeben.";
        QTest::newRow("colon") << "a:b"
                               << "Doppelpunkt";
        QTest::newRow("tab") << "a\tb"
                             << "Steuerzeichen";
        QTest::newRow("blank first") << " ann"
                                     << "nicht mit einem Leerzeichen";
        QTest::newRow("hash sign first") << "#ann"
                                         << "nicht mit einem Leerzeichen oder #";
        QTest::newRow("too long") << QString(256, QLatin1Char('x')) << "zu lang (höchstens 255";
        QTest::newRow("exists") << "alice"
                                << "Den Benutzer „alice“ gibt es schon.";
        QTest::newRow("exists, other bytes")
            << QString::fromUtf8("jörg") << QString::fromUtf8("„jörg“ gibt es schon");
    }
    void refusedUserNames() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        openMixed();
        const UserDialogSeen seen = throughUserDialog("cmdAdd", {name, "pw", "pw", -1, -1});
        QCOMPARE(seen.messages.size(), 1);
        QVERIFY2(seen.messages.first().contains(message), qPrintable(seen.messages.first()));
        QCOMPARE(shownUsers(), kMixedUsers);
        QVERIFY(!window->hasUnsavedChanges());
    }

    void refusedPasswords_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << ""
                               << "Bitte ein Passwort eingeben.";
        QTest::newRow("repeated differently") << "secret"
                                              << "secreT"
                                              << "Die beiden Passwörter stimmen nicht überein.";
    }
    void refusedPasswords() {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        openMixed();
        select({1});
        const UserDialogSeen seen =
            throughUserDialog("cmdSetPassword", {QString(), password, repeat, -1, -1});
        QCOMPARE(seen.messages, QStringList{message});
        QVERIFY(!window->hasUnsavedChanges());
    }

    // A new password, with a method and work factor chosen for this user:
    // only that line changes; Apache accepts the new password.
    void setPasswordAndSave_data() {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CRLF") << QByteArray("\r\n");
    }
    void setPasswordAndSave() {
        QFETCH(QByteArray, eol);
        QByteArray original = kMixedFile;
        original.replace("\n", eol);
        original.chop(eol.size()); // a last line without its line end
        writeFile(path(), original);
        makeWindow();
        QVERIFY(window->openFile(path()));

        select({1}); // bob, Apache MD5
        const UserDialogSeen seen = throughUserDialog(
            "cmdSetPassword", {QString(), "new-bob", "new-bob", PWFORGE_BCRYPT, 6});
        QCOMPARE(seen.messages, QStringList());
        QVERIFY(shown(1, UserListModel::MethodColumn).contains(QStringLiteral("bcrypt")));
        QCOMPARE(shown(1, UserListModel::WorkFactorColumn), QStringLiteral("6"));
        QVERIFY(window->save());

        const QByteArray saved = readFile(path());
        const QList<QByteArray> before = original.split('\n');
        const QList<QByteArray> after = saved.split('\n');
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            if (i == 2)
                QVERIFY(after[i].startsWith("bob:$2y$06$") &&
                        after[i].endsWith(eol.left(eol.size() - 1)));
            else
                QCOMPARE(after[i], before[i]);
        }
        QVERIFY(apacheAccepts(path(), "bob", "new-bob"));
        QVERIFY(!apacheAccepts(path(), "bob", "bob-pw"));
    }

    // Deleting asks first; cancelled, nothing changes; confirmed, the
    // selected users go and a duplicate of a deleted user takes effect.
    void deleteUsers_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void deleteUsers() {
        QFETCH(bool, confirm);
        openMixed();
        select({0, 2}); // the first alice and carol
        const QString question = answerMessage(
            [this] { QTest::mouseClick(control<QPushButton>("cmdDelete"), Qt::LeftButton); },
            confirm ? QStringLiteral("Löschen") : QStringLiteral("Abbrechen"));
        QCOMPARE(question, QStringLiteral("2 Benutzer löschen?"));
        if (!confirm) {
            QCOMPARE(shownUsers(), kMixedUsers);
            QVERIFY(!window->hasUnsavedChanges());
            return;
        }
        QCOMPARE(shownUsers(), (QStringList{"bob", "dave", "alice", "erin",
                                            QString::fromUtf8("jörg"), "kim", "lee"}));
        // The second alice is the one Apache uses now.
        QVERIFY(!list()->index(2, 0).data(UserListModel::DuplicateRole).toBool());
        QVERIFY(!shown(2, UserListModel::NotesColumn).contains(QStringLiteral("Doppelt")));
        QVERIFY(window->save());
        QByteArray expected = kMixedFile;
        expected.replace("alice:$2y$10$mfk1AxFsEJ41rPr51DSLA.SBDMNtk02gUXpapHkcSK5NsjyHjF8Zu\n"
                         "bob",
                         "bob");
        expected.replace("carol:4QNeAZpTmPYOo\n", "");
        QCOMPARE(readFile(path()), expected);
        QVERIFY(apacheAccepts(path(), "alice", "erin-pw"));
    }

    void deleteOneUserNamesIt() {
        openMixed();
        select({3});
        const QString question = answerMessage(
            [this] { QTest::mouseClick(control<QPushButton>("cmdDelete"), Qt::LeftButton); },
            QStringLiteral("Abbrechen"));
        QCOMPARE(question, QStringLiteral("Den Benutzer „dave“ löschen?"));
    }

    // The check dialog's verdicts for a user of the file, made off the UI thread.
    void checkUserPassword_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("bcrypt, right") << 0 << "alice-pw"
                                       << "Das Passwort passt zum Hash.";
        QTest::newRow("bcrypt, wrong") << 0 << "alice"
                                       << "Das Passwort passt nicht zum Hash.";
        QTest::newRow("DES, right") << 2 << "carol-pw"
                                    << "Das Passwort passt zum Hash.";
        QTest::newRow("{SHA}, wrong") << 3 << "x"
                                      << "Das Passwort passt nicht zum Hash.";
    }
    void checkUserPassword() {
        QFETCH(int, row);
        QFETCH(QString, password);
        QFETCH(QString, verdict);
        openMixed();
        select({row});
        QString result;
        QString pasted;
        bool clicked = false;
        ModalHandler handler([&](QWidget* modal) {
            auto* dialog = qobject_cast<frmCheck*>(modal);
            if (!dialog)
                return;
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblResult"));
            if (!clicked) {
                clicked = true;
                pasted = dialog->findChild<QLineEdit*>(QStringLiteral("txtHash"))->text();
                dialog->findChild<QLineEdit*>(QStringLiteral("txtCheckPassword"))
                    ->setText(password);
                dialog->findChild<QPushButton*>(QStringLiteral("cmdCheck"))->click();
            } else if (!label->text().isEmpty() &&
                       !label->text().startsWith(QStringLiteral("Prüfe"))) {
                result = label->text();
                dialog->reject();
            }
        });
        QTest::mouseClick(control<QPushButton>("cmdCheck"), Qt::LeftButton);
        QVERIFY(pasted.startsWith(kMixedUsers[row] + QLatin1Char(':')));
        QVERIFY2(result.startsWith(verdict + QLatin1Char('\n')), qPrintable(result));
        QVERIFY(result.contains(QStringLiteral("Verfahren: ")));
        QCOMPARE(result.contains(QStringLiteral("gilt als schwach")), row != 0);
        QVERIFY(result.endsWith(QStringLiteral("Benutzer: ") + kMixedUsers[row]));
    }

    void copyLineTakesItsExactBytes() {
        openMixed();
        select({5});
        QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("erin:$apr1$.0N0pBO/$rXBC2sZAaVhbNAd6Z8uGY1:extra"));
    }

    // Another administrator changed the file: saving says so, lists the
    // unsaved edits and offers to reload; kept, nothing is written; reloaded,
    // the window shows the file as it is now.
    void fileChangedOnDisk_data() {
        QTest::addColumn<bool>("reload");
        QTest::newRow("kept") << false;
        QTest::newRow("reloaded") << true;
    }
    void fileChangedOnDisk() {
        QFETCH(bool, reload);
        openMixed();
        throughUserDialog("cmdAdd", {"zoe", "zoe-pw", "zoe-pw", -1, -1});
        QVERIFY(window->hasUnsavedChanges());

        // Another program adds a user (htpasswd itself refuses this file for
        // its line without ':').
        const QByteArray changed = kMixedFile + "yann:$apr1$LkC8LO7j$axIE1UMwmLO20qQwShXOb0\n";
        writeFile(path(), changed);

        QMessageBox::Icon icon = QMessageBox::NoIcon;
        const QString text = answerMessage(
            [this] { QTest::mouseClick(control<QPushButton>("cmdSave"), Qt::LeftButton); },
            reload ? QStringLiteral("Neu laden") : QStringLiteral("Abbrechen"), &icon);
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY2(text.contains(QStringLiteral("wurde geändert")), qPrintable(text));
        QVERIFY(
            text.contains(QStringLiteral("Ihre ungespeicherten Änderungen:\n• „zoe“ hinzugefügt")));
        QCOMPARE(readFile(path()), changed);
        if (!reload) {
            QVERIFY(window->hasUnsavedChanges());
            QVERIFY(shownUsers().contains(QStringLiteral("zoe")));
            return;
        }
        QVERIFY(!window->hasUnsavedChanges());
        QVERIFY(shownUsers().contains(QStringLiteral("yann")));
        QVERIFY(!shownUsers().contains(QStringLiteral("zoe")));
    }

    // Closing with unsaved edits asks: saved, dropped, or the window stays.
    void closingAsksAboutUnsavedChanges_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("save") << "Speichern";
        QTest::newRow("discard") << "Verwerfen";
        QTest::newRow("cancel") << "Abbrechen";
    }
    void closingAsksAboutUnsavedChanges() {
        QFETCH(QString, answer);
        openMixed();
        select({2});
        answerMessage(
            [this] { QTest::mouseClick(control<QPushButton>("cmdDelete"), Qt::LeftButton); },
            QStringLiteral("Löschen"));
        QVERIFY(window->hasUnsavedChanges());

        const QString question = answerMessage([this] { window->close(); }, answer);
        QVERIFY(question.contains(QStringLiteral("nicht gespeichert")));
        const bool saved = readFile(path()) != kMixedFile;
        QCOMPARE(saved, answer == QLatin1String("Speichern"));
        QCOMPARE(window->isVisible(), answer == QLatin1String("Abbrechen"));
        QCOMPARE(window->hasUnsavedChanges(), answer == QLatin1String("Abbrechen"));
    }

    // Unchanged, closing asks nothing.
    void closingUnchangedAsksNothing() {
        openMixed();
        MessageBoxCatcher catcher;
        QVERIFY(window->close());
        QVERIFY(!catcher.message.shown);
    }

    // A new file is written at the first save, with htpasswd -c's mode.
    void newFileIsMadeOnSave() {
        const QString target = dir.filePath(QStringLiteral("new/.htpasswd"));
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        makeWindow();
        QVERIFY(window->newFile(target));
        QVERIFY(window->isVisible());
        QCOMPARE(shownUsers(), QStringList());
        QVERIFY(!QFileInfo::exists(target));
        throughUserDialog("cmdAdd", {"zoe", "zoe-pw", "zoe-pw", -1, -1});
        QVERIFY(window->save());
        QVERIFY(apacheAccepts(target, "zoe", "zoe-pw"));
        QCOMPARE(linesOf(readFile(target)).size(), 2);

        const mode_t mask = umask(0);
        umask(mask);
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(target).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0666 & ~mask);

        // Saved again, it is an ordinary file that was read.
        throughUserDialog("cmdAdd", {"yann", "yann-pw", "yann-pw", -1, -1});
        QVERIFY(window->save());
        QVERIFY(apacheAccepts(target, "yann", "yann-pw"));
        QVERIFY(apacheAccepts(target, "zoe", "zoe-pw"));
    }

    // The File menu: the two entries above "Beenden"; the window is made
    // only when one is used, and the program does not end while the user
    // keeps unsaved edits.
    void fileMenuOpensTheWindow() {
        QFile::remove(IniFile);
        Settings = SettingsRecord{};
        frmMain main;
        main.show();
        auto* menu = FindControl<QMenu>(&main, QStringLiteral("mnuFile"));
        QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->text(), QStringLiteral("Passwortdatei &öffnen..."));
        QCOMPARE(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(items[1]->text(), QStringLiteral("&Neue Passwortdatei..."));
        QVERIFY(items[2]->isSeparator());
        QCOMPARE(items[3]->objectName(), QStringLiteral("mnuFileExit"));
        QVERIFY(!main.findChild<frmPasswordFile*>());

        writeFile(path(), kMixedFile);
        {
            // The dialog's own checks of a typed name are Qt's; the test
            // picks the file and closes it as accepted.
            ModalHandler handler([this](QWidget* modal) {
                if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                    ChooseInFileDialog(dialog, path());
                } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    box->reject();
                }
            });
            items[0]->trigger();
        }
        auto* fileWindow = main.findChild<frmPasswordFile*>();
        QVERIFY(fileWindow);
        QVERIFY(fileWindow->isVisible());
        QCOMPARE(
            FindControl<QTableView>(fileWindow, QStringLiteral("lstUsers"))->model()->rowCount(),
            kMixedUsers.size());
        QCOMPARE(fileWindow->path(), QFileInfo(path()).absoluteFilePath());

        auto* remove = FindControl<QPushButton>(fileWindow, QStringLiteral("cmdDelete"));
        auto* view = FindControl<QTableView>(fileWindow, QStringLiteral("lstUsers"));
        view->setCurrentIndex(view->model()->index(0, 0));
        answerMessage([remove] { remove->click(); }, QStringLiteral("Löschen"));
        QVERIFY(fileWindow->hasUnsavedChanges());

        // Escape on the main window ends the program, unless the user keeps the edits.
        answerMessage(
            [&main] { QTest::keyClick(main.findChild<QLineEdit*>("txtPassword"), Qt::Key_Escape); },
            QStringLiteral("Abbrechen"));
        QVERIFY(main.isVisible());
        QVERIFY(fileWindow->isVisible());
        answerMessage([&main] { main.close(); }, QStringLiteral("Verwerfen"));
        QVERIFY(!main.isVisible());
        QVERIFY(!fileWindow->isVisible());
        QCOMPARE(readFile(path()), kMixedFile);
    }

    // A request from outside to end (SIGTERM) closes the windows as the user
    // would: with unsaved edits the user is asked, and keeping them keeps
    // the program running; dropping them ends it.
    void terminationAsksAboutUnsavedEdits() {
        writeFile(path(), kMixedFile);
        QFile::remove(IniFile);
        Settings = SettingsRecord{};
        const QStringList answers = {"Abbrechen", "Verwerfen"};
        int asked = 0;
        bool keptRunning = false;
        ModalHandler handler([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                ChooseInFileDialog(dialog, path());
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            const QString answer = box->text().contains(QStringLiteral("nicht gespeichert"))
                                       ? answers.value(asked++)
                                       : QStringLiteral("Löschen");
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(QLatin1Char('&')) == answer)
                    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(-99); });
        const int status = RunMainWindow([&](frmMain& main) {
            QTimer::singleShot(0, [&main] {
                FindControl<QAction>(&main, QStringLiteral("mnuFileOpen"))->trigger();
                auto* fileWindow = main.findChild<frmPasswordFile*>();
                auto* view = FindControl<QTableView>(fileWindow, QStringLiteral("lstUsers"));
                view->setCurrentIndex(view->model()->index(0, 0));
                FindControl<QPushButton>(fileWindow, QStringLiteral("cmdDelete"))->click();
                std::raise(SIGTERM);
            });
            QTimer::singleShot(1000, [&] {
                auto* fileWindow = main.findChild<frmPasswordFile*>();
                keptRunning = main.isVisible() && fileWindow && fileWindow->isVisible() &&
                              fileWindow->hasUnsavedChanges();
                std::raise(SIGTERM);
            });
        });
        QCOMPARE(status, 0);
        QCOMPARE(asked, 2);
        QVERIFY(keptRunning);
        QCOMPARE(readFile(path()), kMixedFile);
    }
};

QTEST_MAIN(FileWindowTest)
#include "test_filewindow.moc"
