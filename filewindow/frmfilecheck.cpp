/*
 * Runs one password check against a user's stored hash on a worker thread and shows the verdict in
 * the dialog. cmdCheck_Click bumps a generation counter, disables the check button and hands
 * copies of the password bytes and hash to CheckPassword through QtConcurrent::run. The
 * continuation is tied to this dialog and calls showVerdict, which drops any result whose
 * generation is no longer the latest. done bumps the same counter, so a check still running when
 * the dialog closes is ignored. CheckVerdictText turns each outcome into the shown text.
 */
#include "frmfilecheck.h"

#include "ui_frmFileCheck.h"

#include "filetexts.h"
#include "secrettext.h"

#include "ui/applyfonts.h"
#include "ui/designfont.h"
#include "ui/programstyle.h"
#include "ui/windowplacement.h"

#include <QtConcurrent/QtConcurrentRun>

frmFileCheck::frmFileCheck(const HashExports& exports, const QByteArray& user,
                           const QByteArray& hash, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmFileCheck>()), exports_(exports), user_(user),
      hash_(hash) {
    ui->setupUi(this);
    ShowStarsIn(ui->txtCheckPassword);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setFont(DesignFont());
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmFileCheck::cmdCheck_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmFileCheck::reject);
    ui->cmdCheck->setDefault(true);
    ApplyLanguage();
    ui->txtCheckPassword->setFocus();
    CentreOnScreen(this);
}

frmFileCheck::~frmFileCheck() {
    WipeText(ui->txtCheckPassword);
}

void frmFileCheck::ApplyLanguage() {
    ApplyFonts(this);
    setWindowTitle(FileText("Check|Title", "Passwort prüfen"));
    ui->lblUser->setText(FileText("Check|msgUser", "Benutzer: $%s1$", ShownUser(user_)));
    ui->lblPassword->setText(FileText("Check|lblPassword", "Passwort:"));
    ui->cmdCheck->setText(FileText("Check|cmdCheck", "&Prüfen"));
    ui->cmdClose->setText(FileText("Check|cmdClose", "Schließen"));
}

void frmFileCheck::cmdCheck_Click() {
    // Without a verify function nothing can be checked. A disabled button means a check is already
    // running, so returning here keeps a second one from starting.
    if (!exports_.verify || !ui->cmdCheck->isEnabled())
        return;
    // Each check gets a new number, and only the latest may show its verdict. For example, a check
    // takes 3 and closing the dialog makes generation_ 4, so the late verdict carrying 3 is
    // dropped.
    const quint64 generation = ++generation_;
    ui->cmdCheck->setEnabled(false);
    ui->lblResult->setText(FileText("File|lblChecking", "Wird geprüft..."));
    setCursor(Qt::BusyCursor);
    // The worker gets copies only and never touches the widgets; the password bytes are moved into
    // CheckPassword.
    QtConcurrent::run([exports = exports_, password = ui->txtCheckPassword->text().toUtf8(),
                       hash = hash_]() mutable {
        return CheckPassword(exports, std::move(password), hash);
    }).then(this, [this, generation](const CheckOutcome& outcome) {
        showVerdict(generation, outcome);
    });
}

void frmFileCheck::showVerdict(quint64 generation, const CheckOutcome& outcome) {
    // A stale verdict leaves the button, cursor and result label as they are.
    if (generation != generation_)
        return;
    unsetCursor();
    ui->cmdCheck->setEnabled(true);
    ui->lblResult->setText(CheckVerdictText(outcome));
}

// The four failure kinds give one sentence each. Match and NoMatch leave the switch to build the
// longer verdict below.
QString CheckVerdictText(const CheckOutcome& outcome) {
    const QString malformed = FileText("Check|msgMalformed", "Kein gültiger Hash.");
    switch (outcome.kind) {
    case CheckOutcome::Kind::Malformed:
        return malformed;
    case CheckOutcome::Kind::UnknownMethod:
        return FileText("Check|msgUnknown", "Unbekanntes Hash-Verfahren.");
    case CheckOutcome::Kind::PasswordTooLong:
        return FileText("File|errPasswordTooLong",
                        "Das Passwort ist für dieses Verfahren zu lang (höchstens $%s1$ Bytes).",
                        QString::number(outcome.limitBytes));
    case CheckOutcome::Kind::TooCostly:
        return FileText("File|errCheckTooCostly",
                        "Diesen Hash zu prüfen kostet zu viel Zeit oder Speicher.");
    case CheckOutcome::Kind::Match:
    case CheckOutcome::Kind::NoMatch:
        break;
    }
    QStringList lines;
    // For Match or NoMatch, the lines are the verdict, then the method's name, then a third line
    // only when that method counts as weak.
    lines << (outcome.kind == CheckOutcome::Kind::Match
                  ? FileText("Check|msgMatch", "Das Passwort passt zum Hash.")
                  : FileText("Check|msgNoMatch", "Das Passwort passt nicht zum Hash."));
    lines << FileText("Check|msgMethod", "Verfahren: $%s1$", outcome.hash.name);
    if (outcome.hash.weak())
        lines << FileText("Check|msgWeak", "$%s1$ gilt als schwach.", outcome.hash.name);
    return lines.join(QLatin1Char('\n'));
}

void frmFileCheck::done(int result) {
    // Bumping the generation first means a check finishing after this point is ignored.
    ++generation_;
    WipeText(ui->txtCheckPassword);
    QDialog::done(result);
}
