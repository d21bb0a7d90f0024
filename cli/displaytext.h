#pragma once

#include <QByteArrayView>
#include <QString>

// Bytes from the command line or a password file (a user name, a file name,
// an option) as text for a message: valid UTF-8 as it is, control characters
// and bytes that are not UTF-8 as \xNN, so that nothing a user name holds can
// move the cursor or change the colours of the terminal that shows it.
QString DisplayText(QByteArrayView bytes);
