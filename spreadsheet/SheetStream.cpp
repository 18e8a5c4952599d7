/*
 * Turns Spreadsheet calls into a byte stream and plays such a stream back onto another
 * Spreadsheet. The writer puts the magic text first, appends one record per call, and hands each
 * finished record to the sink at once. A record is a one-letter tag, then fixed-size fields in the
 * machine's own byte layout, then length-prefixed texts. The reader checks the magic, then reads
 * tags in a loop and calls the target for each record until the end tag. It checks every count
 * against a limit before using it. A short read, an out-of-range count or an unknown tag ends the
 * replay with a reason string, so both sides must agree on tags, field widths and SheetCell::Kind
 * codes.
 */
#include "SheetStream.h"

#include <algorithm>
#include <cstring>

namespace {

// ReadSheetStreamStart checks these eight bytes before any record; the writer sends them with its
// first record.
constexpr std::string_view Magic = "TVSHEET1";
constexpr char ShowRecord = 'S';
constexpr char RowsRecord = 'R';
constexpr char FitRecord = 'F';
constexpr char SheetRecord = 'N';
constexpr char EndRecord = 'E';

// A sheet has at most 2^20 rows and a few columns; anything far beyond is a damaged stream.
constexpr std::uint64_t MaxRows = 1u << 24;
// Per-block limits: a block with more than 2^20 rows, or more than 2^14 cells per row, is rejected
// as damaged instead of being read.
constexpr std::uint32_t MaxBlockRows = 1u << 20;
constexpr std::uint32_t MaxColumns = 1u << 14;
// A single text cell may claim up to 2^28 bytes; readText only grows the string as bytes really
// arrive.
constexpr std::uint32_t MaxTextBytes = 1u << 28;
// Memory is taken as the bytes arrive, never for what a count claims: a damaged count must not
// make the helper allocate gigabytes before it finds the stream too short.
constexpr std::uint32_t TextChunk = 1u << 16;
// Caps on the first reserve: a block claiming 1,000,000 rows reserves 8192, and a row claiming
// 10,000 cells reserves 64; the vectors grow past these as cells are read.
constexpr std::uint32_t PresetRows = 1u << 13;
constexpr std::uint32_t PresetColumns = 1u << 6;
// Sheet names are short, so a name is read in one piece once its length is at most 1024.
constexpr std::uint32_t MaxSheetNameBytes = 1024;

// Copies the value's bytes as they lie in memory; readRaw undoes this on a machine with the same
// layout.
template <typename T>
void appendRaw(std::string &out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// On a short read it returns false and leaves value unchanged, because the copy only happens after
// a full read.
template <typename T>
bool readRaw(std::istream &in, T &value)
{
    char bytes[sizeof(T)];
    if (!in.read(bytes, sizeof(T)))
        return false;
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

// Grows text 64 KiB at a time, so a claimed length of 2^28 on a stream holding 10 bytes fails
// after allocating 64 KiB. A length of 0 returns true with an empty text. On failure text holds a
// partly filled chunk, and the caller drops the whole block.
bool readText(std::istream &in, std::uint32_t length, std::string &text)
{
    text.clear();
    while (text.size() < length) {
        const std::size_t had = text.size();
        const std::size_t chunk = std::min<std::size_t>(length - had, TextChunk);
        text.resize(had + chunk);
        if (!in.read(text.data() + had, std::streamsize(chunk)))
            return false;
    }
    return true;
}

} // namespace

// The magic waits in the buffer and goes to the sink together with the first record, so a writer
// that records nothing sends nothing.
SheetStreamWriter::SheetStreamWriter(std::function<void(std::string_view)> sink)
    : m_sink(std::move(sink))
{
    m_buffer.append(Magic);
}

// Each record reaches the sink as soon as it is complete, so the far side can act on it while
// later calls are still being made.
void SheetStreamWriter::flush()
{
    m_sink(m_buffer);
    m_buffer.clear();
}

void SheetStreamWriter::show()
{
    m_buffer.push_back(ShowRecord);
    flush();
}

// The layout is: tag, u64 firstRow, u32 row count, u32 cells per row, then each cell's kind byte,
// followed by a u32 length and the bytes for a text, or 8 raw bytes for a number. For example, one
// row {Text "ab", Empty} gives R, firstRow, 1, 2, Text, 2, 'a', 'b', Empty.
void SheetStreamWriter::putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows)
{
    m_buffer.push_back(RowsRecord);
    appendRaw(m_buffer, std::uint64_t(firstRow));
    appendRaw(m_buffer, std::uint32_t(rows.size()));
    // The reader uses this count for every row, so every row must have as many cells as the first;
    // an empty block writes 0.
    appendRaw(m_buffer, std::uint32_t(rows.empty() ? 0 : rows.front().size()));
    for (const SheetRow &row : rows) {
        for (const SheetCell &cell : row) {
            m_buffer.push_back(char(cell.kind));
            if (cell.kind == SheetCell::Kind::Text) {
                appendRaw(m_buffer, std::uint32_t(cell.text.size()));
                m_buffer.append(cell.text);
            } else if (cell.kind == SheetCell::Kind::Number) {
                appendRaw(m_buffer, cell.number);
            }
        }
    }
    flush();
}

void SheetStreamWriter::fitColumns(int columnCount)
{
    m_buffer.push_back(FitRecord);
    appendRaw(m_buffer, std::uint32_t(columnCount));
    flush();
}

void SheetStreamWriter::addSheet(const std::string &name)
{
    m_buffer.push_back(SheetRecord);
    appendRaw(m_buffer, std::uint32_t(name.size()));
    m_buffer.append(name);
    flush();
}

// Only the end mark lets the reader tell a complete stream from one cut short; the reader stops
// there and reads nothing after it.
void SheetStreamWriter::finish()
{
    m_buffer.push_back(EndRecord);
    flush();
}

std::string ReplaySheetStream(std::istream &in, Spreadsheet &target)
{
    std::string error = ReadSheetStreamStart(in);
    // A bad header returns before target is touched.
    return error.empty() ? ReplaySheetRecords(in, target) : error;
}

std::string ReadSheetStreamStart(std::istream &in)
{
    std::string magic(Magic.size(), '\0');
    // The read takes exactly the magic's length; a short stream and different bytes give the same
    // reason.
    if (!in.read(magic.data(), std::streamsize(magic.size())) || magic != Magic)
        return "not a sheet stream";
    return {};
}

// Each record's call is made before the next record is read, so a stream that is damaged later
// still leaves its earlier calls done. rows is reused from block to block.
std::string ReplaySheetRecords(std::istream &in, Spreadsheet &target)
{
    std::vector<SheetRow> rows;
    for (;;) {
        char record = 0;
        // End of input between records means the writer stopped before finish().
        if (!in.get(record))
            return "the sheet stream ends before its end mark";
        switch (record) {
        case ShowRecord:
            target.show();
            break;
        case FitRecord: {
            std::uint32_t columns = 0;
            // The limit is checked before the conversion, so the value always fits in int.
            if (!readRaw(in, columns) || columns > MaxColumns)
                return "damaged column count";
            target.fitColumns(int(columns));
            break;
        }
        case SheetRecord: {
            std::uint32_t length = 0;
            if (!readRaw(in, length) || length > MaxSheetNameBytes)
                return "damaged sheet name";
            std::string name(length, '\0');
            if (!in.read(name.data(), length))
                return "damaged sheet name";
            target.addSheet(name);
            break;
        }
        case RowsRecord: {
            std::uint64_t firstRow = 0;
            std::uint32_t rowCount = 0, columns = 0;
            // All three header fields are checked before anything is allocated; for example,
            // firstRow 2^24 passes and 2^24 + 1 is "damaged row block".
            if (!readRaw(in, firstRow) || !readRaw(in, rowCount) || !readRaw(in, columns) || firstRow > MaxRows
                || rowCount > MaxBlockRows || columns > MaxColumns)
                return "damaged row block";
            rows.clear();
            rows.reserve(std::min(rowCount, PresetRows));
            for (std::uint32_t r = 0; r < rowCount; ++r) {
                SheetRow &row = rows.emplace_back();
                row.reserve(std::min(columns, PresetColumns));
                for (std::uint32_t c = 0; c < columns; ++c) {
                    char kind = 0;
                    if (!in.get(kind))
                        return "damaged cell";
                    SheetCell &cell = row.emplace_back();
                    // Any byte is cast to Kind and then tested; a byte that is none of the three
                    // kinds ends the replay with "unknown cell kind".
                    cell.kind = SheetCell::Kind(kind);
                    if (cell.kind == SheetCell::Kind::Text) {
                        std::uint32_t length = 0;
                        if (!readRaw(in, length) || length > MaxTextBytes || !readText(in, length, cell.text))
                            return "damaged text cell";
                    } else if (cell.kind == SheetCell::Kind::Number) {
                        if (!readRaw(in, cell.number))
                            return "damaged number cell";
                    } else if (cell.kind != SheetCell::Kind::Empty) {
                        return "unknown cell kind";
                    }
                }
            }
            // The cast back is exact, since firstRow is at most 2^24.
            target.putRows(std::int64_t(firstRow), rows);
            break;
        }
        case EndRecord:
            return {};
        default:
            return "unknown record";
        }
    }
}
