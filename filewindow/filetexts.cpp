/*
 * Builds the file window's texts. Each text goes through GetText with a key and its German
 * default, and up to two values are then put in at the $%s1$ and $%s2$ markers. FileErrorText
 * turns each PasswordFile error into a message naming the path in the platform's separators, and
 * the saving flag picks reading or writing wording. UserNameProblemText does the same for rejected
 * user names.
 */
#include "filetexts.h"

#include "core/language.h"

#include <QDir>

// Keys are read as Latin-1 and the German defaults as UTF-8, so their umlauts survive.
QString FileText(const char* key, const char* german) {
    return GetText(QString::fromLatin1(key), QString::fromUtf8(german));
}

QString FileText(const char* key, const char* german, const QString& value1,
                 const QString& value2) {
    QString text = FileText(key, german);
    const QString first = QStringLiteral("$%s1$");
    const QString second = QStringLiteral("$%s2$");
    // One pass from left to right, so a value is never searched for the other.
    QString filled;
    for (qsizetype i = 0; i < text.size();) {
        // With text "A $%s1$ B $%s2$", value1 "$%s2$" and value2 "x", the result is "A $%s2$ B x".
        // The inserted text is never scanned again.
        if (text.mid(i, first.size()) == first) {
            filled += value1;
            i += first.size();
        } else if (text.mid(i, second.size()) == second) {
            filled += value2;
            i += second.size();
        } else {
            // Any other character, a lone '$' included, is copied as it is. A marker that appears
            // twice is filled both times.
            filled += text[i++];
        }
    }
    return filled;
}

QString FileErrorText(PasswordFile::Error error, const QString& path, bool saving) {
    const QString name = QDir::toNativeSeparators(path);
    switch (error) {
    case PasswordFile::Error::None:
        return QString();
    case PasswordFile::Error::Missing:
        return FileText("File|errMissing", "Die Datei $%s1$ gibt es nicht.", name);
    case PasswordFile::Error::NotRegular:
        return FileText("File|errNotRegular",
                        "$%s1$ ist keine gewöhnliche Datei (ein Ordner, eine FIFO oder ein "
                        "Gerät) und wird weder gelesen noch geschrieben.",
                        name);
    case PasswordFile::Error::NoRights:
        // Besides the generic failure below, only NoRights words reading and writing differently.
        return saving ? FileText("File|errNoRightsWrite",
                                 "Keine Rechte zum Schreiben von $%s1$. Die Datei ist "
                                 "unverändert.",
                                 name)
                      : FileText("File|errNoRightsRead", "Keine Rechte zum Lesen von $%s1$.", name);
    case PasswordFile::Error::Binary:
        return FileText("File|errBinary", "$%s1$ enthält NUL-Bytes und ist keine Passwortdatei.",
                        name);
    case PasswordFile::Error::TooLarge:
        return FileText("File|errTooLarge", "$%s1$ ist zu groß für eine Passwortdatei.", name);
    case PasswordFile::Error::ChangedOnDisk:
        return FileText("File|msgChanged",
                        "$%s1$ wurde geändert, seit sie geöffnet wurde (etwa mit htpasswd), "
                        "und wird nicht überschrieben.",
                        name);
    case PasswordFile::Error::Locked:
        return FileText("File|errLocked",
                        "Ein anderes Programm schreibt gerade $%s1$. Die Datei ist "
                        "unverändert; bitte gleich noch einmal speichern.",
                        name);
    case PasswordFile::Error::NoRoom:
        return FileText("File|errNoRoom",
                        "Kein Platz für $%s1$ (Datenträger voll oder Größengrenze). Die "
                        "Datei ist unverändert.",
                        name);
    case PasswordFile::Error::Failed:
        // Failed, like any value the switch does not name, shares the generic message below.
        break;
    }
    return saving ? FileText("File|errSaveFailed",
                             "$%s1$ konnte nicht gespeichert werden. Die Datei ist "
                             "unverändert.",
                             name)
                  : FileText("File|errReadFailed", "$%s1$ konnte nicht gelesen werden.", name);
}

QString UserNameProblemText(UserNameProblem problem) {
    switch (problem) {
    case UserNameProblem::None:
        return QString();
    case UserNameProblem::Empty:
        return FileText("File|errNameEmpty", "Bitte einen Benutzernamen eingeben.");
    case UserNameProblem::Colon:
        return FileText("File|errNameColon",
                        "Ein Benutzername darf keinen Doppelpunkt (:) enthalten.");
    case UserNameProblem::ControlCharacter:
        return FileText("File|errNameControl",
                        "Ein Benutzername darf keine Zeilenumbrüche oder Steuerzeichen "
                        "enthalten.");
    case UserNameProblem::TooLong:
        // The limit is filled in as a number, so every translation states the current
        // kMaxUserNameBytes.
        return FileText("File|errNameTooLong",
                        "Der Benutzername ist zu lang (höchstens $%s1$ Bytes).",
                        QString::number(kMaxUserNameBytes));
    case UserNameProblem::BadStart:
        return FileText("File|errNameBadStart",
                        "Ein Benutzername darf nicht mit einem Leerzeichen oder # beginnen.");
    }
    // Reached only for a value outside the enumerators; the empty text then reads as no problem.
    return QString();
}

QString ShownUser(QByteArrayView user) {
    // Bytes that are not valid UTF-8 become replacement characters, so the name shown can differ
    // from the stored bytes.
    return QString::fromUtf8(user);
}
