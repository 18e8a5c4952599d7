#pragma once

#include "counting/WordContexts.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

// The contexts of a word in every language (CountOptions::unicodeWords): the text is read as
// UnicodeWords reads it, normalized piece by piece between normalization boundaries so that
// each piece of the normalized text knows the span of the text it came from, and cut at the
// same word breaks. ICU stays inside the source file.
class UnicodeContextFinder
{
public:
    // word: UTF-8, cleaned as CleanedUnicodeWord cleans it.
    UnicodeContextFinder(bool ignoreCase, std::string_view word);
    ~UnicodeContextFinder();

    // As ContextFinder::find; the cursor moves on to a carriage return, or the text's end.
    void find(std::span<const char> text, std::int32_t textIndex, ContextCursor &cursor, std::vector<WordContext> &out,
              std::int64_t bytes);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
