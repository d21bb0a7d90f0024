/*
 * A dialog that adds a user or sets one user's password, making the hash on a worker through
 * RunHashJob. The method combo gets one entry per hash method, with the method number as item
 * data, and each change of method refills the work-factor spin box from that method's range.
 * cmdOk_Click checks the name, then the password, then the repeat, in that order, and starts a job
 * tagged with a fresh generation number. hashMade accepts the dialog with the hash only while that
 * number is current, and otherwise warns. setBusy locks the inputs while the job runs, and done
 * bumps the generation and wipes both password fields.
 */
#include "frmfileuser.h"

#include "ui_frmFileUser.h"

#include "filetexts.h"
#include "secrettext.h"

#include "core/costtext.h"
#include "core/hashjob.h"
#include "core/hashmethod.h"
#include "core/language.h"
#include "ui/applyfonts.h"
#include "ui/designfont.h"
#include "ui/programstyle.h"
#include "ui/windowplacement.h"

#include <QMessageBox>


namespace {

// Drops each '&' and keeps the character after it. For example, "Sa&ve" gives "Save" and "&&"
// gives "&", because the second '&' is the one kept. A trailing '&' stays, since nothing follows
// it.
QString withoutMenuLetter(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown.append(caption[i]);
    }
    return shown;
}

} // namespace

frmFileUser::frmFileUser(const HashExports& exports, Mode mode, const HashChoice& choice,
                         UserCheck userCheck, const QByteArray& user, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmFileUser>()), exports_(exports), mode_(mode),
      choice_(choice), userCheck_(std::move(userCheck)) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setFont(DesignFont());

    // When setting a password the name is fixed: it is shown read-only and kept out of the tab
    // order.
    if (mode_ == Mode::SetPassword) {
        ui->txtUser->setText(ShownUser(user));
        ui->txtUser->setReadOnly(true);
        ui->txtUser->setFocusPolicy(Qt::NoFocus);
    }
    // Behind stars a typing error would go unseen, so the password is typed
    // twice; shown in the clear, once is enough.
    if (choice_.hidePassword) {
        ShowStarsIn(ui->txtPassword);
        ShowStarsIn(ui->txtRepeat);
        ui->txtPassword->setEchoMode(QLineEdit::Password);
        ui->txtRepeat->setEchoMode(QLineEdit::Password);
    } else {
        ui->lblRepeat->hide();
        ui->txtRepeat->hide();
    }
    // Lookups go by item data, not by combo index.
    for (int method = 0; method < kHashMethodCount; ++method)
        ui->cboMethod->addItem(QString(), method);
    ui->lblBusy->hide();

    // Going back to the method the dialog started with restores the chosen work factor. Any other
    // method starts at its own WorkFactorSetting.
    connect(ui->cboMethod, &QComboBox::currentIndexChanged, this, [this](int index) {
        const int method = ui->cboMethod->itemData(index).toInt();
        fillWorkFactor(method, method == choice_.method
                                   ? choice_.workFactor
                                   : WorkFactorSetting(static_cast<HashMethod>(method)));
    });
    connect(ui->cmdOk, &QPushButton::clicked, this, &frmFileUser::cmdOk_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmFileUser::reject);
    ui->cmdOk->setDefault(true);

    ApplyLanguage();
    const int chosen = ui->cboMethod->findData(choice_.method);
    ui->cboMethod->setCurrentIndex(chosen < 0 ? 0 : chosen);
    fillWorkFactor(ui->cboMethod->currentData().toInt(), choice_.workFactor);
    (mode_ == Mode::Add ? ui->txtUser : ui->txtPassword)->setFocus();
    CentreOnScreen(this);
}

frmFileUser::~frmFileUser() {
    WipeText(ui->txtPassword);
    WipeText(ui->txtRepeat);
}

void frmFileUser::ApplyLanguage() {
    ApplyFonts(this);
    setWindowTitle(mode_ == Mode::Add ? FileText("File|TitleAdd", "Benutzer hinzufügen")
                                      : FileText("File|TitleSetPassword", "Passwort setzen"));
    ui->lblUser->setText(FileText("File|lblUser", "&Benutzer:"));
    ui->lblPassword->setText(FileText("File|lblPassword", "&Passwort:"));
    ui->lblRepeat->setText(FileText("File|lblRepeat", "Passwort &wiederholen:"));
    ui->lblMethod->setText(FileText("File|lblMethod", "&Verfahren:"));
    ui->lblWorkFactor->setText(FileText("File|lblWorkFactor", "&Arbeitsfaktor:"));
    ui->lblBusy->setText(FileText("File|lblHashing", "Hash wird erzeugt..."));
    ui->cmdOk->setText(FileText("Public|cmdOk", "OK"));
    ui->cmdCancel->setText(FileText("Public|cmdCancel", "Abbrechen"));
    // The main window's method menu texts, without their menu letters.
    for (int i = 0; i < ui->cboMethod->count(); ++i) {
        const HashForm& form = FormOf(static_cast<HashMethod>(ui->cboMethod->itemData(i).toInt()));
        ui->cboMethod->setItemText(
            i, withoutMenuLetter(GetText(QLatin1String(form.menuKey.data(), form.menuKey.size()),
                                         QString::fromUtf8(form.menuCaption.data(),
                                                           form.menuCaption.size()))));
    }
}

