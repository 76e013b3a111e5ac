#pragma once
// The recorded form of the graphics screen: its texts as JSON and its picture
// as a palette PNG whose pixel values are the colour numbers.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>

namespace varnel::platform {

class GraphicsAdapter;

nlohmann::json graphicsSnapshot(const GraphicsAdapter& graphics, int keys, int tones,
                                const std::filesystem::path& pngPath);

}  // namespace varnel::platform
