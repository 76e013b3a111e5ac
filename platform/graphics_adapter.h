#pragma once
// The substitute graphics adapter: EGA/VGA display memory of 4-bit colour
// numbers, 640 pixels a row, with the drawing operations the result screens
// and the picture programs use. What the adapter reports when detected is
// chosen with VARNEL_ADAPTER, so that the refusal of unsuitable adapters and
// the monochrome colour choices can be exercised.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel::platform {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A text drawn with OutTextXY, kept for recordings and the script front-end.
struct DrawnText {
    int x = 0;
    int y = 0;
    std::string text;  // PC codes
    int color = 15;
    int size = 1;
    int horizontalJustify = 0;  // 0 left, 1 centre, 2 right
    int verticalJustify = 2;    // 0 bottom, 1 centre, 2 top
    // Screen pixel of the first glyph's top left corner, after justification.
    int left = 0;
    int top = 0;
};

// The display adapters the substitute can pretend to be.
enum class AdapterKind { Vga, Ega, EgaMono, Cga, Hercules, Ega64 };

// The adapter named by VARNEL_ADAPTER in any letter case (vga when unset); an
// unknown name throws std::runtime_error with a one-line reason.
AdapterKind adapterKindFromEnvironment();

// Driver numbers of the graphics library.
constexpr int kCgaDriver = 1;
constexpr int kEgaDriver = 3;
constexpr int kEga64Driver = 4;
constexpr int kEgaMonoDriver = 5;
constexpr int kHerculesDriver = 7;
constexpr int kVgaDriver = 9;

struct DetectedAdapter {
    int driver = kVgaDriver;
    int mode = 2;
};

enum class HorizontalJustify { Left = 0, Centre = 1, Right = 2 };
enum class VerticalJustify { Bottom = 0, Centre = 1, Top = 2 };
enum class LineWidth { Normal = 1, Thick = 3 };
enum class PutMode { Copy, Or };

struct ViewPort {
    int left = 0, top = 0, right = 639, bottom = 479;
    bool clip = true;
};

class GraphicsAdapter {
public:
    static constexpr int kWidth = 640;
    static constexpr int kBytesPerRow = kWidth / 8;
    // Rows of display memory: one 64 KB plane of 80-byte rows. Rows below the
    // visible screen exist there and take images and row writes, but nothing
    // drawn reaches them.
    static constexpr int kMemoryRows = 65536 / kBytesPerRow;

    // `fitted` fixes the detected adapter; without it detection asks the
    // environment.
    explicit GraphicsAdapter(std::optional<AdapterKind> fitted = std::nullopt);

    // --- What the recorder and the front-ends read.
    bool active() const { return active_; }
    int driver() const { return driver_; }
    int mode() const { return mode_; }
    int width() const { return kWidth; }
    int height() const { return height_; }
    // A pixel of display memory, 0 <= x < 640, 0 <= y < kMemoryRows.
    std::uint8_t pixel(int x, int y) const { return frame_[static_cast<std::size_t>(y) * kWidth + x]; }
    // Row y of display memory, 0 <= y < kMemoryRows: the pixels left to right.
    std::span<const std::uint8_t, kWidth> row(int y) const {
        return std::span<const std::uint8_t, kWidth>(frame_.data() + static_cast<std::size_t>(y) * kWidth, kWidth);
    }
    // The colour each colour number shows as (entry 0 shows the background colour).
    std::array<Rgb, 16> shownPalette() const;
    // Every OutTextXY since the graphics screen was last cleared, in order.
    const std::vector<DrawnText>& texts() const { return texts_; }
    std::uint64_t revision() const { return revision_; }

    // --- Mode control.
    DetectedAdapter detectGraph() const;
    // Opens graphics with the driver and mode; throws std::invalid_argument
    // for a mode the EGA/VGA driver does not have.
    void initGraph(int driver, int mode);
    // Clears display memory and sets every drawing setting to its default.
    void setGraphMode(int mode);
    void restoreCrtMode();
    int getMaxX() const { return kWidth - 1; }
    int getMaxY() const { return height_ - 1; }

