#pragma once

#include "core/hashlibrary.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmCheck;
}

// Checks a password against a pasted hash or .htpasswd line: whether they
// match, which method the hash uses and whether that method is weak.
class frmCheck : public QDialog {
    Q_OBJECT

public:
    frmCheck(const HashExports& exports, QWidget* parent = nullptr);
    ~frmCheck() override;

    // Every way out (Close, Escape, the close box) wipes the typed password.
    void done(int result) override;

private:
    void ApplyLanguage();
    void cmdCheck_Click();
    QString verdictFor(const QString& pasted);
    void wipePassword();

    std::unique_ptr<Ui::frmCheck> ui;
    HashExports exports_;
};
