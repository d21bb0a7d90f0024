/*
 * A window that edits one password file: a UserListModel holds the file, a UserFilterModel narrows
 * the table by the filter text, and each action maps table rows back to source rows before
 * touching the model. An empty path_ means no file is open, which disables the editing buttons;
 * isNew_ marks a file not yet on disk. edits_ collects one line of text per change since the last
 * load or save, for the changed-on-disk message. openFile, newFile and closing the window each ask
 * about unsaved changes first. showFile resets the path, edits and filter whenever a file is
 * shown. Saving a new file creates it and reads it back. Saving an existing one goes through the
 * model, and when the file changed on disk, the window offers to reload instead of overwriting.
 */
#include "frmpasswordfile.h"

#include "ui_frmPasswordFile.h"

#include "filetexts.h"
#include "frmfileuser.h"
#include "userfilter.h"
#include "userlistmodel.h"

#include "check/frmcheck.h"
#include "ui/applyfonts.h"
#include "ui/designfont.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>

namespace {

// How many of the unsaved edits the changed-on-disk message lists.
constexpr int kListedEdits = 15;

// The file refused a line that servers would not read back as it was meant.
QString lineRefusedText() {
    return FileText("File|errLineRefused",
                    "Diese Zeile würden die Server nicht so lesen; die Datei bleibt "
                    "unverändert.");
}

} // namespace

frmPasswordFile::frmPasswordFile(const HashExports& exports, HashChoiceSource choice,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::frmPasswordFile>()), exports_(exports),
      choice_(std::move(choice)) {
    ui->setupUi(this);
    setFont(DesignFont());
    // Both models are children of the window; the view shows the filter model, so its indexes are
    // filter rows.
    users_ = new UserListModel(exports_, this);
    filter_ = new UserFilterModel(users_, this);
    ui->lstUsers->setModel(filter_);
    // A table keeps nothing per row, so showing 100,000 of them again after
    // a key in the filter costs little. Sizes fixed up front: sizing rows or
    // columns to their contents would read every row.
    QHeaderView* rows = ui->lstUsers->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = ui->lstUsers->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->resizeSection(UserListModel::UserColumn, 150);
    header->resizeSection(UserListModel::MethodColumn, 170);
    header->resizeSection(UserListModel::WorkFactorColumn, 90);

    connect(ui->txtFilter, &QLineEdit::textChanged, this, &frmPasswordFile::filterChanged);
    connect(users_, &UserListModel::countsChanged, this, &frmPasswordFile::updateCounts);
    // Selecting rows switches the buttons that need a selection on or off.
    connect(ui->lstUsers->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmPasswordFile::updateState);
    // A double-click first makes the clicked row current, and that current row is the one whose
    // password is set.
    connect(ui->lstUsers, &QAbstractItemView::doubleClicked, this,
            &frmPasswordFile::cmdSetPassword_Click);
    connect(ui->cmdAdd, &QPushButton::clicked, this, &frmPasswordFile::cmdAdd_Click);
    connect(ui->cmdSetPassword, &QPushButton::clicked, this,
            &frmPasswordFile::cmdSetPassword_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmPasswordFile::cmdDelete_Click);
    connect(ui->cmdCheck, &QPushButton::clicked, this, &frmPasswordFile::cmdCheck_Click);
    connect(ui->cmdCopy, &QPushButton::clicked, this, &frmPasswordFile::cmdCopy_Click);
    connect(ui->cmdSave, &QPushButton::clicked, this, &frmPasswordFile::save);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmPasswordFile::close);

    // Ctrl+S saves only when there is something to save, matching the Save button's enabled state.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] {
        if (hasUnsavedChanges())
            save();
    });
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, ui->txtFilter,
            [this] { ui->txtFilter->setFocus(); });
    // Copy and Delete act only while the table has focus, so in the filter field these keys keep
    // their editing meaning.
    auto* copy = new QShortcut(QKeySequence::Copy, ui->lstUsers);
    copy->setContext(Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, &frmPasswordFile::cmdCopy_Click);
    auto* remove = new QShortcut(QKeySequence::Delete, ui->lstUsers);
    remove->setContext(Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &frmPasswordFile::cmdDelete_Click);

    ApplyLanguage();
    // No file is open yet (path_ is empty), so only the title is set and every editing button is
    // disabled.
    updateState();
    CentreOnScreen(this);
}