// `workFactor` 0 is the method's default; others are clamped to its range.
void frmFileUser::fillWorkFactor(int method, int workFactor) {
    // A method without a work factor gets a disabled spin box.
    const WorkFactorRange& range = FormOf(static_cast<HashMethod>(method)).workFactor;
    ui->spnWorkFactor->setEnabled(range.exists());
    ui->lblWorkFactor->setEnabled(range.exists());
    if (!range.exists()) {
        // With a range of 0 to 0 the value is always the minimum, so the special text "–" shows
        // instead of a number.
        ui->spnWorkFactor->setRange(0, 0);
        ui->spnWorkFactor->setSpecialValueText(QStringLiteral("–"));
        return;
    }
    ui->spnWorkFactor->setSpecialValueText(QString());
    ui->spnWorkFactor->setRange(range.minimum, range.maximum);
    // setValue clamps to the range. For example, a range of 4 to 10 and a value of 12 shows 10.
    ui->spnWorkFactor->setValue(workFactor == 0 ? range.byDefault : workFactor);
}

QByteArray frmFileUser::user() const {
    // The name is handed back as the UTF-8 bytes of what was typed.
    return ui->txtUser->text().toUtf8();
}

void frmFileUser::warn(const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    // Plain text, so a name or message holding markup shows as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void frmFileUser::cmdOk_Click() {
    if (mode_ == Mode::Add) {
        // Only adding checks the name; without a check function any name passes.
        const QString problem = userCheck_ ? userCheck_(user()) : QString();
        if (!problem.isEmpty()) {
            warn(problem);
            ui->txtUser->setFocus();
            return;
        }
    }
    if (ui->txtPassword->text().isEmpty()) {
        warn(FileText("File|errPasswordEmpty", "Bitte ein Passwort eingeben."));
        ui->txtPassword->setFocus();
        return;
    }
    // The repeat is compared only when it is shown, that is, behind stars.
    if (choice_.hidePassword && ui->txtPassword->text() != ui->txtRepeat->text()) {
        warn(FileText("File|errPasswordsDiffer", "Die beiden Passwörter stimmen nicht überein."));
        // On a mismatch only the repeat is cleared, so the first entry stays.
        WipeText(ui->txtRepeat);
        ui->txtRepeat->setFocus();
        return;
    }
    // Without a hash function, OK does nothing.
    if (!exports_.hash)
        return;

    const int method = ui->cboMethod->currentData().toInt();
    // A disabled spin box, for a method without a work factor, sends 0.
    const int workFactor = ui->spnWorkFactor->isEnabled() ? ui->spnWorkFactor->value() : 0;
    // Each job gets a new number; hashMade ignores any job whose number has since been replaced,
    // by a later OK or by done.
    const quint64 generation = ++generation_;
    setBusy(true);
    // The job owns the only copy of the password bytes; MakeHash wipes it.
    RunHashJob(
        this,
        [exports = exports_, password = ui->txtPassword->text().toUtf8(), method,
         workFactor]() mutable {
            return MakeHash(exports, std::move(password), method, workFactor);
        },
        [this, generation](const HashOutcome& outcome) { hashMade(generation, outcome); });
}

void frmFileUser::hashMade(quint64 generation, const HashOutcome& outcome) {
    // A stale result neither unlocks the dialog nor warns.
    if (generation != generation_)
        return;
    setBusy(false);
    switch (outcome.kind) {
    case HashOutcome::Kind::Ok:
        // The hash is kept before accept, so hash() returns it to the caller.
        hash_ = outcome.hash;
        accept();
        return;
    case HashOutcome::Kind::PasswordTooLong:
        warn(FileText("File|errPasswordTooLong",
                      "Das Passwort ist für dieses Verfahren zu lang (höchstens $%s1$ Bytes).",
                      QString::number(outcome.limitBytes)));
        return;
    case HashOutcome::Kind::TooCostly:
        // The warning is followed by CostText's account of the cost the outcome reports.
        warn(FileText("File|errTooCostly",
                      "Dieser Arbeitsfaktor kostet zu viel Zeit oder Speicher. Bitte einen "
                      "kleineren wählen.") +
             QStringLiteral("\n") + CostText(outcome.cost));
        ui->spnWorkFactor->setFocus();
        return;
    // Failed falls through to the general warning after the switch.
    case HashOutcome::Kind::Failed:
        break;
    }
    warn(FileText("File|errHashFailed", "Der Hash konnte nicht erzeugt werden."));
}

void frmFileUser::setBusy(bool busy) {
    // Cancel is left enabled while busy, so the user can leave; done then makes the running job's
    // result stale.
    for (QWidget* control : {static_cast<QWidget*>(ui->txtUser), static_cast<QWidget*>(ui->txtPassword),
                             static_cast<QWidget*>(ui->txtRepeat), static_cast<QWidget*>(ui->cboMethod),
                             static_cast<QWidget*>(ui->cmdOk)})
        control->setEnabled(!busy);
    // Unlocking refills the spin box for the current method and keeps its value. Plain setEnabled
    // would also enable it for methods that have no work factor.
    if (!busy)
        fillWorkFactor(ui->cboMethod->currentData().toInt(), ui->spnWorkFactor->value());
    else
        ui->spnWorkFactor->setEnabled(false);
    ui->lblBusy->setVisible(busy);
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void frmFileUser::done(int result) {
    // Bumping the generation first means a hash finishing after close is dropped, not accepted.
    ++generation_;
    WipeText(ui->txtPassword);
    WipeText(ui->txtRepeat);
    QDialog::done(result);
}
