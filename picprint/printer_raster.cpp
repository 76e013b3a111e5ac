/*
 * Turns the rows of a RowStore into bands of ESC '*' bit-image data and sends them one byte at a
 * time through a PrintChannel. Both print functions clamp lastRow into the store, blank the rows
 * past the picture that the bands will still read, run a band loop through one BandWriter and hand
 * its outcome to BandWriter::close. Each data byte is followed by a keyboard look, and the first
 * refused byte or Esc ends the loop at once.
 */
#include "picprint/printer_raster.h"

#include <algorithm>
#include <span>

#include "platform/pc.h"

namespace varnel {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr int kHorizontalDataBytes = kPictureWidthPixels;

// Needle 0 is the top needle and gets bit 7 (128); needle 7 gets bit 1.
std::uint8_t pinWeight(int needle) { return static_cast<std::uint8_t>(0x80 >> needle); }

// Sends the bytes in order; the result tells how the print goes on.
class BandWriter {
public:
    explicit BandWriter(const PrintChannel& channel) : channel_(channel) {}

    bool put(std::span<const std::uint8_t> bytes) {
        // std::all_of stops at the first byte the channel refuses, so nothing is sent after a
        // failure and the result is false.
        return std::all_of(bytes.begin(), bytes.end(), [this](std::uint8_t b) { return channel_.send(b); });
    }

    // Band header: line spacing, CR LF, ESC '*' m, the count low byte first.
    bool header(PrinterKind kind, std::uint8_t density, int count) {
        // The count is split low byte first: a count of 300 goes out as 44, then 1.
        const std::uint8_t command[] = {kCarriageReturn,
                                        kLineFeed,
                                        kEsc,
                                        '*',
                                        density,
                                        static_cast<std::uint8_t>(count % 256),
                                        static_cast<std::uint8_t>(count / 256)};
        // The spacing sequence goes first; if it fails, the command bytes are not sent.
        return put(spacingSequence(kind)) && put(command);
    }

    // A data byte and the keyboard look after it.
    PrintEnd data(std::uint8_t byte) {
        if (!channel_.send(byte)) return PrintEnd::PrinterFailed;
        // Esc is looked for only after the byte was accepted, so a failed send wins over a waiting
        // Esc.
        return channel_.escapePressed() ? PrintEnd::Cancelled : PrintEnd::Finished;
    }

    // ESC '2' CR LF gives the printer back its usual line spacing; owed after
    // Esc too, but not to a printer that failed.
    PrintEnd close(PrintEnd end) {
        if (end == PrintEnd::PrinterFailed) return end;
        const std::uint8_t closing[] = {kEsc, '2', kCarriageReturn, kLineFeed};
        // A Cancelled end stays Cancelled when the closing bytes go through; only their failure
        // turns it into PrinterFailed.
        return put(closing) ? end : PrintEnd::PrinterFailed;
    }

private:
    const PrintChannel& channel_;
};

void blankRows(RowStore& store, int first, int last) {
    // The range is clamped to the store, so a last row past its end blanks nothing beyond it and a
    // negative first starts at row 0.
    for (int row = std::max(first, 0); row <= std::min(last, kRowStoreRows - 1); ++row) {
        store[static_cast<std::size_t>(row)].makeBlank();
    }
}

std::uint8_t horizontalByte(const RowStore& store, int pos, int x) {
    std::uint8_t byte = 0;
    for (int j = 0; j < kNeedles; ++j) {
        // Reads rows pos..pos+7; the callers blank the rows past the picture so the last band
        // prints them white.
        if (store[static_cast<std::size_t>(pos + j)].isInk(x)) byte |= pinWeight(j);
    }
    return byte;
}

std::uint8_t verticalByte(const PictureRow& row, int col) {
    std::uint8_t byte = 0;
    for (int k = 0; k < kNeedles; ++k) {
        // Eight neighbouring screen columns make one byte, the leftmost column on the top needle,
        // so the printed band is the screen turned on its side.
        if (row.isInk(col + k)) byte |= pinWeight(k);
    }
    return byte;
}

PrintEnd horizontalBands(const RowStore& store, int lastRow, PrinterKind kind, std::uint8_t density,
                         BandWriter& writer) {
    int pos = 0;
    // A do-while, so even lastRow 0 sends one band, wholly blank. With lastRow 20, bands start at
    // rows 0, 8 and 16, and the last band reads rows 16..23.
    do {
        if (!writer.header(kind, density, kHorizontalDataBytes)) return PrintEnd::PrinterFailed;
        for (int x = 0; x < kHorizontalDataBytes; ++x) {
            const auto end = writer.data(horizontalByte(store, pos, x));
            if (end != PrintEnd::Finished) return end;
        }
        pos += kNeedles;
    } while (pos < lastRow);
    return PrintEnd::Finished;
}

PrintEnd verticalBands(const RowStore& store, int lastRow, PrinterKind kind, std::uint8_t density,
                       BandWriter& writer) {
    for (int col = 0; col < kPictureWidthPixels; col += kNeedles) {
        // The count is lastRow because the inner loop sends one byte for each row from lastRow
        // down to 1; with lastRow 0 the header goes out with no data.
        if (!writer.header(kind, density, lastRow)) return PrintEnd::PrinterFailed;
        // Rows go bottom first, so the bottom of the picture starts each printed line.
        for (int r = lastRow; r >= 1; --r) {
            const auto end = writer.data(verticalByte(store[static_cast<std::size_t>(r)], col));
            if (end != PrintEnd::Finished) return end;
        }
    }
    return PrintEnd::Finished;
}

}  // namespace

std::vector<std::uint8_t> spacingSequence(PrinterKind kind) {
    if (kind == PrinterKind::Ibm) return {kEsc, 'A', 8, kEsc, '2'};
    return {kEsc, 'A', 8};
}

// Any letter other than 'S' falls back to density 1.
std::uint8_t horizontalDensity(char widthLetter) { return widthLetter == 'S' ? 6 : 1; }

std::uint8_t verticalDensity(char sizeLetter) {
    // Unknown letters take density 1, as 'M' does.
    switch (sizeLetter) {
        case 'V': return 0;
        case 'S': return 6;
        default: return 1;
    }
}

PrintEnd printHorizontal(RowStore& store, int lastRow, PrinterKind kind, char widthLetter,
                         const PrintChannel& channel) {
    lastRow = std::clamp(lastRow, 0, kRowStoreRows - 1);
    // The band of a one-row picture reaches rows 1..7 too, which hold what an
    // earlier picture left there.
    const int top = std::max(kNeedles * ((lastRow + kNeedles - 1) / kNeedles), kNeedles - 1);
    blankRows(store, lastRow, top);
    BandWriter writer(channel);
    return writer.close(horizontalBands(store, lastRow, kind, horizontalDensity(widthLetter), writer));
}

PrintEnd printVertical(RowStore& store, int lastRow, PrinterKind kind, char sizeLetter, const PrintChannel& channel) {
    lastRow = std::clamp(lastRow, 0, kRowStoreRows - 1);
    // Row lastRow is the first row each band sends, so blanking from it on makes that dot column
    // white.
    blankRows(store, lastRow, kRowStoreRows - 1);
    BandWriter writer(channel);
    return writer.close(verticalBands(store, lastRow, kind, verticalDensity(sizeLetter), writer));
}

// keyPressed is asked first and && stops there, so readKey never waits; any other key read here is
// consumed.
bool escapeWaiting(platform::Pc& pc) { return pc.keyPressed() && pc.readKey() == kEsc; }

}  // namespace varnel
