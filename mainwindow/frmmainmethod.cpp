// The hash method menu, and the slow methods' hashes made off the UI thread.

#include "frmmain.h"

#include "ui_frmMain.h"

#include "core/costtext.h"
#include "core/hashjob.h"
#include "core/hashservices.h"
#include "core/language.h"
#include "core/productinfo.h"
#include "core/programstate.h"
#include "core/serversupport.h"
#include "core/settingsfile.h"
#include "strengthmeter.h"
#include "ui/criticalmessage.h"
#include "ui/fittingtext.h"
#include "ui/plaintooltip.h"

#include <QActionGroup>


namespace {

QString text(const char* key, const char* german) {
    return GetText(QString::fromLatin1(key), QString::fromUtf8(german));
}

} // namespace

void frmMain::BuildMethodMenu() {
    mnuMethod = {ui->mnuMethod0, ui->mnuMethod1, ui->mnuMethod2,
                 ui->mnuMethod3, ui->mnuMethod4, ui->mnuMethod5};
    auto* group = new QActionGroup(this);
    for (int i = 0; i < mnuMethod.size(); ++i) {
        group->addAction(mnuMethod[i]);
        connect(mnuMethod[i], &QAction::triggered, this, [this, i] { mnuMethod_Click(i); });
    }
    // Each item's tool tip names the servers that cannot read its hashes.
    ui->mnuExtrasMethod->setToolTipsVisible(true);
    method = HashMethodFromSetting(ReadSetting(SettingKeys::HashMethod));
    mnuMethod[static_cast<int>(method)]->setChecked(true);
}

// The menu captions, and the salt box as the chosen method leaves it.
void frmMain::ApplyMethodTexts() {
    ui->mnuExtrasMethod->setTitle(text("Main|mnuExtrasMethod", "&Hash-Verfahren"));
    for (int i = 0; i < mnuMethod.size(); ++i) {
        const HashForm& form = FormOf(static_cast<HashMethod>(i));
        mnuMethod[i]->setText(GetText(
            QString::fromLatin1(form.menuKey.data(), qsizetype(form.menuKey.size())),
            QString::fromUtf8(form.menuCaption.data(), qsizetype(form.menuCaption.size()))));
        mnuMethod[i]->setToolTip(NotReadByText(i));
    }
    ui->mnuExtrasCheck->setText(text("Main|mnuExtrasCheck", "Passwort &prüfen..."));

    const bool userSalt = method == HashMethod::DES;
    ui->txtSalt->setEnabled(userSalt);
    SetPlainToolTip(ui->txtSalt,
                    userSalt ? QString()
                             : text("Main|ttSaltRandom",
                                    "Dieses Verfahren wählt selbst ein zufälliges Salt voller "
                                    "Länge."));
    showNotes(shownNotes, shownNotesMethod);
}

void frmMain::mnuMethod_Click(int Index) {
    if (Index < 0 || Index >= kHashMethodCount)
        return;
    method = static_cast<HashMethod>(Index);
    mnuMethod[Index]->setChecked(true);
    InputChanged();
    WriteSetting(SettingKeys::HashMethod, HashMethodSettingValue(method));
    ApplyMethodTexts();
}

bool frmMain::bindHashExports() {
    if (hashExports.hash)
        return true;
    if (!hashLibrary)
        hashLibrary = std::make_unique<HashLibrary>(AppPath + HashLibrary::fileName());
    const HashLibrary::Status status = hashLibrary->bind(&hashExports);
    if (status != HashLibrary::Status::Ok) {
        endForMissingHashLibrary(status);
        return false;
    }
    return true;
}

void frmMain::encryptWithMethod() {
    if (!bindHashExports())
        return;
    const int methodCode = static_cast<int>(method);
    QByteArray password = ui->txtPassword->text().toUtf8();
    const InputNotes notes =
        NotesFor(password, hashExports.significantBytes(methodCode), QString());
    const int workFactor = WorkFactorSetting(method);
    const quint64 generation = ++hashGeneration;

    hashRunning = true;
    setCursor(Qt::BusyCursor);
    ui->txtEncrypted->clear();
    showNotes({}, method);

    // The worker owns the only copy of the password bytes; MakeHash wipes it.
    // A hash too costly for any server is refused there before it starts.
    RunHashJob(
        this,
        [exports = hashExports, password = std::move(password), methodCode, workFactor]() mutable {
            return MakeHash(exports, std::move(password), methodCode, workFactor);
        },
        [this, generation, notes, workFactor](const HashOutcome& outcome) {
            showMethodResult(generation, outcome, notes, workFactor);
        });
}

