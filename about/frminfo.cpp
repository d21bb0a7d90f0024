/*
 * Builds the about dialog and fills it from the current language, falling back to built-in German
 * texts. The constructor styles the widgets, connects the four links and the Ok button, then calls
 * Load. Load sets every caption through GetText, loads the flag and places it just left of the
 * language name. The link handlers pass the label's shown text to the platform's browser or mail
 * opener and report a failure in a critical message box.
 */
#include "frminfo.h"

#include "flagpicture.h"
#include "ui_frmInfo.h"

#include "core/language.h"
#include "core/productinfo.h"
#include "core/programstate.h"
#include "core/settingsfile.h"
#include "platform/shellopen.h"
#include "ui/applyfonts.h"
#include "ui/criticalmessage.h"
#include "ui/designfont.h"
#include "ui/plaintooltip.h"
#include "ui/programicon.h"
#include "ui/windowplacement.h"

#include <QKeyEvent>

namespace {

// The program's author, also the translator of the built-in texts.
const QString kAuthorName = QStringLiteral("Die Pwforge-Entwickler");
const QString kAuthorWebsite = QStringLiteral("https://www.example.org/pwforge");
const QString kAuthorMail = QStringLiteral("pwforge@example.org");

const QString kBuiltInFlag = QStringLiteral(":/flags/flag-intern.gif");

// The flag ends this many pixels before the language name.
constexpr int kFlagGap = 6;

// Wraps the key in QLatin1String, so keys must be plain ASCII literals.
QString text(const char* key, const QString& defaultText) {
    return GetText(QLatin1String(key), defaultText);
}

} // namespace

// setupUi has to run first, because setDesignLook and Load work on the widgets it creates.
frmInfo::frmInfo(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmInfo>()) {
    ui->setupUi(this);
    setDesignLook();

    connect(ui->lblWebsite, &LinkLabel::clicked, this, &frmInfo::lblWebsite_Click);
    connect(ui->lblLangWebsite, &LinkLabel::clicked, this, &frmInfo::lblLangWebsite_Click);
    connect(ui->lblMail, &LinkLabel::clicked, this, &frmInfo::lblMail_Click);
    connect(ui->lblLangMail, &LinkLabel::clicked, this, &frmInfo::lblLangMail_Click);
    connect(ui->cmdOk, &QPushButton::clicked, this, &frmInfo::cmdOk_Click);

    Load();
}

frmInfo::~frmInfo() = default;

void frmInfo::setDesignLook() {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is fixed and pairs with the fixed-size hint, so the dialog cannot be resized.
    setFixedSize(412, 265);
    setWindowIcon(ProgramIcon());

    setFont(DesignFont());
    QFont bold = ui->lblTitle->font();
    bold.setBold(true);
    ui->lblTitle->setFont(bold);
    ui->picProgSet->setFont(DesignFont(QStringLiteral("MS Sans Serif")));

    ui->imgIcon->setPixmap(ProgramIcon().pixmap(ui->imgIcon->size()));
    // The author's links get their captions here, before Load, because Load uses this text as the
    // default for the translator's links.
    ui->lblWebsite->setCaption(kAuthorWebsite);
    ui->lblMail->setCaption(kAuthorMail);
    // The hidden label only holds the built-in flag for loadFlag to fall back on.
    ui->picOrigFlag->setPixmap(QPixmap(kBuiltInFlag));
    ui->picOrigFlag->hide();
}

