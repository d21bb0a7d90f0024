#pragma once

// The password-file window's texts: GetText with the German default, and the
// messages for what reading, saving and naming can go wrong with.

#include "core/passwordfile.h"

#include <QString>

// The translation of `key`, or the German text.
QString FileText(const char* key, const char* german);
// As FileText, with "$%s1$" (and "$%s2$") filled in here: GetText fills only
// translations, and a value holding "$%s2$" must not be searched again.
QString FileText(const char* key, const char* german, const QString& value1,
                 const QString& value2 = QString());

// Why `path` could not be opened, or saved (`saving`), as one sentence that
// says the file was left as it was.
QString FileErrorText(PasswordFile::Error error, const QString& path, bool saving);

// Why `problem` keeps a name out of the file; empty for None.
QString UserNameProblemText(UserNameProblem problem);

// A user name as bytes of the file shown as text; bytes that are not UTF-8
// show as replacement characters.
QString ShownUser(QByteArrayView user);
