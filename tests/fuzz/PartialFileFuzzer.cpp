// The partial file of a shard. Any bytes are read as a partial: the reader refuses them or
// reads records that, written again, read back the same (and, where every record is of a
// known kind and the text is UTF-8, give the same bytes). The first byte '!' asks for a
// correct closing line to be appended, so the fuzzer gets past the checksum to whole
// partials. The same bytes also describe a partial that is written, read back equal, and
// refused when cut short anywhere.

#include "FuzzCheck.h"
#include "cluster/PartialReader.h"
#include "cluster/PartialWriter.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <map>
#include <set>
#include <zlib.h>

namespace {

struct Record
{
    PartialReader::Kind kind{};
    std::int64_t position = 0;
    QString text{};
    QString reason{};
    Totals totals{};
    std::int64_t rows = 0;
    std::string word{};
    std::uint64_t count = 0;
    std::uint64_t files = 0; // of a word, when its partial tells them
    FileReport report{};

    bool operator==(const Record &) const = default;
};

struct Partial
{
    PartialHeader header;
    std::vector<Record> records; // without the closing line
};

bool sameHeader(const PartialHeader &a, const PartialHeader &b)
{
    return a.version == b.version && a.program == b.program && a.poppler == b.poppler && a.options == b.options
           && a.listDigest == b.listDigest && a.positions == b.positions && a.shards == b.shards;
}

QString writeFile(const QByteArray &bytes)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shard.part"));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
    return path;
}

// The partial in the bytes, or nothing when the reader refuses them.
std::optional<Partial> read(const QByteArray &bytes)
{
    PartialReader reader(writeFile(bytes));
    if (!reader.open()) {
        if (qEnvironmentVariableIsSet("PARTIAL_FUZZ_VERBOSE"))
            std::fprintf(stderr, "refused: %s\n", qPrintable(reader.error()));
        FUZZ_CHECK(!reader.error().isEmpty());
        return std::nullopt;
    }
    Partial partial{reader.header(), {}};
    while (reader.next()) {
        if (reader.kind() == PartialReader::Kind::End)
            return partial;
        Record record{reader.kind()};
        switch (reader.kind()) {
        case PartialReader::Kind::Unreadable:
            record.reason = reader.reason();
            [[fallthrough]];
        case PartialReader::Kind::NoText:
            record.position = reader.position();
            record.text = reader.text();
            break;
        case PartialReader::Kind::Report:
            record.position = reader.position();
            record.report = reader.fileReport();
            break;
        case PartialReader::Kind::Totals:
            record.totals = reader.totals();
            break;
        case PartialReader::Kind::File:
            record.position = reader.position();
            record.text = reader.text();
            record.totals = reader.totals();
            record.rows = reader.rows();
            break;
        case PartialReader::Kind::Word:
        case PartialReader::Kind::Row:
            record.word = std::string(reader.word());
            record.count = reader.count();
            record.files = reader.files();
            break;
        case PartialReader::Kind::End:
            break;
        }
        partial.records.push_back(std::move(record));
    }
    if (qEnvironmentVariableIsSet("PARTIAL_FUZZ_VERBOSE"))
        std::fprintf(stderr, "refused: %s\n", qPrintable(reader.error()));
    // A refusal is one line that says why.
    FUZZ_CHECK(!reader.error().isEmpty() && !reader.error().contains(QLatin1Char('\n')));
    return std::nullopt;
}

QByteArray write(const Partial &partial)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PartialWriter writer(buffer, partial.header);
    for (const Record &r : partial.records) {
        switch (r.kind) {
        case PartialReader::Kind::Unreadable:
            writer.unreadable(r.position, r.text, r.reason);
            break;
        case PartialReader::Kind::NoText:
            writer.noText(r.position, r.text);
            break;
        case PartialReader::Kind::Report:
            writer.fileReport(r.position, r.report);
            break;
        case PartialReader::Kind::Totals:
            writer.totals(r.totals);
            break;
        case PartialReader::Kind::Word:
            writer.word(r.word, r.count, r.files);
            break;
        case PartialReader::Kind::File:
            writer.file(r.position, r.text, r.totals, r.rows);
            break;
        case PartialReader::Kind::Row:
            writer.row(r.word, r.count);
            break;
        case PartialReader::Kind::End:
            break;
        }
    }
    FUZZ_CHECK(writer.finish());
    return buffer.data();
}

