// The main window's texts and its language menu.

#include "frmmain.h"

#include "core/languagefolder.h"
#include "ui_frmMain.h"

#include "core/language.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "filewindow/frmpasswordfile.h"
#include "platform/regularfile.h"
#include "ui/applyfonts.h"
#include "ui/qttranslations.h"

namespace {

// Written to the settings when the first entry, whose file name is empty, is chosen, so the
// setting is never stored empty.
const QString kBuiltInLanguage = QStringLiteral("Intern");

} // namespace

// mnuLng and LangFiles stay parallel: index i in both is the same entry, and index 0 is the
// built-in language. Each file found gets a checkable action appended to the language menu and a
// click handler that carries its index.
void frmMain::BuildLanguageMenu() {
    mnuLng = {ui->mnuLng0};
    connect(ui->mnuLng0, &QAction::triggered, this, [this] { mnuLng_Click(0); });
    // One default entry, so index 0 here matches mnuLng0.
    LangFiles = {LangFileEntry{}};

    const QString folder = LanguageFolder();
    for (const QString& name : LanguageFileNames(folder)) {
        // Read before the append, so it is the new entry's position in both lists: the first file
        // found gets 1.
        const int index = static_cast<int>(LangFiles.size());
        QAction* item = ui->mnuExtrasLanguage->addAction(QString());
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, index] { mnuLng_Click(index); });
        mnuLng.append(item);

        // The display name is read from the file itself.
        LangFiles.append({name, GetLanguageName(folder + name)});
        item->setText(LanguageMenuCaption(name, LangFiles.last().DisplayName));
        // File names are case-sensitive here: only the file that was loaded is ticked.
        item->setChecked(name == Settings.Language);
    }
    // A setting that names no existing file, such as the built-in value, ticks the built-in entry.
    if (!IsRegularFile(folder + Settings.Language))
        ui->mnuLng0->setChecked(true);
}

// Sets Qt's own translations and the fonts, then re-reads every caption through GetText, with the
// German text as the fallback. It is meant to run after LoadLanguage.
void frmMain::ApplyLanguage() {
    UseQtTranslations(LanguageLocale());
    ApplyFonts(this);

    ui->mnuFile->setTitle(GetText(QStringLiteral("Main|mnuFile"), QStringLiteral("&Datei")));
    ui->mnuFileOpen->setText(
        GetText(QStringLiteral("Main|mnuFileOpen"), QStringLiteral("Passwortdatei &öffnen...")));
    ui->mnuFileNew->setText(
        GetText(QStringLiteral("Main|mnuFileNew"), QStringLiteral("&Neue Passwortdatei...")));
    ui->mnuFileExit->setText(
        GetText(QStringLiteral("Main|mnuFileExit"), QStringLiteral("B&eenden")));
    ui->mnuExtras->setTitle(GetText(QStringLiteral("Main|mnuExtras"), QStringLiteral("E&xtras")));
    ui->mnuExtrasSettings->setText(
        GetText(QStringLiteral("Main|mnuExtrasSettings"), QStringLiteral("&Einstellungen...")));
    // The sub-menu always keeps the English word, so anyone can find their way
    // back from a language they cannot read.
    const QString language =
        GetText(QStringLiteral("Main|mnuExtrasLanguage"), QStringLiteral("Sprache"));
    // An empty translation leaves "&Language" alone; otherwise, for example, "Sprache /
    // &Language".
    ui->mnuExtrasLanguage->setTitle(language.isEmpty() ? QStringLiteral("&Language")
                                                       : language + QStringLiteral(" / &Language"));
    ui->mnuHelp->setTitle(GetText(QStringLiteral("Main|mnuHelp"), QStringLiteral("&?")));
    ui->mnuHelpInfo->setText(
        GetText(QStringLiteral("Main|mnuHelpInfo"), QStringLiteral("&Info...")));
    ui->lblPassword->setText(
        GetText(QStringLiteral("Main|lblPassword"), QStringLiteral("Passwort (Klartext):")));
    ui->lblSalt->setText(
        GetText(QStringLiteral("Main|lblSalt"), QStringLiteral("Salt-Wert (optional)")));
    ui->lblEncrypted->setText(
        GetText(QStringLiteral("Main|lblEncrypted"), QStringLiteral("Passwort (verschlüsselt):")));
    ui->chkHidePwd->setText(
        GetText(QStringLiteral("Main|chkHidePwd"), QStringLiteral("Passwort verbergen")));
    ui->cmdEncrypt->setText(
        GetText(QStringLiteral("Main|cmdEncrypt"), QStringLiteral("Verschlüsseln")));
    ui->cmdExit->setText(GetText(QStringLiteral("Main|cmdExit"), QStringLiteral("Beenden")));
    ApplyMethodTexts();
    // Null while no file window is open.
    if (fileWindow)
        fileWindow->ApplyLanguage();
    // Uses meter and the tool actions, so BuildToolItems must already have run.
    ApplyToolTexts();
}

// Ignores an index outside either list. The handler unticks every item and ticks only the chosen
// one by hand, then saves, loads and applies the language in that order.
void frmMain::mnuLng_Click(int Index) {
    if (Index < 0 || Index >= mnuLng.size() || Index >= LangFiles.size())
        return;
    for (QAction* item : std::as_const(mnuLng))
        item->setChecked(false);
    Settings.Language = LangFiles[Index].FileName;
    // Index 0 has an empty file name.
    if (Settings.Language.isEmpty())
        Settings.Language = kBuiltInLanguage;
    mnuLng[Index]->setChecked(true);
    WriteSetting(SettingKeys::Language, Settings.Language);
    LoadLanguage(Settings.Language);
    ApplyLanguage();
}
