#pragma once
// The samples of the scene customisation, part of the item catalogue: the sky gradients, ground
// colours, scattered element pictures and background music tracks the player may choose from.
// The entry at index i of each list carries id i; the stored choice is that id.
//
// A sample marked `levelOwn` stands for "the level's own look": the run scene then shows the
// sky or ground its level's content gives, and other scenes show the sample's own colours.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace crashlab {

struct BackgroundColor {
    BackgroundColor() = default;
    BackgroundColor(int32_t id_, Color top, Color bot, std::string name_ = {},
                    bool levelOwn_ = false)
        : id(id_),
          gradientTop(top),
          gradientBot(bot),
          name(std::move(name_)),
          levelOwn(levelOwn_) {}

    int32_t id = 0;
    Color gradientTop;
    Color gradientBot;
    std::string name;
    bool levelOwn = false;
};

struct GroundColor {
    GroundColor() = default;
    GroundColor(int32_t id_, Color color_, std::string name_ = {}, bool levelOwn_ = false)
        : id(id_), color(color_), name(std::move(name_)), levelOwn(levelOwn_) {}

    int32_t id = 0;
    Color color;
    std::string name;
    bool levelOwn = false;
};

struct Element {
    int32_t id = 0;
    std::string sprite;  // picture file below the content's "sprites" folder
    bool isRotate = true;
};

struct BackgroundMusic {
    int32_t id = 0;
    std::string clip;  // the sound's name in the content's "sounds" folder
};

struct CustomizeSamples {
    std::vector<BackgroundColor> backgrounds;
    std::vector<GroundColor> grounds;
    std::vector<Element> elements;
    std::vector<BackgroundMusic> music;

    // Reads a samples file (content/catalogue/customize.json). A list whose entry i does not
    // carry id i, or any value of the wrong kind, makes the whole file fail with `error` naming
    // the place, since a stored choice would then name the wrong sample.
    static std::optional<CustomizeSamples> Load(const std::filesystem::path& file,
                                                std::string* error);
    static std::optional<CustomizeSamples> Parse(std::string_view text, std::string_view source,
                                                 std::string* error);
};

}  // namespace crashlab
