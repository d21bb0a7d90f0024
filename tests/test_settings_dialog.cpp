/*
 * Qt Test suite that drives the settings dialog frmOpt the way a user would. Each test writes an
 * ini file, opens the dialog, clicks its controls, and then checks four things: the ini file, the
 * registry store files kept under a temporary folder, the manifest file and the in-memory
 * Settings. init points the store at that folder through PWFORGE_REGISTRY and resets Settings and
 * LangTexts before every test, and cleanup deletes the dialog, the store, the ini and the manifest
 * afterwards. Two tests leave the process: one runs a helper program as an ordinary user, and one
 * opens the dialog through the main window's menu.
 */
#include "core/manifest.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "mainwindow/frmmain.h"
#include "platform/guidtext.h"
#include "platform/registrystore.h"
#include "settings/frmopt.h"
#include "support/programrun.h"
#include "support/controls.h"
#include "support/modal.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>

using namespace RegistryStore;

namespace {

// Key prefix under which the browser entries live; the tests append the GUID that the ini records.
const QString kExtensions = QStringLiteral("Software\\Microsoft\\Internet Explorer\\Extensions\\");

QString setting(const char* key) {
    return ReadIni(IniFile, "Settings", key, "<none>");
}

} // namespace

// The fixture object lives for the whole run, so the temporary folder is shared by all tests, and
// init and cleanup keep it free of state between them.
class SettingsDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Created by open(); a second open() in the same test destroys the previous dialog, and
    // cleanup releases the last one.
    std::unique_ptr<frmOpt> dialog;

    QString registryDir() const { return dir.filePath("registry"); }

    // Finds a child of the current dialog by object name, so open() must have been called first.
    template <typename T> T* control(const char* name) {
        return FindControl<T>(dialog.get(), QLatin1String(name));
    }
    QCheckBox* check(const char* name) { return control<QCheckBox>(name); }
    // Index 0 is the current-user option and any other index is the all-users option;
    // loadReadsTheSettings uses 0 for CU and 1 for LM.
    QRadioButton* optUser(int index) {
        return index == 0 ? control<QRadioButton>("optUser_0") : control<QRadioButton>("optUser_1");
    }
    // The point (5,8) lies inside every clicked control, since the smallest are 16 pixels high in
    // designLayout.
    void click(const char* name) {
        QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton, {}, QPoint(5, 8));
    }

    // A null array means no settings file at all, while an empty but non-null array would write an
    // empty file. The old file is removed first so nothing carries over from an earlier open().
    void open(const QByteArray& settings = QByteArray()) {
        QFile::remove(IniFile);
        if (!settings.isNull())
            writeFile(IniFile, settings);
        dialog = std::make_unique<frmOpt>();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

private slots:
    // Runs before every test and data row; the environment variable and program paths must be set
    // before any dialog or store code reads them.
    void init() {
        QVERIFY(dir.isValid());
        qputenv("PWFORGE_REGISTRY", registryDir().toUtf8());
        SetProgramPaths(dir.filePath("pwforge"));
        Settings = SettingsRecord{};
        // Styles default to on, which is why okWithoutChangesRewritesEverything expects
        // UseStyleXP=1.
        Settings.UseStyleXP = true;
        // With no translations loaded, the dialog shows its built-in German captions.
        LangTexts.clear();
    }
    void cleanup() {
        dialog.reset();
        QDir(registryDir()).removeRecursively();
        QFile::remove(IniFile);
        // okWithStylesOffRemovesTheManifest leaves the manifest read-only, so its owner rights are
        // given back before it is removed.
        QFile::setPermissions(ManifestPath(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(ManifestPath());
    }

    // Each row gives an object name, the object name of its expected parent and its geometry
    // relative to that parent: the frames sit on frmOpt, the pic containers inside the frames, and
    // the controls inside the containers.
    void designLayout_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("fraProgSet")
            << QByteArray("fraProgSet") << QByteArray("frmOpt") << QRect(6, 6, 388, 40);
        QTest::newRow("picProgSet")
            << QByteArray("picProgSet") << QByteArray("fraProgSet") << QRect(3, 15, 382, 22);
        QTest::newRow("chkStyleXP")
            << QByteArray("chkStyleXP") << QByteArray("picProgSet") << QRect(6, 3, 370, 16);
        QTest::newRow("fraIEInt") << QByteArray("fraIEInt") << QByteArray("frmOpt")
                                  << QRect(6, 54, 388, 115);
        QTest::newRow("picIEInt") << QByteArray("picIEInt") << QByteArray("fraIEInt")
                                  << QRect(3, 15, 382, 97);
        QTest::newRow("chkIEIntActive")
            << QByteArray("chkIEIntActive") << QByteArray("picIEInt") << QRect(6, 3, 370, 16);
        QTest::newRow("optUser(0)")
            << QByteArray("optUser_0") << QByteArray("picIEInt") << QRect(24, 21, 352, 16);
        QTest::newRow("optUser(1)")
            << QByteArray("optUser_1") << QByteArray("picIEInt") << QRect(24, 39, 352, 16);
        QTest::newRow("chkIEIntButton")
            << QByteArray("chkIEIntButton") << QByteArray("picIEInt") << QRect(24, 57, 352, 16);
        QTest::newRow("chkIEIntMenu")
            << QByteArray("chkIEIntMenu") << QByteArray("picIEInt") << QRect(24, 75, 352, 16);
        QTest::newRow("cmdOk") << QByteArray("cmdOk") << QByteArray("frmOpt")
                               << QRect(204, 177, 91, 25);
        QTest::newRow("cmdCancel")
            << QByteArray("cmdCancel") << QByteArray("frmOpt") << QRect(303, 177, 91, 25);
    }
    void designLayout() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, parent);
        QFETCH(QRect, geometry);
        open();
        QWidget* widget = control<QWidget>(name.constData());
        // The parent name is compared as UTF-8 bytes because the data column holds QByteArray.
        QCOMPARE(widget->parentWidget()->objectName().toUtf8(), parent);
        QCOMPARE(widget->geometry(), geometry);
    }

    // Checks fixed size (minimum equals maximum), the title-bar buttons, centring on the screen,
    // and that neither button is the default. For a 1920x1080 screen at the origin, the expected
    // position is ((1920-400)/2, (1080-208)/2) = (760, 436).
    void dialogAsDesigned() {
        open();
        QCOMPARE(dialog->size(), QSize(400, 208));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        const QRect screen = dialog->screen()->geometry();
        QCOMPARE(dialog->pos(), QPoint(screen.x() + (screen.width() - dialog->width()) / 2,
                                       screen.y() + (screen.height() - dialog->height()) / 2));
        QVERIFY(!control<QPushButton>("cmdOk")->isDefault());
        QVERIFY(!control<QPushButton>("cmdCancel")->isDefault());
        QCOMPARE(control<QWidget>("picIEInt")->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(control<QWidget>("picProgSet")->font().family(), QStringLiteral("Tahoma"));

        QStringList order;
        QWidget* first = check("chkStyleXP");
        // Walks the focus chain from chkStyleXP and keeps only this dialog's widgets that accept
        // Tab focus. The walk stops when the chain wraps back to the start, and at 20 entries if
        // it never does.
        for (QWidget* w = first; order.size() < 20; w = w->nextInFocusChain()) {
            if (w->window() == dialog.get() && (w->focusPolicy() & Qt::TabFocus))
                order << w->objectName();
            if (w->nextInFocusChain() == first)
                break;
        }
        // of the two options only the chosen one ("for all users") is a Tab stop
        QCOMPARE(order, QStringList({"chkStyleXP", "cmdOk", "cmdCancel", "optUser_1",
                                     "chkIEIntMenu", "chkIEIntButton", "chkIEIntActive"}));
    }

    void captions_data() {
        QTest::addColumn<bool>("translated");
        QTest::newRow("built-in German") << false;
        QTest::newRow("translated") << true;
    }
    // Each tuple holds a translation key, an object name (empty for the window title) and the
    // built-in German text. The translated row must show "EN " plus the key for every caption
    // instead.
    void captions() {
        QFETCH(bool, translated);
        const QList<std::tuple<QString, QString, QString>> rows = {
            {"Settings|Title", "", "Einstellungen"},
            {"Settings|fraProgSet", "fraProgSet", "Programmeinstellungen"},
            {"Settings|chkStyleXP", "chkStyleXP",
             "XP-Styles aktivieren (erfordert einen Neustart des Programms)"},
            {"Settings|fraIEInt", "fraIEInt", "Internet Explorer Integration"},
            {"Settings|chkIEIntActive", "chkIEIntActive", "Integration aktivieren"},
            {"Settings|optUserAct", "optUser_0", "Nur für den aktuellen Benutzer"},
            {"Settings|optUserAll", "optUser_1", "Für alle Benutzer"},
            {"Settings|chkIEIntButton", "chkIEIntButton", "Schaltfläche anzeigen"},
            {"Settings|chkIEIntMenu", "chkIEIntMenu", "Menüeintrag unter \"Extras\" erstellen"},
            {"Public|cmdOk", "cmdOk", "Ok"},
            {"Public|cmdCancel", "cmdCancel", "Abbrechen"},
        };
        if (translated) {
            for (const auto& [key, name, german] : rows)
                LangTexts.insert(key.toLower(), "EN " + key);
            // The "fontname" entry replaces Tahoma as the font family of the containers, which is
            // checked at the end.
            LangTexts.insert("fontname", "DejaVu Sans");
        }
        open();
        for (const auto& [key, name, german] : rows) {
            const QString expected = translated ? "EN " + key : german;
            QString shown;
            // An empty name means the window title, a group box shows its title, and anything else
            // is a button showing its text.
            if (name.isEmpty())
                shown = dialog->windowTitle();
            else if (auto* frame = dialog->findChild<QGroupBox*>(name))
                shown = frame->title();
            else
                shown = control<QAbstractButton>(name.toUtf8().constData())->text();
            QCOMPARE(shown, expected);
        }
        QCOMPARE(control<QWidget>("picProgSet")->font().family(),
                 translated ? QStringLiteral("DejaVu Sans") : QStringLiteral("Tahoma"));
    }

    // location is the optUser index. Only "1" activates the integration, and only CU in any letter
    // case selects the current user: empty, garbage or spaced values fall back to all users.
    // Button and menu are off only for exactly "0", so "00" and "no" leave them on.
    void loadReadsTheSettings_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("location");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("menu");
        QTest::newRow("no settings file") << QByteArray() << false << 1 << true << true;
        QTest::newRow("active") << QByteArray("IEIntActive=1") << true << 1 << true << true;
        QTest::newRow("active only for 1")
            << QByteArray("IEIntActive=-1") << false << 1 << true << true;
        QTest::newRow("CU") << QByteArray("IEIntLocation=CU") << false << 0 << true << true;
        QTest::newRow("cu") << QByteArray("IEIntLocation=cu") << false << 0 << true << true;
        QTest::newRow(" LM ") << QByteArray("IEIntLocation= LM ") << false << 1 << true << true;
        QTest::newRow("garbage location")
            << QByteArray("IEIntLocation=C U\x01") << false << 1 << true << true;
        QTest::newRow("empty location")
            << QByteArray("IEIntLocation=") << false << 1 << true << true;
        QTest::newRow("no button")
            << QByteArray("IEIntShowButton=0") << false << 1 << false << true;
        QTest::newRow("button for anything but 0")
            << QByteArray("IEIntShowButton=00") << false << 1 << true << true;
        QTest::newRow("no menu") << QByteArray("IEIntShowMenu=0") << false << 1 << true << false;
        QTest::newRow("menu for the word no")
            << QByteArray("IEIntShowMenu=no") << false << 1 << true << true;
    }
    void loadReadsTheSettings() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, active);
        QFETCH(int, location);
        QFETCH(bool, button);
        QFETCH(bool, menu);
        // Rows with no text get a null array, which means no settings file at all.
        open(settings.isEmpty() ? QByteArray() : "[Settings]\n" + settings + "\n");
        QCOMPARE(check("chkIEIntActive")->isChecked(), active);
        QVERIFY(optUser(location)->isChecked());
        QVERIFY(!optUser(1 - location)->isChecked());
        QCOMPARE(check("chkIEIntButton")->isChecked(), button);
        QCOMPARE(check("chkIEIntMenu")->isChecked(), menu);
        // The four controls below the activation box are enabled exactly when the integration is
        // active.
        for (QWidget* below : {static_cast<QWidget*>(optUser(0)), static_cast<QWidget*>(optUser(1)),
                               static_cast<QWidget*>(check("chkIEIntButton")),
                               static_cast<QWidget*>(check("chkIEIntMenu"))})
            QCOMPARE(below->isEnabled(), active);
    }

    // The styles box follows Settings.UseStyleXP in memory; the file's UseStyleXP is ignored both
    // times.
    void stylesComeFromMemoryNotTheFile() {
        Settings.UseStyleXP = true;
        open("[Settings]\nUseStyleXP=0\n");
        QVERIFY(check("chkStyleXP")->isChecked());
        Settings.UseStyleXP = false;
        open("[Settings]\nUseStyleXP=1\n");
        QVERIFY(!check("chkStyleXP")->isChecked());
    }

    // Round 0 turns the integration on and round 1 turns it off again. Only the enabled state
    // changes: CU stays chosen, the button stays off and the menu stays on.
    void switchingTheIntegrationKeepsTheChoicesBelow() {
        open("[Settings]\nIEIntLocation=cu\nIEIntShowButton=0\n");
        for (int round = 0; round < 2; ++round) {
            click("chkIEIntActive");
            const bool active = round == 0;
            QCOMPARE(optUser(0)->isEnabled(), active);
            QCOMPARE(check("chkIEIntMenu")->isEnabled(), active);
            QVERIFY(optUser(0)->isChecked());
            QVERIFY(!check("chkIEIntButton")->isChecked());
            QVERIFY(check("chkIEIntMenu")->isChecked());
        }
    }

    // OK with nothing touched rewrites every key in a fixed order and normalised form, with cu
    // becoming CU and 00 becoming 1, and appends UseStyleXP from memory.
    void okWithoutChangesRewritesEverything() {
        const QString guid = "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}";
        open("[Settings]\nIEIntActive=1\nIEIntLocation=cu\nIEIntShowButton=00\nIEIntShowMenu=0\n"
             "IEIntGUID=" +
             guid.toUtf8() + "\n");
        // A stale MenuText under the existing entry shows that OK brings the entry in line with
        // the current choices: MenuText is removed because the menu is off, and "Default Visible"
        // becomes YES because the button is on.
        QCOMPARE(createKey(Root::CurrentUser, kExtensions + guid), kSuccess);
        QCOMPARE(setValue(Root::CurrentUser, kExtensions + guid, "MenuText", {kTypeString, "old"}),
                 kSuccess);
        click("cmdOk");
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(readFile(IniFile), QByteArray("[Settings]\nIEIntActive=1\nIEIntLocation=CU\n"
                                               "IEIntShowButton=1\nIEIntShowMenu=0\n"
                                               "IEIntGUID=" +
                                               guid.toUtf8() + "\nUseStyleXP=1\n"));
        Value value;
        QCOMPARE(queryValue(Root::CurrentUser, kExtensions + guid, "Default Visible", &value),
                 kSuccess);
        QCOMPARE(value.data, QByteArray("YES"));
        QCOMPARE(queryValue(Root::CurrentUser, kExtensions + guid, "MenuText", &value), kNotFound);
    }

    // Choices made while the group is greyed are still saved: inactive, all users, no button, menu
    // on. No GUID is recorded.
    void okSavesTheGreyedChoices() {
        open("[Settings]\nIEIntLocation=cu\n");
        optUser(1)->setChecked(true); // changed while active, then switched off
        click("chkIEIntActive");
        click("chkIEIntButton");
        click("chkIEIntActive");
        click("cmdOk");
        QCOMPARE(setting("IEIntActive"), QStringLiteral("0"));
        QCOMPARE(setting("IEIntLocation"), QStringLiteral("LM"));
        QCOMPARE(setting("IEIntShowButton"), QStringLiteral("0"));
        QCOMPARE(setting("IEIntShowMenu"), QStringLiteral("1"));
        QCOMPARE(setting("IEIntGUID"), QStringLiteral("<none>"));
        // With the integration off, the store folder is either never created or left empty.
        QVERIFY(!QDir(registryDir()).exists() || QDir(registryDir()).isEmpty());
    }

    // Turning the integration on for the current user and switching the menu off (it defaults to
    // on) makes OK record a new well-formed GUID. Exec holds the program path set in init, and
    // nothing is written under LocalMachine.
    void okActivatesTheEntry() {
        open();
        click("chkIEIntActive");
        click("optUser_0");
        click("chkIEIntMenu");
        click("cmdOk");
        const QString guid = setting("IEIntGUID");
        QVERIFY(GuidText::isWellFormed(guid));
        Value value;
        QCOMPARE(queryValue(Root::CurrentUser, kExtensions + guid, "Exec", &value), kSuccess);
        QCOMPARE(value.data, dir.filePath("pwforge").toUtf8());
        QCOMPARE(queryValue(Root::CurrentUser, kExtensions + guid, "MenuText", &value), kNotFound);
        QCOMPARE(openKey(Root::LocalMachine, kExtensions + guid), kNotFound);
    }

    void cancelAndCloseWriteNothing_data() {
        QTest::addColumn<QByteArray>("how");
        QTest::newRow("Cancel") << QByteArray("cancel");
        QTest::newRow("close box") << QByteArray("close");
    }
    // Cancel and the close box both reject. The ini stays byte for byte the same, comment and CRLF
    // included, and Settings.UseStyleXP stays true although the box was clicked. The manifest is
    // untouched and no store folder is made.
    void cancelAndCloseWriteNothing() {
        QFETCH(QByteArray, how);
        const QByteArray settings = "; mine\r\n[Settings]\r\nIEIntActive=1\r\nIEIntLocation=cu\r\n";
        writeFile(ManifestPath(), "manifest");
        open(settings);
        click("chkStyleXP");
        click("chkIEIntActive");
        click("chkIEIntButton");
        if (how == "cancel")
            click("cmdCancel");
        else
            dialog->close();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(readFile(IniFile), settings);
        QVERIFY(Settings.UseStyleXP);
        QCOMPARE(readFile(ManifestPath()), QByteArray("manifest"));
        QVERIFY(!QDir(registryDir()).exists());
    }

    // Return, Enter and Escape on the check boxes and the option neither close the dialog nor
    // save. Escape on a focused OK is ignored too; only Return there accepts.
    void keysHaveNoDialogWideMeaning() {
        const QByteArray settings = "[Settings]\nIEIntActive=1\n";
        open(settings);
        for (const char* name : {"chkStyleXP", "chkIEIntActive", "optUser_1"}) {
            control<QWidget>(name)->setFocus();
            QTest::keyClick(control<QWidget>(name), Qt::Key_Return);
            QTest::keyClick(control<QWidget>(name), Qt::Key_Enter);
            QTest::keyClick(control<QWidget>(name), Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
        }
        QCOMPARE(readFile(IniFile), settings);
        control<QWidget>("cmdOk")->setFocus();
        QTest::keyClick(control<QWidget>("cmdOk"), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QTest::keyClick(control<QWidget>("cmdOk"), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    // Columns: styles in memory before, whether chkStyleXP is clicked, and whether styles and the
    // manifest should exist afterwards.
    void okWithStylesOffRemovesTheManifest_data() {
        QTest::addColumn<bool>("stylesBefore");
        QTest::addColumn<bool>("clickStyles");
        QTest::addColumn<bool>("manifestAfter");
        QTest::newRow("switched off") << true << true << false;
        QTest::newRow("already off") << false << false << false;
        QTest::newRow("left on") << true << false << true;
        QTest::newRow("switched on") << false << true << true;
    }
    void okWithStylesOffRemovesTheManifest() {
        QFETCH(bool, stylesBefore);
        QFETCH(bool, clickStyles);
        QFETCH(bool, manifestAfter);
        writeFile(ManifestPath(), "manifest");
        // The manifest is made read-only first, yet rows that end with styles off still expect it
        // gone.
        QFile::setPermissions(ManifestPath(), QFile::ReadOwner | QFile::ReadGroup);
        Settings.UseStyleXP = stylesBefore;
        open();
        if (clickStyles)
            click("chkStyleXP");
        click("cmdOk");
        // OK updates the in-memory flag as well as the ini key.
        QCOMPARE(Settings.UseStyleXP, manifestAfter);
        QCOMPARE(setting("UseStyleXP"), manifestAfter ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(QFile::exists(ManifestPath()), manifestAfter);
    }

    // An ordinary user turns the browser entry on. Where the store is not
    // theirs to write, the dialog says so, standard error gives the reason,
    // and the settings file does not claim an entry that is not there (the
    // chosen location stays recorded).
    void entryAsOrdinaryUser_data() {
        QTest::addColumn<QString>("location");
        // The store's folder: own (the user's), closed (read-only) or unmade (cannot be made).
        QTest::addColumn<QString>("store");
        // message is the dialog text the helper reports, empty when the entry should succeed;
        // reason is a fragment expected on the helper's standard error.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("reason");
        const QString admin = "Den Browser-Eintrag für alle Benutzer kann nur ein Administrator "
                              "anlegen. Die Integration ist nicht aktiviert.";
        const QString notWritten = "Der Browser-Eintrag konnte nicht angelegt werden. Die "
                                   "Integration ist nicht aktiviert.";
        QTest::newRow("all users, read-only folder")
            << "LM"
            << "closed" << admin << QByteArray("(Permission denied)");
        QTest::newRow("all users, folder cannot be made")
            << "LM"
            << "unmade" << admin << QByteArray("its folder cannot be made (Permission denied)");
        QTest::newRow("current user, read-only folder")
            << "CU"
            << "closed" << notWritten << QByteArray("(Permission denied)");
        QTest::newRow("current user, own folder") << "CU"
                                                  << "own" << QString() << QByteArray();
        QTest::newRow("all users, own folder") << "LM"
                                               << "own" << QString() << QByteArray();
    }
    // The helper gets the program path and location as arguments and prints "message=" plus any
    // message shown. On success the ini records active=1 and a well-formed GUID, and the store
    // file holds the Exec line. On failure the store file is absent and standard error names it
    // with the reason; the location is recorded either way.
    void entryAsOrdinaryUser() {
        QFETCH(QString, location);
        QFETCH(QString, store);
        QFETCH(QString, message);
        QFETCH(QByteArray, reason);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // Mode 0755 lets the ordinary user enter the scratch folder and read the helper copy.
        QCOMPARE(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
        // The user must be able to run the helper: a copy in a folder they can read.
        const QString helper = scratch.filePath("settings_dialog_as_user");
        QVERIFY(QFile::copy(QStringLiteral(SETTINGS_DIALOG_AS_USER), helper));
        const QString program = scratch.filePath("program");
        const QString home = scratch.filePath("home");
        const QString closed = scratch.filePath("closed");
        for (const QString& folder : {program, home, closed})
            QVERIFY(QDir().mkpath(folder));
        // The program and home folders must be writable by the ordinary user, because the helper
        // writes pwforge.ini into the program folder.
        QVERIFY(HandOverToNobody(program));
        QVERIFY(HandOverToNobody(home));
        // With mode 0555 nobody but root can write here: "closed" uses this folder as the store,
        // and "unmade" needs a subfolder here that cannot be created.
        QCOMPARE(::chmod(QFile::encodeName(closed).constData(), 0555), 0);
        QString registry = closed;
        if (store == "own") {
            registry = scratch.filePath("registry");
            QVERIFY(QDir().mkpath(registry));
            QVERIFY(HandOverToNobody(registry));
        } else if (store == "unmade") {
            registry = closed + "/registry";
        }

        // Home, config and data all point into the scratch home, and the offscreen platform lets
        // the dialog run without a display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PWFORGE_REGISTRY", registry);
        environment.insert("XDG_CONFIG_HOME", home);
        environment.insert("XDG_DATA_HOME", home);
        environment.insert("HOME", home);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("XDG_RUNTIME_DIR");
        const UserRun run =
            RunAsOrdinaryUser(helper, {program + "/pwforge", location}, environment, home);
        // On failure the helper's standard error becomes the test message.
        QVERIFY2(run.finished && run.exitCode == 0, run.err.constData());
        QCOMPARE(QString::fromUtf8(run.out), "message=" + message + "\n");

        const QString ini = program + "/pwforge.ini";
        QCOMPARE(ReadIni(ini, "Settings", "IEIntActive", "<none>"),
                 message.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(ReadIni(ini, "Settings", "IEIntLocation", "<none>"), location);
        QCOMPARE(GuidText::isWellFormed(ReadIni(ini, "Settings", "IEIntGUID", "")),
                 message.isEmpty());
        // Each root is kept in its own file inside the store folder.
        const QString storeFile =
            registry + (location == "LM" ? "/HKEY_LOCAL_MACHINE.reg" : "/HKEY_CURRENT_USER.reg");
        if (message.isEmpty()) {
            QVERIFY(readFile(storeFile).contains("\"Exec\"=\"" + program.toUtf8() + "/pwforge\""));
        } else {
            QVERIFY(!QFileInfo::exists(storeFile));
            QVERIFY2(run.err.contains(storeFile.toUtf8()) && run.err.contains(reason),
                     run.err.constData());
        }
    }

    // A store that nobody can write (its folder would have to go below a
    // file): the translated message, the title of the dialog, and the entry
    // not claimed. Root is an administrator, so only others hear about rights.
    void entryThatCannotBeWrittenIsNotClaimed_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("key");
        QTest::newRow("current user") << 0 << "Settings|msgEntryNotWritten";
        // Root counts as an administrator, so the all-users row expects the same message as the
        // current-user row when the suite runs as root.
        QTest::newRow("all users")
            << 1
            << (RunsAsRoot() ? "Settings|msgEntryNotWritten" : "Settings|msgAllUsersNeedsAdmin");
    }
    // The store path lies below a plain file, so making its folder fails with "Not a directory".
    // The dialog must still close, show the translated title and message as plain text, and record
    // the integration as inactive with no GUID.
    void entryThatCannotBeWrittenIsNotClaimed() {
        QFETCH(int, option);
        QFETCH(QString, key);
        for (const char* text :
             {"Settings|Title", "Settings|msgEntryNotWritten", "Settings|msgAllUsersNeedsAdmin"})
            LangTexts.insert(QString(text).toLower(), QStringLiteral("EN ") + text);
        writeFile(dir.filePath("file"), "not a folder");
        // This overrides the value set in init until the next init restores it.
        qputenv("PWFORGE_REGISTRY", dir.filePath("file/registry").toUtf8());
        open();
        click("chkIEIntActive");
        click(option == 0 ? "optUser_0" : "optUser_1");
        MessageBoxCatcher catcher;
        // Must be registered before the click that emits the warning; the test then fails if the
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Cannot change .*/file/registry/HKEY_.*: its "
                                                "folder cannot be made \\(Not a directory\\)$"));
        click("cmdOk");
        QVERIFY(!dialog->isVisible());
        QVERIFY(catcher.message.shown);
        QCOMPARE(catcher.message.title, QStringLiteral("EN Settings|Title"));
        QCOMPARE(catcher.message.text, "EN " + key);
        QCOMPARE(catcher.message.textFormat, Qt::PlainText);
        QCOMPARE(setting("IEIntActive"), QStringLiteral("0"));
        QCOMPARE(setting("IEIntLocation"),
                 option == 0 ? QStringLiteral("CU") : QStringLiteral("LM"));
        QCOMPARE(ReadIni(IniFile, "Settings", "IEIntGUID", ""), QString()); // no GUID on record
        // The file is outside the store folder, so cleanup would not remove it.
        QFile::remove(dir.filePath("file"));
    }

    // Opens the dialog from the main window's menu. ModalHandler is handed each modal widget
    // shown: any other window is closed, and for frmOpt the title is recorded and Cancel is
    // clicked so the modal run returns. trigger() returns only after that, so seen is already set
    // when it is compared.
    void settingsMenuOpensTheDialogModally() {
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR);
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString seen;
        ModalHandler closer([&](QWidget* shown) {
            auto* opened = qobject_cast<frmOpt*>(shown);
            if (!opened) {
                shown->close();
                return;
            }
            seen = opened->windowTitle();
            FindControl<QPushButton>(opened, QStringLiteral("cmdCancel"))->click();
        });
        FindControl<QAction>(&window, QStringLiteral("mnuExtrasSettings"))->trigger();
        QCOMPARE(seen, QStringLiteral("Einstellungen"));
        window.close();
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is defined
// in this .cpp.
QTEST_MAIN(SettingsDialogTest)
#include "test_settings_dialog.moc"
