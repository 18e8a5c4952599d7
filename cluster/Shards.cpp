/*
 * Tracks which of N shards a partial result covers, and reads "K/N" shard arguments. A ShardSet is
 * a shard count plus inclusive ranges of shard numbers, which every builder here keeps ascending
 * and apart. single() starts such a set and united() merges two. parse() accepts only text in the
 * form that text() writes. contains, firstShared and firstMissing walk the ranges. positionsHeld
 * turns them into a count of list positions under turn-by-turn assignment.
 */
#include "Shards.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>

namespace {

// Accepts only a plain positive decimal int: "12" gives 12, while "", "0", "012", "-3", "12x" and
// values past the int range give nullopt. from_chars must consume every byte, and the leading-zero
// test gives each number one spelling.
std::optional<int> ParseCount(QByteArrayView text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.isEmpty() || error != std::errc() || ptr != end || value < 1 || text.front() == '0')
        return std::nullopt;
    return value;
}

} // namespace

ShardArgument ParseShardArgument(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]+)/([0-9]+)$"));
    const QRegularExpressionMatch match = form.match(text);
    ShardArgument shard;
    const QString given = QLatin1String("--shard ") + text + QLatin1String(": ");
    if (!match.hasMatch()) {
        shard.error = given + QLatin1String("give the shard as K/N, e.g. 2/8 for the second of eight");
        return shard;
    }
    bool indexOk = false;
    bool countOk = false;
    shard.index = match.captured(1).toInt(&indexOk);
    shard.count = match.captured(2).toInt(&countOk);
    // The count is checked first because the index bound needs it. A toInt overflow clears the ok
    // flag, so "1/99999999999" gets the count message and "9/8" gets "the shard K must be from 1
    // to 8".
    if (!countOk || shard.count < 1)
        shard.error = given + QLatin1String("the number of shards N must be from 1 to 2147483647");
    else if (!indexOk || shard.index < 1 || shard.index > shard.count)
        shard.error = given + QStringLiteral("the shard K must be from 1 to %1").arg(shard.count);
    return shard;
}

ShardSet ShardSet::single(int index, int count)
{
    ShardSet set;
    set.m_count = count;
    set.m_ranges.push_back({index, index});
    return set;
}

bool ShardSet::contains(int index) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [index](const auto &range) { return range.first <= index && index <= range.second; });
}

std::int64_t ShardSet::positionsHeld(std::int64_t listSize) const
{
    // Each shard holds every N-th position: the first `extra` shards hold one more.
    const std::int64_t each = listSize / m_count;
    const std::int64_t extra = listSize % m_count;
    std::int64_t held = 0;
    for (const auto &[first, last] : m_ranges) {
        held += (std::int64_t(last) - first + 1) * each;
        // Example: 10 positions over 4 shards gives each 2 and extra 2. The range 2-3 adds 2*2,
        // then one more for shard 2 alone, since min(3, 2) - 2 + 1 is 1. That makes 5 positions:
        // 2, 6, 10, 3 and 7.
        held += std::max<std::int64_t>(0, std::min<std::int64_t>(last, extra) - first + 1);
    }
    return held;
}

bool ShardSet::isComplete() const
{
    return m_ranges.size() == 1 && m_ranges.front().first == 1 && m_ranges.front().second == m_count;
}

int ShardSet::firstShared(const ShardSet &other) const
{
    int shared = 0;
    for (const auto &[first, last] : m_ranges) {
        for (const auto &[otherFirst, otherLast] : other.m_ranges) {
            const int from = std::max(first, otherFirst);
            // Keeps the smallest start of any overlap between a pair of ranges: {1-3, 7} against
            // {3-8} gives 3.
            if (from <= std::min(last, otherLast) && (shared == 0 || from < shared))
                shared = from;
        }
    }
    return shared;
}

int ShardSet::firstMissing() const
{
    int next = 1;
    for (const auto &[first, last] : m_ranges) {
        // Relies on ascending, non-touching ranges. For N 8 with {1-3, 5-8}, next becomes 4 and
        // the second range starts above it, so 4 is returned.
        if (first > next)
            return next;
        next = last + 1;
    }
    return next <= m_count ? next : 0;
}

ShardSet ShardSet::united(const ShardSet &other) const
{
    ShardSet set;
    set.m_count = m_count;
    std::vector<std::pair<int, int>> all = m_ranges;
    all.insert(all.end(), other.m_ranges.begin(), other.m_ranges.end());
    std::sort(all.begin(), all.end());
    for (const auto &range : all) {
        // Ranges that overlap or just touch are merged, so {1-2} with {3, 5} gives {1-3, 5}. The
        // result keeps this set's N.
        if (!set.m_ranges.empty() && set.m_ranges.back().second + 1 >= range.first)
            set.m_ranges.back().second = std::max(set.m_ranges.back().second, range.second);
        else
            set.m_ranges.push_back(range);
    }
    return set;
}

ShardSet ShardSet::normalized() const
{
    return isComplete() ? single(1, 1) : *this;
}

QByteArray ShardSet::text() const
{
    QByteArray ranges;
    for (const auto &[first, last] : m_ranges) {
        if (!ranges.isEmpty())
            ranges += ',';
        ranges += QByteArray::number(first);
        if (last != first)
            ranges += '-' + QByteArray::number(last);
    }
    return QByteArray::number(m_count) + '\t' + ranges;
}

std::optional<ShardSet> ShardSet::parse(QByteArrayView count, QByteArrayView ranges)
{
    ShardSet set;
    const std::optional<int> n = ParseCount(count);
    if (!n)
        return std::nullopt;
    set.m_count = *n;
    for (const QByteArrayView range : QByteArray(ranges.toByteArray()).split(',')) {
        // Each comma-separated item is "A" or "A-B". An empty item, or a dash at either end, is
        // rejected. So is a range touching the one before ("1-2,3", which text() would write as
        // "1-3"). A set read back is thus in the form the other methods rely on.
        const qsizetype dash = range.indexOf('-');
        const std::optional<int> first = ParseCount(dash < 0 ? range : range.first(dash));
        const std::optional<int> last = dash < 0 ? first : ParseCount(range.sliced(dash + 1));
        // Written ascending, apart and within N: anything else is not this program's writing.
        if (!first || !last || *first > *last || *last > set.m_count
            || (!set.m_ranges.empty() && set.m_ranges.back().second + 1 >= *first))
            return std::nullopt;
        set.m_ranges.push_back({*first, *last});
    }
    if (set.m_ranges.empty())
        return std::nullopt;
    return set;
}

QString ShardSet::description() const
{
    QByteArray ranges = text();
    ranges = ranges.mid(ranges.indexOf('\t') + 1);
    return QStringLiteral("%1 of %2").arg(QString::fromLatin1(ranges)).arg(m_count);
}
