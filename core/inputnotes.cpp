/*
 * Reports how a password fares against a method that reads at most significantBytes bytes: whether
 * a NUL ends it early, whether bytes past the limit are dropped and the cut splits a UTF-8
 * character, and whether the typed salt has foreign characters.
 */
#include "inputnotes.h"

#include "saltindices.h"

namespace {

bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

InputNotes NotesFor(const QByteArray& password, int significantBytes, const QString& typedSalt) {
    InputNotes notes;
    const qsizetype nul = password.indexOf('\0');
    // A NUL beyond what the method reads changes nothing.
    notes.cutAtNul = nul >= 0 && (significantBytes <= 0 || nul < significantBytes);
    const qsizetype used = nul >= 0 ? nul : password.size();
    if (significantBytes > 0 && used > significantBytes) {
        notes.passwordCut = true;
        // With a limit of 72, a continuation byte at index 72 means the character started before
        // the cut.
        notes.characterSplit = isUtf8Continuation(password[significantBytes]);
    }
    notes.saltReplaced = SaltHasForeignCharacters(typedSalt);
    return notes;
}
