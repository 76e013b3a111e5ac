#include "platform/graphics_snapshot.h"

#include <nlohmann/json.hpp>

#include "platform/cp437.h"
#include "platform/graphics_adapter.h"

namespace varnel::platform {

nlohmann::json graphicsSnapshot(const GraphicsAdapter& graphics, int keys, int tones,
                                const std::filesystem::path& pngPath) {
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& text : graphics.texts()) texts.push_back({{"x", text.x}, {"y", text.y}, {"text", fromPc(text.text)}});
    return {{"keys", keys},   {"mode", "graphics"},       {"driver", graphics.driver()},
            {"graphMode", graphics.mode()}, {"width", graphics.width()}, {"height", graphics.height()},
            {"png", pngPath.filename().string()}, {"texts", texts}, {"tones", tones}};
}

}  // namespace varnel::platform
