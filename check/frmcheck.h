#pragma once

#include "core/hashlibrary.h"
#include "core/hashservices.h"
#include "core/htpasswdline.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmCheck;
}

// Checks a password against a pasted hash or .htpasswd line: whether they
// match, which method the hash uses and whether that method is weak. The
// check runs off the UI thread: the dialog stays responsive, "Cancel" (the
// check button meanwhile), an edit or closing abandons it.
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
    void startCheck();
    void abandonCheck();
    void showOutcome(const CheckOutcome& outcome, const HtpasswdLine& line);
    // The verdict's lines, the notes, then the user's line cut to its one
    // line; as much as the label holds, all of it in the tool tip.
    void showResult(const QStringList& lines, const QString& user, const QStringList& notes = {});
    QString linesFitting(const QStringList& lines) const;
    void wipePassword();

    std::unique_ptr<Ui::frmCheck> ui;
    HashExports exports_;
    // Each check, abandoned or not, has its own number; only the latest shows.
    quint64 checkGeneration_ = 0;
    bool checking_ = false;
};
