#pragma once

#include "hashservices.h"

#include <QString>

// What makes a refused hash too costly, in the user's language: "about 40
// hours" when it takes too long, else "about 4 GiB of memory". Always in a
// unit that gives a number of at least 2, so the plural fits.
QString CostText(const CostEstimate& cost);

// The limits themselves, for the sentence that names them.
QString CostLimitsText();
