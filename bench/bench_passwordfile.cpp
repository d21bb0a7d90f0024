// A 100,000-user password file (about 7 MB): reading it from disk into the
// model, the model's memory against the file's size, one edit with the marks
// the list shows, and saving after one change (lock, read again to compare,
// whole write with fsync and rename).
#include "core/passwordfile.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <malloc.h>

namespace {

constexpr int kUsers = 100000;

QByteArray bigFile() {
    QByteArray bytes = "# users of the web shop\n";
    for (int i = 0; i < kUsers; ++i) {
        bytes += "user" + QByteArray::number(i) +
                 ":$2y$10$r7q/U9jgfofeduRyMqQSJOq3XBM3X7W4UpK2q.HwcBJJfF." +
                 QByteArray::number(i % 10000).rightJustified(4, '0') + "qW\n";
        if (i % 1000 == 0)
            bytes += "# group " + QByteArray::number(i / 1000) + "\n";
    }
    return bytes;
}

class FileOnDisk {
public:
    FileOnDisk() : bytes(bigFile()) {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    QString path() const { return folder.filePath(QStringLiteral("htpasswd")); }
    const QByteArray bytes;

private:
    QTemporaryDir folder;
};

// Reading as the window does, the marks (duplicates, lines read differently)
// included; pwforge-passwd's edit of one user leaves them out (`unmarked`).
void BM_ReadPasswordFile(benchmark::State& state) {
    const FileOnDisk file;
    const bool unmarked = state.range(0) != 0;
    for (auto _ : state) {
        PasswordFile read;
        if (PasswordFile::read(file.path(), &read) != PasswordFile::Error::None)
            state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(unmarked ? read.unmarkedLines().size() : read.lines().size());
    }
    state.SetBytesProcessed(state.iterations() * file.bytes.size());
    // Heap held by the model, as a multiple of the file's size.
    const size_t before = mallinfo2().uordblks;
    PasswordFile kept;
    PasswordFile::read(file.path(), &kept);
    state.counters["heap_per_file_byte"] =
        double(mallinfo2().uordblks - before) / double(file.bytes.size());
}
BENCHMARK(BM_ReadPasswordFile)->ArgName("unmarked")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteBackUnchanged(benchmark::State& state) {
    const PasswordFile file = PasswordFile::fromBytes(bigFile());
    for (auto _ : state)
        benchmark::DoNotOptimize(file.toBytes());
}
BENCHMARK(BM_WriteBackUnchanged)->Unit(benchmark::kMillisecond);

// One change and the list's marks (duplicates, lines read differently) anew.
void BM_ChangeOneUser(benchmark::State& state) {
    PasswordFile file = PasswordFile::fromBytes(bigFile());
    const int line = file.findUser("user50000");
    int round = 0;
    for (auto _ : state) {
        file.setHash(line,
                     "$apr1$sTtuU/cl$HgTPPL6AGTNNVOWxziIl" + QByteArray::number(round++ % 10));
        benchmark::DoNotOptimize(file.lines().size());
    }
}
BENCHMARK(BM_ChangeOneUser)->Unit(benchmark::kMillisecond);

void BM_SaveAfterOneChange(benchmark::State& state) {
    const FileOnDisk disk;
    PasswordFile file;
    PasswordFile::read(disk.path(), &file);
    const int line = file.findUser("user50000");
    int round = 0;
    for (auto _ : state) {
        file.setHash(line,
                     "$apr1$sTtuU/cl$HgTPPL6AGTNNVOWxziIl" + QByteArray::number(round++ % 10));
        if (file.save(disk.path()) != PasswordFile::Error::None)
            state.SkipWithError("cannot save");
    }
}
BENCHMARK(BM_SaveAfterOneChange)->Unit(benchmark::kMillisecond);

} // namespace
