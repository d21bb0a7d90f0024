#pragma once

#include "browserintegration.h"

#include <QDialog>

#include <array>
#include <memory>

class QRadioButton;

namespace Ui {
class frmOpt;
}

// The settings dialog: visual styles and the browser toolbar entry. Its state
// is read afresh at every opening; OK writes every setting and carries out
// what follows from them, Cancel and the close box write nothing.
class frmOpt : public QDialog {
    Q_OBJECT

public:
    explicit frmOpt(QWidget* parent = nullptr);
    ~frmOpt() override;

protected:
    // Neither button is the default or the cancel button: Escape does not
    // close the dialog, and Enter presses only a button that has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    void ApplyLanguage();
    void chkIEIntActive_Click();
    void tabStopOnChosenLocation();
    void cmdOk_Click();
    void cmdCancel_Click();
    void tellEntryNotWritten(BrowserEntry entry);

    void setDesignLook();

    std::unique_ptr<Ui::frmOpt> ui;
    std::array<QRadioButton*, 2> optUser{}; // 0: current user ("CU"), 1: all users ("LM")
};
