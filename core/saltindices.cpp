/*
 * Turns the salt text a user typed into two salt-alphabet indices. Short input is padded with '#',
 * and any character the alphabet lacks gets an index drawn at random. It also tells whether a
 * character the user actually typed would be drawn at random.
 */
#include "saltindices.h"

#include "platform/saltalphabet.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// Only the space character counts, as in the salt box's own trimming.
QString trimmedSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.sliced(begin, end - begin);
}

int alphabetIndex(QChar c) {
    for (int i = 0; i < kSaltAlphabetSize; ++i)
        if (c == QLatin1Char(kSaltAlphabet[i]))
            return i;
    return -1;
}

} // namespace

std::array<int, 2> SaltIndices(const QString& typedSalt, const RandomSaltIndex& randomIndex) {
    QString salt = trimmedSpaces(typedSalt);
    // Padding keeps both reads below in range. Only the first two characters of a longer salt
    // count: "abc" gives the indices of 'a' and 'b'.
    while (salt.size() < 2)
        salt += QLatin1Char('#');

    std::array<int, 2> indices{};
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const int index = alphabetIndex(salt[static_cast<qsizetype>(i)]);
        indices[i] = index >= 0 ? index : randomIndex();
    }
    return indices;
}

bool SaltHasForeignCharacters(const QString& typedSalt) {
    // left(2) after trimming matches what SaltIndices reads. Padding is not counted here, so an
    // empty or all-space salt gives false.
    const QString salt = trimmedSpaces(typedSalt).left(2);
    return std::any_of(salt.begin(), salt.end(), [](QChar c) { return alphabetIndex(c) < 0; });
}

int SystemRandomSaltIndex() {
    return static_cast<int>(QRandomGenerator::system()->bounded(kSaltAlphabetSize));
}
