#pragma once
// The recorded form of the graphics screen: its texts as JSON and its picture
// as a palette PNG whose pixel values are the colour numbers.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>

namespace varnel::platform {

class GraphicsAdapter;

// How the PNG's pixels are compressed. Recorded screens keep the bytes their
// digests were taken of; a picture written once may trade size for speed.
enum class PngCompression { Recorded, Fast };

// The visible screen as an 8-bit palette PNG: pixel values 0..15 are the
// colour numbers, the palette the colours they show as. False when the file
// cannot be written.
bool writeGraphicsPng(const GraphicsAdapter& graphics, const std::filesystem::path& pngPath,
                      PngCompression compression = PngCompression::Recorded);

// The JSON snapshot of the graphics screen; writes its picture as `pngPath`.
nlohmann::json graphicsSnapshot(const GraphicsAdapter& graphics, int keys, int tones,
                                const std::filesystem::path& pngPath);

}  // namespace varnel::platform
