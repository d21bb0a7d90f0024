#pragma once

#include "hashchoice.h"

#include "core/hashlibrary.h"
#include "core/passwordfile.h"

#include <QMessageBox>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class frmPasswordFile;
}
class UserFilterModel;
class UserListModel;

// A .htpasswd file: its users in file order with method, work factor and
// marks for weak hashes, duplicates and lines servers read differently; a
// filter; adding, setting passwords, deleting, checking and copying users;
// saving without losing a byte of the rest. Nothing is written until the user
// saves, and unsaved edits are never dropped without asking.
class frmPasswordFile : public QWidget {
    Q_OBJECT

public:
    frmPasswordFile(const HashExports& exports, HashChoiceSource choice, QWidget* parent = nullptr);
    ~frmPasswordFile() override;

    // Ask for a file and open it, or for a place and start a new file there.
    void chooseAndOpen();
    void chooseAndCreate();
    // Shows the file at `path`; false (after a message) when it cannot be
    // read or the user keeps the edits of the file shown now.
    bool openFile(const QString& path);
    // Starts an empty file that is made at `path` on the first save.
    bool newFile(const QString& path);
    // Writes the file; false (after a message) when it was not written.
    bool save();

    bool hasUnsavedChanges() const;
    QString path() const { return path_; }
    void ApplyLanguage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showFile(PasswordFile file, const QString& path, bool isNew);
    void clearFile();
    bool askToSaveChanges();
    void offerReload();
    void tell(QMessageBox::Icon icon, const QString& text);
    // Asks before doing something that cannot be taken back: a button named
    // `action` and one to cancel (also Escape); true when the user chose
    // `action`. Enter chooses it only when `actionIsDefault`.
    bool confirm(QMessageBox::Icon icon, const QString& text, const QString& action,
                 bool actionIsDefault);

    void cmdAdd_Click();
    void cmdSetPassword_Click();
    void cmdDelete_Click();
    void cmdCheck_Click();
    void cmdCopy_Click();

    void filterChanged(const QString& text);
    QList<int> selectedRows() const;
    int currentRow() const;
    QString userProblem(const QByteArray& user) const;
    void updateCounts();
    void updateState();

    std::unique_ptr<Ui::frmPasswordFile> ui;
    HashExports exports_;
    HashChoiceSource choice_;
    UserListModel* users_;
    UserFilterModel* filter_;
    QString path_;
    bool isNew_ = false;
    QStringList edits_; // what the user changed since the file was read, in order
};