frmPasswordFile::~frmPasswordFile() = default;

void frmPasswordFile::ApplyLanguage() {
    ApplyFonts(this);
    // Rows have a fixed height, so it follows the font the language brings: the font's line height
    // plus 4 pixels.
    ui->lstUsers->verticalHeader()->setDefaultSectionSize(ui->lstUsers->fontMetrics().height() + 4);
    ui->lblFilter->setText(FileText("File|lblFilter", "&Filter:"));
    ui->cmdAdd->setText(FileText("File|cmdAdd", "&Hinzufügen..."));
    ui->cmdSetPassword->setText(FileText("File|cmdSetPassword", "Passwort &setzen..."));
    ui->cmdDelete->setText(FileText("File|cmdDelete", "&Löschen"));
    ui->cmdCheck->setText(FileText("File|cmdCheck", "&Prüfen..."));
    ui->cmdCopy->setText(FileText("File|cmdCopy", "Zeile &kopieren"));
    ui->cmdSave->setText(FileText("File|cmdSave", "Speic&hern"));
    ui->cmdClose->setText(FileText("File|cmdClose", "Schließen"));
    // The model's texts first, then the counts and title built from them.
    users_->retranslate();
    updateCounts();
    updateState();
}

void frmPasswordFile::tell(QMessageBox::Icon icon, const QString& text) {
    // Before the window is shown, for example when opening fails, the message box goes to the
    // parent instead.
    QWidget* parent = isVisible() ? this : parentWidget();
    QMessageBox box(icon, FileText("File|Title", "Passwortdatei"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool frmPasswordFile::confirm(QMessageBox::Icon icon, const QString& text, const QString& action,
                              bool actionIsDefault) {
    // NoButton plus its own buttons, so both captions come from FileText.
    QMessageBox box(icon, FileText("File|Title", "Passwortdatei"), text, QMessageBox::NoButton,
                    this);
    box.setTextFormat(Qt::PlainText);
    QPushButton* act = box.addButton(action, QMessageBox::AcceptRole);
    QPushButton* keep =
        box.addButton(FileText("Public|cmdCancel", "Abbrechen"), QMessageBox::RejectRole);
    // Enter picks the action only when actionIsDefault is true. Escape always picks Cancel, and
    // anything but the action button counts as no.
    box.setDefaultButton(actionIsDefault ? act : keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == act;
}

void frmPasswordFile::chooseAndOpen() {
    QFileDialog dialog(isVisible() ? this : parentWidget(),
                       FileText("File|dlgOpen", "Passwortdatei öffnen"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // .htpasswd files are hidden files.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        openFile(dialog.selectedFiles().constFirst());
}

void frmPasswordFile::chooseAndCreate() {
    QFileDialog dialog(isVisible() ? this : parentWidget(),
                       FileText("File|dlgNew", "Neue Passwortdatei"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    // A new file is offered under the name .htpasswd to start with.
    dialog.selectFile(QStringLiteral(".htpasswd"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        newFile(dialog.selectedFiles().constFirst());
}

bool frmPasswordFile::openFile(const QString& path) {
    // Cancel, or a failed save, keeps the current file and returns false.
    if (!askToSaveChanges())
        return false;
    PasswordFile file;
    // The file is read into a local copy, so a failed read leaves the open file as it was.
    const PasswordFile::Error error = PasswordFile::read(path, &file);
    if (error != PasswordFile::Error::None) {
        tell(QMessageBox::Critical, FileErrorText(error, path, false));
        return false;
    }
    showFile(std::move(file), path, false);
    return true;
}

bool frmPasswordFile::newFile(const QString& path) {
    if (!askToSaveChanges())
        return false;
    showFile(PasswordFile(), path, true);
    return true;
}

void frmPasswordFile::showFile(PasswordFile file, const QString& path, bool isNew) {
    // An absolute path, so later saves and the title no longer depend on the working directory.
    path_ = QFileInfo(path).absoluteFilePath();
    isNew_ = isNew;
    // A fresh file starts with no edits and no filter, so all its rows show.
    edits_.clear();
    ui->txtFilter->clear();
    users_->setFile(std::move(file));
    updateState();
    show();
    raise();
    activateWindow();
}

void frmPasswordFile::clearFile() {
    // The model gets an empty file and path_ is cleared, so updateState disables the editing
    // buttons.
    users_->setFile(PasswordFile());
    path_.clear();
    isNew_ = false;
    edits_.clear();
    updateState();
}

bool frmPasswordFile::hasUnsavedChanges() const {
    // With no file open there is never anything unsaved.
    return !path_.isEmpty() && users_->file().isModified();
}

bool frmPasswordFile::save() {
    if (path_.isEmpty())
        return false;
    PasswordFile::Error error = PasswordFile::Error::None;
    if (isNew_) {
        // When create fails, isNew_ stays true, so the next save tries to create the file again.
        error = PasswordFile::create(path_, users_->file());
        // What is on disk now is what the next save compares against.
        PasswordFile written;
        if (error == PasswordFile::Error::None) {
            isNew_ = false;
            // After a successful create, isNew_ is false even if reading back fails; the next save
            // then goes through the model.
            error = PasswordFile::read(path_, &written);
        }
        if (error == PasswordFile::Error::None) {
            // A copy is passed because showFile overwrites path_ from the reference it gets.
            const QString path = path_;
            showFile(std::move(written), path, false);
        }
    } else {
        error = users_->save(path_);
    }
    // A save refused because the file changed on disk returns false, so callers such as
    // askToSaveChanges do not go on.
    if (error == PasswordFile::Error::ChangedOnDisk) {
        offerReload();
        return false;
    }
    if (error != PasswordFile::Error::None) {
        tell(QMessageBox::Critical, FileErrorText(error, path_, true));
        return false;
    }
    // After a good save nothing is unsaved, so the list of edits starts over.
    edits_.clear();
    updateState();
    return true;
}

// Another administrator changed the file: it is not overwritten. The user
// sees what would be lost before choosing to read the file again.
void frmPasswordFile::offerReload() {
    // At most kListedEdits edits are listed. For example, 20 edits show the first 15, then "und 5
    // weitere".
    QString text = FileErrorText(PasswordFile::Error::ChangedOnDisk, path_, true);
    if (!edits_.isEmpty()) {
        text += QStringLiteral("\n\n") +
                FileText("File|msgUnsavedEdits", "Ihre ungespeicherten Änderungen:");
        for (qsizetype i = 0; i < edits_.size() && i < kListedEdits; ++i)
            text += QStringLiteral("\n\u2022 ") + edits_[i];
        if (edits_.size() > kListedEdits)
            text += QStringLiteral("\n\u2022 ") +
                    FileText("File|msgMoreEdits", "und $%s1$ weitere",
                             QString::number(edits_.size() - kListedEdits));
    }
    text += QStringLiteral("\n\n") +
            FileText("File|msgReloadQuestion",
                     "Die Datei neu laden? Ihre ungespeicherten Änderungen gehen dabei "
                     "verloren.");
    // Reload is not the default button: Enter cancels, and dropping the edits has to be chosen.
    if (!confirm(QMessageBox::Warning, text, FileText("File|cmdReload", "&Neu laden"), false))
        return;
    PasswordFile file;
    // When the reload fails, the shown file and its list of edits stay.
    const PasswordFile::Error error = PasswordFile::read(path_, &file);
    if (error != PasswordFile::Error::None) {
        tell(QMessageBox::Critical, FileErrorText(error, path_, false));
        return;
    }
    const QString path = path_;
    showFile(std::move(file), path, false);
}

// True when the caller may go on: nothing unsaved, saved, or dropped on purpose.
bool frmPasswordFile::askToSaveChanges() {
    if (!hasUnsavedChanges())
        return true;
    // Save returns save()'s result, so a failed save stops the caller. Escape or closing the box
    // gives Cancel, which returns false.
    QMessageBox box(QMessageBox::Question, FileText("File|Title", "Passwortdatei"),
                    FileText("File|msgUnsaved",
                             "Die Änderungen an $%s1$ sind nicht gespeichert. Jetzt speichern?",
                             QDir::toNativeSeparators(path_)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    isVisible() ? this : parentWidget());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Save)->setText(FileText("File|cmdSave", "Speic&hern"));
    box.button(QMessageBox::Discard)->setText(FileText("File|cmdDiscard", "&Verwerfen"));
    box.button(QMessageBox::Cancel)->setText(FileText("Public|cmdCancel", "Abbrechen"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void frmPasswordFile::closeEvent(QCloseEvent* event) {
    if (!askToSaveChanges()) {
        event->ignore();
        return;
    }
    // A closed window holds no file: a large one would otherwise stay in memory.
    clearFile();
    event->accept();
}

// The filter shows other rows: the selection the user made stays on the
// users still shown.
void frmPasswordFile::filterChanged(const QString& text) {
    // Selecting row by row is slow for a huge selection; keep at most this many.
    constexpr qsizetype kKeptSelection = 1000;
    // The selection is taken as source rows before the filter changes, because filter rows shift.
    const QList<int> selected = selectedRows();
    const int current = currentRow();
    filter_->setFilterText(text);
    QItemSelection kept;
    for (qsizetype i = 0; i < selected.size() && i < kKeptSelection; ++i) {
        // mapFromSource gives an invalid index for a row the new filter hides, and that row is
        // left out.
        const QModelIndex shown = filter_->mapFromSource(users_->index(selected[i], 0));
        if (shown.isValid())
            kept.select(shown, shown);
    }
    QItemSelectionModel* selection = ui->lstUsers->selectionModel();
    // ClearAndSelect drops any selection the view kept by itself, so only the users still shown
    // stay selected.
    selection->select(kept, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The current row is restored without changing the selection.
    if (current >= 0)
        selection->setCurrentIndex(filter_->mapFromSource(users_->index(current, 0)),
                                   QItemSelectionModel::NoUpdate);
    updateState();
}

QList<int> frmPasswordFile::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : ui->lstUsers->selectionModel()->selectedRows())
        rows << filter_->mapToSource(index).row();
    return rows;
}

// The current row counts only while it is selected; otherwise the first selected row is used, and
// -1 when nothing is selected.
int frmPasswordFile::currentRow() const {
    const QModelIndex current = ui->lstUsers->selectionModel()->currentIndex();
    const QList<int> selected = selectedRows();
    if (current.isValid() && ui->lstUsers->selectionModel()->isRowSelected(current.row()))
        return filter_->mapToSource(current).row();
    return selected.isEmpty() ? -1 : selected.constFirst();
}

QString frmPasswordFile::userProblem(const QByteArray& user) const {
    // The name's own rules come first, then whether it is already in the file.
    const QString problem = UserNameProblemText(CheckUserName(user));
    if (!problem.isEmpty())
        return problem;
    if (users_->file().findUser(user) >= 0)
        return FileText("File|errNameExists",
                        "Den Benutzer „$%s1$“ gibt es schon. Bitte stattdessen sein Passwort "
                        "setzen.",
                        ShownUser(user));
    return QString();
}

void frmPasswordFile::cmdAdd_Click() {
    if (path_.isEmpty())
        return;
    // choice_ is called for each dialog, so it starts at the main window's choice as it is now.
    frmFileUser dialog(
        exports_, frmFileUser::Mode::Add, choice_(),
        [this](const QByteArray& user) { return userProblem(user); }, {}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QByteArray user = dialog.user();
    // A refused line adds nothing and records no edit.
    if (!users_->addUser(user, dialog.hash())) {
        tell(QMessageBox::Critical, lineRefusedText());
        return;
    }
    edits_ << FileText("File|editAdded", "„$%s1$“ hinzugefügt", ShownUser(user));
    // The new user is at the end; show it even when the filter hides it.
    ui->txtFilter->clear();
    const QModelIndex added = filter_->mapFromSource(users_->index(users_->rowCount() - 1, 0));
    ui->lstUsers->setCurrentIndex(added);
    ui->lstUsers->scrollTo(added);
    updateState();
}

void frmPasswordFile::cmdSetPassword_Click() {
    // Acts on one user, the current row, even when several rows are selected.
    const int row = currentRow();
    if (row < 0)
        return;
    const QByteArray user = users_->userAt(row);
    frmFileUser dialog(exports_, frmFileUser::Mode::SetPassword, choice_(), {}, user, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!users_->setHash(row, dialog.hash())) {
        tell(QMessageBox::Critical, lineRefusedText());
        return;
    }
    edits_ << FileText("File|editPassword", "Passwort von „$%s1$“ gesetzt", ShownUser(user));
    updateState();
}

void frmPasswordFile::cmdDelete_Click() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // One row names the user; more rows give only their count.
    const QString question = rows.size() == 1
                                 ? FileText("File|msgDeleteOne", "Den Benutzer „$%s1$“ löschen?",
                                            ShownUser(users_->userAt(rows.constFirst())))
                                 : FileText("File|msgDeleteMany", "$%s1$ Benutzer löschen?",
                                            QString::number(rows.size()));
    if (!confirm(QMessageBox::Question, question, FileText("File|cmdDelete", "&Löschen"), true))
        return;
    QStringList deleted;
    // The names are read before removal, because rows shift afterwards.
    for (const int row : rows)
        deleted << FileText("File|editDeleted", "„$%s1$“ gelöscht", ShownUser(users_->userAt(row)));
    users_->removeUserRows(rows);
    edits_ << deleted;
    updateState();
}

void frmPasswordFile::cmdCheck_Click() {
    const int row = currentRow();
    if (row < 0)
        return;
    // The check dialog itself, with the user's line as Apache reads it filled
    // in: the verdicts are the dialog's own.
    const PasswordFileLine& line = users_->lineAt(row);
    frmCheck dialog(exports_, this);
    // The fields are found by object name; when one is not found, the dialog opens without that
    // field filled or focused.
    if (auto* pasted = dialog.findChild<QLineEdit*>(QStringLiteral("txtHash")))
        pasted->setText(ShownUser(line.user()) + QLatin1Char(':') +
                        QString::fromLatin1(line.hash()));
    if (auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("txtCheckPassword")))
        password->setFocus();
    dialog.exec();
}

void frmPasswordFile::cmdCopy_Click() {
    const int row = currentRow();
    if (row < 0)
        return;
    // The clipboard gets the whole line, read as UTF-8.
    QApplication::clipboard()->setText(QString::fromUtf8(users_->lineAt(row).text()));
}

void frmPasswordFile::updateCounts() {
    ui->lblWeakCount->setText(
        FileText("File|lblWeakCount", "$%s1$ von $%s2$ Benutzern haben schwache Hashes.",
                 QString::number(users_->weakUserCount()), QString::number(users_->userCount())));
    ui->lblOtherLines->setText(
        FileText("File|lblOtherLines",
                 "Zeilen, die keine Benutzer sind (Kommentare, Leerzeilen, andere): $%s1$; "
                 "sie bleiben, wie sie sind.",
                 QString::number(users_->file().otherLineCount())));
}

void frmPasswordFile::updateState() {
    const bool open = !path_.isEmpty();
    // Buttons needing a row also need an open file.
    const bool selected = open && ui->lstUsers->selectionModel()->hasSelection();
    ui->cmdAdd->setEnabled(open);
    ui->cmdSetPassword->setEnabled(selected);
    ui->cmdDelete->setEnabled(selected);
    ui->cmdCheck->setEnabled(selected);
    ui->cmdCopy->setEnabled(selected);
    ui->cmdSave->setEnabled(hasUnsavedChanges());
    const QString title = FileText("File|Title", "Passwortdatei");
    // The title reads "name[*] – Passwortdatei"; setWindowModified turns the "[*]" into the
    // modified marker, or hides it.
    setWindowTitle(open ? QStringLiteral("%1[*] \u2013 %2").arg(QFileInfo(path_).fileName(), title)
                        : title);
    setWindowModified(hasUnsavedChanges());
}
