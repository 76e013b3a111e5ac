#pragma once
// Pictures and print channels for the tests of the printer byte stream.

#include <cstdint>
#include <random>
#include <vector>

#include "picprint/printer_raster.h"

namespace varnel::testing {

// A row store holding a picture of lastRow + 1 random rows; the rows beyond it
// hold ink, as an earlier, larger picture would have left them.
inline RowStore randomStore(int lastRow, unsigned seed) {
    RowStore store;
    std::mt19937 random(seed);
    for (auto& row : store) {
        for (auto& byte : row.pixels) byte = static_cast<std::uint8_t>(random());
    }
    for (int row = lastRow + 1; row < kRowStoreRows; ++row) store[static_cast<std::size_t>(row)].pixels.fill(0);
    return store;
}

inline RowStore blankStore() { return RowStore{}; }

// Collects the bytes; the keyboard gives Esc after data byte number stopAfter
// (counted from 1), never when it is 0.
struct CapturedPrint {
    std::vector<std::uint8_t> bytes;
    long dataBytes = 0;
    long stopAfter = 0;

    PrintChannel channel() {
        return {[this](std::uint8_t b) {
                    bytes.push_back(b);
                    return true;
                },
                [this] { return ++dataBytes == stopAfter; }};
    }
};

}  // namespace varnel::testing
