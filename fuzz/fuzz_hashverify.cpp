// Hash identification and checking on arbitrary bytes: "<password>\n<hash>",
// or the whole input as the hash of a fixed password. Whatever the bytes, the
// answers stay within their ranges, only a recognised hash can match, and a
// hash too costly for any server is refused before it runs.
#include "core/hashservices.h"
#include "fuzzcheck.h"
#include "hashlib/pwforge.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The library is linked in: its entry points are the exports.
HashExports linkedExports() {
    HashExports exports;
    exports.hash = pwforge_hash;
    exports.identify = pwforge_identify;
    exports.verify = pwforge_verify;
    exports.workFactor = pwforge_work_factor;
    exports.significantBytes = pwforge_significant_bytes;
    return exports;
}

// Hashes within the limits may still take many seconds; the fuzzer checks
// those only for what they are, and runs the ones that take milliseconds.
bool isQuickToRun(const CostEstimate& cost) {
    return cost.seconds < 0.05 && cost.bytes <= 64 * 1024 * 1024;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const HashExports exports = linkedExports();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string password = split == std::string::npos ? "password" : input.substr(0, split);
    const std::string hash = split == std::string::npos ? input : input.substr(split + 1);
    const QByteArray hashBytes = QByteArray::fromStdString(hash);

    const std::int32_t method = pwforge_identify(hash.c_str());
    check(method >= PWFORGE_UNKNOWN && method <= PWFORGE_BIGCRYPT);
    const HashDescription description = DescribeHash(exports, hashBytes);
    check((description.method == PWFORGE_UNKNOWN) == description.name.isEmpty());

    const CostEstimate cost = EstimateCheckCost(hashBytes);
    if (!cost.acceptable() || isQuickToRun(cost)) {
        const CheckOutcome outcome =
            CheckPassword(exports, QByteArray::fromStdString(password), hashBytes);
        if (outcome.kind == CheckOutcome::Kind::Match ||
            outcome.kind == CheckOutcome::Kind::NoMatch)
            check(description.method != PWFORGE_UNKNOWN && cost.acceptable());
        if (description.method != PWFORGE_UNKNOWN && !cost.acceptable())
            check(outcome.kind == CheckOutcome::Kind::TooCostly ||
                  outcome.kind == CheckOutcome::Kind::PasswordTooLong);
    }
    if (!isQuickToRun(cost))
        return 0;

    AutoString variable =
        AutoStringAllocBytes(password.data(), static_cast<std::uint32_t>(password.size()));
    const std::int32_t verdict = pwforge_verify(&variable, hash.c_str());
    const bool handedOver = std::string_view(reinterpret_cast<const char*>(variable)) == "Good Bye";
    AutoStringFree(variable);
    check(verdict >= -1 && verdict <= 1 && handedOver);
    check(method != PWFORGE_UNKNOWN || verdict == -1);
    return 0;
}
