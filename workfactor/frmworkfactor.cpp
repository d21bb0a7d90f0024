#include "frmworkfactor.h"

#include "ui_frmWorkFactor.h"

#include "core/hashjob.h"
#include "core/hashservices.h"
#include "core/language.h"
#include "core/settingsfile.h"
#include "ui/applyfonts.h"
#include "ui/designfont.h"
#include "ui/windowplacement.h"

#include <algorithm>
#include <cmath>

namespace {

QString text(const char* key, const char* german) {
    return GetText(QString::fromLatin1(key), QString::fromUtf8(german));
}

} // namespace

QString CheckTimeText(double seconds) {
    if (seconds < 0.0005)
        return QStringLiteral("< 1 ms");
    if (seconds < 0.9995)
        return QStringLiteral("%1 ms").arg(std::lround(seconds * 1000));
    if (seconds < 9.95)
        return QStringLiteral("%1 s").arg(seconds, 0, 'f', 1);
    return QStringLiteral("%1 s").arg(std::llround(seconds));
}

frmWorkFactor::frmWorkFactor(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmWorkFactor>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setFont(DesignFont());
    rows_ = {{{ui->spnBcrypt, ui->lblBcryptTime, HashMethod::Bcrypt, &SettingKeys::BcryptCost, 0},
              {ui->spnYescrypt, ui->lblYescryptTime, HashMethod::Yescrypt,
               &SettingKeys::YescryptCost, 0},
              {ui->spnShaRounds, ui->lblShaRoundsTime, HashMethod::SHA256, &SettingKeys::ShaRounds,
               0}}};
    ui->spnShaRounds->setSingleStep(1000);
    connect(ui->cmdOk, &QPushButton::clicked, this, &frmWorkFactor::cmdOk_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmWorkFactor::reject);
    ui->cmdOk->setDefault(true);
    ApplyLanguage();
    Load();
    for (const Row& row : rows_)
        connect(row.box, &QSpinBox::valueChanged, this, &frmWorkFactor::measure);
    measure();
    CentreOnScreen(this);
}

frmWorkFactor::~frmWorkFactor() = default;

void frmWorkFactor::ApplyLanguage() {
    ApplyFonts(this);
    setWindowTitle(text("Work|Title", "Arbeitsaufwand"));
    ui->lblIntro->setText(
        text("Work|lblIntro", "Rechts: was eine Anmeldung auf diesem Rechner an Rechenzeit kostet."));
    ui->lblBcrypt->setText(text("Work|lblBcrypt", "&bcrypt-Kosten:"));
    ui->lblYescrypt->setText(text("Work|lblYescrypt", "&yescrypt-Kosten:"));
    ui->lblShaRounds->setText(text("Work|lblShaRounds", "&SHA-crypt-Runden:"));
    ui->cmdOk->setText(text("Public|cmdOk", "Ok"));
    ui->cmdCancel->setText(text("Public|cmdCancel", "Abbrechen"));
}

// The ranges and defaults are the method table's, the values the ones a hash
// would use now: a missing or odd setting shows the default, one out of range
// its nearest end.
void frmWorkFactor::Load() {
    for (Row& row : rows_) {
        const WorkFactorRange& range = FormOf(row.method).workFactor;
        row.box->setRange(range.minimum, range.maximum);
        const int stored = WorkFactorSetting(row.method);
        row.loaded = stored == 0 ? range.byDefault : std::clamp(stored, range.minimum, range.maximum);
        row.box->setValue(row.loaded);
    }
}

// The first estimate measures this machine's speed (a few milliseconds per
// method); later ones only scale it. Both stay off the UI thread.
void frmWorkFactor::measure() {
    const quint64 generation = ++generation_;
    std::array<std::pair<int, int>, 3> asked;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        asked[i] = {static_cast<int>(rows_[i].method), rows_[i].box->value()};
        if (rows_[i].time->text().isEmpty())
            rows_[i].time->setText(text("Work|msgMeasuring", "wird gemessen..."));
    }
    // A dialog closed meanwhile simply never hears of the result.
    RunHashJob(
        this,
        [asked] {
            std::array<double, 3> seconds{};
            for (std::size_t i = 0; i < asked.size(); ++i)
                seconds[i] = EstimateHashCost(asked[i].first, asked[i].second).seconds;
            return seconds;
        },
        [this, generation](const std::array<double, 3>& seconds) {
            if (generation != generation_)
                return;
            for (std::size_t i = 0; i < rows_.size(); ++i)
                rows_[i].time->setText(CheckTimeText(seconds[i]));
        });
}

// Only what the user changed is written: an untouched empty key keeps
// following the program's default.
void frmWorkFactor::cmdOk_Click() {
    for (const Row& row : rows_)
        if (row.box->value() != row.loaded)
            WriteSetting(*row.key, QString::number(row.box->value()));
    accept();
}
