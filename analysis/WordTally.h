#pragma once

#include "ResultTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Counts how often each distinct word occurs. An open-addressing hash table over one
// buffer that holds every distinct word once, so a tally of tens of millions of words
// costs one probe per word and no allocation per word.
class WordTally
{
public:
    WordTally();

    void add(std::string_view word);
    void clear();

    std::size_t distinctCount() const { return m_used; }
    std::uint64_t count(std::string_view word) const;

    // One entry per distinct word: least frequent first, equal counts in the order of the
    // words' character codes (upper-case letters before lower-case).
    std::vector<WordCount> sortedRows() const;

private:
    struct Slot
    {
        std::uint64_t hash;
        std::uint64_t count; // 0 marks a free slot
        std::uint64_t offset;
        std::uint64_t length;
    };

    static std::uint64_t hashOf(std::string_view word);
    std::string_view wordAt(const Slot &slot) const;
    const Slot *find(std::string_view word, std::uint64_t hash) const;
    void grow();

    std::vector<Slot> m_slots;
    std::string m_words;
    std::size_t m_used = 0;
};
