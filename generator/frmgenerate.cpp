/*
 * Builds the dialog that makes a new password or passphrase and hands it back through password().
 * One count box serves both kinds: kindChanged saves the value of the kind being left, loads the
 * range and saved value of the kind now chosen, and relabels the box through ApplyLanguage.
 * cmdGenerate_Click makes the password from the box's count and closes the dialog only when
 * generation succeeded.
 */
#include "frmgenerate.h"

#include "ui_frmGenerate.h"

#include "core/language.h"
#include "core/passwordgenerator.h"
#include "core/productinfo.h"
#include "ui/applyfonts.h"
#include "ui/criticalmessage.h"
#include "ui/designfont.h"
#include "ui/windowplacement.h"

namespace {

// Looks up a translated text by its Latin-1 key; the German text, read as UTF-8, is what shows
// when no language file supplies the key.
QString text(const char* key, const char* german) {
    return GetText(QString::fromLatin1(key), QString::fromUtf8(german));
}

} // namespace

frmGenerate::frmGenerate(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmGenerate>()),
      counts_{kDefaultPasswordLength, kDefaultPassphraseWords} {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setFont(DesignFont());
    ui->optPassphrase->setChecked(true);
    // Runs once before the toggled signal is connected: shownKind_ is still -1, so nothing is
    // saved, and the box gets the passphrase range, its default word count and its label.
    kindChanged();
    // Only this button's toggled signal is connected; it fires whether the passphrase option is
    // being checked or unchecked, so the one slot covers both directions.
    connect(ui->optPassphrase, &QRadioButton::toggled, this, &frmGenerate::kindChanged);
    connect(ui->cmdGenerate, &QPushButton::clicked, this, &frmGenerate::cmdGenerate_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmGenerate::reject);
    ui->cmdGenerate->setDefault(true);
    ApplyLanguage();
    CentreOnScreen(this);
}

frmGenerate::~frmGenerate() = default;

void frmGenerate::ApplyLanguage() {
    ApplyFonts(this);
    setWindowTitle(text("Generate|Title", "Passwort erzeugen"));
    ui->optPassphrase->setText(text("Generate|optPassphrase", "Pass&phrase aus Wörtern"));
    ui->optRandom->setText(text("Generate|optRandom", "&Zufällige Zeichen"));
    ui->cmdGenerate->setText(text("Generate|cmdGenerate", "&Erzeugen"));
    ui->cmdCancel->setText(text("Public|cmdCancel", "Abbrechen"));
    // The count label follows the chosen kind, so it is set again on every switch of kind.
    ui->lblCount->setText(ui->optPassphrase->isChecked()
                              ? text("Generate|lblWords", "&Anzahl der Wörter:")
                              : text("Generate|lblLength", "&Anzahl der Zeichen:"));
}

// The count box offers the range of the chosen kind and keeps each kind's value.
void frmGenerate::kindChanged() {
    const bool words = ui->optPassphrase->isChecked();
    // Saves the value the box shows under the kind it was showing, e.g. 6 words into counts_[1]
    // before switching to random characters.
    if (shownKind_ >= 0)
        counts_[shownKind_] = ui->spnCount->value();
    shownKind_ = words ? 1 : 0;
    if (words)
        ui->spnCount->setRange(kMinPassphraseWords, kMaxPassphraseWords);
    else
        ui->spnCount->setRange(kMinPasswordLength, kMaxPasswordLength);
    // The range is set first so the restored value lands inside it; the box then shows, e.g.,
    // counts_[0] for random characters.
    ui->spnCount->setValue(counts_[shownKind_]);
    ApplyLanguage();
}

void frmGenerate::cmdGenerate_Click() {
    const int count = ui->spnCount->value();
    const GeneratedPassword made = ui->optPassphrase->isChecked()
                                       ? GeneratePassphrase(count)
                                       : GenerateRandomPassword(count);
    // On failure the dialog stays open with password_ unchanged, so the user may try again or
    // cancel.
    if (!made.ok()) {
        // Never a weaker source instead: no password is better than a guessable one.
        ShowCriticalMessage(this, ProductInfo::name(),
                            text("Generate|msgNoRandom",
                                 "Die Zufallsquelle des Systems ist nicht lesbar; es wurde kein "
                                 "Passwort erzeugt."));
        return;
    }
    // Stored before accept() so the caller can read it once exec() returns.
    password_ = made.text;
    accept();
}
