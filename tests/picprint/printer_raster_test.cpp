/*
 * Checks the byte streams that printHorizontal and printVertical send through a PrintChannel. Each
 * band is a header followed by one data byte per dot column, and every print ends with 27 50 13
 * 10. Parameterised cases pin the header, band count and band size for each orientation, printer
 * kind and letter. Others ink single pixels and check which needle bits are set, compare the IBM
 * and Epson streams, and check how Esc, a failing printer and other keys end a print.
 * CapturedPrint collects the bytes sent.
 */
#include "picprint/printer_raster.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/pc.h"
#include "tests/picprint/raster_test_support.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::CapturedPrint;

// Lets one helper and one set of cases cover both print functions.
enum class Orientation { Horizontal, Vertical };

// The closing bytes that end every print, also one that was cancelled.
const Bytes kClosing{27, 50, 13, 10};

PrintEnd print(Orientation orientation, RowStore& store, int lastRow, PrinterKind kind, char letter,
               const PrintChannel& channel) {
    return orientation == Orientation::Horizontal ? printHorizontal(store, lastRow, kind, letter, channel)
                                                  : printVertical(store, lastRow, kind, letter, channel);
}

// The data bytes of every band, after checking that each band starts with
// `header` and the stream ends with the closing bytes.
std::vector<Bytes> bandsOf(const Bytes& stream, const Bytes& header, std::size_t dataBytes) {
    std::vector<Bytes> bands;
    std::size_t at = 0;
    // Each pass takes one header and `dataBytes` data bytes while more than the closing bytes
    // remain. A horizontal Epson print is 50 bands of 10 + 640 bytes, then 4.
    while (stream.size() - at > kClosing.size()) {
        // A header mismatch is reported, but reading goes on so the later bands are still counted.
        EXPECT_TRUE(std::equal(header.begin(), header.end(), stream.begin() + static_cast<long>(at)))
            << "band " << bands.size();
        at += header.size();
        // A band whose data and the closing bytes do not both fit is reported, and parsing stops
        // before any read past the end of the stream.
        if (stream.size() - at < dataBytes + kClosing.size()) {
            ADD_FAILURE() << "band " << bands.size() << " is short";
            return bands;
        }
        bands.emplace_back(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + dataBytes));
        at += dataBytes;
    }
    // Whatever follows the last band must be exactly the closing bytes.
    EXPECT_EQ(Bytes(stream.begin() + static_cast<long>(at), stream.end()), kClosing);
    return bands;
}

// One expected stream: the header every band starts with, how many bands, and how many data bytes
// each band holds.
struct StreamCase {
    Orientation orientation;
    PrinterKind kind;
    char letter;
    Bytes header;
    std::size_t bands;
    std::size_t dataBytes;
};

class DesignerPicturePrint : public ::testing::TestWithParam<StreamCase> {};

TEST_P(DesignerPicturePrint, SendsTheAnnouncedBandsAndBytes) {
    const auto& c = GetParam();
    auto store = testing::randomStore(400, 1);
    CapturedPrint captured;
    EXPECT_EQ(print(c.orientation, store, 400, c.kind, c.letter, captured.channel()), PrintEnd::Finished);
    EXPECT_EQ(bandsOf(captured.bytes, c.header, c.dataBytes).size(), c.bands);
    // The whole length must add up with nothing extra: 50 × (10 + 640) + 4 = 32504 bytes for a
    // horizontal Epson print.
    EXPECT_EQ(captured.bytes.size(), c.bands * (c.header.size() + c.dataBytes) + kClosing.size());
}

