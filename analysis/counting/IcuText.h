#pragma once

// What the words in every language and their contexts read a text with, alike: only their
// source files include it, so that ICU stays out of the library's other headers.

#include "base/RunFailure.h"

#include <QString>

#include <unicode/utypes.h>

constexpr char16_t Apostrophe = u'\'';
constexpr char16_t RightSingleQuote = 0x2019;
constexpr char16_t Replacement = 0xFFFD;

inline void CheckIcu(UErrorCode status, const char *what)
{
    if (U_FAILURE(status))
        throw RunFailure(QLatin1String("Unicode words: cannot ") + QLatin1String(what) + QLatin1String(" (")
                         + QLatin1String(u_errorName(status)) + QLatin1Char(')'));
}
