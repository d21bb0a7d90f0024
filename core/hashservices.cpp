#include "hashservices.h"

#include "hashparameters.h"
#include "htpasswdline.h"

#include <algorithm>
#include <string_view>

namespace {

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The library reads a password up to its first NUL: so does every crypt, and
// so do the servers. The limits apply to what is read.
bool cutAtNul(QByteArray& password) {
    const qsizetype nul = password.indexOf('\0');
    if (nul < 0)
        return false;
    // The bytes after it are wiped before they go.
    std::fill(password.begin() + nul, password.end(), '\0');
    password.truncate(nul);
    return true;
}

// The longest password `method` takes, or 0 when `password` is within it.
int limitExceeded(int method, const QByteArray& password) {
    const HashForm* form = mainFormOf(method);
    return form && form->passwordLimit > 0 && password.size() > form->passwordLimit
               ? form->passwordLimit
               : 0;
}

} // namespace

HashDescription DescribeHash(const HashExports& exports, const QByteArray& hash) {
    HashDescription description;
    // The library reads a C string: a hash with a NUL inside is none it knows.
    if (hash.contains('\0'))
        return description;
    description.method = exports.identify(hash.constData());
    const HashForm* form = formOfHash(description.method, viewOf(hash));
    if (!form) {
        description.method = PWFORGE_UNKNOWN;
        return description;
    }
    description.name =
        QString::fromLatin1(form->name.data(), static_cast<qsizetype>(form->name.size()));
    description.weakMethod = form->weak;
    if (form->workFactor.exists()) {
        description.workFactor = WorkOfHash(*form, viewOf(hash)).workFactor;
        description.lowWorkFactor = !form->weak && description.workFactor < form->workFactor.sound;
    }
    return description;
}

HashOutcome MakeHash(const HashExports& exports, QByteArray password, int method, int workFactor) {
    HashOutcome outcome;
    outcome.cutAtNul = cutAtNul(password);
    if (const int limit = limitExceeded(method, password)) {
        password.fill('\0');
        outcome.kind = HashOutcome::Kind::PasswordTooLong;
        outcome.limitBytes = limit;
        return outcome;
    }
    outcome.cost = EstimateHashCost(method, exports.workFactor(method, workFactor));
    if (!outcome.cost.acceptable()) {
        password.fill('\0');
        outcome.kind = HashOutcome::Kind::TooCostly;
        return outcome;
    }
    outcome.hash = HashWithMethod(exports, std::move(password), method, workFactor);
    outcome.kind = outcome.hash.isEmpty() ? HashOutcome::Kind::Failed : HashOutcome::Kind::Ok;
    return outcome;
}

CheckOutcome CheckPassword(const HashExports& exports, QByteArray password,
                           const QByteArray& hash) {
    CheckOutcome outcome;
    outcome.hash = DescribeHash(exports, hash);
    if (outcome.hash.method == PWFORGE_UNKNOWN) {
        password.fill('\0');
        // A "$...$" or "{...}" form that is none we know is another method,
        // not a broken hash.
        const bool otherScheme =
            !HasKnownHashPrefix(hash) && (hash.startsWith('$') || hash.startsWith('{'));
        outcome.kind =
            otherScheme ? CheckOutcome::Kind::UnknownMethod : CheckOutcome::Kind::Malformed;
        return outcome;
    }
    outcome.cutAtNul = cutAtNul(password);
    if (const int limit = limitExceeded(outcome.hash.method, password)) {
        password.fill('\0');
        outcome.kind = CheckOutcome::Kind::PasswordTooLong;
        outcome.limitBytes = limit;
        return outcome;
    }
    outcome.cost = EstimateCheckCost(hash);
    if (!outcome.cost.acceptable()) {
        password.fill('\0');
        outcome.kind = CheckOutcome::Kind::TooCostly;
        return outcome;
    }
    switch (VerifyPassword(exports, std::move(password), hash)) {
    case 1:
        outcome.kind = CheckOutcome::Kind::Match;
        break;
    case 0:
        outcome.kind = CheckOutcome::Kind::NoMatch;
        break;
    default:
        outcome.kind = CheckOutcome::Kind::Malformed;
        break;
    }
    return outcome;
}