// The last two header bytes are the data count, low byte first: 640 = 128 + 2 × 256 and 400 = 144
// + 1 × 256. Horizontal prints give 400 / 8 = 50 bands and vertical ones 640 / 8 = 80. The byte
// before the count changes with the letter.
INSTANTIATE_TEST_SUITE_P(
    KindsAndSizes, DesignerPicturePrint,
    ::testing::Values(
        StreamCase{Orientation::Horizontal, PrinterKind::Epson, 'S', {27, 65, 8, 13, 10, 27, 42, 6, 128, 2}, 50, 640},
        StreamCase{Orientation::Horizontal, PrinterKind::Epson, 'U', {27, 65, 8, 13, 10, 27, 42, 1, 128, 2}, 50, 640},
        StreamCase{Orientation::Horizontal, PrinterKind::Ibm, 'S',
                   {27, 65, 8, 27, 50, 13, 10, 27, 42, 6, 128, 2}, 50, 640},
        StreamCase{Orientation::Vertical, PrinterKind::Epson, 'V', {27, 65, 8, 13, 10, 27, 42, 0, 144, 1}, 80, 400},
        StreamCase{Orientation::Vertical, PrinterKind::Epson, 'S', {27, 65, 8, 13, 10, 27, 42, 6, 144, 1}, 80, 400},
        StreamCase{Orientation::Vertical, PrinterKind::Ibm, 'M',
                   {27, 65, 8, 27, 50, 13, 10, 27, 42, 1, 144, 1}, 80, 400}));

TEST(PrinterKinds, IbmAndEpsonDifferOnlyBy27_50AtTheStartOfEveryBand) {
    for (const auto orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        auto epsonStore = testing::randomStore(400, 2);
        auto ibmStore = epsonStore;
        CapturedPrint epson, ibm;
        print(orientation, epsonStore, 400, PrinterKind::Epson, 'S', epson.channel());
        print(orientation, ibmStore, 400, PrinterKind::Ibm, 'S', ibm.channel());
        // An Epson band is 3 + 2 + 5 header bytes plus the data, and an IBM band is 2 bytes
        // longer. Horizontally the IBM period is 652, so its extra 27 50 sit at offsets 3 and 4,
        // 655 and 656, and so on. The `at + kClosing.size()` test keeps the closing bytes out of
        // this check.
        const std::size_t band = 3 + 2 + 5 + (orientation == Orientation::Horizontal ? 640 : 400);
        Bytes withoutExtra;
        for (std::size_t at = 0; at < ibm.bytes.size(); ++at) {
            const std::size_t inBand = at % (band + 2);
            const bool extra = at + kClosing.size() < ibm.bytes.size() && (inBand == 3 || inBand == 4);
            if (extra) {
                EXPECT_EQ(ibm.bytes[at], inBand == 3 ? 27 : 50);
            } else {
                withoutExtra.push_back(ibm.bytes[at]);
            }
        }
        EXPECT_EQ(withoutExtra, epson.bytes);
    }
}

// The picture's ink as a list of pixels, and which data bytes are not 0.
struct InkCase {
    const char* what;
    Orientation orientation;
    int lastRow;
    std::vector<std::pair<int, int>> inkXY;
    std::vector<std::pair<std::size_t, std::uint8_t>> bandIndexAndValue;  // every other data byte is 0
    std::size_t band;  // the band the non-zero bytes are in
};

class InkPlacement : public ::testing::TestWithParam<InkCase> {};

TEST_P(InkPlacement, FiresTheNeedlesOfTheInkedPixelsOnly) {
    const auto& c = GetParam();
    auto store = testing::blankStore();
    // The store is indexed by row, then the pixel is inked at x in that row.
    for (const auto& [x, y] : c.inkXY) store[static_cast<std::size_t>(y)].setInk(x, true);
    CapturedPrint captured;
    print(c.orientation, store, c.lastRow, PrinterKind::Epson, 'S', captured.channel());
    const bool horizontal = c.orientation == Orientation::Horizontal;
    // A horizontal band has one byte per screen column (640). A vertical band has one byte per
    // printed row, so lastRow bytes.
    const std::size_t count = horizontal ? 640 : static_cast<std::size_t>(c.lastRow);
    const Bytes header{27, 65, 8, 13, 10, 27, 42, 6, static_cast<std::uint8_t>(count % 256),
                       static_cast<std::uint8_t>(count / 256)};
    const auto bands = bandsOf(captured.bytes, header, count);
    // Horizontal bands are lastRow / 8 rounded up, at least 1: lastRow 10 gives 17 / 8 = 2 bands,
    // and lastRow 0 gives 1. A vertical print always has 80 bands.
    ASSERT_EQ(bands.size(), horizontal ? static_cast<std::size_t>(std::max(1, (c.lastRow + 7) / 8)) : 80u);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        Bytes expected(count, 0);
        if (b == c.band) {
            for (const auto& [index, value] : c.bandIndexAndValue) expected[index] = value;
        }
        EXPECT_EQ(bands[b], expected) << "band " << b;
    }
}

