#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Splitting a file list over N machines. Position p of the list (counted from 1) belongs to
// shard ((p - 1) mod N) + 1: the shards take the listed files by turns, so a sorted list whose
// big files cluster (one folder of long reports) spreads them over every shard, and each
// shard's share is fixed by the positions alone.
inline int ShardOfPosition(std::int64_t position, int shardCount)
{
    return int((position - 1) % shardCount) + 1;
}

// "K/N" as given to --shard: K and N, or the reason it is not one.
struct ShardArgument
{
    int index = 0;
    int count = 0;
    QString error; // empty when K/N is valid
};
ShardArgument ParseShardArgument(const QString &text);

// Which shards of N a partial result holds: one shard when a machine counted it, several
// after merges. Kept as ascending ranges of shard numbers.
class ShardSet
{
public:
    ShardSet() = default;
    static ShardSet single(int index, int count);

    int count() const { return m_count; }
    bool isEmpty() const { return m_ranges.empty(); }
    bool contains(int index) const;
    bool holdsPosition(std::int64_t position) const { return contains(ShardOfPosition(position, m_count)); }
    // How many of the positions 1..listSize these shards hold.
    std::int64_t positionsHeld(std::int64_t listSize) const;
    // Every shard of N: the whole list.
    bool isComplete() const;
    // The first shard of the other set that this one holds too; 0 when none.
    int firstShared(const ShardSet &other) const;
    // The first shard missing from this set; 0 when it is complete.
    int firstMissing() const;
    // This set with the other one's shards added (same N, no shard in common).
    ShardSet united(const ShardSet &other) const;
    // The same positions in the simplest form: a complete set is shard 1 of 1.
    ShardSet normalized() const;

    // "N<TAB>RANGES", ranges as "1-3,5"; parse() is its inverse.
    QByteArray text() const;
    static std::optional<ShardSet> parse(QByteArrayView count, QByteArrayView ranges);
    // "3 of 4", "1-3,5 of 8" for messages.
    QString description() const;

    bool operator==(const ShardSet &) const = default;

private:
    int m_count = 0;
    std::vector<std::pair<int, int>> m_ranges; // first and last, ascending, not touching
};
