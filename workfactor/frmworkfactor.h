#pragma once

#include "core/hashmethod.h"

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QSpinBox;

namespace Ui {
class frmWorkFactor;
}

// Sets the work factors the settings file keeps (BcryptCost, YescryptCost,
// ShaRounds) and shows beside each value what one login check with it costs
// on this machine, estimated in the background from this machine's measured
// speed.
class frmWorkFactor : public QDialog {
    Q_OBJECT

public:
    explicit frmWorkFactor(QWidget* parent = nullptr);
    ~frmWorkFactor() override;

private:
    struct Row {
        QSpinBox* box;
        QLabel* time;
        HashMethod method;
        const SettingKey* key;
        int loaded; // the value shown at the start
    };

    void ApplyLanguage();
    void Load();
    void measure();
    void cmdOk_Click();

    std::unique_ptr<Ui::frmWorkFactor> ui;
    std::array<Row, 3> rows_;
    // Every change starts a new estimate; an older one that ends later is dropped.
    quint64 generation_ = 0;
};

// "240 ms", "1.5 s": the time one check costs, for the dialog's labels.
QString CheckTimeText(double seconds);
