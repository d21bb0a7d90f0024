#include "hashparameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr std::string_view kCryptAlphabet =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr double kMebibyte = 1024.0 * 1024.0;
// yescrypt's block: 128 bytes for each unit of r, N blocks in all.
constexpr double kYescryptBlockBytes = 128;

std::optional<std::uint64_t> digitsValue(std::string_view digits) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || end != digits.data() + digits.size())
        return std::nullopt;
    // Too many digits for 64 bits: more than any range allows.
    return error == std::errc::result_out_of_range ? UINT64_MAX : value;
}

HashWork bcryptWork(int cost) {
    return {std::ldexp(1.0, cost), 0, cost};
}

HashWork shaCryptWork(std::uint64_t rounds) {
    // libxcrypt moves rounds outside its range to the nearest end.
    const auto clamped = static_cast<int>(
        std::clamp<std::uint64_t>(rounds, static_cast<std::uint64_t>(kShaCryptRounds.minimum),
                                  static_cast<std::uint64_t>(kShaCryptRounds.maximum)));
    return {static_cast<double>(clamped), 0, clamped};
}

// How many passes over its memory yescrypt makes for the time parameter t
// (one to fill it, then a third, two thirds or t - 1 more).
double yescryptPasses(double t) {
    if (t == 0)
        return 4.0 / 3;
    if (t == 1)
        return 5.0 / 3;
    return t;
}

HashWork yescryptWork(double logN, double r, double t, double g) {
    const double bytes =
        std::ldexp(kYescryptBlockBytes * r, static_cast<int>(std::min(logN, 2000.0))) *
        std::ldexp(1.0, static_cast<int>(std::min(g, 2000.0)));
    const double units = bytes / kYescryptBlockBytes * yescryptPasses(t);
    // The settings file's cost: 1 MiB at cost 1, doubling with each step.
    const double cost = std::log2(bytes / kMebibyte) + 1;
    return {units, bytes, static_cast<int>(std::clamp(std::floor(cost), 0.0, 1e9))};
}

// yescrypt's variable-length numbers: the first character tells how many
// follow (see the encode64_uint32 of its reference code).
class YescryptReader {
public:
    explicit YescryptReader(std::string_view text) : text_(text) {}

    std::optional<double> number(double minimum) {
        std::optional<int> c = next();
        if (!c)
            return std::nullopt;
        int start = 0;
        int end = 47;
        int chars = 1;
        int bits = 0;
        double value = minimum;
        while (*c > end) {
            value += std::ldexp(end + 1 - start, bits);
            start = end + 1;
            end = start + (62 - end) / 2;
            ++chars;
            bits += 6;
        }
        value += std::ldexp(*c - start, bits);
        while (--chars > 0) {
            c = next();
            if (!c)
                return std::nullopt;
            bits -= 6;
            value += std::ldexp(*c, bits);
        }
        return value;
    }
    bool atEnd() const { return text_.empty() || text_.front() == '$'; }

private:
    std::optional<int> next() {
        if (atEnd())
            return std::nullopt;
        const std::size_t index = kCryptAlphabet.find(text_.front());
        text_.remove_prefix(1);
        if (index == std::string_view::npos)
            return std::nullopt;
        return static_cast<int>(index);
    }
    std::string_view text_;
};

// "<flavour><log2 N><r>[<have><p><t><g><NROM>]$..." after "$y$".
HashWork yescryptWorkOf(std::string_view parameters) {
    YescryptReader reader(parameters);
    const std::optional<double> flavour = reader.number(0);
    const std::optional<double> logN = reader.number(1);
    const std::optional<double> r = reader.number(1);
    if (!flavour || !logN || !r)
        return {};
    double t = 0;
    double g = 0;
    if (!reader.atEnd()) {
        const std::optional<double> have = reader.number(1);
        if (!have || *have > 63)
            return {};
        const auto bits = static_cast<int>(*have);
        std::optional<double> p = bits & 1 ? reader.number(2) : std::optional<double>(1);
        std::optional<double> time = bits & 2 ? reader.number(1) : std::optional<double>(0);
        std::optional<double> upgrades = bits & 4 ? reader.number(1) : std::optional<double>(0);
        if (!p || !time || !upgrades)
            return {};
        t = *time;
        g = *upgrades;
    }
    return yescryptWork(*logN, *r, t, g);
}

