/*
 * Tallies words in an open-addressing table with linear probing. Each slot holds a word's hash,
 * its count, and the offset and length of its bytes in one shared string, where each distinct word
 * is appended once. add finds either the word's slot or the first free one on its probe path. The
 * table doubles when more than half its slots are used, so a probe always reaches a free slot.
 * sortedRows copies the used slots out in count order.
 */
#include "WordTally.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t InitialSlots = 1024;

std::uint64_t mix(std::uint64_t h)
{
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ULL;
    h ^= h >> 32;
    return h;
}
} // namespace

WordTally::WordTally()
    : m_slots(InitialSlots)
{
}

// Seeds the hash with the length, then folds in the word eight bytes at a time, with the tail
// zero-padded, so words that differ only by trailing zero bytes still hash apart through their
// lengths.
std::uint64_t WordTally::hashOf(std::string_view word)
{
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ word.size();
    const char *p = word.data();
    std::size_t left = word.size();
    while (left >= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        h = mix(h ^ chunk);
        p += 8;
        left -= 8;
    }
    if (left > 0) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, p, left);
        h = mix(h ^ chunk);
    }
    return h;
}

std::string_view WordTally::wordAt(const Slot &slot) const
{
    return std::string_view(m_words.data() + slot.offset, slot.length);
}

const WordTally::Slot *WordTally::find(std::string_view word, std::uint64_t hash) const
{
    // The slot count is a power of two (1024, doubled by grow), so masking the hash picks a slot.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.count == 0 || (slot.hash == hash && wordAt(slot) == word))
            return &slot;
    }
}

void WordTally::add(std::string_view word)
{
    const std::uint64_t hash = hashOf(word);
    Slot &slot = const_cast<Slot &>(*find(word, hash));
    if (slot.count != 0) {
        ++slot.count;
        return;
    }
    // Offsets into m_words stay valid as that string grows and reallocates, where pointers would
    // not.
    slot = Slot{hash, 1, m_words.size(), word.size()};
    m_words.append(word);
    if (++m_used * 2 > m_slots.size())
        grow();
}

std::uint64_t WordTally::count(std::string_view word) const
{
    return find(word, hashOf(word))->count;
}

void WordTally::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.count == 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].count != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void WordTally::clear()
{
    m_slots.assign(InitialSlots, Slot{});
    m_words.clear();
    m_used = 0;
}

std::vector<WordCount> WordTally::sortedRows() const
{
    std::vector<const Slot *> used;
    used.reserve(m_used);
    for (const Slot &slot : m_slots) {
        if (slot.count != 0)
            used.push_back(&slot);
    }
    // string_view compares bytes as unsigned char, which for ASCII letters is the order
    // of their character codes.
    std::sort(used.begin(), used.end(), [this](const Slot *a, const Slot *b) {
        if (a->count != b->count)
            return a->count < b->count;
        return wordAt(*a) < wordAt(*b);
    });
    std::vector<WordCount> rows;
    rows.reserve(used.size());
    for (const Slot *slot : used)
        rows.push_back(WordCount{std::string(wordAt(*slot)), slot->count});
    return rows;
}
