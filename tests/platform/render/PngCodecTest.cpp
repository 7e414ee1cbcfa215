// PNG bytes to pictures and back, and the refusal of files that are not usable PNGs.
#include "platform/render/PngCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace crashlab {
namespace {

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
        EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
        auto decoded = DecodePng(*png, &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->width, w);
        EXPECT_EQ(decoded->height, h);
        EXPECT_TRUE(*decoded == original) << "every pixel, alpha included";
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
    EXPECT_FALSE(EncodePng(Picture{4, 4, std::vector<Rgba>(15)}));
}

TEST(PngCodecTest, BytesThatAreNotAUsablePngAreRefusedWithAReason) {
    auto good = *EncodePng(Pattern(16, 16));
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
