#pragma once

#include <QString>

// A text of a language file in double quotes for a finding. A long text is
// cut, with its length added ("xxx..." (30000000 characters)): a finding
// must stay one readable line, whatever the file holds.
QString Quoted(const QString& text);
