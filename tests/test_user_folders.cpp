// Where a user's own files go: the XDG base folders, with a value that is
// not an absolute path ignored as the XDG rules say, for the settings file
// and for the current user's registry store alike.
#include "core/settingsfile.h"
#include "platform/registrystore.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using FileOf = std::function<QString()>;

struct Place {
    const char* variable;
    QString belowBase;  // the file below the base folder
    QString homeFolder; // the base folder below $HOME when the variable is ignored
    FileOf file;
};

const Place kSettings{"XDG_CONFIG_HOME", QStringLiteral("/pwforge/pwforge.ini"),
                      QStringLiteral("/.config"), [] { return UserSettingsFile(); }};
const Place kRegistry{"XDG_DATA_HOME", QStringLiteral("/pwforge/registry/HKEY_CURRENT_USER.reg"),
                      QStringLiteral("/.local/share"),
                      [] { return RegistryStore::storeFile(RegistryStore::Root::CurrentUser); }};

void setVariable(const char* name, const std::optional<QByteArray>& value) {
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

Q_DECLARE_METATYPE(std::optional<QByteArray>)

class UserFoldersTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("PWFORGE_REGISTRY");
    }

    void baseFolderFollowsTheXdgRules_data() {
        QTest::addColumn<bool>("settings"); // else the registry store
        QTest::addColumn<std::optional<QByteArray>>("value");
        QTest::addColumn<bool>("used"); // else ignored: the folder below $HOME

        for (const bool settings : {true, false}) {
            const char* what = settings ? "settings" : "registry";
            const auto row = [&](const char* name) {
                return &QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, name)));
            };
            *row("absolute") << settings << std::optional<QByteArray>("/srv/base") << true;
            *row("relative") << settings << std::optional<QByteArray>("rel/cfg") << false;
            *row("relative to the working folder")
                << settings << std::optional<QByteArray>("./cfg") << false;
            *row("empty") << settings << std::optional<QByteArray>("") << false;
            *row("unset") << settings << std::optional<QByteArray>() << false;
        }
    }

    void baseFolderFollowsTheXdgRules() {
        QFETCH(bool, settings);
        QFETCH(std::optional<QByteArray>, value);
        QFETCH(bool, used);
        const Place& place = settings ? kSettings : kRegistry;

        setVariable(place.variable, value);
        const QString file = place.file();
        setVariable(place.variable, std::nullopt);

        const QString base =
            used ? QString::fromUtf8(*value) : home.path() + place.homeFolder;
        QCOMPARE(file, base + place.belowBase);
    }
};

QTEST_GUILESS_MAIN(UserFoldersTest)
#include "test_user_folders.moc"