void frmMain::showMethodResult(quint64 generation, const HashOutcome& outcome,
                               const InputNotes& notes, int workFactor) {
    // A result of an abandoned request: a later one owns the window now.
    if (generation != hashGeneration)
        return;
    hashRunning = false;
    unsetCursor();
    if (outcome.kind == HashOutcome::Kind::TooCostly) {
        showTooCostly(outcome.cost, workFactor);
        return;
    }
    InputNotes shown = notes;
    if (outcome.kind == HashOutcome::Kind::PasswordTooLong)
        shown = {.passwordLimit = outcome.limitBytes};
    ui->txtEncrypted->setText(QString::fromLatin1(outcome.hash));
    // Longer than the box: show its start, which names the method.
    ui->txtEncrypted->setCursorPosition(0);
    showNotes(shown, method);
}

// The work factor comes from the settings file; say which value to lower.
void frmMain::showTooCostly(const CostEstimate& cost, int workFactor) {
    const std::string_view key = FormOf(method).workFactor.settingsKey;
    const QString setting = QString::fromLatin1(key.data(), qsizetype(key.size())) +
                            QLatin1Char('=') +
                            QString::number(hashExports.workFactor(int(method), workFactor));
    const QString message =
        text("Main|msgTooCostly",
             "Ein Hash mit $%s1$ würde auf diesem Rechner $%s2$ brauchen. Bitte in pwforge.ini "
             "einen kleineren Wert eintragen.")
            .replace(QLatin1String("$%s1$"), setting)
            .replace(QLatin1String("$%s2$"), CostText(cost)) +
        QLatin1Char('\n') + CostLimitsText();
    ShowCriticalMessage(this, ProductInfo::name(), message);
}

void frmMain::showNotes(const InputNotes& notes, HashMethod forMethod) {
    shownNotes = notes;
    shownNotesMethod = forMethod;
    const bool des = forMethod == HashMethod::DES;
    QStringList lines;
    // Each method's own limit: DES reads 8 bytes, bcrypt 72, and the system
    // crypt takes none of 512 or more.
    if (notes.passwordLimit > 0)
        lines << text("Main|noteTooLong", "Zu lang: höchstens $%s1$ Bytes.")
                     .replace(QLatin1String("$%s1$"), QString::number(notes.passwordLimit));
    if (notes.cutAtNul)
        lines << text("Main|noteNul", "Nur der Teil vor dem NUL-Zeichen zählt.");
    if (notes.characterSplit)
        lines << (des ? text("Main|noteDesSplit", "Nur 8 Bytes zählen; ein Zeichen wurde geteilt.")
                      : text("Main|noteBcryptSplit",
                             "Nur 72 Bytes zählen; ein Zeichen wurde geteilt."));
    else if (notes.passwordCut)
        lines << (des ? text("Main|noteDesLength", "Nur die ersten 8 Bytes zählen.")
                      : text("Main|noteBcryptLength", "Nur die ersten 72 Bytes zählen."));
    if (notes.saltReplaced)
        lines << text("Main|noteSaltReplaced", "Salt-Zeichen zufällig ersetzt.");
    // The strength meter's verdict follows the notes; its tip adds what it assumes.
    const QString inputNotes = lines.join(QLatin1Char(' '));
    QStringList shown{inputNotes, meter ? meter->note() : QString()};
    QStringList tip{inputNotes, meter ? meter->details() : QString()};
    shown.removeAll(QString());
    tip.removeAll(QString());
    const QString note = shown.join(QLatin1Char(' '));
    QString fitting = TextFittingLines(ui->lblNote, note, 2);
    // The notes on the input come first: the verdict gives way when both do not fit.
    if (!fitting.startsWith(inputNotes))
        fitting = TextFittingLines(ui->lblNote, inputNotes, 2);
    ui->lblNote->setText(fitting);
    SetPlainToolTip(ui->lblNote, tip.join(QLatin1Char('\n')));
    ui->lblNote->setVisible(!note.isEmpty());
}
