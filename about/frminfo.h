#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class frmInfo;
}

// The about dialog: the program and its author above, the current language
// file with its flag and translator below, each with website and mail links.
// Build it afresh for every opening, so it shows the language loaded then.
class frmInfo : public QDialog {
    Q_OBJECT

public:
    explicit frmInfo(QWidget* parent = nullptr);
    ~frmInfo() override;

protected:
    // Escape leaves the dialog open: only the button and the close box end it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    void loadFlag();
    void lblWebsite_Click();
    void lblLangWebsite_Click();
    void lblMail_Click();
    void lblLangMail_Click();
    void cmdOk_Click();

    void setDesignLook();
    void openWebsite(const QString& address);
    void openMail(const QString& address);

    std::unique_ptr<Ui::frmInfo> ui;
};
