// What the first window costs to show: nothing beyond what it needs. Qt loads
// every image-format plugin (and libtiff, libwebp, Qt SVG, ... behind them)
// the first time a picture is read in its usual way; the program's own icon
// and the style's menu-bar icon are read without that.
#include "core/startup.h"
#include "mainwindow/frmmain.h"
#include "ui/programicon.h"
#include "ui/programstyle.h"
#include "ui/visualstyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

// The files mapped into this process whose path contains one of `parts`.
QStringList mappedFilesContaining(const QStringList& parts) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable /proc/self/maps>")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype pathStart = line.indexOf('/');
        const QString path = QString::fromLocal8Bit(line.mid(pathStart));
        const bool wanted = std::any_of(parts.begin(), parts.end(), [&path](const QString& part) {
            return path.contains(part);
        });
        if (pathStart >= 0 && wanted && !found.contains(path))
            found << path;
    }
    return found;
}

} // namespace

class LightStartTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first: any picture read the usual way earlier in this process
    // would load the plugins and hide a regression.
    void firstWindowLoadsNoPicturePlugins() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile(folder.filePath(QStringLiteral("pwforge.exe.manifest"))).open(QIODevice::WriteOnly);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Language")));
        QVERIFY(QFile::copy(QStringLiteral(PWFORGE_PROGRAM_DIR "Language/English.lng"),
                            folder.filePath(QStringLiteral("Language/English.lng"))));
        QVERIFY(PrepareStart(folder.filePath(QStringLiteral("pwforge")), [] { return false; }));
        ApplyVisualStyle();

        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QStringList pluginFiles =
            mappedFilesContaining({QStringLiteral("/imageformats/"),
                                   QStringLiteral("/iconengines/"), QStringLiteral("libQt6Svg")});
        QVERIFY2(pluginFiles.isEmpty(), qPrintable(pluginFiles.join(QLatin1String(", "))));
        QVERIFY(!window.windowIcon().isNull());
        auto* overflow = window.menuBar()->findChild<QToolButton*>();
        QVERIFY(overflow);
        QVERIFY(!overflow->icon().isNull());
    }

    // Under the program style the password box shows stars through the
    // style's hint; a style sheet, the fallback, would slow the first window.
    void passwordStarsWithoutStyleSheet() {
        frmMain window;
        auto* password = window.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        QVERIFY(password);
        password->setEchoMode(QLineEdit::Password);
        password->setText(QStringLiteral("abc"));
        QCOMPARE(password->displayText(), QStringLiteral("***"));
        QVERIFY(password->styleSheet().isEmpty());
    }

    void programIconHasItsWindowSizes() {
        QCOMPARE(ProgramIcon().availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    }

    // The style's own icons are Qt's: the same sizes as the base style gives.
    void extensionIconsMatchTheBaseStyle_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("icon");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        for (const char* base : {"Fusion", "Windows"}) {
            QTest::addRow("%s horizontal", base)
                << base << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
            QTest::addRow("%s horizontal, right to left", base)
                << base << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
            QTest::addRow("%s vertical", base)
                << base << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight;
        }
    }
    void extensionIconsMatchTheBaseStyle() {
        QFETCH(QString, base);
        QFETCH(int, icon);
        QFETCH(Qt::LayoutDirection, direction);
        const auto which = QStyle::StandardPixmap(icon);
        ProgramStyle style(base);
        QStyleOption option;
        option.direction = direction;

        const QIcon ours = style.standardIcon(which, &option, nullptr);
        const QIcon qts = style.baseStyle()->standardIcon(which, &option, nullptr);
        QVERIFY(!ours.isNull());
        QCOMPARE(ours.availableSizes(), qts.availableSizes());
        const QSize size = ours.availableSizes().constLast();
        QCOMPARE(ours.pixmap(size).toImage(), qts.pixmap(size).toImage());
    }
};

QTEST_MAIN(LightStartTest)
#include "test_light_start.moc"
