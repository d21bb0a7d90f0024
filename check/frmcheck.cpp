#include "frmcheck.h"

#include "ui_frmCheck.h"

#include "core/costtext.h"
#include "core/hashjob.h"
#include "core/language.h"
#include "core/serversupport.h"
#include "ui/applyfonts.h"
#include "ui/designfont.h"
#include "ui/fittingtext.h"
#include "ui/plaintooltip.h"
#include "ui/programstyle.h"
#include "ui/windowplacement.h"

#include <algorithm>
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
    // A verdict belongs to the input it was asked for.
    connect(ui->txtHash, &QLineEdit::textChanged, this, &frmCheck::abandonCheck);
    connect(ui->txtCheckPassword, &QLineEdit::textChanged, this, &frmCheck::abandonCheck);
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
    if (checking_) {
        abandonCheck();
        ui->lblResult->clear();
        SetPlainToolTip(ui->lblResult, QString());
        return;
    }
    startCheck();
}

void frmCheck::startCheck() {
    const HtpasswdLine line = ParseHtpasswdLine(ui->txtHash->text());
    if (line.kind == HtpasswdLine::Kind::Empty) {
        showResult({text("Check|msgEmpty", "Bitte einen Hash oder eine .htpasswd-Zeile einfügen.")},
                   QString());
        return;
    }
    if (line.kind == HtpasswdLine::Kind::Malformed) {
        showResult({text("Check|msgMalformed", "Kein gültiger Hash.")}, QString());
        return;
    }
    const quint64 generation = ++checkGeneration_;
    checking_ = true;
    ui->cmdCheck->setText(text("Public|cmdCancel", "Abbrechen"));
    showResult({text("Check|msgChecking", "Prüfe ...")}, QString());
    // The job owns its copy of the password; CheckPassword wipes it.
    RunHashJob(
        this,
        [exports = exports_, password = ui->txtCheckPassword->text().toUtf8(),
         hash = line.hash]() mutable { return CheckPassword(exports, std::move(password), hash); },
        [this, generation, line](const CheckOutcome& outcome) {
            if (generation == checkGeneration_)
                showOutcome(outcome, line);
        });
}

// The running check's verdict will be dropped; its thread runs to its end.
void frmCheck::abandonCheck() {
    if (!checking_)
        return;
    ++checkGeneration_;
    checking_ = false;
    ui->cmdCheck->setText(text("Check|cmdCheck", "&Prüfen"));
}

void frmCheck::showOutcome(const CheckOutcome& outcome, const HtpasswdLine& line) {
    abandonCheck();
    const QString name = outcome.hash.name;
    QStringList lines;
    switch (outcome.kind) {
    case CheckOutcome::Kind::Malformed:
        lines << text("Check|msgMalformed", "Kein gültiger Hash.");
        break;
    case CheckOutcome::Kind::UnknownMethod:
        lines << text("Check|msgUnknown", "Unbekanntes Hash-Verfahren.");
        break;
    case CheckOutcome::Kind::TooCostly:
        lines << text("Check|msgTooCostly", "Diesen Hash zu prüfen würde $%s1$ brauchen.",
                      CostText(outcome.cost))
              << CostLimitsText();
        break;
    case CheckOutcome::Kind::PasswordTooLong:
        // The system crypt refuses it; so does every server that checks with it.
        lines << text("Check|msgTooLong",
                      "Das Passwort ist zu lang: crypt nimmt höchstens $%s1$ Bytes.",
                      QString::number(outcome.limitBytes));
        break;
    default:
        lines << (outcome.kind == CheckOutcome::Kind::Match
                      ? text("Check|msgMatch", "Das Passwort passt zum Hash.")
                      : text("Check|msgNoMatch", "Das Passwort passt nicht zum Hash."));
        break;
    }
    if (!name.isEmpty()) {
        lines << text("Check|msgMethod", "Verfahren: $%s1$", name);
        if (outcome.hash.weakMethod)
            lines << text("Check|msgWeak", "$%s1$ gilt als schwach.", name);
        const QString notReadBy = NotReadByText(outcome.hash.method);
        if (!notReadBy.isEmpty())
            lines << notReadBy;
    }
    QStringList notes;
    if (outcome.cutAtNul)
        notes << text("Check|msgNul", "Nur der Teil vor dem NUL-Zeichen zählt.");
    if (line.blanksAtEdges)
        notes << text("Check|msgReadDifferently",
                      "So eingefügt (Leerzeichen am Zeilenrand) liest Apache die Zeile wie hier, "
                      "nginx und lighttpd weisen sie ab.");
    if (line.furtherField)
        notes << text("Check|msgFurtherField",
                      "So eingefügt (ein weiteres :Feld) lesen Apache und nginx die Zeile wie "
                      "hier, lighttpd weist sie ab.");
    showResult(lines, line.user, notes);
}

void frmCheck::showResult(const QStringList& lines, const QString& user,
                          const QStringList& notes) {
    QStringList whole = lines + notes;
    QStringList shown = whole;
    if (!user.isEmpty()) {
        const QString userLine = text("Check|msgUser", "Benutzer: $%s1$", user);
        whole << userLine;
        // One line at most, below the verdict: a name can neither push the
        // verdict out of sight nor pass for one. A little room is left, so
        // that word wrapping never breaks the cut line.
        const int width = ui->lblResult->contentsRect().width() - 8;
        shown << ui->lblResult->fontMetrics().elidedText(userLine, Qt::ElideRight, width);
    }
    ui->lblResult->setText(linesFitting(shown));
    SetPlainToolTip(ui->lblResult, whole.join(QLatin1Char('\n')));
}

// Whole lines while they fit, the verdict first; the first that does not fit
// is cut and ends in "…", the rest is left to the tool tip.
QString frmCheck::linesFitting(const QStringList& lines) const {
    const QLabel* label = ui->lblResult;
    const int room =
        label->contentsRect().height() / std::max(1, label->fontMetrics().lineSpacing());
    QStringList shown;
    int used = 0;
    for (const QString& line : lines) {
        const int needed =
            label->fontMetrics()
                .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, line)
                .height() /
            std::max(1, label->fontMetrics().lineSpacing());
        if (used + needed <= room) {
            shown << line;
            used += needed;
            continue;
        }
        if (used < room)
            shown << TextFittingLines(label, line, room - used);
        break;
    }
    return shown.join(QLatin1Char('\n'));
}

void frmCheck::done(int result) {
    abandonCheck();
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