void checkSame(const Partial &a, const Partial &b)
{
    FUZZ_CHECK(sameHeader(a.header, b.header));
    FUZZ_CHECK(a.records == b.records);
}

QByteArray withClosingLine(QByteArray body)
{
    if (!body.isEmpty() && !body.endsWith('\n'))
        body += '\n';
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", crc);
    return body + "end\t" + QByteArray::number(body.count('\n')) + '\t' + hex + '\n';
}

void checkReadBytes(const QByteArray &bytes)
{
    const std::optional<Partial> partial = read(bytes);
    if (!partial)
        return;
    const QByteArray written = write(*partial);
    const std::optional<Partial> again = read(written);
    FUZZ_CHECK(again);
    checkSame(*partial, *again);
    // Six header lines, the records and the closing line: nothing was skipped, so the writer
    // must give the very bytes it was read from (unless a text was no UTF-8).
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(bytes);
    if (bytes.count('\n') == qsizetype(partial->records.size()) + 7 && !utf8.hasError())
        FUZZ_CHECK(written == bytes);
}

// Ascending, distinct words of ASCII letters.
std::vector<std::string> wordsFrom(FuzzedDataProvider &input, int most)
{
    std::set<std::string> words;
    const int wanted = input.ConsumeIntegralInRange(0, most);
    for (int i = 0; i < wanted && input.remaining_bytes() > 0; ++i) {
        std::string word;
        for (const char c : input.ConsumeRandomLengthString(12))
            word += char((c & 1 ? 'A' : 'a') + (static_cast<unsigned char>(c) >> 1) % 26);
        if (!word.empty())
            words.insert(word);
    }
    return {words.begin(), words.end()};
}

Totals totalsFrom(FuzzedDataProvider &input, std::int64_t words)
{
    return Totals{words, input.ConsumeIntegral<std::int64_t>() & INT64_MAX,
                  input.ConsumeIntegral<std::int64_t>() & INT64_MAX, input.ConsumeIntegral<std::int64_t>() & INT64_MAX};
}

QString textFrom(FuzzedDataProvider &input)
{
    return QString::fromUtf8(input.ConsumeRandomLengthString(24));
}

// A listed file's row: counted, with pages and numbers, or with the reason it was not.
FileReport reportFrom(FuzzedDataProvider &input, std::int64_t position)
{
    FileReport row;
    row.position = int(position - 1);
    row.file = textFrom(input);
    row.counted = input.ConsumeBool();
    if (!row.counted) {
        row.problem = textFrom(input);
        return row;
    }
    row.pages.count = input.ConsumeIntegralInRange<std::int64_t>(0, 60);
    for (int page = 1; page <= row.pages.count; ++page) {
        switch (input.ConsumeIntegralInRange(0, 6)) {
        case 0:
            AddPage(row.pages.withoutText, page);
            break;
        case 1:
            AddPage(row.pages.unreadable, page);
            break;
        case 2:
            AddPage(row.pages.blank, page);
            break;
        case 3:
            AddPage(row.pages.ocr, page);
            break;
        case 4:
            AddPage(row.pages.withoutText, page);
            row.pages.ocrFailures.push_back({page, input.ConsumeBool() ? "damaged" : "render"});
            break;
        default:
            break;
        }
    }
    const Totals numbers = totalsFrom(input, input.ConsumeIntegral<std::int64_t>() & INT64_MAX);
    row.totals.words = numbers.words;
    row.totals.lines = numbers.lines;
    row.totals.charactersWithSpaces = numbers.charactersWithSpaces;
    row.totals.charactersWithoutSpaces = numbers.charactersWithoutSpaces;
    return row;
}

