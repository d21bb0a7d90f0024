#include "frmmain.h"

#include "core/saltindices.h"
#include "ui_frmMain.h"

#include "about/frminfo.h"
#include "check/frmcheck.h"
#include "core/productinfo.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "filewindow/frmpasswordfile.h"
#include "settings/frmopt.h"
#include "ui/criticalmessage.h"
#include "ui/designfont.h"
#include "ui/programicon.h"
#include "ui/programstyle.h"
#include "ui/windowplacement.h"
#include "wholetextbox.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

// The pwforge entry point reads no more than this many password bytes.
constexpr int kDesSignificantBytes = kHashForms[PWFORGE_DES].significantBytes;

// 1 for a stored value starting with a non-zero digit, 0 for "0"; anything
// else leaves `current` as it is.
int hidePasswordFrom(const QString& stored, int current) {
    if (stored.isEmpty() || stored.front() < QLatin1Char('0') || stored.front() > QLatin1Char('9'))
        return current;
    return stored.front() == QLatin1Char('0') ? 0 : 1;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmMain>()) {
    ui->setupUi(this);
    setDesignLook();
    watchKeysOfAllControls();

    connect(ui->cmdEncrypt, &QPushButton::clicked, this, &frmMain::cmdEncrypt_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
    connect(ui->chkHidePwd, &QCheckBox::clicked, this, &frmMain::chkHidePwd_Click);
    connect(ui->mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);
    connect(ui->mnuFileOpen, &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(ui->mnuFileNew, &QAction::triggered, this, &frmMain::mnuFileNew_Click);
    connect(ui->mnuExtrasSettings, &QAction::triggered, this, &frmMain::mnuExtrasSettings_Click);
    connect(ui->mnuHelpInfo, &QAction::triggered, this, &frmMain::mnuHelpInfo_Click);
    connect(ui->txtPassword, &QLineEdit::textChanged, this, &frmMain::InputChanged);
    connect(ui->txtSalt, &QLineEdit::textChanged, this, &frmMain::InputChanged);
    new WholeTextBox(ui->txtEncrypted);
    connect(ui->mnuExtrasCheck, &QAction::triggered, this, &frmMain::mnuExtrasCheck_Click);

    Load();
}

frmMain::~frmMain() = default;

void frmMain::setDesignLook() {
    setWindowTitle(ProductInfo::name());
    setWindowIcon(ProgramIcon());
    setFont(DesignFont());

    QPalette rule = ui->lineMenu->palette();
    rule.setColor(QPalette::Window, rule.color(QPalette::Dark));
    ui->lineMenu->setPalette(rule);

    QPalette result = ui->txtEncrypted->palette();
    result.setColor(QPalette::Base, result.color(QPalette::Button));
    ui->txtEncrypted->setPalette(result);
    QFont bold = ui->txtEncrypted->font();
    bold.setBold(true);
    ui->txtEncrypted->setFont(bold);

    ShowStarsIn(ui->txtPassword);

    // A window of fixed size offers no maximize button to the window manager.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The client area has a fixed size below the menu bar.
    ui->clientArea->setFixedSize(409, 124);
    setFixedSize(409, 124 + menuBar()->sizeHint().height());
}

void frmMain::watchKeysOfAllControls() {
    // Only the controls: a key they ignore travels on to the window, and
    // watching the window as well would act on it twice.
    for (QWidget* control : ui->clientArea->findChildren<QWidget*>())
        control->installEventFilter(this);
}

void frmMain::Load() {
    CentreOnScreen(this);
    BuildLanguageMenu();
    BuildMethodMenu();
    BuildToolItems();
    ApplyLanguage();

    Settings.HidePassword =
        hidePasswordFrom(ReadSetting(SettingKeys::HidePassword), Settings.HidePassword);
    ui->chkHidePwd->setChecked(Settings.HidePassword != 0);
    chkHidePwd_Click();
    ui->txtPassword->setFocus();
}

void frmMain::chkHidePwd_Click() {
    ui->txtPassword->setEchoMode(ui->chkHidePwd->isChecked() ? QLineEdit::Password
                                                             : QLineEdit::Normal);
}

void frmMain::cmdEncrypt_Click() {
    if (ui->txtPassword->text().isEmpty() || hashRunning)
        return;
    if (method != HashMethod::DES) {
        encryptWithMethod();
        return;
    }
    const std::array<int, 2> salt = SaltIndices(ui->txtSalt->text(), SystemRandomSaltIndex);

    if (!hashLibrary)
        hashLibrary = std::make_unique<HashLibrary>(AppPath + HashLibrary::fileName());
    QByteArray password = ui->txtPassword->text().toUtf8();
    QString hash;
    const HashLibrary::Status status = hashLibrary->hash(password, salt[0], salt[1], &hash);
    const InputNotes notes = NotesFor(password, kDesSignificantBytes, ui->txtSalt->text());
    password.fill('\0');
    if (status != HashLibrary::Status::Ok) {
        endForMissingHashLibrary(status);
        return;
    }
    ui->txtEncrypted->setText(hash);
    showNotes(notes, HashMethod::DES);
}

// Without the hash library the program cannot do its job: say what is
// missing, then end with a failure status.
void frmMain::endForMissingHashLibrary(HashLibrary::Status status) {
    const QString text =
        status == HashLibrary::Status::FileMissing
            ? QStringLiteral("Laufzeitfehler '53':\n\nDatei nicht gefunden: %1")
                  .arg(hashLibrary->path())
            : QStringLiteral("Laufzeitfehler '453':\n\nDLL-Einsprungpunkt %1 in %2 nicht gefunden")
                  .arg(hashLibrary->missingEntryPoint(), hashLibrary->path());
    // The path names a folder, whose name may look like markup.
    ShowCriticalMessage(this, ProductInfo::name(), text);
    hide();
    QCoreApplication::exit(1);
}

// A hash on screen, or still being made, belongs to the input it started with:
// a hash still being made is abandoned, and the next Enter starts afresh.
void frmMain::InputChanged() {
    ++hashGeneration;
    if (hashRunning) {
        hashRunning = false;
        unsetCursor();
    }
    ui->txtEncrypted->clear();
    updateMeter();
}

void frmMain::cmdExit_Click() {
    // Unsaved edits of a password file may keep the program open.
    if (close())
        QCoreApplication::quit();
}

void frmMain::mnuFileExit_Click() {
    close();
}

frmPasswordFile* frmMain::passwordFileWindow() {
    if (!fileWindow && bindHashExports())
        fileWindow = new frmPasswordFile(
            hashExports,
            [this] {
                return HashChoice{static_cast<int>(method), WorkFactorSetting(method),
                                  ui->chkHidePwd->isChecked()};
            },
            this);
    return fileWindow;
}

void frmMain::mnuFileOpen_Click() {
    if (frmPasswordFile* window = passwordFileWindow())
        window->chooseAndOpen();
}

void frmMain::mnuFileNew_Click() {
    if (frmPasswordFile* window = passwordFileWindow())
        window->chooseAndCreate();
}

void frmMain::mnuExtrasSettings_Click() {
    frmOpt(this).exec();
}

void frmMain::mnuExtrasCheck_Click() {
    if (!bindHashExports())
        return;
    frmCheck(hashExports, this).exec();
}

void frmMain::mnuHelpInfo_Click() {
    frmInfo(this).exec();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            cmdEncrypt_Click();
        else if (key == Qt::Key_Escape)
            cmdExit_Click();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (fileWindow && fileWindow->isVisible() && !fileWindow->close()) {
        event->ignore();
        return;
    }
    WriteSetting(SettingKeys::HidePassword,
                 ui->chkHidePwd->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    event->accept();
}
