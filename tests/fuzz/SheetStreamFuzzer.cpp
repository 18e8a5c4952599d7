// The sheet stream tallivorn-calc reads. Any bytes are replayed: a stream that stops short or
// is damaged gives a reason and nothing worse, and whatever calls a complete stream made come
// out the same when written again and read back. The same bytes also drive a writer: the calls
// they describe, written and read back, are the calls made, and every shorter prefix of the
// written stream is told apart from the whole.

#include "FuzzCheck.h"
#include "spreadsheet/SheetStream.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

struct Call
{
    char kind = 0; // 'S' show, 'R' putRows, 'F' fitColumns, 'A' addSheet
    std::int64_t firstRow = 0;
    std::vector<SheetRow> rows;
    int columns = 0;
    std::string name;
};

// Numbers compare by their bits: a NaN must arrive as the same NaN.
bool sameCell(const SheetCell &a, const SheetCell &b)
{
    return a.kind == b.kind && a.text == b.text && std::memcmp(&a.number, &b.number, sizeof a.number) == 0;
}

bool sameCall(const Call &a, const Call &b)
{
    if (a.kind != b.kind || a.firstRow != b.firstRow || a.columns != b.columns || a.name != b.name
        || a.rows.size() != b.rows.size())
        return false;
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
        if (a.rows[r].size() != b.rows[r].size())
            return false;
        for (std::size_t c = 0; c < a.rows[r].size(); ++c) {
            if (!sameCell(a.rows[r][c], b.rows[r][c]))
                return false;
        }
    }
    return true;
}

bool sameCalls(const std::vector<Call> &a, const std::vector<Call> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameCall(a[i], b[i]))
            return false;
    }
    return true;
}

class Recorder : public Spreadsheet
{
public:
    std::vector<Call> calls;

    void show() override { calls.push_back(Call{'S', 0, {}, 0}); }
    void putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows) override
    {
        calls.push_back(Call{'R', firstRow, rows, 0});
    }
    void fitColumns(int columnCount) override { calls.push_back(Call{'F', 0, {}, columnCount}); }
    void addSheet(const std::string &name) override { calls.push_back(Call{'A', 0, {}, 0, name}); }
};

std::string write(const std::vector<Call> &calls)
{
    std::string bytes;
    SheetStreamWriter writer([&bytes](std::string_view chunk) { bytes.append(chunk); });
    for (const Call &call : calls) {
        if (call.kind == 'S')
            writer.show();
        else if (call.kind == 'R')
            writer.putRows(call.firstRow, call.rows);
        else if (call.kind == 'A')
            writer.addSheet(call.name);
        else
            writer.fitColumns(call.columns);
    }
    writer.finish();
    return bytes;
}

std::string replay(const std::string &bytes, Recorder &recorder)
{
    std::istringstream in(bytes);
    return ReplaySheetStream(in, recorder);
}

// A block of rows as the exporters make them: every row the same number of cells.
Call rowsFrom(FuzzedDataProvider &input)
{
    Call call{'R', input.ConsumeIntegralInRange<std::int64_t>(0, 1 << 20), {}, 0};
    const int rowCount = input.ConsumeIntegralInRange(0, 8);
    const int columns = input.ConsumeIntegralInRange(0, 6);
    for (int r = 0; r < rowCount; ++r) {
        SheetRow row;
        for (int c = 0; c < columns; ++c) {
            switch (input.ConsumeIntegralInRange(0, 2)) {
            case 0:
                row.push_back(SheetCell{});
                break;
            case 1:
                row.push_back(SheetCell::makeText(input.ConsumeRandomLengthString(64)));
                break;
            default: {
                double number = 0;
                const std::string bits = input.ConsumeBytesAsString(sizeof number);
                std::memcpy(&number, bits.data(), bits.size());
                row.push_back(SheetCell::makeNumber(number));
            }
            }
        }
        call.rows.push_back(std::move(row));
    }
    return call;
}

void checkWrittenCalls(FuzzedDataProvider &input)
{
    std::vector<Call> calls;
    while (input.remaining_bytes() > 0 && calls.size() < 32) {
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            calls.push_back(Call{'S', 0, {}, 0});
            break;
        case 1:
            calls.push_back(Call{'F', 0, {}, input.ConsumeIntegralInRange(0, 1 << 14)});
            break;
        default:
            calls.push_back(rowsFrom(input));
        }
    }
    const std::string bytes = write(calls);
    Recorder whole;
    FUZZ_CHECK(replay(bytes, whole).empty());
    FUZZ_CHECK(sameCalls(whole.calls, calls));
    // Cut anywhere before the end mark, the stream is not taken for a complete one.
    const std::size_t step = bytes.size() > 512 ? bytes.size() / 97 + 1 : 1;
    for (std::size_t cut = 0; cut < bytes.size(); cut += step) {
        Recorder partial;
        FUZZ_CHECK(!replay(bytes.substr(0, cut), partial).empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    Recorder replayed;
    const std::string error = replay(bytes, replayed);
    if (error.empty()) {
        Recorder again;
        FUZZ_CHECK(replay(write(replayed.calls), again).empty());
        FUZZ_CHECK(sameCalls(again.calls, replayed.calls));
    }
    FuzzedDataProvider input(data, size);
    checkWrittenCalls(input);
    return 0;
}