// Horizontally, rows 0 to lastRow - 1 print, and row r is bit 0x80 >> (r % 8) of band r / 8, so
// row 399 is bit 1 of band 49. Vertically, row r goes to byte lastRow - r of band x / 8, so row 1
// is byte 399, row 2 byte 398, and rows 0 and 401 fall outside. With lastRow 10, row 9 is bit 64
// in band 1, and row 11 is not printed.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, InkPlacement,
    ::testing::Values(
        InkCase{"corner_horizontal", Orientation::Horizontal, 400, {{0, 0}}, {{0, 128}}, 0},
        InkCase{"corner_vertical_row0_never_prints", Orientation::Vertical, 400, {{0, 0}}, {}, 0},
        InkCase{"x7_row1_vertical_last_byte_1", Orientation::Vertical, 400, {{7, 1}}, {{399, 1}}, 0},
        InkCase{"x639_row400_horizontal_last_row_blank", Orientation::Horizontal, 400, {{639, 400}}, {}, 0},
        InkCase{"row399_x639_horizontal_bottom_needle", Orientation::Horizontal, 400, {{639, 399}}, {{639, 1}}, 49},
        InkCase{"x639_row2_vertical_last_band_needle_7", Orientation::Vertical, 400, {{639, 2}}, {{398, 1}}, 79},
        InkCase{"row401_left_over_is_blank_vertical", Orientation::Vertical, 400, {{0, 401}}, {}, 0},
        InkCase{"one_row_picture_fill_rows_are_blank", Orientation::Horizontal, 0, {{5, 0}, {5, 3}}, {}, 0},
        InkCase{"odd_last_row_fill_rows_blank", Orientation::Horizontal, 10, {{0, 9}, {1, 11}}, {{0, 64}}, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(InkPlacement, AFullBlackRow8PrintsEveryByteOfTheSecondBandAs128) {
    auto store = testing::blankStore();
    // Row 8 is the top needle of band 1 (rows 8 to 15), so a fully inked row 8 makes each of its
    // 640 bytes 128 and leaves band 0 blank.
    store[8].pixels.fill(0);
    CapturedPrint captured;
    printHorizontal(store, 400, PrinterKind::Epson, 'S', captured.channel());
    const auto bands = bandsOf(captured.bytes, {27, 65, 8, 13, 10, 27, 42, 6, 128, 2}, 640);
    ASSERT_EQ(bands.size(), 50u);
    EXPECT_EQ(bands[1], Bytes(640, 128));
    EXPECT_EQ(bands[0], Bytes(640, 0));
}

// 480 rows give 60 horizontal bands. A vertical band then holds 480 bytes, counted as 224 + 1 ×
// 256.
TEST(PrintLimits, AFullRowStorePrintsWithinItsRows) {
    auto horizontalStore = testing::randomStore(480, 4);
    auto verticalStore = horizontalStore;
    CapturedPrint horizontal, vertical;
    printHorizontal(horizontalStore, 480, PrinterKind::Epson, 'U', horizontal.channel());
    printVertical(verticalStore, 480, PrinterKind::Epson, 'V', vertical.channel());
    EXPECT_EQ(bandsOf(horizontal.bytes, {27, 65, 8, 13, 10, 27, 42, 1, 128, 2}, 640).size(), 60u);
    EXPECT_EQ(bandsOf(vertical.bytes, {27, 65, 8, 13, 10, 27, 42, 0, 224, 1}, 480).size(), 80u);
}

TEST(PrintStop, EscInTheMiddleOfABandStopsAtOnceAndStillSendsTheClosingBytes) {
    for (const auto orientation : {Orientation::Horizontal, Orientation::Vertical}) {
        auto store = testing::randomStore(400, 3);
        CapturedPrint full, stopped;
        auto copy = store;
        print(orientation, copy, 400, PrinterKind::Epson, 'S', full.channel());
        // Esc comes with the 700th data byte. With 640 or 400 bytes per band, that byte is in the
        // second band, so two 10-byte headers precede it, and sent stays below two whole bands.
        stopped.stopAfter = 700;
        EXPECT_EQ(print(orientation, store, 400, PrinterKind::Epson, 'S', stopped.channel()), PrintEnd::Cancelled);
        EXPECT_EQ(stopped.dataBytes, 700);
        const std::size_t band = 10 + (orientation == Orientation::Horizontal ? 640 : 400);
        const std::size_t sent = 2 * 10 + 700;  // two band headers before the 700th data byte
        ASSERT_EQ(stopped.bytes.size(), sent + kClosing.size());
        EXPECT_TRUE(std::equal(stopped.bytes.begin(), stopped.bytes.begin() + sent, full.bytes.begin()));
        EXPECT_EQ(Bytes(stopped.bytes.end() - 4, stopped.bytes.end()), kClosing);
        EXPECT_LT(sent, 2 * band);
    }
}

TEST(PrintStop, APrinterThatFailsGetsNoFurtherBytes) {
    // The put function returns false on byte failAt: 1 fails the first byte, 5 and 11 fall in or
    // near the first header, 5000 falls in the data. sent equal to failAt shows nothing was put
    // after the failing byte.
    for (const long failAt : {1L, 5L, 11L, 5000L}) {
        auto store = testing::randomStore(400, 3);
        long sent = 0;
        // The second function is asked once per data byte, as the counts in the next test show: 50
        // × 640 checks when a print finishes.
        const PrintChannel channel{[&](std::uint8_t) { return ++sent < failAt; }, [] { return false; }};
        EXPECT_EQ(printVertical(store, 400, PrinterKind::Ibm, 'V', channel), PrintEnd::PrinterFailed);
        EXPECT_EQ(sent, failAt);
    }
}

TEST(PrintStop, KeysOtherThanEscAreSwallowedAndUnmarkedKeysNeverStopAPrint) {
    using namespace std::string_literals;
    struct Case {
        std::string keys;  // 0 255 marks a key pressed while the program works
        PrintEnd end;
        long dataBytes;
    };
    // Each check takes one key. Marked A and marked Q are swallowed and the marked Esc ends the
    // print at the third data byte. An unmarked Esc or a lone marked A never stops it.
    const Case cases[] = {
        {"\0\xff" "A\0\xff" "Q\0\xff\x1b"s, PrintEnd::Cancelled, 3},
        {"\x1b"s, PrintEnd::Finished, 50 * 640},
        {"\0\xff" "A"s, PrintEnd::Finished, 50 * 640},
    };
    for (const auto& c : cases) {
        const auto pc = testing::makeScriptedPc(c.keys);
        auto store = testing::randomStore(400, 8);
        long dataBytes = 0;
        const PrintChannel channel{[](std::uint8_t) { return true; },
                                   [&] {
                                       ++dataBytes;
                                       return escapeWaiting(*pc);
                                   }};
        EXPECT_EQ(printHorizontal(store, 400, PrinterKind::Epson, 'S', channel), c.end);
        EXPECT_EQ(dataBytes, c.dataBytes);
    }
}

}  // namespace
}  // namespace varnel
