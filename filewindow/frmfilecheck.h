#pragma once

#include "core/hashservices.h"

#include <QByteArray>
#include <QDialog>

#include <memory>

namespace Ui {
class frmFileCheck;
}

// Checks a typed password against one user's hash of the open file, off the
// UI thread, with the check dialog's verdicts.
class frmFileCheck : public QDialog {
    Q_OBJECT

public:
    frmFileCheck(const HashExports& exports, const QByteArray& user, const QByteArray& hash,
                 QWidget* parent = nullptr);
    ~frmFileCheck() override;

    // Every way out wipes the typed password.
    void done(int result) override;

private:
    void ApplyLanguage();
    void cmdCheck_Click();
    void showVerdict(quint64 generation, const CheckOutcome& outcome);

    std::unique_ptr<Ui::frmFileCheck> ui;
    HashExports exports_;
    QByteArray user_;
    QByteArray hash_;
    quint64 generation_ = 0;
};

// The check dialog's verdict on `outcome`, one sentence a line.
QString CheckVerdictText(const CheckOutcome& outcome);
