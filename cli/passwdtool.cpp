/*
 * Carries out one parsed command line and returns its exit status. PasswdTool::run dispatches on
 * the action. The writing actions check the file name, the user name, the hash library and work
 * factor, the file and then the password, in htpasswd's order. They then make the hash and change
 * the file through PasswordFile::update, which is tried again while another process holds the
 * lock. Verify and List read the file once and never write it. Reports go to standard error
 * through say and complain; records and listings go to standard output.
 */
#include "passwdtool.h"

#include "displaytext.h"
#include "exitstatus.h"
#include "passwordinput.h"
#include "userlines.h"
#include "userlisting.h"

#include "core/hashlibrary.h"
#include "core/hashservices.h"
#include "core/passwordfile.h"
#include "core/productinfo.h"
#include "platform/filenamebytes.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Action = CommandLine::Action;
using Source = CommandLine::PasswordSource;

// Each write is flushed at once, so every message or record leaves before the next step, and
// standard output and standard error come out in the order they were written.
void writeBytes(FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void writeOut(FILE* stream, const QString& text) {
    writeBytes(stream, text.toUtf8());
}

// A report for standard error, without the program's name: htpasswd's
// "Adding password for user u" and the like.
void say(const QString& text) {
    writeOut(stderr, text + QLatin1Char('\n'));
}

void complain(const QString& text) {
    say(QStringLiteral("pwforge-passwd: ") + text);
}

// explicit_bzero is used because, unlike a plain memset of a buffer about to be cleared, the
// compiler may not drop it.
void wipe(QByteArray& bytes) {
    explicit_bzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

// DES, Apache MD5 and {SHA} have no work factor, so -C/-r are ignored for them.
bool hasWorkFactor(int method) {
    return method == PWFORGE_BCRYPT || method == PWFORGE_SHA256 || method == PWFORGE_SHA512 ||
           method == PWFORGE_YESCRYPT;
}

// Any method not listed, PWFORGE_SHA1 among them, is named {SHA}.
QString methodName(int method) {
    switch (method) {
    case PWFORGE_DES:
        return QStringLiteral("DES");
    case PWFORGE_APR1:
        return QStringLiteral("Apache MD5");
    case PWFORGE_BCRYPT:
        return QStringLiteral("bcrypt");
    case PWFORGE_SHA256:
        return QStringLiteral("SHA-256-crypt");
    case PWFORGE_SHA512:
        return QStringLiteral("SHA-512-crypt");
    case PWFORGE_YESCRYPT:
        return QStringLiteral("yescrypt");
    default:
        return QStringLiteral("{SHA}");
    }
}

// Example: "SHA-512-crypt rounds" or "bcrypt cost", the phrase used in the out-of-range and
// too-costly messages.
QString workFactorName(int method) {
    return method == PWFORGE_SHA256 || method == PWFORGE_SHA512
               ? QStringLiteral("%1 rounds").arg(methodName(method))
               : QStringLiteral("%1 cost").arg(methodName(method));
}

// Picks the unit that keeps the number small. 90 gives "90 seconds", 150 gives "3 minutes" (qRound
// rounds 2.5 up), 10800 gives "3 hours" and 259200 gives "3 days". qRound64 keeps a huge estimate
// from overflowing an int.
QString durationText(double seconds) {
    if (seconds < 120)
        return QStringLiteral("%1 seconds").arg(qRound(seconds));
    if (seconds < 2 * 3600)
        return QStringLiteral("%1 minutes").arg(qRound(seconds / 60));
    if (seconds < 2 * 86400)
        return QStringLiteral("%1 hours").arg(qRound(seconds / 3600));
    return QStringLiteral("%1 days").arg(qRound64(seconds / 86400));
}

// What a hash would cost: its time, and its memory too where that is over the limit.
QString costText(const CostEstimate& cost) {
    if (cost.bytes <= kCostLimitBytes)
        return durationText(cost.seconds);
    // The integer division rounds down, so 1.5 GiB shows as 1536 MiB.
    return QStringLiteral("%1 and %2 MiB of memory")
        .arg(durationText(cost.seconds))
        .arg(cost.bytes / (1024 * 1024));
}

// {SHA}: the library checks it but makes none (it is weak and unsalted);
// htpasswd -s makes it, so scripts that ask for it still get it.
QByteArray shaOneHash(QByteArray& password) {
    // The password is wiped from this copy as soon as SHA-1 has read it. The result is "{SHA}"
    // plus the base64 of the 20-byte digest, with no salt, so equal passwords give equal hashes.
    QCryptographicHash sha(QCryptographicHash::Sha1);
    sha.addData(password);
    wipe(password);
    return QByteArrayLiteral("{SHA}") + sha.result().toBase64();
}

// One tool per run. Its fields carry the bound library, the settled work factor and the made hash
// from one step to the next.
class PasswdTool {
public:
    // path_ is the file name as Qt text for the file model. fileName_ and userName_ are the same
    // bytes made printable for messages.
    PasswdTool(const CommandLine& line, const QString& libraryPath)
        : line_(line), library_(libraryPath), path_(DecodeFileNameBytes(line.file)),
          fileName_(DisplayText(line.file)), userName_(DisplayText(line.user)) {}

    // Help and Version need no file, user or library.
    int run() {
        switch (line_.action) {
        case Action::Help:
            writeOut(stdout, HelpText());
            return ExitDone;
        case Action::Version:
            writeOut(stdout, QStringLiteral("pwforge-passwd %1\n").arg(ProductInfo::versionText()));
            return ExitDone;
        case Action::List:
        case Action::Audit:
            return list();
        case Action::Print:
            return print();
        case Action::Delete:
            return remove();
        case Action::Verify:
            return verify();
        case Action::Update:
        case Action::Create:
            return update();
        }
        // Reached only by an action value outside the enum.
        return ExitBadCommandLine;
    }

private:
    // Binds only once. Verify and list bind only after the file has passed its checks, so a bad
    // file is reported even when the library is missing.
    bool bindLibrary() {
        if (bound_)
            return true;
        if (library_.bind(&exports_) != HashLibrary::Status::Ok) {
            complain(QStringLiteral("cannot load the hash library %1").arg(library_.path()));
            return false;
        }
        bound_ = true;
        return true;
    }

    // The user name is checked before anything else is asked. A name that is too long gives status
    // 5; every other problem gives 6.
    int checkUser() const {
        switch (CheckUserName(line_.user)) {
        case UserNameProblem::None:
            return ExitDone;
        case UserNameProblem::Empty:
            complain(QStringLiteral("the user name is empty"));
            return ExitBadUserName;
        case UserNameProblem::Colon:
            complain(QStringLiteral("username contains illegal character ':'"));
            return ExitBadUserName;
        case UserNameProblem::ControlCharacter:
            complain(QStringLiteral("username contains a control character: %1").arg(userName_));
            return ExitBadUserName;
        case UserNameProblem::TooLong:
            complain(QStringLiteral("username too long (> %1)").arg(kMaxUserNameBytes));
            return ExitTooLong;
        case UserNameProblem::BadStart:
            complain(QStringLiteral("username starts with white space or '#': the server "
                                    "would read another name or a comment"));
            return ExitBadUserName;
        }
        return ExitBadUserName;
    }

    // The work factor the hash is made with: -C/-r moved into the method's
    // range (as the window does) and refused when one hash would cost more
    // than the limits allow. Never a value the library would fail on.
    int settleWorkFactor() {
        int requested = line_.workFactor;
        // A -C/-r given for a method without a work factor only warns, and the method's default
        // path follows.
        if (requested != 0 && !hasWorkFactor(line_.method)) {
            say(QStringLiteral("Warning: Ignoring -C/-r argument for this algorithm."));
            requested = 0;
        }
        if (!hasWorkFactor(line_.method))
            return ExitDone;
        // Asking with 0 gives the method's default, and a requested value comes back moved into
        // the method's range. The range quoted in the warning is found the same way, by asking for
        // 1 and for INT_MAX.
        workFactor_ = exports_.workFactor(line_.method, requested);
        if (requested != 0 && workFactor_ != requested) {
            say(QStringLiteral("Warning: %1 %2 is out of range (%3 to %4); using %5.")
                    .arg(workFactorName(line_.method))
                    .arg(requested)
                    .arg(exports_.workFactor(line_.method, 1))
                    .arg(exports_.workFactor(line_.method, std::numeric_limits<int>::max()))
                    .arg(workFactor_));
        }
        // Even an in-range value may be refused here. The cost of one hash is estimated for this
        // machine and must stay within the time and memory limits, and this is checked before any
        // password is asked for.
        const CostEstimate cost = EstimateHashCost(line_.method, workFactor_);
        if (!cost.acceptable()) {
            complain(QStringLiteral("%1 %2 would take about %3 for each hash on this "
                                    "machine; the limits are 1 minute and 1 GiB")
                         .arg(workFactorName(line_.method))
                         .arg(workFactor_)
                         .arg(costText(cost)));
            return ExitBadCommandLine;
        }
        return ExitDone;
    }

    // The file must be there (or, with `mayCreate`, its folder writable), a
    // regular file, and readable (and writable with `forWriting`), before
    // a password is asked for, as in htpasswd.
    int checkFile(bool mayCreate, bool forWriting) const {
        // stat follows symbolic links, so a link to a password file is judged by its target.
        struct stat status {};
        if (stat(line_.file.constData(), &status) != 0) {
            const int error = errno;
            // Only a missing file may be created. Any other stat error, such as no permission or a
            // loop of links, is reported even with -c.
            if (error == ENOENT && mayCreate)
                return checkFolderForNewFile();
            const bool listing = line_.action == Action::List || line_.action == Action::Audit;
            // For update without -c, delete and verify, a missing file gets the hint to use -c.
            // For -l and --audit it is reported as an ordinary open error.
            if (error == ENOENT && !listing) {
                complain(
                    QStringLiteral("cannot modify file %1; use '-c' to create it").arg(fileName_));
                return ExitFileProblem;
            }
            complain(QStringLiteral("cannot open file %1: %2")
                         .arg(fileName_, QString::fromLocal8Bit(std::strerror(error))));
            return ExitFileProblem;
        }
        if (!S_ISREG(status.st_mode)) {
            const QString what = S_ISDIR(status.st_mode)    ? QStringLiteral("a folder")
                                 : S_ISFIFO(status.st_mode) ? QStringLiteral("a FIFO")
                                 : S_ISSOCK(status.st_mode) ? QStringLiteral("a socket")
                                                            : QStringLiteral("a device");
            complain(QStringLiteral("%1 is %2, not a password file").arg(fileName_, what));
            return ExitFileProblem;
        }
        // Write access is asked only by the actions that change the file. access() tests with the
        // real user and group IDs.
        const int mode = forWriting ? (R_OK | W_OK) : R_OK;
        if (access(line_.file.constData(), mode) != 0) {
            const int error = errno;
            complain(QStringLiteral("cannot open file %1 for %2: %3")
                         .arg(fileName_,
                              forWriting ? QStringLiteral("read/write access")
                                         : QStringLiteral("read access"),
                              QString::fromLocal8Bit(std::strerror(error))));
            return ExitFileProblem;
        }
        return ExitDone;
    }

    int checkFolderForNewFile() const {
        // The new file's folder must exist, be a directory and allow a new entry (write and
        // search). A path that is not a folder is given ENOTDIR so that strerror can word it.
        const QByteArray folder = EncodeFileNameBytes(QFileInfo(path_).absolutePath());
        struct stat status {};
        int error = 0;
        if (stat(folder.constData(), &status) != 0)
            error = errno;
        else if (!S_ISDIR(status.st_mode))
            error = ENOTDIR;
        else if (access(folder.constData(), W_OK | X_OK) != 0)
            error = errno;
        if (error == 0)
            return ExitDone;
        complain(QStringLiteral("cannot create file %1: %2")
                     .arg(fileName_, QString::fromLocal8Bit(std::strerror(error))));
        return ExitFileProblem;
    }

    // `twice` asks for a typed password a second time; -b and -i give it once either way. Only the
    // -b password's length is checked here, because the other sources return their kind along with
    // the password.
    int obtainPassword(bool twice, QByteArray* password) {
        PasswordInput input;
        switch (line_.passwordSource) {
        case Source::Argument:
            input.password = line_.password;
            input.kind = input.password.size() > kMaxPasswordBytes ? PasswordInput::Kind::TooLong
                                                                   : PasswordInput::Kind::Ok;
            break;
        case Source::Stdin:
            input = ReadPasswordFromStdin();
            break;
        case Source::Prompt:
            input = twice ? AskPassword("New password: ", "Re-type new password: ")
                          : AskPassword("Enter password: ", nullptr);
            break;
        }
        switch (input.kind) {
        case PasswordInput::Kind::Ok:
            // Servers, crypt and htpasswd read a password as a C string.
            if (const qsizetype nul = input.password.indexOf('\0'); nul >= 0) {
                say(QStringLiteral("Warning: the password holds a NUL byte; only the part "
                                   "before it counts."));
                *password = input.password.left(nul);
            } else {
                *password = input.password;
            }
            wipe(input.password);
            return ExitDone;
        case PasswordInput::Kind::Mismatch:
            complain(QStringLiteral("password verification error"));
            return ExitNotVerified;
        case PasswordInput::Kind::TooLong:
            complain(QStringLiteral("password too long (> %1 bytes)").arg(kMaxPasswordBytes));
            return ExitTooLong;
        // Interrupted, like any kind not handled above, ends with status 4.
        case PasswordInput::Kind::Interrupted:
            break;
        }
        complain(QStringLiteral("no password was given: the input ended"));
        return ExitInterrupted;
    }

    // A significant count of 0 gives no warning. {SHA} skips the library and its count entirely.
    int makeHash(QByteArray password) {
        // As htpasswd, a longer password is taken, but the user should know
        // that only its start counts.
        const int significant =
            line_.method == PWFORGE_SHA1 ? 0 : exports_.significantBytes(line_.method);
        if (significant > 0 && password.size() > significant)
            say(QStringLiteral("Warning: %1 reads only the first %2 bytes of a password; the "
                               "rest does not count.")
                    .arg(methodName(line_.method))
                    .arg(significant));
        if (line_.method == PWFORGE_SHA1) {
            hash_ = shaOneHash(password);
            return ExitDone;
        }
        // The library may still refuse: a password longer than the method reads at all, or a cost
        // it finds too high.
        const HashOutcome outcome = MakeHash(exports_, password, line_.method, workFactor_);
        wipe(password);
        switch (outcome.kind) {
        case HashOutcome::Kind::Ok:
            hash_ = outcome.hash;
            return ExitDone;
        case HashOutcome::Kind::PasswordTooLong:
            complain(QStringLiteral("password too long: %1 reads at most %2 bytes of it, and "
                                    "the rest would not count")
                         .arg(methodName(line_.method))
                         .arg(outcome.limitBytes));
            return ExitTooLong;
        case HashOutcome::Kind::TooCostly:
            complain(QStringLiteral("%1 %2 would take too long on this machine")
                         .arg(workFactorName(line_.method))
                         .arg(workFactor_));
            return ExitBadCommandLine;
        case HashOutcome::Kind::Failed:
            break;
        }
        // Failed, and any kind not handled above, end with status 1.
        complain(QStringLiteral("the %1 hash could not be made").arg(methodName(line_.method)));
        return ExitFileProblem;
    }

    // Everything up to the hash, in htpasswd's order: the user name, the
    // command line's work factor, the file, then the password.
    int prepareHash(bool mayCreate, bool toFile) {
        // Each step returns ExitDone to go on, and the first other status becomes the run's exit
        // status.
        if (const int status = checkUser(); status != ExitDone)
            return status;
        if (!bindLibrary())
            return ExitFileProblem;
        if (const int status = settleWorkFactor(); status != ExitDone)
            return status;
        // -n has no file, so the file checks are skipped, leaving only the user, the work factor
        // and the password to check.
        if (toFile)
            if (const int status = checkFile(mayCreate, true); status != ExitDone)
                return status;
        QByteArray password;
        // A new password is confirmed when it is typed at a prompt.
        if (const int status = obtainPassword(true, &password); status != ExitDone)
            return status;
        return makeHash(password);
    }

    int print() {
        if (const int status = prepareHash(false, false); status != ExitDone)
            return status;
        // htpasswd -n ends the record with an empty line; scripts that cut
        // the first line or append the output see the same.
        writeBytes(stdout, line_.user + ':' + hash_ + "\n\n");
        return ExitDone;
    }

    // htpasswd's "not a valid password file", for the first line without ':'.
    int invalidFile(int lineIndex) const {
        complain(QStringLiteral("The file %1 does not appear to be a valid htpasswd file "
                                "(line %2 has no ':').")
                     .arg(fileName_)
                     .arg(lineIndex + 1));
        return ExitNotPasswordFile;
    }

    int fileError(PasswordFile::Error error) const {
        // Every file error maps to status 1, except NUL bytes, which mean the file is not a
        // password file (7).
        switch (error) {
        case PasswordFile::Error::None:
            return ExitDone;
        case PasswordFile::Error::Missing:
            complain(QStringLiteral("cannot modify file %1; use '-c' to create it").arg(fileName_));
            return ExitFileProblem;
        case PasswordFile::Error::NotRegular:
            complain(QStringLiteral("%1 is not a regular file").arg(fileName_));
            return ExitFileProblem;
        case PasswordFile::Error::NoRights:
            complain(QStringLiteral("no rights to read or write %1").arg(fileName_));
            return ExitFileProblem;
        case PasswordFile::Error::Binary:
            complain(QStringLiteral("The file %1 holds NUL bytes: it is not a password file; "
                                    "nothing was changed.")
                         .arg(fileName_));
            return ExitNotPasswordFile;
        case PasswordFile::Error::TooLarge:
            complain(QStringLiteral("%1 is too large to be a password file").arg(fileName_));
            return ExitFileProblem;
        case PasswordFile::Error::ChangedOnDisk:
            complain(QStringLiteral("%1 changed while it was written; it was left as the other "
                                    "program wrote it")
                         .arg(fileName_));
            return ExitFileProblem;
        case PasswordFile::Error::Locked:
            complain(QStringLiteral("another program kept %1 locked; it was not changed")
                         .arg(fileName_));
            return ExitFileProblem;
        case PasswordFile::Error::NoRoom:
            complain(QStringLiteral("the disk is full (or a file size limit was reached); %1 "
                                    "was not changed")
                         .arg(fileName_));
            return ExitFileProblem;
        case PasswordFile::Error::Failed:
            break;
        }
        complain(QStringLiteral("cannot write %1; it was not changed").arg(fileName_));
        return ExitFileProblem;
    }

    // Read, edit and write under the file's lock. A lock held by another
    // pwforge-passwd (or the window) is waited for: runs started together
    // by a script all get their turn.
    int updateFile(bool mayCreate, const std::function<bool(PasswordFile&)>& edit) {
        using namespace std::chrono;
        // The 30 seconds count from the first attempt. Each Locked result waits 20 ms and then
        // repeats the whole read, edit and write, so the edit may run more than once and must set
        // everything it reports anew each time.
        const auto giveUp = steady_clock::now() + seconds(30);
        PasswordFile::Error error = PasswordFile::Error::None;
        for (;;) {
            // Reset before each try, so a status set by the edit always belongs to the last try.
            editStatus_ = ExitDone;
            error = PasswordFile::update(path_, mayCreate, edit);
            if (error != PasswordFile::Error::Locked || steady_clock::now() > giveUp)
                break;
            std::this_thread::sleep_for(milliseconds(20));
        }
        // A status the edit set, such as for an invalid line or a record that is too long, wins
        // over the file error the update then returns.
        if (editStatus_ != ExitDone)
            return editStatus_;
        return fileError(error);
    }

    // Every line of the user gets the new hash, as htpasswd does it, so no
    // older line of the user is left to take effect. A line of the user that
    // the file model cannot rewrite (a digest line "user:realm:md5") goes,
    // and the user is added at the end when no line of theirs is left.
    bool setUserHash(PasswordFile& file, bool* added) {
        // Going from the last line down keeps the indices still to be visited valid when a line is
        // removed.
        const QList<int> lines = LinesOfUser(file, line_.user);
        int kept = 0;
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (file.unmarkedLines()[lines[i]].kind != PasswordFileLine::Kind::User) {
                file.removeLine(lines[i]);
                continue;
            }
            // setHash fails when the record would be too long, and update reports that with status
            // 5.
            if (!file.setHash(lines[i], hash_))
                return false;
            ++kept;
        }
        *added = lines.isEmpty();
        return kept > 0 || file.addUser(line_.user, hash_);
    }

    // The file model's lock and whole-file write go through Qt's file
    // names, which cannot hold a byte that is not UTF-8: such a name would be
    // written under another name. Reading works, writing is refused.
    int checkWritableName() const {
        if (!HasEscapedBytes(path_))
            return ExitDone;
        complain(QStringLiteral("cannot write %1: its name is not valid UTF-8; it was not "
                                "changed")
                     .arg(fileName_));
        return ExitFileProblem;
    }

    int update() {
        // -c is the only way to make a missing file: mayCreate follows it both in the file checks
        // and in the update.
        const bool create = line_.action == Action::Create;
        if (const int status = checkWritableName(); status != ExitDone)
            return status;
        if (const int status = prepareHash(create, true); status != ExitDone)
            return status;
        bool added = false;
        const int status = updateFile(create, [&](PasswordFile& file) {
            // -c keeps no old line: the file is emptied from its end before the user is written,
            // so it ends up holding this user alone.
            if (create) {
                while (!file.unmarkedLines().isEmpty())
                    file.removeLine(int(file.unmarkedLines().size()) - 1);
            } else if (const int invalid = FirstInvalidLine(file); invalid >= 0) {
                editStatus_ = invalidFile(invalid);
                return false;
            }
            if (!setUserHash(file, &added)) {
                complain(QStringLiteral("the record for user %1 would be too long for the "
                                        "server to read")
                             .arg(userName_));
                editStatus_ = ExitTooLong;
                return false;
            }
            return true;
        });
        // Printed only after a successful write, so "Adding" or "Updating" describes what the file
        // now holds.
        if (status == ExitDone)
            say(QStringLiteral("%1 password for user %2")
                    .arg(added ? QStringLiteral("Adding") : QStringLiteral("Updating"), userName_));
        return status;
    }

    int remove() {
        if (const int status = checkWritableName(); status != ExitDone)
            return status;
        // Deleting needs no password and no library: a valid user name and a writable file are
        // enough.
        if (const int status = checkUser(); status != ExitDone)
            return status;
        if (const int status = checkFile(false, true); status != ExitDone)
            return status;
        bool found = false;
        const int status = updateFile(false, [&](PasswordFile& file) {
            if (const int invalid = FirstInvalidLine(file); invalid >= 0) {
                editStatus_ = invalidFile(invalid);
                return false;
            }
            // Every line of the user goes: the next one would take effect.
            const QList<int> lines = LinesOfUser(file, line_.user);
            for (qsizetype i = lines.size() - 1; i >= 0; --i)
                file.removeLine(lines[i]);
            found = !lines.isEmpty();
            // found is also the edit's result, so a user that is not found makes the edit return
            // false. The run still ends with status 0 and "User ... not found" when the update
            // reports no error.
            return found;
        });
        if (status != ExitDone)
            return status;
        say(found ? QStringLiteral("Deleting password for user %1").arg(userName_)
                  : QStringLiteral("User %1 not found").arg(userName_));
        return ExitDone;
    }

    int readFile(PasswordFile* file) const { return fileError(PasswordFile::read(path_, file)); }

    int verify() {
        if (const int status = checkUser(); status != ExitDone)
            return status;
        if (const int status = checkFile(false, false); status != ExitDone)
            return status;
        PasswordFile file;
        if (const int status = readFile(&file); status != ExitDone)
            return status;
        const QList<int> lines = LinesOfUser(file, line_.user);
        // As htpasswd: a line without ':' before the user's line ends the
        // check; one after it only once the password was found right.
        const int invalid = FirstInvalidLine(file, lines.isEmpty() ? -1 : lines.first());
        if (invalid >= 0)
            return invalidFile(invalid);
        // An unknown user exits with 6 before any password is asked for.
        if (lines.isEmpty()) {
            say(QStringLiteral("User %1 not found").arg(userName_));
            return ExitBadUserName;
        }
        // Only the user's first line is checked. An empty hash field gives status 7, not a failed
        // check.
        const QByteArray hash = LineHash(file.unmarkedLines()[lines.first()]).toByteArray();
        if (hash.isEmpty()) {
            complain(QStringLiteral("Empty hash for user %1").arg(userName_));
            return ExitNotPasswordFile;
        }
        // The library is bound only once the user and the file have passed their checks.
        if (!bindLibrary())
            return ExitFileProblem;
        QByteArray password;
        if (const int status = obtainPassword(false, &password); status != ExitDone)
            return status;
        const CheckOutcome outcome = CheckPassword(exports_, password, hash);
        wipe(password);
        // A malformed hash, an unknown method and a cost beyond the limits all end with 3, as a
        // wrong password does; only a password that is too long gives 5.
        switch (outcome.kind) {
        case CheckOutcome::Kind::Match:
            if (const int invalid = FirstInvalidLine(file); invalid >= 0)
                return invalidFile(invalid);
            say(QStringLiteral("Password for user %1 correct.").arg(userName_));
            return ExitDone;
        case CheckOutcome::Kind::NoMatch:
            say(QStringLiteral("password verification failed"));
            return ExitNotVerified;
        case CheckOutcome::Kind::Malformed:
            complain(QStringLiteral("the hash of user %1 is malformed; it matches no password")
                         .arg(userName_));
            return ExitNotVerified;
        case CheckOutcome::Kind::UnknownMethod:
            complain(QStringLiteral("the hash of user %1 is of an unknown method").arg(userName_));
            return ExitNotVerified;
        case CheckOutcome::Kind::PasswordTooLong:
            complain(QStringLiteral("password too long: the method reads at most %1 bytes")
                         .arg(outcome.limitBytes));
            return ExitTooLong;
        case CheckOutcome::Kind::TooCostly:
            complain(QStringLiteral("checking the hash of user %1 would take about %2; it was "
                                    "not checked (the limits are 1 minute and 1 GiB)")
                         .arg(userName_, costText(outcome.cost)));
            return ExitNotVerified;
        }
        return ExitNotVerified;
    }

    int list() {
        // Listing needs read access only. The library is bound after the file is read, since
        // ListUsers takes its exports.
        if (const int status = checkFile(false, false); status != ExitDone)
            return status;
        PasswordFile file;
        if (const int status = readFile(&file); status != ExitDone)
            return status;
        if (!bindLibrary())
            return ExitFileProblem;
        const bool audit = line_.action == Action::Audit;
        const UserListing listing = ListUsers(exports_, file, audit);
        writeOut(stdout, listing.text);
        // --audit exits with 1 when any user is flagged; -l always exits with 0 once the listing
        // is written.
        return audit && listing.flagged > 0 ? ExitFileProblem : ExitDone;
    }

    // A reference to the caller's CommandLine, which RunPasswdTool keeps alive for the whole run.
    const CommandLine& line_;
    HashLibrary library_;
    HashExports exports_;
    bool bound_ = false;
    const QString path_;
    const QString fileName_;
    const QString userName_;
    // Stays 0 for methods without a work factor.
    int workFactor_ = 0;
    // Set by makeHash; read by print and setUserHash.
    QByteArray hash_;
    // The edit callbacks return only a bool, so the exact exit status of a refusal is passed out
    // through this field.
    int editStatus_ = ExitDone;
};

} // namespace

int RunPasswdTool(const CommandLine& commandLine, const QString& libraryPath) {
    return PasswdTool(commandLine, libraryPath).run();
}
