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
    // merge() for the tally of one whole file, which also counts the file once for each of
    // its words: the tally then knows in how many files a word occurs.
    void mergeFile(const WordTally &file);
    void clear();
    // clear() that keeps the table as large as its words needed, for a tally that counts one
    // file after another: files of like size then do not grow it again each time.
    void clearKeepingSize();

    std::size_t distinctCount() const { return m_used; }
    std::uint64_t count(std::string_view word) const;
    // The files merged with mergeFile() that hold the word.
    std::uint64_t files(std::string_view word) const;

    // One entry per distinct word: least frequent first, equal counts in the order of the
    // words' character codes (upper-case letters before lower-case). Their files are those
    // of mergeFile(), or 0 for a tally that never merged a file.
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

    void addPadded(const char *word, std::size_t length, std::uint64_t count, std::uint32_t files = 0);
    static Key keyOf(const char *word, std::size_t length);
    std::string_view wordAt(const Slot &slot) const;
    Slot &find(const Key &key) const;
    void grow();

    mutable std::vector<Slot> m_slots;
    // Beside the slots, one a slot, once mergeFile() was used: kept apart so that the tallies
    // that never need them stay as compact.
    std::vector<std::uint32_t> m_files;
    std::string m_words;
    std::size_t m_used = 0;
};
