/*
 * Runs the settings dialog. The constructor builds the widgets and calls Load, which reads each
 * stored setting into the controls; OK writes them all back and then calls
 * UpdateBrowserIntegration. Only the OK path writes the settings file. When the browser entry
 * fails, OK resets the stored active flag and shows a message, and the dialog still closes with
 * accept. optUser holds the two location buttons, and tabStopOnChosenLocation keeps only the
 * checked one reachable by Tab.
 */
#include "frmopt.h"

#include "browserintegration.h"
#include "ui_frmOpt.h"

#include "core/language.h"
#include "core/manifest.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "ui/applyfonts.h"
#include "ui/criticalmessage.h"
#include "ui/designfont.h"
#include "ui/windowplacement.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// Booleans are stored as "1" or "0", the same texts Load compares against.
QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

frmOpt::frmOpt(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmOpt>()) {
    ui->setupUi(this);
    // optUser must be filled before the connects and Load, which index it.
    optUser = {ui->optUser_0, ui->optUser_1};
    setDesignLook();
    for (QRadioButton* option : optUser)
        connect(option, &QRadioButton::toggled, this, &frmOpt::tabStopOnChosenLocation);

    connect(ui->chkIEIntActive, &QCheckBox::clicked, this, &frmOpt::chkIEIntActive_Click);
    connect(ui->cmdOk, &QPushButton::clicked, this, &frmOpt::cmdOk_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmOpt::cmdCancel_Click);

    // Load runs after the connects, so its setChecked calls on the radio buttons already trigger
    // tabStopOnChosenLocation.
    Load();
}

frmOpt::~frmOpt() = default;

void frmOpt::setDesignLook() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(400, 208);
    setFont(DesignFont());
    ui->picProgSet->setFont(DesignFont(QStringLiteral("MS Sans Serif")));
}

void frmOpt::Load() {
    CentreOnScreen(this);
    ApplyLanguage();

    ui->chkStyleXP->setChecked(Settings.UseStyleXP);
    // Only the exact text "1" turns the integration on; a missing or other value leaves it off.
    ui->chkIEIntActive->setChecked(ReadSetting(SettingKeys::IEIntActive) == QLatin1String("1"));
    // Any location other than "CU", in any case, selects all users, so an empty setting picks LM.
    const bool currentUser =
        ReadSetting(SettingKeys::IEIntLocation).toUpper() == QLatin1String("CU");
    optUser[currentUser ? 0 : 1]->setChecked(true);
    tabStopOnChosenLocation();
    // Button and menu default to on: only an explicit "0" clears them.
    ui->chkIEIntButton->setChecked(ReadSetting(SettingKeys::IEIntShowButton) != QLatin1String("0"));
    ui->chkIEIntMenu->setChecked(ReadSetting(SettingKeys::IEIntShowMenu) != QLatin1String("0"));
    // Called directly because setChecked does not emit clicked; this greys the choices to match
    // the loaded state.
    chkIEIntActive_Click();
}

void frmOpt::ApplyLanguage() {
    ApplyFonts(this);
    setWindowTitle(GetText(QStringLiteral("Settings|Title"), QStringLiteral("Einstellungen")));
    ui->fraProgSet->setTitle(
        GetText(QStringLiteral("Settings|fraProgSet"), QStringLiteral("Programmeinstellungen")));
    ui->chkStyleXP->setText(
        GetText(QStringLiteral("Settings|chkStyleXP"),
                QStringLiteral("XP-Styles aktivieren (erfordert einen Neustart des Programms)")));
    ui->fraIEInt->setTitle(GetText(QStringLiteral("Settings|fraIEInt"),
                                   QStringLiteral("Internet Explorer Integration")));
    ui->chkIEIntActive->setText(GetText(QStringLiteral("Settings|chkIEIntActive"),
                                        QStringLiteral("Integration aktivieren")));
    optUser[0]->setText(GetText(QStringLiteral("Settings|optUserAct"),
                                QStringLiteral("Nur für den aktuellen Benutzer")));
    optUser[1]->setText(
        GetText(QStringLiteral("Settings|optUserAll"), QStringLiteral("Für alle Benutzer")));
    ui->chkIEIntButton->setText(GetText(QStringLiteral("Settings|chkIEIntButton"),
                                        QStringLiteral("Schaltfläche anzeigen")));
    ui->chkIEIntMenu->setText(GetText(QStringLiteral("Settings|chkIEIntMenu"),
                                      QStringLiteral("Menüeintrag unter \"Extras\" erstellen")));
    ui->cmdOk->setText(GetText(QStringLiteral("Public|cmdOk"), QStringLiteral("Ok")));
    ui->cmdCancel->setText(
        GetText(QStringLiteral("Public|cmdCancel"), QStringLiteral("Abbrechen")));
}

