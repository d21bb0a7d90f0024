#include "frmcheck.h"

#include "ui_frmCheck.h"

#include "core/hashservices.h"
#include "core/htpasswdline.h"
#include "core/language.h"
#include "core/serversupport.h"
#include "ui/applyfonts.h"
#include "ui/designfont.h"
#include "ui/programstyle.h"
#include "ui/windowplacement.h"

#include <string.h>

namespace {

QString text(const char* key, const char* german) {
    return GetText(QString::fromLatin1(key), QString::fromUtf8(german));
}

// The placeholder is filled here rather than by GetText, which fills only
// translations and would search a filled-in "$%s1$" again.
QString text(const char* key, const char* german, const QString& value) {
    return text(key, german).replace(QLatin1String("$%s1$"), value);
}

} // namespace

frmCheck::frmCheck(const HashExports& exports, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCheck>()), exports_(exports) {
    ui->setupUi(this);
    ShowStarsIn(ui->txtCheckPassword);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setFont(DesignFont());
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmCheck::cmdCheck_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmCheck::reject);
    ui->cmdCheck->setDefault(true);
    ApplyLanguage();
    CentreOnScreen(this);
}

frmCheck::~frmCheck() {
    wipePassword();
}

void frmCheck::ApplyLanguage() {
    ApplyFonts(this);
    setWindowTitle(text("Check|Title", "Passwort prüfen"));
    ui->lblHash->setText(text("Check|lblHash", "Hash oder .htpasswd-Zeile:"));
    ui->lblPassword->setText(text("Check|lblPassword", "Passwort:"));
    ui->cmdCheck->setText(text("Check|cmdCheck", "&Prüfen"));
    ui->cmdClose->setText(text("Check|cmdClose", "Schließen"));
}

void frmCheck::cmdCheck_Click() {
    ui->lblResult->setText(verdictFor(ui->txtHash->text()));
}

QString frmCheck::verdictFor(const QString& pasted) {
    const HtpasswdLine line = ParseHtpasswdLine(pasted);
    if (line.kind == HtpasswdLine::Kind::Empty)
        return text("Check|msgEmpty", "Bitte einen Hash oder eine .htpasswd-Zeile einfügen.");
    const QString malformed = text("Check|msgMalformed", "Kein gültiger Hash.");
    if (line.kind == HtpasswdLine::Kind::Malformed)
        return malformed;

    QStringList lines;
    if (!line.user.isEmpty())
        lines << text("Check|msgUser", "Benutzer: $%s1$", line.user);
    const CheckOutcome outcome =
        CheckPassword(exports_, ui->txtCheckPassword->text().toUtf8(), line.hash);
    switch (outcome.kind) {
    case CheckOutcome::Kind::Malformed:
        lines << malformed;
        return lines.join(QLatin1Char('\n'));
    case CheckOutcome::Kind::UnknownMethod:
        lines << text("Check|msgUnknown", "Unbekanntes Hash-Verfahren.");
        return lines.join(QLatin1Char('\n'));
    case CheckOutcome::Kind::Match:
        lines << text("Check|msgMatch", "Das Passwort passt zum Hash.");
        break;
    default:
        lines << text("Check|msgNoMatch", "Das Passwort passt nicht zum Hash.");
        break;
    }
    lines << text("Check|msgMethod", "Verfahren: $%s1$", outcome.hash.name);
    if (outcome.hash.weakMethod)
        lines << text("Check|msgWeak", "$%s1$ gilt als schwach.", outcome.hash.name);
    const QString notReadBy = NotReadByText(outcome.hash.method);
    if (!notReadBy.isEmpty())
        lines << notReadBy;
    return lines.join(QLatin1Char('\n'));
}

void frmCheck::done(int result) {
    wipePassword();
    QDialog::done(result);
}

// text() shares the control's buffer, so zeroing it through this copy
// overwrites the characters the control holds before they are let go. Text
// set from read-only data (a literal) has no buffer of its own to wipe.
void frmCheck::wipePassword() {
    QString shared = ui->txtCheckPassword->text();
    if (!shared.isEmpty() && shared.data_ptr().isMutable())
        explicit_bzero(const_cast<QChar*>(shared.constData()),
                       static_cast<std::size_t>(shared.size()) * sizeof(QChar));
    ui->txtCheckPassword->clear();
}