    // --- Drawing settings.
    void setColor(int color);
    int color() const { return color_; }
    void setBkColor(int color);
    int bkColor() const { return backgroundColor_; }
    void setLineStyle(LineWidth width) { lineWidth_ = width; }
    LineWidth lineWidth() const { return lineWidth_; }
    // The default 8 x 8 font, horizontal; size n draws each font pixel as n x n.
    void setTextStyle(int size);
    int textSize() const { return textSize_; }
    void setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical);
    HorizontalJustify horizontalJustify() const { return horizontal_; }
    VerticalJustify verticalJustify() const { return vertical_; }
    // Coordinates of all drawing are relative to the viewport's top left.
    void setViewPort(int left, int top, int right, int bottom, bool clip);
    const ViewPort& viewPort() const { return viewPort_; }
    void clearViewPort();

    // --- Drawing, in the current colour.
    void line(int x1, int y1, int x2, int y2);
    // Angles in degrees counter-clockwise from the right, y up on the screen;
    // an end below the start continues past 360.
    void arc(int x, int y, int startDegrees, int endDegrees, int radius);
    void circle(int x, int y, int radius);
    // Text in PC codes, placed by the current justification.
    void outTextXY(int x, int y, std::string_view pcText);

    // --- Images: width and height, then for each row the four bit planes.
    std::size_t imageSize(int left, int top, int right, int bottom) const;
    // Throws std::length_error when `image` is smaller than imageSize.
    void getImage(int left, int top, int right, int bottom, std::span<std::uint8_t> image) const;
    void putImage(int left, int top, std::span<const std::uint8_t> image, PutMode mode);

    // --- Display memory rows, 80 bytes of 8 pixels each, bit 7 leftmost.
    // Colour-compare read with colour 0: a bit is 1 where the pixel is colour 0.
    std::array<std::uint8_t, kBytesPerRow> readRowColourZero(int row) const;
    // The bytes written to all four planes at once: 1 bits become colour 15.
    void writeRowAllPlanes(int row, std::span<const std::uint8_t, kBytesPerRow> bytes);

    // --- The glyph source of codes 128..255 (1024 bytes, 8 a glyph). The
    // standard code-page-437 glyphs are in force until a table is set.
    const std::uint8_t* upperGlyphs() const { return upperGlyphs_; }
    void setUpperGlyphs(const std::uint8_t* table);

private:
    struct ClipBox {
        int left, top, right, bottom;
    };

    ClipBox clipBox() const;
    // Screen coordinates, current colour, inside the box only.
    void plotThin(int x, int y, const ClipBox& box);
    void drawLine(int x1, int y1, int x2, int y2, const ClipBox& box);
    void drawArc(int x, int y, int startDegrees, int endDegrees, int radius, const ClipBox& box);
    void drawGlyph(std::uint8_t code, int left, int top, const ClipBox& box);
    std::uint8_t glyphRow(std::uint8_t code, int row) const;
    bool inMemory(int x, int y) const { return x >= 0 && x < kWidth && y >= 0 && y < kMemoryRows; }
    std::uint8_t& at(int x, int y) { return frame_[static_cast<std::size_t>(y) * kWidth + x]; }
    void changed() { ++revision_; }

    // Display memory is taken from calloc, whose large blocks are fresh pages
    // the kernel has already cleared, so bytes made in place stay as they are
    // and rows nobody uses are never touched. The frame is never resized.
    template <class T>
    struct ZeroedAllocator {
        using value_type = T;
        ZeroedAllocator() = default;
        template <class U>
        ZeroedAllocator(const ZeroedAllocator<U>&) {}
        T* allocate(std::size_t n) {
            if (void* block = std::calloc(n, sizeof(T))) return static_cast<T*>(block);
            throw std::bad_alloc();
        }
        void deallocate(T* block, std::size_t) { std::free(block); }
        template <class U>
        void construct(U*) noexcept {}
        template <class U, class... Args>
        void construct(U* place, Args&&... args) {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
        friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
    };

    std::optional<AdapterKind> fitted_;
    bool active_ = false;
    int driver_ = kVgaDriver;
    int mode_ = 2;
    int height_ = 480;
    int maxColor_ = 15;
    int color_ = 15;
    int backgroundColor_ = 0;
    LineWidth lineWidth_ = LineWidth::Normal;
    int textSize_ = 1;
    HorizontalJustify horizontal_ = HorizontalJustify::Left;
    VerticalJustify vertical_ = VerticalJustify::Top;
    ViewPort viewPort_;
    const std::uint8_t* upperGlyphs_;
    std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> frame_ =
        std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>(static_cast<std::size_t>(kWidth) * kMemoryRows);
    // Rows at and below this one still hold colour 0 everywhere, so clearing
    // display memory stops above them.
    int usedRows_ = 0;
    std::vector<DrawnText> texts_;
    std::vector<std::array<int, 2>> textScreenPositions_;  // of texts_, for ClearViewPort
    std::uint64_t revision_ = 0;
};

}  // namespace varnel::platform
