// PNG bytes to pictures and back, and the refusal of files that are not usable PNGs.
#include "platform/render/PngCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace crashlab {
namespace {

// Checks the PNG codec from two sides. Pattern makes pictures that go through EncodePng and back
// through DecodePng, while HandMadePng assembles files from raw samples, so the decoder also meets
// bytes that the encoder had no part in. Those files are built from the bottom up: Chunk frames
// its data with BigEndian and Crc32, and HandMadePng joins the chunks behind the signature. For
// the refusal cases one good encoded file is cut, scrambled or given another size in its header.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // The subtraction turns the low bit into a mask, all ones for 1 and zero for 0, so the
        // polynomial is mixed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string BigEndian(std::uint32_t v, int bytes = 4) {
    std::string out;
    // The highest byte goes out first: 320 is 0x140 and becomes 00 00 01 40.
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

std::string Chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data but not the
    // length.
    return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
           BigEndian(Crc32(type + data));
}

// A PNG put together by hand, so that each case below spells out its stored samples: `scanlines`
// are the rows as the file holds them (whole bytes each; for an interlaced file, the rows of the
// seven passes one after another), each given filter 0 here and stored uncompressed.
std::vector<std::uint8_t> HandMadePng(int width, int height, int depth, int colourType,
                                      bool interlaced, const std::vector<std::string>& scanlines,
                                      const std::string& chunksBeforeData = "") {
    std::string raw;
    // Each row gains its filter byte in front, so a row of 2 samples takes 3 bytes in the stream.
    for (const std::string& row : scanlines) raw += '\0' + row;
    std::string deflate = "\x78\x01\x01";  // zlib header, one final stored block
    // A stored block gives its length in two bytes, low byte first, then the same two bytes
    // inverted: 6 raw bytes give 06 00 F9 FF. Two bytes hold at most 65535, so the rows with their
    // filter bytes must stay within that.
    deflate += static_cast<char>(raw.size() & 0xFF);
    deflate += static_cast<char>(raw.size() >> 8);
    deflate += static_cast<char>(~raw.size() & 0xFF);
    deflate += static_cast<char>((~raw.size() >> 8) & 0xFF);
    deflate += raw;
    // Adler-32 of the uncompressed bytes, filter bytes included, which ends a zlib stream. For the
    // bytes 0 and 90, a goes 1, 91 and b goes 1, 92, so 00 5C 00 5B is written.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    deflate += BigEndian(b << 16 | a);
    // Thirteen bytes in all: two sizes of four, depth, colour type, two zeros for the compression
    // and filter methods, and the interlace flag.
    const std::string header = BigEndian(width) + BigEndian(height) + static_cast<char>(depth) +
                               static_cast<char>(colourType) + std::string(2, '\0') +
                               static_cast<char>(interlaced ? 1 : 0);
    // The extra chunks go between IHDR and IDAT because a palette and its transparency must come
    // before the pixel data.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) +
                            chunksBeforeData + Chunk("IDAT", deflate) + Chunk("IEND", "");
    return {png.begin(), png.end()};
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// Alpha varies too, from 0 to 255, and transparent pixels keep a colour: (0, 1) in a large picture
// has blue 13 and alpha 0. A codec that drops or premultiplies hidden colour fails the round trip.
// The max with 1 avoids dividing by zero when a side is one pixel.
Picture Pattern(int width, int height) {
    Picture p{width, height, std::vector<Rgba>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels[y * width + x] = {
                static_cast<std::uint8_t>(x * 255 / std::max(width - 1, 1)),
                static_cast<std::uint8_t>(y * 255 / std::max(height - 1, 1)),
                static_cast<std::uint8_t>((x * 7 + y * 13) & 255),
                static_cast<std::uint8_t>((x + y) % 3 == 0 ? 255 : 40 * (x % 6))};
    return p;
}

TEST(PngCodecTest, EncodedPicturesDecodeToTheSamePixels) {
    for (auto [w, h] : {std::pair{1, 1}, {37, 11}, {400, 400}, {3, 250}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Picture original = Pattern(w, h);
        std::string error;
        auto png = EncodePng(original, &error);
        ASSERT_TRUE(png) << error;
        ASSERT_GE(png->size(), 8u);
        // The first byte of the signature is 0x89, so the letters start at index 1.
        EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
        auto decoded = DecodePng(*png, &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->width, w);
        EXPECT_EQ(decoded->height, h);
        EXPECT_TRUE(*decoded == original) << "every pixel, alpha included";
    }
}

// Every colour type and depth comes back as 8-bit RGBA: sixteen-bit samples keep their high byte,
// grey, palettes and tRNS transparency are expanded, no gamma is applied.
TEST(PngCodecTest, EveryKindOfPngDecodesToRgba) {
    // A 5x3 RGB picture whose pixel (x, y) is (50x, 100y, 23xy), in its seven interlace passes.
    auto pixel = [](int x, int y) { return Bytes({50 * x, 100 * y, 23 * x * y}); };
    std::vector<std::string> passes;
    // First column, first row, column step and row step of each pass. At 5x3 the third pass starts
    // at row 4 and adds nothing; the others hold 1, 1, 1, 3, 4 and 5 pixels, which makes all 15.
    const int adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& [x0, y0, dx, dy] : adam7)
        for (int y = y0; y < 3; y += dy) {
            std::string row;
            for (int x = x0; x < 5; x += dx) row += pixel(x, y);
            // A pass without columns has no rows in the file, not even filter bytes. At width 5
            // each pass has a column, but at width 4 the second pass would have none.
            if (!row.empty()) passes.push_back(row);
        }
    Picture interlaced{5, 3, {}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            interlaced.pixels.push_back({static_cast<std::uint8_t>(50 * x),
                                         static_cast<std::uint8_t>(100 * y),
                                         static_cast<std::uint8_t>(23 * x * y), 255});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> png;
        Picture expected;
    };
    // In the one-bit case the highest bit is the leftmost pixel, so 1010 reads white, black,
    // white, black and the low four bits are padding. The palette case gives two alphas for three
    // colours, and the colour without one stays opaque.
    const Case cases[] = {
        {"grey",
         HandMadePng(2, 2, 8, 0, false, {Bytes({0, 90}), Bytes({170, 255})}),
         {2, 2, {{0, 0, 0, 255}, {90, 90, 90, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}}},
        {"one-bit grey",
         HandMadePng(4, 1, 1, 0, false, {Bytes({0b10100000})}),
         {4, 1, {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}}}},
        {"grey and alpha",
         HandMadePng(2, 1, 8, 4, false, {Bytes({30, 200, 220, 7})}),
         {2, 1, {{30, 30, 30, 200}, {220, 220, 220, 7}}}},
        {"palette with transparency",
         HandMadePng(3, 1, 8, 3, false, {Bytes({2, 0, 1})},
                     Chunk("PLTE", Bytes({255, 0, 0, 0, 128, 0, 10, 20, 230})) +
                         Chunk("tRNS", Bytes({0, 77}))),
         {3, 1, {{10, 20, 230, 255}, {255, 0, 0, 0}, {0, 128, 0, 77}}}},
        {"RGB with a transparent colour",
         HandMadePng(2, 1, 8, 2, false, {Bytes({10, 20, 30, 40, 50, 60})},
                     Chunk("tRNS", Bytes({0, 10, 0, 20, 0, 30}))),
         {2, 1, {{10, 20, 30, 0}, {40, 50, 60, 255}}}},
        {"sixteen-bit RGBA",
         HandMadePng(2, 1, 16, 6, false,
                     {Bytes({0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00, 0xFF, 0xFF,  //
                             0x00, 0x80, 0x7F, 0x7F, 0x01, 0x01, 0x80, 0x00})}),
         {2, 1, {{0x12, 0xAB, 0xFF, 0xFF}, {0x00, 0x7F, 0x01, 0x80}}}},
        {"interlaced RGB", HandMadePng(5, 3, 8, 2, true, passes), interlaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto decoded = DecodePng(c.png, &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->width, c.expected.width);
        EXPECT_EQ(decoded->height, c.expected.height);
        EXPECT_EQ(decoded->pixels, c.expected.pixels);
    }
}

TEST(PngCodecTest, EncodingIsRepeatable) {
    const Picture p = Pattern(64, 48);
    EXPECT_EQ(EncodePng(p), EncodePng(p));
}

TEST(PngCodecTest, EmptyOrInconsistentPicturesAreNotEncoded) {
    std::string error;
    EXPECT_FALSE(EncodePng(Picture{}, &error));
    EXPECT_NE(error.find("empty or inconsistent"), std::string::npos) << error;
    // A 4x4 picture needs 16 pixels, so 15 are one short; this call also leaves out the error
    // string.
    EXPECT_FALSE(EncodePng(Picture{4, 4, std::vector<Rgba>(15)}));
}

TEST(PngCodecTest, BytesThatAreNotAUsablePngAreRefusedWithAReason) {
    auto good = *EncodePng(Pattern(16, 16));
    // The width sits at bytes 16 to 19 and the height at 20 to 23, after the signature, chunk
    // length and type. The header's checksum is not renewed, yet these cases expect "refused" and
    // not "damaged PNG".
    auto withSize = [&](std::uint32_t w, std::uint32_t h) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        return bytes;
    };
    auto truncated = good;
    truncated.resize(good.size() / 2);
    auto damaged = good;
    // The signature and the header chunk end at byte 33 and stay whole, as do the last 12 bytes,
    // the size of an empty IEND chunk. The file still starts as a PNG, and the damage lies further
    // in.
    for (size_t i = 40; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5A;
    const std::string bmp = "BM" + std::string(60, '\0');
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"nothing", {}, "not a PNG"},
        {"a BMP", {bmp.begin(), bmp.end()}, "not a PNG"},
        {"the signature alone", {good.begin(), good.begin() + 8}, "not a PNG"},
        {"cut in half", truncated, "damaged PNG"},
        {"scrambled data", damaged, "damaged PNG"},
        {"wider than any screen", withSize(100000, 16), "refused"},
        {"taller than any screen", withSize(16, kMaxPngSide + 1), "refused"},
        {"no pixels", withSize(0, 16), "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(DecodePng(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace crashlab