// Tab must land on the chosen location: on the other one, Space would change
// the choice unasked. The arrow keys still move between the two.
void frmOpt::tabStopOnChosenLocation() {
    for (QRadioButton* option : optUser)
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// The choices below only matter with the integration on; they keep their values while greyed.
void frmOpt::chkIEIntActive_Click() {
    const std::array<QWidget*, 4> choices = {optUser[0], optUser[1], ui->chkIEIntButton,
                                             ui->chkIEIntMenu};
    for (QWidget* control : choices)
        control->setEnabled(ui->chkIEIntActive->isChecked());
}

void frmOpt::cmdOk_Click() {
    Settings.UseStyleXP = ui->chkStyleXP->isChecked();
    WriteSetting(SettingKeys::UseStyleXP, flag(Settings.UseStyleXP));
    // Styles switched on are written at the next start; switched off, the
    // manifest goes now so that the next start is unthemed. A system-wide
    // install's manifest is not the user's to remove: their setting alone
    // turns styles off (VisualStyleName).
    if (!Settings.UseStyleXP && !SettingsArePerUser())
        RemoveManifest();

    const bool active = ui->chkIEIntActive->isChecked();
    const QString location = optUser[0]->isChecked() ? QStringLiteral("CU") : QStringLiteral("LM");
    const bool showButton = ui->chkIEIntButton->isChecked();
    const bool showMenu = ui->chkIEIntMenu->isChecked();
    // All four choices are written before the update, so they stay recorded even when the entry
    // fails.
    WriteSetting(SettingKeys::IEIntActive, flag(active));
    WriteSetting(SettingKeys::IEIntLocation, location);
    WriteSetting(SettingKeys::IEIntShowButton, flag(showButton));
    WriteSetting(SettingKeys::IEIntShowMenu, flag(showMenu));
    // location is always "CU" or "LM" here, the texts UpdateBrowserIntegration compares against.
    const BrowserEntry entry = UpdateBrowserIntegration(active, location, showButton, showMenu);
    if (entry != BrowserEntry::Done) {
        // The settings file must not claim an entry that is not there; the
        // other choices stay recorded for the next try.
        WriteSetting(SettingKeys::IEIntActive, flag(false));
        tellEntryNotWritten(entry);
    }

    // The dialog closes on OK even after a failure message, with the settings already written.
    accept();
}

void frmOpt::tellEntryNotWritten(BrowserEntry entry) {
    // NeedsAdministrator arises only for LM when the effective user is not root; every other
    // result reaching here gets the general text.
    const QString text =
        entry == BrowserEntry::NeedsAdministrator
            ? GetText(QStringLiteral("Settings|msgAllUsersNeedsAdmin"),
                      QStringLiteral("Den Browser-Eintrag für alle Benutzer kann nur ein "
                                     "Administrator anlegen. Die Integration ist nicht aktiviert."))
            : GetText(QStringLiteral("Settings|msgEntryNotWritten"),
                      QStringLiteral("Der Browser-Eintrag konnte nicht angelegt werden. Die "
                                     "Integration ist nicht aktiviert."));
    ShowCriticalMessage(this, windowTitle(), text);
}

void frmOpt::cmdCancel_Click() {
    reject();
}

void frmOpt::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Not passing Escape to QDialog::keyPressEvent keeps it from rejecting the dialog;
        // ignoring the event lets the parent see it.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only the button that has the focus answers Enter.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
