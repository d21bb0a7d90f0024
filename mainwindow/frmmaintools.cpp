// What helps choose: the strength meter under the input, the password
// generator in Extras and, in the hash method menu, the work factors.

#include "frmmain.h"

#include "ui_frmMain.h"

#include "core/language.h"
#include "core/settingsfile.h"
#include "generator/frmgenerate.h"
#include "strengthmeter.h"
#include "workfactor/frmworkfactor.h"

namespace {

QString text(const char* key, const char* german) {
    return GetText(QString::fromLatin1(key), QString::fromUtf8(german));
}

QAction* namedAction(QObject* owner, const char* name) {
    auto* action = new QAction(owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

void frmMain::BuildToolItems() {
    meter = new StrengthMeter(this);
    connect(meter, &StrengthMeter::changed, this, [this] {
        showNotes(shownNotes, shownNotesMethod);
        // Screen readers hear the verdict with the password box.
        ui->txtPassword->setAccessibleDescription(meter->details());
    });

    mnuExtrasGenerate = namedAction(this, "mnuExtrasGenerate");
    ui->mnuExtras->insertAction(ui->mnuExtrasCheck, mnuExtrasGenerate);
    connect(mnuExtrasGenerate, &QAction::triggered, this, &frmMain::mnuExtrasGenerate_Click);

    ui->mnuExtrasMethod->addSeparator();
    mnuMethodWork = namedAction(this, "mnuMethodWork");
    ui->mnuExtrasMethod->addAction(mnuMethodWork);
    connect(mnuMethodWork, &QAction::triggered, this, &frmMain::mnuMethodWork_Click);
}

void frmMain::ApplyToolTexts() {
    mnuExtrasGenerate->setText(text("Main|mnuExtrasGenerate", "Passwort er&zeugen..."));
    mnuMethodWork->setText(text("Main|mnuMethodWork", "Arbeitsau&fwand..."));
    ui->txtPassword->setAccessibleDescription(meter->details());
}

// The new password is shown, not starred, until the user hides it again,
// so that it can be written down; it is hashed at once.
void frmMain::mnuExtrasGenerate_Click() {
    frmGenerate dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ui->chkHidePwd->setChecked(false);
    chkHidePwd_Click();
    ui->txtPassword->setText(dialog.password());
    ui->txtPassword->setFocus();
    cmdEncrypt_Click();
}

// The next hash reads the new work factors from the settings file.
void frmMain::mnuMethodWork_Click() {
    if (frmWorkFactor(this).exec() != QDialog::Accepted)
        return;
    meterWorkFactor = -1;
    updateMeter();
}

void frmMain::updateMeter() {
    if (!meter)
        return;
    if (meterWorkFactor < 0 || meterMethod != method) {
        meterMethod = method;
        meterWorkFactor = WorkFactorSetting(method);
    }
    meter->update(ui->txtPassword->text(), static_cast<int>(method), meterWorkFactor,
                  FormOf(method).significantBytes);
}
