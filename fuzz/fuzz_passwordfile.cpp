// Any bytes as a .htpasswd file: what is read and written back unchanged is
// the same bytes; every line is well formed; an edit (add, change or remove,
// chosen from the input) leaves every other line byte for byte as it was, and
// the edited file reads back as exactly the model that wrote it.
#include "core/passwordfile.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

namespace {

using Kind = PasswordFileLine::Kind;

bool sameLine(const PasswordFileLine& a, const PasswordFileLine& b) {
    return a.text() == b.text() && a.lineEnd() == b.lineEnd() && a.kind == b.kind &&
           a.user() == b.user() && a.hash() == b.hash() && a.readDifferently == b.readDifferently &&
           a.duplicate == b.duplicate;
}

void checkLines(const PasswordFile& file) {
    const QList<PasswordFileLine>& lines = file.lines();
    int users = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PasswordFileLine& line = lines[i];
        check(!line.text().contains('\n'));
        check(line.lineEnd() == "\n" || line.lineEnd() == "\r\n" ||
              (line.lineEnd().isEmpty() && i == lines.size() - 1));
        check(line.lineEnd() != "\n" || !line.text().endsWith('\r'));
        if (line.kind == Kind::User) {
            ++users;
            check(!line.user().isEmpty() && !line.user().contains(':') &&
                  !line.hash().contains(':'));
            check(
                line.text().contains(line.user().toByteArray() + ':' + line.hash().toByteArray()) ||
                line.readDifferently);
            // A duplicate has an earlier line of its user, or an earlier
            // line that is just the name (no ':'), and every such line makes one.
            bool earlier = false;
            bool named = false;
            for (qsizetype j = 0; j < i && !earlier; ++j) {
                earlier = lines[j].kind == Kind::User && lines[j].user() == line.user();
                named = named ||
                        (lines[j].kind == Kind::Other && lines[j].text().trimmed() == line.user());
            }
            check(!earlier || line.duplicate);
            check(!line.duplicate || earlier || named);
        } else {
            check(line.user().isEmpty() && line.hash().isEmpty() && !line.duplicate);
        }
    }
    check(users == file.userCount());
    check(file.userCount() + file.otherLineCount() == lines.size());
}

void checkReadsBackAsItself(const PasswordFile& file) {
    const PasswordFile reread = PasswordFile::fromBytes(file.toBytes());
    check(reread.lines().size() == file.lines().size());
    for (qsizetype i = 0; i < file.lines().size(); ++i)
        check(sameLine(reread.lines()[i], file.lines()[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    PasswordFile file = PasswordFile::fromBytes(bytes);
    check(file.toBytes() == bytes);
    check(!file.isModified());
    checkLines(file);

    const PasswordFile original = file;
    const qsizetype count = original.lines().size();
    const unsigned choice = size > 0 ? data[0] : 0;
    const int index = count > 0 ? static_cast<int>(choice % count) : 0;
    const QByteArray hash = "$2y$05$r7q/U9jgfofeduRyMqQSJOq3XBM3X7W4UpK2q.HwcBJJfF.1ad1qW";
    switch (choice % 3) {
    case 0: { // add a user; only a formerly unended last line changes besides
        check(file.addUser("fuzz user", hash));
        check(file.lines().size() == count + 1);
        for (qsizetype i = 0; i < count; ++i) {
            const PasswordFileLine& before = original.lines()[i];
            const PasswordFileLine& after = file.lines()[i];
            const QByteArray afterLine = after.text().toByteArray() + after.lineEnd().toByteArray();
            if (i == count - 1 && before.lineEnd().isEmpty())
                check(afterLine ==
                          before.text().toByteArray() + after.lineEnd().last(1).toByteArray() ||
                      afterLine == before.text().toByteArray() + after.lineEnd().toByteArray());
            else
                check(after.text() == before.text() && after.lineEnd() == before.lineEnd());
        }
        const PasswordFileLine& added = file.lines().last();
        check(added.kind == Kind::User && added.user() == "fuzz user" && added.hash() == hash);
        check(file.toBytes().endsWith("fuzz user:" + hash + added.lineEnd().toByteArray()));
        break;
    }
    case 1: { // change a user's hash: that line alone changes, its line end kept
        const bool isUser = count > 0 && original.lines()[index].kind == Kind::User;
        // Refused only where the new line would be longer than Apache reads.
        const bool fits = isUser && original.lines()[index].user().size() + 1 + hash.size() +
                                            original.lines()[index].lineEnd().size() <=
                                        8191;
        check(file.setHash(index, hash) == (isUser && fits));
        check(file.lines().size() == count);
        for (qsizetype i = 0; i < count; ++i) {
            const PasswordFileLine& before = original.lines()[i];
            const PasswordFileLine& after = file.lines()[i];
            check(after.lineEnd() == before.lineEnd());
            if (i != index || !fits)
                check(after.text() == before.text());
        }
        if (fits)
            check(file.lines()[index].text() ==
                  original.lines()[index].user().toByteArray() + ':' + hash);
        break;
    }
    default: { // remove a line: the others stay, in order
        file.removeLine(index);
        check(file.lines().size() == (count > 0 ? count - 1 : 0));
        for (qsizetype i = 0; i < file.lines().size(); ++i) {
            const PasswordFileLine& before = original.lines()[i < index ? i : i + 1];
            check(file.lines()[i].text() == before.text() &&
                  file.lines()[i].lineEnd() == before.lineEnd());
        }
        break;
    }
    }
    checkLines(file);
    checkReadsBackAsItself(file);
    return 0;
}
