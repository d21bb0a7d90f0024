#include "inputnotes.h"

#include "saltindices.h"

namespace {

bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

InputNotes NotesFor(const QByteArray& password, int significantBytes, const QString& typedSalt) {
    InputNotes notes;
    if (significantBytes > 0 && password.size() > significantBytes) {
        notes.passwordCut = true;
        notes.characterSplit = isUtf8Continuation(password[significantBytes]);
    }
    notes.saltReplaced = SaltHasForeignCharacters(typedSalt);
    return notes;
}
