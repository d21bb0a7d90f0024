#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class frmGenerate;
}

// Makes a strong password or passphrase from the system's random source.
// Accepted, password() holds it; the caller shows and hashes it.
class frmGenerate : public QDialog {
    Q_OBJECT

public:
    explicit frmGenerate(QWidget* parent = nullptr);
    ~frmGenerate() override;

    QString password() const { return password_; }

private:
    void ApplyLanguage();
    void kindChanged();
    void cmdGenerate_Click();

    std::unique_ptr<Ui::frmGenerate> ui;
    QString password_;
    // Each kind's count, kept while the other kind is shown; index 1 for words.
    int counts_[2];
    int shownKind_ = -1;
};
