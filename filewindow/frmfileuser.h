#pragma once

#include "hashchoice.h"

#include "core/hashservices.h"

#include <QByteArray>
#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class frmFileUser;
}

// Asks for a new user's name, or for an existing user's new password, and
// makes the hash off the UI thread: typed twice behind stars, or once in the
// clear when the main window shows passwords; the method and work factor
// start at the main window's choice. Accepted once the hash is made.
class frmFileUser : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, SetPassword };
    // Why a typed name cannot be added; empty when it can.
    using UserCheck = std::function<QString(const QByteArray& user)>;

    frmFileUser(const HashExports& exports, Mode mode, const HashChoice& choice,
                UserCheck userCheck, const QByteArray& user = QByteArray(),
                QWidget* parent = nullptr);
    ~frmFileUser() override;

    QByteArray user() const;
    QByteArray hash() const { return hash_; }

    // Every way out wipes the typed passwords; a hash still being made is
    // no longer wanted.
    void done(int result) override;

private:
    void ApplyLanguage();
    void fillWorkFactor(int method, int workFactor);
    void cmdOk_Click();
    void hashMade(quint64 generation, const HashOutcome& outcome);
    void setBusy(bool busy);
    void warn(const QString& text);

    std::unique_ptr<Ui::frmFileUser> ui;
    HashExports exports_;
    Mode mode_;
    HashChoice choice_;
    UserCheck userCheck_;
    QByteArray hash_;
    quint64 generation_ = 0;
};
