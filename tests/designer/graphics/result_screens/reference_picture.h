#pragma once
// Checked-in pictures of the schematic band of a result screen, as text:
// '.' for the background, '#' for the drawing colour 1, any other colour as
// its hexadecimal digit, cropped to the box of the drawn pixels. With
// VARNEL_UPDATE_REFERENCES=1 the tests write the pictures instead of
// comparing them (and skip).

#include <string>

#include <gtest/gtest.h>

#include "platform/graphics_adapter.h"

namespace varnel::testing {

// The rows between the impedance or gain line and the listing.
constexpr int kSchematicTop = 64;
constexpr int kSchematicBottom = 250;

// The reference file's text for the schematic band of the screen.
std::string schematicPicture(const platform::GraphicsAdapter& graphics, const std::string& description);

// Compares the schematic band with references/<name>.txt. On a difference or
// a missing reference, writes the actual picture (text and PNG of the whole
// screen) to <build>/tests/result_screens_actual/ and fails.
::testing::AssertionResult matchesReference(const platform::GraphicsAdapter& graphics, const std::string& name,
                                            const std::string& description);

// The check the tests make; in update mode it writes the reference and skips.
void expectMatchesReference(const platform::GraphicsAdapter& graphics, const std::string& name,
                            const std::string& description);

}  // namespace varnel::testing