// scrypt's "$7$": log2 N in one character, then r and p in five each, the
// lowest six bits first.
HashWork scryptWorkOf(std::string_view setting) {
    if (setting.size() < 11)
        return {};
    const auto value = [&](std::size_t from, std::size_t count) -> std::optional<double> {
        double result = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t index = kCryptAlphabet.find(setting[from + i]);
            if (index == std::string_view::npos)
                return std::nullopt;
            result += std::ldexp(static_cast<double>(index), static_cast<int>(6 * i));
        }
        return result;
    };
    const std::optional<double> logN = value(0, 1);
    const std::optional<double> r = value(1, 5);
    const std::optional<double> p = value(6, 5);
    if (!logN || !r || !p)
        return {};
    const double bytes = std::ldexp(kYescryptBlockBytes * *r, static_cast<int>(*logN));
    // Each of p lanes fills and reads the memory once: 2 N block mixes.
    return {bytes / kYescryptBlockBytes * 2 * *p, bytes, 0};
}

// The digits up to the next '$' (or the end) as a count of rounds.
HashWork roundsWork(std::string_view digits) {
    const std::optional<std::uint64_t> rounds = digitsValue(digits.substr(0, digits.find('$')));
    return rounds ? HashWork{static_cast<double>(*rounds), 0, 0} : HashWork{};
}

} // namespace

HashWork WorkOfHash(const HashForm& form, std::string_view hash) {
    std::string_view rest = hash.substr(std::min(form.prefix.size(), hash.size()));
    switch (form.method) {
    case PWFORGE_BCRYPT: {
        const std::optional<std::uint64_t> cost = digitsValue(rest.substr(0, rest.find('$')));
        return cost && *cost <= 99 ? bcryptWork(static_cast<int>(*cost)) : HashWork{};
    }
    case PWFORGE_SHA256:
    case PWFORGE_SHA512: {
        constexpr std::string_view kRounds = "rounds=";
        if (!rest.starts_with(kRounds))
            return shaCryptWork(static_cast<std::uint64_t>(kShaCryptRounds.byDefault));
        rest.remove_prefix(kRounds.size());
        const std::optional<std::uint64_t> rounds = digitsValue(rest.substr(0, rest.find('$')));
        return rounds ? shaCryptWork(*rounds) : HashWork{};
    }
    case PWFORGE_YESCRYPT:
    case PWFORGE_GOST_YESCRYPT:
        return yescryptWorkOf(rest);
    case PWFORGE_SCRYPT:
        return scryptWorkOf(rest);
    case PWFORGE_SHA1CRYPT:
        return roundsWork(rest);
    case PWFORGE_SUNMD5: {
        // 4096 rounds and as many more as ",rounds=" asks for.
        constexpr std::string_view kRounds = ",rounds=";
        HashWork work =
            rest.starts_with(kRounds) ? roundsWork(rest.substr(kRounds.size())) : HashWork{};
        work.units += 4096;
        return work;
    }
    case PWFORGE_BSDICRYPT: {
        // Four characters of iteration count, the lowest six bits first.
        if (rest.size() < 4)
            return {};
        double count = 0;
        for (int i = 0; i < 4; ++i) {
            const std::size_t index = kCryptAlphabet.find(rest[static_cast<std::size_t>(i)]);
            if (index == std::string_view::npos)
                return {};
            count += std::ldexp(static_cast<double>(index), 6 * i);
        }
        return {count, 0, 0};
    }
    default:
        return {};
    }
}

HashWork WorkOfNewHash(int method, int workFactor) {
    switch (method) {
    case PWFORGE_BCRYPT:
        return bcryptWork(workFactor);
    case PWFORGE_SHA256:
    case PWFORGE_SHA512:
        return shaCryptWork(static_cast<std::uint64_t>(std::max(workFactor, 0)));
    case PWFORGE_YESCRYPT: {
        // Costs 1 and 2 keep r = 8 with a larger N, from 3 on r = 32: either
        // way the memory doubles with each step.
        const double bytes = std::ldexp(kMebibyte, workFactor - 1);
        return yescryptWork(std::log2(bytes / (kYescryptBlockBytes * 32)), 32, 0, 0);
    }
    default:
        return {};
    }
}
