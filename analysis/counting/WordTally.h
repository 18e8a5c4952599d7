#pragma once

#include "counting/ResultTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Counts how often each distinct word occurs. An open-addressing hash table over one
// buffer that holds every distinct word once, so a tally of tens of millions of words
// costs one probe per word and no allocation per word. Words of up to eight letters (most
// of them) are compared inside the table without touching the buffer.
class WordTally
{
public:
    // The number of readable bytes addPadded may load past a word's last letter.
    static constexpr std::size_t Padding = 8;

    WordTally();

    void add(std::string_view word);
    // add() for a word followed by at least Padding readable bytes.
    void addPadded(const char *word, std::size_t length);
    // Adds every word of the other tally with its count.
    void merge(const WordTally &other);
    void clear();

    std::size_t distinctCount() const { return m_used; }
    std::uint64_t count(std::string_view word) const;

    // One entry per distinct word: least frequent first, equal counts in the order of the
    // words' character codes (upper-case letters before lower-case).
    std::vector<WordCount> sortedRows() const;

private:
    struct Slot
    {
        std::uint64_t head;   // the first eight bytes, zero-filled
        std::uint64_t count;  // 0 marks a free slot
        std::uint64_t offset; // of the whole word in m_words
        std::uint64_t length;
    };
    struct Key
    {
        const char *word;
        std::size_t length;
        std::uint64_t head;
        std::uint64_t hash;
    };

    void addPadded(const char *word, std::size_t length, std::uint64_t count);
    static Key keyOf(const char *word, std::size_t length);
    std::string_view wordAt(const Slot &slot) const;
    Slot &find(const Key &key) const;
    void grow();

    mutable std::vector<Slot> m_slots;
    std::string m_words;
    std::size_t m_used = 0;
};
