#include "passwordinput.h"

#include "exitstatus.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios savedTerminal;

// Ends the program from a signal that arrived while the echo was off: the
// terminal gets its echo back first, or the shell the user returns to would
// show nothing they type. Only async-signal-safe calls.
void restoreTerminalAndEnd(int) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    const char newline = '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, &newline, 1);
    _exit(ExitInterrupted);
}

// The terminal's echo is off for the life of this object. Enter still moves
// to the next line (ECHONL). Ctrl-Z is ignored meanwhile: a stopped program
// would leave the shell without echo.
class HiddenTyping {
public:
    HiddenTyping() {
        if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
            return;
        struct sigaction action {};
        action.sa_handler = restoreTerminalAndEnd;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kEndSignals.size(); ++i)
            sigaction(kEndSignals[i], &action, &savedActions_[i]);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGTSTP, &ignore, &savedStop_);
        termios hidden = savedTerminal;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        hidden.c_lflag |= ECHONL;
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0;
    }
    ~HiddenTyping() {
        if (active_)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        for (std::size_t i = 0; i < kEndSignals.size(); ++i)
            sigaction(kEndSignals[i], &savedActions_[i], nullptr);
        sigaction(SIGTSTP, &savedStop_, nullptr);
    }
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

private:
    static constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    std::array<struct sigaction, 4> savedActions_{};
    struct sigaction savedStop_ {};
    bool active_ = false;
};

void wipe(QByteArray& bytes) {
    explicit_bzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

// Room for the longest password plus a line end, reserved at once: a
// password never moves to a bigger buffer and leaves a copy in the old one.
QByteArray passwordBuffer() {
    QByteArray buffer;
    buffer.reserve(kMaxPasswordBytes + 3);
    return buffer;
}

// One byte at a time, so that the next line stays in standard input for the
// second question. Nothing but the end of input ends the read early.
PasswordInput readLine() {
    PasswordInput input;
    input.password = passwordBuffer();
    bool tooLong = false;
    bool readAny = false;
    for (;;) {
        char byte = 0;
        const ssize_t count = read(STDIN_FILENO, &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || (count == 0 && !readAny)) {
            wipe(input.password);
            input.kind = PasswordInput::Kind::Interrupted;
            return input;
        }
        if (count == 0 || byte == '\n')
            break;
        readAny = true;
        if (input.password.size() <= kMaxPasswordBytes)
            input.password.append(byte);
        else
            tooLong = true;
        byte = 0;
    }
    if (input.password.endsWith('\r'))
        input.password.chop(1);
    if (tooLong || input.password.size() > kMaxPasswordBytes) {
        wipe(input.password);
        input.kind = PasswordInput::Kind::TooLong;
        return input;
    }
    input.kind = PasswordInput::Kind::Ok;
    return input;
}

void writePrompt(const char* prompt) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, prompt, std::strlen(prompt));
}

} // namespace

PasswordInput ReadPasswordFromStdin() {
    PasswordInput input;
    input.password = passwordBuffer();
    std::array<char, 64> chunk{};
    for (;;) {
        const std::size_t room = static_cast<std::size_t>(kMaxPasswordBytes + 3 -
                                                          static_cast<int>(input.password.size()));
        const ssize_t count = read(STDIN_FILENO, chunk.data(), std::min(room, chunk.size()));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            wipe(input.password);
            input.kind = PasswordInput::Kind::Interrupted;
            explicit_bzero(chunk.data(), chunk.size());
            return input;
        }
        if (count == 0 || room == 0)
            break;
        input.password.append(chunk.data(), count);
    }
    explicit_bzero(chunk.data(), chunk.size());
    if (input.password.endsWith('\n')) {
        input.password.chop(1);
        if (input.password.endsWith('\r'))
            input.password.chop(1);
    }
    if (input.password.size() > kMaxPasswordBytes) {
        wipe(input.password);
        input.kind = PasswordInput::Kind::TooLong;
        return input;
    }
    input.kind = PasswordInput::Kind::Ok;
    return input;
}

PasswordInput AskPassword(const char* prompt, const char* retypePrompt) {
    const bool terminal = isatty(STDIN_FILENO) == 1;
    std::optional<HiddenTyping> hidden;
    if (terminal)
        hidden.emplace();
    writePrompt(prompt);
    PasswordInput first = readLine();
    if (first.kind != PasswordInput::Kind::Ok || !retypePrompt)
        return first;
    writePrompt(retypePrompt);
    PasswordInput second = readLine();
    if (second.kind != PasswordInput::Kind::Ok) {
        wipe(first.password);
        return second;
    }
    const bool same = first.password == second.password;
    wipe(second.password);
    if (!same) {
        wipe(first.password);
        first.kind = PasswordInput::Kind::Mismatch;
    }
    return first;
}
