// The password-file window with a file of 100,000 users, offscreen:
// - peak memory while opening it, above what the program held before, as a
//   multiple of the file's size (target: at most 3);
// - opening it until the list is painted;
// - saving it after one changed password;
// - typing into the filter: the longest time one keystroke keeps the window
//   from taking the next key or repainting (target: under 50 ms).
#include "core/hashlibrary.h"
#include "core/passwordfile.h"
#include "core/programstate.h"
#include "filewindow/frmpasswordfile.h"
#include "filewindow/userlistmodel.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

constexpr int kUsers = 100000;

// A file as a busy server has it: mostly bcrypt, some Apache MD5, a few DES.
QByteArray makeFile() {
    static const char alphabet[] =
        "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray bytes;
    bytes.reserve(kUsers * 75);
    quint32 state = 12345;
    const auto salt = [&state](int length) {
        QByteArray text(length, '.');
        for (char& c : text) {
            state = state * 1103515245u + 12345u;
            c = alphabet[(state >> 16) % 64];
        }
        return text;
    };
    for (int i = 0; i < kUsers; ++i) {
        bytes += "user" + QByteArray::number(i).rightJustified(6, '0') + ':';
        if (i % 50 == 0)
            bytes += salt(13);
        else if (i % 10 == 0)
            bytes += "$apr1$" + salt(8) + '$' + salt(22);
        else
            bytes += "$2y$10$" + salt(53);
        bytes += '\n';
    }
    return bytes;
}

qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Makes the peak (VmHWM) what is resident now.
bool resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
    HashLibrary library{QStringLiteral(PWFORGE_PROGRAM_DIR "/libpwforge.so")};
    HashExports exports;
    std::unique_ptr<frmPasswordFile> window;

    bool prepare(benchmark::State& state) {
        AppPath = QStringLiteral(PWFORGE_PROGRAM_DIR "/");
        IniFile = dir.filePath(QStringLiteral("pwforge.ini"));
        path = dir.filePath(QStringLiteral(".htpasswd"));
        QFile file(path);
        const QByteArray bytes = makeFile();
        size = bytes.size();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size) {
            state.SkipWithError("cannot write the password file");
            return false;
        }
        file.close();
        if (library.bind(&exports) != HashLibrary::Status::Ok) {
            state.SkipWithError("cannot bind the hash library");
            return false;
        }
        window = std::make_unique<frmPasswordFile>(exports, [] { return HashChoice{}; });
        window->show();
        QCoreApplication::processEvents();
        return true;
    }
    QTableView* view() const { return window->findChild<QTableView*>(QStringLiteral("lstUsers")); }
    // Opens the file and paints the list, as the user sees it.
    bool openAndShow() {
        if (!window->openFile(path))
            return false;
        QCoreApplication::processEvents();
        view()->viewport()->repaint();
        return view()->model()->rowCount() == kUsers;
    }
};

void BM_PeakMemoryOpening(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.prepare(state))
        return;
    double ratio = 0;
    for (auto _ : state) {
        const qint64 before = statusKiB("VmRSS:");
        if (!resetPeakMemory()) {
            state.SkipWithError("cannot reset the peak memory");
            return;
        }
        if (!fixture.openAndShow()) {
            state.SkipWithError("the list was not shown");
            return;
        }
        const qint64 peak = statusKiB("VmHWM:");
        ratio = static_cast<double>(peak - before) * 1024 / static_cast<double>(fixture.size);
        state.counters["peak_above_start_MB"] = static_cast<double>(peak - before) / 1024;
    }
    state.counters["file_MB"] = static_cast<double>(fixture.size) / 1024 / 1024;
    state.counters["memory_ratio"] = ratio;
}
// First, before other runs have grown the heap.
BENCHMARK(BM_PeakMemoryOpening)->Iterations(1)->Unit(benchmark::kMillisecond);

// The file model alone (PasswordFile::read), for telling the window's share
// of the memory and time from the model's. Run it alone
// (--benchmark_filter=ModelOnly) for a clean peak.
void BM_ModelOnlyReading(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.prepare(state))
        return;
    fixture.window.reset();
    double ratio = 0;
    for (auto _ : state) {
        const qint64 before = statusKiB("VmRSS:");
        if (!resetPeakMemory()) {
            state.SkipWithError("cannot reset the peak memory");
            return;
        }
        PasswordFile file;
        if (PasswordFile::read(fixture.path, &file) != PasswordFile::Error::None ||
            file.userCount() != kUsers) {
            state.SkipWithError("not read");
            return;
        }
        // The first round is the one that grows the heap.
        ratio = std::max(ratio, static_cast<double>(statusKiB("VmHWM:") - before) * 1024 /
                                    static_cast<double>(fixture.size));
    }
    state.counters["memory_ratio"] = ratio;
}
BENCHMARK(BM_ModelOnlyReading)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenUntilShown(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.prepare(state))
        return;
    for (auto _ : state)
        if (!fixture.openAndShow())
            state.SkipWithError("the list was not shown");
}
BENCHMARK(BM_OpenUntilShown)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SaveAfterOneChange(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.prepare(state) || !fixture.openAndShow())
        return;
    auto* users = fixture.window->findChild<UserListModel*>();
    const QByteArray hash = users->lineAt(kUsers / 2).hash().toByteArray();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray changed = hash;
        changed[changed.size() - 1] = "ab"[round++ % 2];
        users->setHash(kUsers / 2, changed);
        state.ResumeTiming();
        if (!fixture.window->save())
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveAfterOneChange)->Unit(benchmark::kMillisecond)->Iterations(10);

// Types "user0420" and deletes it again, key by key: each key narrows or
// widens the list of 100,000 users, and the window repaints after each.
void BM_FilterKeystrokes(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.prepare(state) || !fixture.openAndShow())
        return;
    auto* filter = fixture.window->findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    filter->setFocus();
    const QString typed = QStringLiteral("user0420");
    double worstMs = 0;
    for (auto _ : state) {
        QList<std::pair<int, QString>> keys;
        for (const QChar c : typed)
            keys.append({0, c});
        for (qsizetype i = 0; i < typed.size(); ++i)
            keys.append({Qt::Key_Backspace, QString()});
        for (const auto& [key, text] : keys) {
            QElapsedTimer clock;
            clock.start();
            QKeyEvent press(QEvent::KeyPress, key ? key : text.front().unicode(), Qt::NoModifier,
                            text);
            QCoreApplication::sendEvent(filter, &press);
            QCoreApplication::processEvents();
            fixture.view()->viewport()->repaint();
            worstMs = std::max(worstMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        if (filter->text() != QString() || fixture.view()->model()->rowCount() != kUsers)
            state.SkipWithError("the filter did not come back to every user");
    }
    state.counters["worst_keystroke_ms"] = worstMs;
}
BENCHMARK(BM_FilterKeystrokes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
