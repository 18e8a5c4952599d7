/*
 * Counts words in an open-addressing table with linear probing, its slot count a power of two from
 * 1024 that doubles once more than half the slots are used. Each distinct word's bytes are
 * appended to one string that always ends in Padding zero bytes, and a slot keeps the word's
 * offset, length, first eight bytes and count. Hashing and comparison load eight bytes at a time,
 * so add, count and files first copy their argument into a padded string. mergeFile creates a
 * files array, one counter a slot, that moves with its slot when the table grows.
 */
#include "WordTally.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t InitialSlots = 1024;

std::uint64_t mix(std::uint64_t h)
{
    // Folds the high half into the low half before and after the multiply, because find takes only
    // the low bits of the hash as the slot index.
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ULL;
    h ^= h >> 32;
    return h;
}

// Eight bytes from p, with those past `length` set to zero.
std::uint64_t loadMasked(const char *p, std::size_t length)
{
    // Always reads eight bytes, so they must be readable even for a shorter word. For length 3 the
    // mask is (1 << 24) - 1, keeping the low three bytes; a length of eight or more skips the
    // mask, which also avoids a shift by 64.
    std::uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    if (length < 8)
        chunk &= (std::uint64_t(1) << (8 * length)) - 1;
    return chunk;
}

} // namespace

WordTally::WordTally()
    : m_slots(InitialSlots)
    , m_words(Padding, '\0')
{
}

WordTally::Key WordTally::keyOf(const char *word, std::size_t length)
{
    const std::uint64_t head = loadMasked(word, length);
    // The length is mixed in because masking makes a word and the same word with a zero byte added
    // share a head. A 20-byte word mixes its head, then the chunks at 8 and 16, the last masked to
    // 4 bytes.
    std::uint64_t hash = mix(head ^ (length * 0x9e3779b97f4a7c15ULL));
    for (std::size_t at = 8; at < length; at += 8)
        hash = mix(hash ^ loadMasked(word + at, length - at));
    return Key{word, length, head, hash};
}

std::string_view WordTally::wordAt(const Slot &slot) const
{
    return std::string_view(m_words.data() + slot.offset, slot.length);
}

WordTally::Slot &WordTally::find(const Key &key) const
{
    const std::size_t mask = m_slots.size() - 1;
    // Stops at the word's slot or at the first free one, where an absent word would go; a free
    // slot is always found because the table is kept at most half full.
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.count == 0)
            return slot;
        // Equal heads and lengths settle words of up to eight bytes; for longer ones only the
        // bytes after the first eight remain to compare.
        if (slot.head == key.head && slot.length == key.length
            && (key.length <= 8 || std::memcmp(m_words.data() + slot.offset + 8, key.word + 8, key.length - 8) == 0))
            return slot;
    }
}

void WordTally::add(std::string_view word)
{
    std::string padded(word);
    padded.append(Padding, '\0');
    addPadded(padded.data(), word.size());
}

void WordTally::addPadded(const char *word, std::size_t length)
{
    addPadded(word, length, 1);
}

void WordTally::addPadded(const char *word, std::size_t length, std::uint64_t count, std::uint32_t files)
{
    const Key key = keyOf(word, length);
    Slot &slot = find(key);
    if (!m_files.empty())
        m_files[std::size_t(&slot - m_slots.data())] += files;
    if (slot.count != 0) {
        slot.count += count;
        return;
    }
    // The buffer always ends in Padding zero bytes, so every stored word can be loaded the
    // same way as the words being added.
    const std::size_t offset = m_words.size() - Padding;
    // count must not be 0 here, or the slot would still read as free. The word overwrites the old
    // trailing padding: after "cat" and "dog" the buffer is "catdog" and eight zeros, offsets 0
    // and 3.
    slot = Slot{key.head, count, offset, length};
    m_words.resize(offset);
    m_words.append(word, length);
    m_words.append(Padding, '\0');
    // With 1024 slots this happens at the 513th distinct word; slot is not used after the table
    // grows.
    if (++m_used * 2 > m_slots.size())
        grow();
}

std::uint64_t WordTally::count(std::string_view word) const
{
    std::string padded(word);
    padded.append(Padding, '\0');
    return find(keyOf(padded.data(), word.size())).count;
}

std::uint64_t WordTally::files(std::string_view word) const
{
    if (m_files.empty())
        return 0;
    std::string padded(word);
    padded.append(Padding, '\0');
    const Slot &slot = find(keyOf(padded.data(), word.size()));
    return m_files[std::size_t(&slot - m_slots.data())];
}

void WordTally::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    std::vector<std::uint32_t> oldFiles;
    if (!m_files.empty()) {
        oldFiles.assign(m_slots.size(), 0);
        oldFiles.swap(m_files);
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = 0; at < old.size(); ++at) {
        const Slot &slot = old[at];
        if (slot.count == 0)
            continue;
        // The hash is not kept in the slot; the words are at hand to compute it again.
        std::size_t i = keyOf(m_words.data() + slot.offset, slot.length).hash & mask;
        // The words are distinct, so rehashing needs no comparison, only the next free slot;
        // m_words is untouched, so offsets stay valid.
        while (m_slots[i].count != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
        if (!oldFiles.empty())
            m_files[i] = oldFiles[at];
    }
}

void WordTally::merge(const WordTally &other)
{
    for (const Slot &slot : other.m_slots) {
        if (slot.count != 0)
            addPadded(other.m_words.data() + slot.offset, slot.length, slot.count);
    }
}

void WordTally::mergeFile(const WordTally &file)
{
    if (m_files.empty())
        m_files.assign(m_slots.size(), 0);
    for (const Slot &slot : file.m_slots) {
        if (slot.count != 0)
            addPadded(file.m_words.data() + slot.offset, slot.length, slot.count, 1);
    }
}

void WordTally::clear()
{
    m_slots.assign(InitialSlots, Slot{});
    m_files.clear();
    m_words.assign(Padding, '\0');
    m_used = 0;
}

void WordTally::clearKeepingSize()
{
    // The size the last file needed, with room for one that is twice as rich: after a large
    // file, small ones do not each sweep its whole table.
    std::size_t size = InitialSlots;
    // The table only ever shrinks here: 100 words left in 65536 slots give 1024, so the table
    // shrinks to 1024; 3000 words in 8192 slots give 16384, so the 8192 slots are kept and
    // emptied.
    while (size < 4 * m_used)
        size *= 2;
    if (size < m_slots.size())
        m_slots.assign(size, Slot{});
    else
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_files.clear();
    m_words.assign(Padding, '\0');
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
    for (const Slot *slot : used) {
        const std::uint64_t files = m_files.empty() ? 0 : m_files[std::size_t(slot - m_slots.data())];
        rows.push_back(WordCount{std::string(wordAt(*slot)), slot->count, files});
    }
    return rows;
}