// A partial as a shard writes one, from the bytes: the documented sections, positions of the
// shard ascending, words in byte order, rows in the table's order.
Partial partialFrom(FuzzedDataProvider &input)
{
    Partial p;
    p.header.program = "0.1.0";
    p.header.poppler = input.ConsumeBool() ? "none" : "22.12.0";
    p.header.options.layout = input.ConsumeBool() ? CountOptions::Layout::PerFile : CountOptions::Layout::Combined;
    p.header.options.ignoreCase = input.ConsumeBool();
    p.header.options.input = input.ConsumeBool() ? InputKind::Text : InputKind::Pdf;
    if (input.ConsumeBool()) {
        p.header.options.ocrLanguages = input.ConsumeBool() ? "eng" : "eng+chi_sim";
        p.header.tesseract = "5.3.0";
    }
    p.header.listDigest = QByteArray(64, 'a');
    p.header.positions = input.ConsumeIntegralInRange<std::int64_t>(1, 40); // a list holds a file at least
    const int count = input.ConsumeIntegralInRange(1, 5);
    p.header.shards = ShardSet::single(input.ConsumeIntegralInRange(1, count), count);
    std::vector<std::int64_t> held;
    for (std::int64_t position = 1; position <= p.header.positions; ++position) {
        if (p.header.shards.holdsPosition(position))
            held.push_back(position);
    }
    for (const auto kind : {PartialReader::Kind::Unreadable, PartialReader::Kind::NoText}) {
        for (const std::int64_t position : held) {
            // A counted file may have a warning of each kind about its pages.
            const int times =
                kind == PartialReader::Kind::Unreadable ? input.ConsumeIntegralInRange(0, 3) : int(input.ConsumeBool());
            for (int time = 0; time < times; ++time) {
                Record r{kind, position, textFrom(input)};
                if (kind == PartialReader::Kind::Unreadable)
                    r.reason = textFrom(input);
                p.records.push_back(r);
            }
        }
    }
    // The per-file report: a row for every held position, or none (an older writer's).
    if (input.ConsumeBool()) {
        for (const std::int64_t position : held)
            p.records.push_back(
                Record{PartialReader::Kind::Report, position, {}, {}, {}, 0, {}, 0, 0, reportFrom(input, position)});
    }
    const auto countFrom = [&input] { return input.ConsumeIntegralInRange<std::uint64_t>(1, 1u << 31); };
    if (!p.header.options.perFile()) {
        std::vector<Record> words;
        std::int64_t sum = 0;
        for (const std::string &word : wordsFrom(input, 40)) {
            words.push_back(Record{PartialReader::Kind::Word, 0, {}, {}, {}, 0, word, countFrom()});
            sum += std::int64_t(words.back().count);
        }
        p.records.push_back(Record{PartialReader::Kind::Totals, 0, {}, {}, totalsFrom(input, sum)});
        p.records.insert(p.records.end(), words.begin(), words.end());
        return p;
    }
    for (const std::int64_t position : held) {
        if (!input.ConsumeBool())
            continue;
        std::vector<Record> rows;
        std::int64_t sum = 0;
        for (const std::string &word : wordsFrom(input, 8)) {
            rows.push_back(Record{PartialReader::Kind::Row, 0, {}, {}, {}, 0, word, countFrom() % 4 + 1});
            sum += std::int64_t(rows.back().count);
        }
        std::sort(rows.begin(), rows.end(), [](const Record &a, const Record &b) {
            return a.count != b.count ? a.count < b.count : a.word < b.word;
        });
        p.records.push_back(Record{PartialReader::Kind::File,
                                   position,
                                   textFrom(input),
                                   {},
                                   totalsFrom(input, sum),
                                   std::int64_t(rows.size())});
        p.records.insert(p.records.end(), rows.begin(), rows.end());
    }
    return p;
}

void checkWritten(FuzzedDataProvider &input)
{
    const Partial partial = partialFrom(input);
    const QByteArray bytes = write(partial);
    const std::optional<Partial> back = read(bytes);
    FUZZ_CHECK(back);
    checkSame(partial, *back);
    // Cut short, or with a byte more, it is refused. Every reader takes a buffer of 1 MiB, so
    // a few cuts per input, where the input chooses.
    for (int i = 0; i < 4 && input.remaining_bytes() > 0; ++i)
        FUZZ_CHECK(!read(bytes.first(input.ConsumeIntegralInRange<qsizetype>(0, bytes.size() - 1))));
    FUZZ_CHECK(!read(bytes.first(bytes.size() - 1)));
    FUZZ_CHECK(!read(bytes + '\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size > 0 && data[0] == '!')
        checkReadBytes(withClosingLine(bytes.sliced(1)));
    else
        checkReadBytes(bytes);
    FuzzedDataProvider input(data, size);
    checkWritten(input);
    return 0;
}