void frmInfo::Load() {
    ApplyFonts(this);
    CentreOnScreen(this);

    const QString product = ProductInfo::name();
    const QString version = ProductInfo::versionText();
    setWindowTitle(text("Info|TitleAbout", QStringLiteral("Info über")) + QLatin1Char(' ') +
                   product);
    ui->lblTitle->setText(product);
    ui->lblDescr->setText(text("Info|Description", ProductInfo::fileDescription()));
    ui->lblVersion->setText(
        GetText(QStringLiteral("Info|lblVersion"), QStringLiteral("Version ") + version, version));
    ui->lblCopyright->setText(ProductInfo::copyright());

    ui->lblRights->setText(text("Info|lblRights", QStringLiteral("Alle Rechte vorbehalten.")));
    ui->lblWWW->setText(text("Public|lblWebsite", QStringLiteral("Webseite:")));
    ui->lblEMail->setText(text("Public|lblEMail", QStringLiteral("E-Mail:")));
    ui->fraLanguage->setTitle(text("Info|fraLanguage", QStringLiteral("Sprache")));
    ui->lblLanguage->setText(text("Language|Language", QStringLiteral("Deutsch (intern)")));
    ui->lblLangAuthor->setText(text("Info|lblAuthor", QStringLiteral("Autor:")));
    ui->lblLangAuthorName->setText(text("Language|Author", kAuthorName));
    ui->lblLangWWW->setText(text("Public|lblWebsite", QStringLiteral("Webseite:")));
    ui->lblLangEMail->setText(text("Public|lblEMail", QStringLiteral("E-Mail:")));
    // Without a translator entry, the translator links repeat the author's website and mail
    // address.
    ui->lblLangWebsite->setCaption(text("Language|AuthorWWW", ui->lblWebsite->text()));
    ui->lblLangMail->setCaption(text("Language|AuthorEMail", ui->lblMail->text()));
    SetPlainToolTip(ui->lblWebsite,
                    text("Info|ttVisitAuthor", QStringLiteral("Homepage des Autors besuchen")));
    SetPlainToolTip(ui->lblMail,
                    text("Info|ttMailAuthor", QStringLiteral("E-Mail an den Autor senden")));
    SetPlainToolTip(ui->lblLangWebsite, text("Info|ttVisitTranslator",
                                             QStringLiteral("Homepage des Übersetzers besuchen")));
    SetPlainToolTip(ui->lblLangMail, text("Info|ttMailTranslator",
                                          QStringLiteral("E-Mail an den Übersetzer schreiben")));

    loadFlag();
    // Runs after loadFlag because the flag's width comes from the loaded picture. For example,
    // with the language name at x = 100 and a flag 20 pixels wide, the flag goes to 100 - 6 - 20 =
    // 74, keeping its y.
    ui->picFlag->move(ui->lblLanguage->x() - kFlagGap - ui->picFlag->width(), ui->picFlag->y());

    ui->cmdOk->setText(text("Public|cmdOk", QStringLiteral("Ok")));
    ui->cmdOk->setFocus();
}

// The language's own flag from the language folder, else the built-in one.
// A flag file that cannot be read leaves the picture box empty.
void frmInfo::loadFlag() {
    // The language folder and the language's flag file name are joined directly, so the folder
    // text must already end in a separator.
    const QString path =
        LanguageFolder() + text("Language|LanguageFlag", QStringLiteral("Intern.gif"));
    // A missing file gives the built-in flag, while a file that exists but fails LoadFlagPicture's
    // checks gives a null pixmap.
    const QPixmap flag = FileExists(path) ? LoadFlagPicture(path) : ui->picOrigFlag->pixmap();
    ui->picFlag->setPixmap(flag);
    // A null flag keeps the box's designed size, so the position in Load still comes out the same.
    if (!flag.isNull())
        ui->picFlag->resize(flag.size());
}

// Each handler opens whatever its label shows, so a translated caption is also the address used.
void frmInfo::lblWebsite_Click() {
    openWebsite(ui->lblWebsite->text());
}

void frmInfo::lblLangWebsite_Click() {
    openWebsite(ui->lblLangWebsite->text());
}

void frmInfo::lblMail_Click() {
    openMail(ui->lblMail->text());
}

void frmInfo::lblLangMail_Click() {
    openMail(ui->lblLangMail->text());
}

void frmInfo::openWebsite(const QString& address) {
    // OpenWebsite reports success as a bool, and only failure leads to the message box.
    if (OpenWebsite(address))
        return;
    ShowCriticalMessage(
        this,
        text("Info|msgNoStdBrowserTitle", QStringLiteral("Keinen Standard-Webbrowser gefunden")),
        text("Info|msgNoStdBrowserText",
             QStringLiteral("Ihr Standard-Webbrowser konnte nicht geöffnet werden!")));
}

void frmInfo::openMail(const QString& address) {
    // The product name and version go along with the address.
    if (OpenMail(address, ProductInfo::name() + QLatin1Char(' ') + ProductInfo::versionText()))
        return;
    ShowCriticalMessage(
        this,
        text("Info|msgNoStdMailTitle", QStringLiteral("Keinen Standard-Mailprogramm gefunden")),
        text("Info|msgNoStdMailText",
             QStringLiteral("Ihr Standard-Mailprogramm konnte nicht geöffnet werden!")));
}

void frmInfo::cmdOk_Click() {
    accept();
}

void frmInfo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        return;
    // Every key other than Escape keeps QDialog's usual handling.
    QDialog::keyPressEvent(event);
}
