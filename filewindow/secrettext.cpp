#include "secrettext.h"

#include <QLineEdit>

#include <string.h>

// text() shares the control's buffer, so zeroing it through this copy
// overwrites the characters the control holds before they are let go. Text
// set from read-only data (a literal) has no buffer of its own to wipe.
void WipeText(QLineEdit* box) {
    QString shared = box->text();
    if (!shared.isEmpty() && shared.data_ptr().isMutable())
        explicit_bzero(const_cast<QChar*>(shared.constData()),
                       static_cast<std::size_t>(shared.size()) * sizeof(QChar));
    box->clear();
}
