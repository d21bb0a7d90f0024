#pragma once

#include "core/hashlibrary.h"
#include "core/hashservices.h"
#include "core/hashmethod.h"
#include "core/inputnotes.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class StrengthMeter;

namespace Ui {
class frmMain;
}
class frmPasswordFile;

// The password window: type a password and an optional salt, get the hash.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

public slots:
    // The password, the salt or the hash method changed: the hash on screen
    // no longer belongs to them, so it goes.
    void InputChanged();

protected:
    // The window sees every key first: Enter hashes and Escape leaves, from
    // any control, and the key still reaches the control.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every way out ends here, so the hide-password state is always saved.
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();
    void cmdEncrypt_Click();
    void cmdExit_Click();
    void chkHidePwd_Click();
    void mnuFileExit_Click();
    void mnuFileOpen_Click();
    void mnuFileNew_Click();
    frmPasswordFile* passwordFileWindow();
    void mnuExtrasSettings_Click();
    void mnuHelpInfo_Click();
    void mnuExtrasCheck_Click();

    // The language menu and the window's texts (frmmainlanguage.cpp).
    void BuildLanguageMenu();
    void ApplyLanguage();
    void mnuLng_Click(int Index);

    // The hash method menu and the hashes made off the UI thread (frmmainmethod.cpp).
    void BuildMethodMenu();
    void ApplyMethodTexts();
    void mnuMethod_Click(int Index);
    void encryptWithMethod();
    void showMethodResult(quint64 generation, const HashOutcome& outcome, const InputNotes& notes,
                          int workFactor);
    void showTooCostly(const CostEstimate& cost, int workFactor);
    void showNotes(const InputNotes& notes, HashMethod method);
    bool bindHashExports();

    // The items that help choose a password and a work factor (frmmaintools.cpp).
    void BuildToolItems();
    void ApplyToolTexts();
    void mnuExtrasGenerate_Click();
    void mnuMethodWork_Click();
    void updateMeter();

    void setDesignLook();
    void watchKeysOfAllControls();
    void endForMissingHashLibrary(HashLibrary::Status status);

    std::unique_ptr<Ui::frmMain> ui;
    std::unique_ptr<HashLibrary> hashLibrary;
    QList<QAction*> mnuLng; // the language items, indexed like LangFiles

    QList<QAction*> mnuMethod; // indexed by HashMethod
    HashMethod method = HashMethod::DES;
    HashExports hashExports;  // bound at the first use of a method other than DES
    // Every change of password or method makes a new generation; a hash that
    // comes back from an older one is dropped. hashRunning: a hash of the
    // input on screen is being made (a second Enter adds nothing).
    quint64 hashGeneration = 0;
    bool hashRunning = false;
    QAction* mnuExtrasGenerate = nullptr;
    QAction* mnuMethodWork = nullptr;
    StrengthMeter* meter = nullptr;
    int meterWorkFactor = -1; // read from the settings at a change of method; -1: read again
    HashMethod meterMethod = HashMethod::DES;
    InputNotes shownNotes; // what lblNote says, kept for a change of language
    HashMethod shownNotesMethod = HashMethod::DES;
    // Made at its first use, so the program starts as light as before.
    frmPasswordFile* fileWindow = nullptr;
};
