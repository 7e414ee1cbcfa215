// Items' pictures: made from the item's own template, kept in the data folder under the hash of
// the template, read back on the next start, made again when the template changes; and a shop
// card showing the picture of its own item.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UIContentAtlas.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "progression/ProgressionFixture.h"
#include "ui/ItemPictureCache.h"
#include "ui/ItemPictureMaker.h"
#include "ui/ItemPictureWarmup.h"
#include "ui/ShopItemMenu.h"

namespace crashlab::testing {
namespace {

// A kit or doll template whose one sprite is a box of the given colour and size.
std::string BoxItem(int id, const std::string& name, const std::string& colour, float w, float h) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "InstantiateObject", "id": )" +
           std::to_string(id) + R"(, "itemName": ")" + name +
           R"(", "price": 100}], "children": [{"name": "Sprite", "components": [
             {"type": "SpriteRenderer", "sprite": {"shape": "Box", "size": [)" +
           std::to_string(w) + ", " + std::to_string(h) + R"(]}, "color": ")" + colour +
           R"("}]}]})";
}

bool Near(Rgba c, int r, int g, int b) {
    auto close = [](int x, int y) { return std::abs(x - y) <= 40; };
    return c.a > 200 && close(c.r, r) && close(c.g, g) && close(c.b, b);
}

class ItemPictureTest : public ProgressionTest {
  protected:
    RenderSystem render{engine};
    std::filesystem::path content;
    GameFlowData* flow = nullptr;
    ItemPictureCache cache;

    void SetUp() override {
        ProgressionTest::SetUp();
        RegisterRenderComponents(ComponentRegistry::Global());
        Files::SetDataFolder(dir / "data");
        content = UseScratchContent();
        const std::filesystem::path shipped(CRASHLAB_SOURCE_CONTENT);
        std::filesystem::copy(shipped / "texts", content / "texts");
        std::filesystem::create_directories(content / "catalogue");
        std::filesystem::copy(shipped / "catalogue" / "achievements.json",
                              content / "catalogue" / "achievements.json");
        // Distinct colours and shapes: a wide red kit, a tall green kit, a square yellow doll.
        Write(content / "templates" / "k" / "kit1.json", BoxItem(1, "Red", "#E63946", 4, 1));
        Write(content / "templates" / "k" / "kit2.json", BoxItem(2, "Green", "#32BB8F", 1, 3));
        Write(content / "templates" / "d" / "doll1.json", BoxItem(1, "Yellow", "#F2C14E", 2, 2));
        Write(content / "catalogue" / "catalogue.json",
              R"({"dolls": ["d/doll1"], "kits": ["k/kit1", "k/kit2"]})");
        MakePlayerData();
        flow = MakeFlowData();
    }
    void TearDown() override {
        UIContentAtlas::SetPictureSource(nullptr);
        UISprites::SetAtlas(nullptr);
        Files::SetDataFolder({});
        ProgressionTest::TearDown();
    }
    std::filesystem::path Folder() const { return dir / "data" / "pictures"; }
    int FilesFor(const std::string& name) const {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Folder(), ec))
            n += e.path().filename().string().starts_with(name + "-");
        return n;
    }
    static Rgba Centre(const Sprite& s) {
        const Picture& p = *s.data()->picture;
        return p.At(p.width / 2, p.height / 2);
    }
};

TEST_F(ItemPictureTest, NamesOfItemsOnlyAreTaken) {
    EXPECT_EQ(ItemPictureCache::ParseName("vehicle3"), std::make_pair(SHOP_TYPE::VEHICLE, 3));
    EXPECT_EQ(ItemPictureCache::ParseName("prop15"), std::make_pair(SHOP_TYPE::PROP, 15));
    EXPECT_EQ(ItemPictureCache::ParseName("kit1"), std::make_pair(SHOP_TYPE::KIT, 1));
    EXPECT_EQ(ItemPictureCache::ParseName("doll0"), std::make_pair(SHOP_TYPE::DOLL, 0));
    for (const char* other : {"achie3", "doll", "doll01", "doll-1", "kit1a", "btn_xanh", ""})
        EXPECT_FALSE(ItemPictureCache::ParseName(other)) << other;
}

TEST_F(ItemPictureTest, TheItemsOwnSpritesFillAClearPictureWithinTheLimits) {
    auto picture = cache.Find("kit1");
    ASSERT_TRUE(picture);
    const Picture& p = *picture->data()->picture;
    // A 4 × 1 box: as wide as allowed, a quarter as high, plus the clear margin.
    EXPECT_EQ(p.width, kItemPictureMaxWidth);
    EXPECT_NEAR(p.height,
                (kItemPictureMaxWidth - 2 * kItemPictureMargin) / 4 + 2 * kItemPictureMargin, 2);
    EXPECT_EQ(p.At(1, 1).a, 0);
    EXPECT_TRUE(Near(Centre(*picture), 0xE6, 0x39, 0x46));
    // One picture pixel per UI unit.
    EXPECT_FLOAT_EQ(picture->size().x, static_cast<float>(p.width));
}

TEST_F(ItemPictureTest, EmptyCanvasAroundTheArtIsLeftOutAndTheArtIsHashed) {
    // A 200 x 200 picture whose art is a 160 x 40 bar in its top half.
    Write(content / "sprites" / "test" / "bar.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">)"
          R"(<rect x="20" y="30" width="160" height="40" fill="#E63946"/></svg>)");
    Write(content / "templates" / "k" / "kit3.json",
          R"({"name": "Bar", "components": [{"type": "InstantiateObject", "id": 3,
              "itemName": "Bar", "price": 100}], "children": [{"name": "Sprite", "components": [
              {"type": "SpriteRenderer", "sprite": "test/bar.svg"}]}]})");
    Write(content / "catalogue" / "catalogue.json",
          R"({"dolls": ["d/doll1"], "kits": ["k/kit1", "k/kit2", "k/kit3"]})");
    ASSERT_TRUE(flow->LoadCatalogue());
    auto picture = cache.Find("kit3");
    ASSERT_TRUE(picture);
    const Picture& p = *picture->data()->picture;
    EXPECT_EQ(p.width, kItemPictureMaxWidth);
    // 4 : 1 art, not the 1 : 1 canvas (240 high), give or take the sketch's pixels.
    EXPECT_NEAR(p.height,
                (kItemPictureMaxWidth - 2 * kItemPictureMargin) / 4 + 2 * kItemPictureMargin, 16);
    EXPECT_TRUE(Near(Centre(*picture), 0xE6, 0x39, 0x46));

    // The art is part of the look: other SVG text alone gives another hash. (Content pictures
    // are read once a program, so the art is swapped on the catalogue's item here, as a new
    // file would give it at the next start.)
    InstantiateObject* kit = flow->GetKitPrefab(3);
    const auto before = ItemPictureCache::HashOf(*kit);
    auto* sprite = kit->gameObject()->GetComponentInChildren<SpriteRenderer>(true);
    ASSERT_TRUE(sprite);
    auto green = Sprite::FromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" )"
                                 R"(height="200"><rect x="20" y="30" width="160" height="40" )"
                                 R"(fill="#32BB8F"/></svg>)");
    ASSERT_TRUE(green);
    sprite->sprite = *green;
    EXPECT_NE(ItemPictureCache::HashOf(*kit), before);
    cache.Clear();
    picture = cache.Find("kit3");
    ASSERT_TRUE(picture);
    EXPECT_EQ(cache.lastOutcome(), ItemPictureCache::Outcome::Made);
    EXPECT_TRUE(Near(Centre(*picture), 0x32, 0xBB, 0x8F));
    EXPECT_EQ(FilesFor("kit3"), 1);
}

TEST_F(ItemPictureTest, MadeOnceKeptReadBackAndMadeAgainWhenTheTemplateChanges) {
    ASSERT_TRUE(cache.Find("kit1"));
    EXPECT_EQ(cache.lastOutcome(), ItemPictureCache::Outcome::Made);
    ASSERT_TRUE(cache.Find("kit1"));
    EXPECT_EQ(cache.lastOutcome(), ItemPictureCache::Outcome::Memory);
    EXPECT_EQ(FilesFor("kit1"), 1);
    const auto hash = ItemPictureCache::HashOf(*flow->GetKitPrefab(1));
    ASSERT_TRUE(hash);
    EXPECT_TRUE(std::filesystem::exists(Folder() / ItemPictureCache::FileName("kit1", *hash)));

    // The next start reads the kept file instead of drawing.
    cache.Clear();
    auto again = cache.Find("kit1");
    ASSERT_TRUE(again);
    EXPECT_EQ(cache.lastOutcome(), ItemPictureCache::Outcome::Disk);
    EXPECT_EQ(cache.madeCount(), 1);
    EXPECT_TRUE(Near(Centre(*again), 0xE6, 0x39, 0x46));

    // The template turns orange: a new hash, a new picture, the old file gone.
    Write(content / "templates" / "k" / "kit1.json", BoxItem(1, "Red", "#E37115", 4, 1));
    ASSERT_TRUE(flow->LoadCatalogue());
    cache.Clear();
    auto changed = cache.Find("kit1");
    ASSERT_TRUE(changed);
    EXPECT_EQ(cache.lastOutcome(), ItemPictureCache::Outcome::Made);
    EXPECT_EQ(cache.madeCount(), 2);
    EXPECT_TRUE(Near(Centre(*changed), 0xE3, 0x71, 0x15));
    EXPECT_EQ(FilesFor("kit1"), 1);
    EXPECT_NE(ItemPictureCache::HashOf(*flow->GetKitPrefab(1)), hash);
    // The other kit's picture was never asked for, so never made.
    EXPECT_EQ(FilesFor("kit2"), 0);
}

TEST_F(ItemPictureTest, ADamagedKeptPictureIsMadeAgain) {
    ASSERT_TRUE(cache.Find("kit2"));
    const auto file = Folder() / ItemPictureCache::FileName(
                                     "kit2", *ItemPictureCache::HashOf(*flow->GetKitPrefab(2)));
    Write(file, "not a picture");
    cache.Clear();
    auto picture = cache.Find("kit2");
    ASSERT_TRUE(picture);
    EXPECT_EQ(cache.lastOutcome(), ItemPictureCache::Outcome::Made);
    EXPECT_TRUE(Near(Centre(*picture), 0x32, 0xBB, 0x8F));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
}

TEST_F(ItemPictureTest, EachShopCardShowsThePictureOfItsOwnItem) {
    ASSERT_TRUE(render.UseHeadlessCanvas(1280, 720));
    auto atlas = std::make_shared<UIContentAtlas>();
    UISprites::SetAtlas(atlas);
    UIContentAtlas::SetPictureSource([this](std::string_view name) { return cache.Find(name); });

    GameObject* ui = GameObject::Create("UI");
    ui->AddComponent<UIRoot>()->SetScreenSize(1280, 720);
    struct Card {
        SHOP_TYPE type;
        int id;
        float x;
        Rgba colour;
    };
    const Card cards[] = {{SHOP_TYPE::KIT, 2, -400, {0x32, 0xBB, 0x8F, 255}},
                          {SHOP_TYPE::DOLL, 1, 0, {0xF2, 0xC1, 0x4E, 255}},
                          {SHOP_TYPE::KIT, 1, 400, {0xE6, 0x39, 0x46, 255}}};
    std::vector<UISprite*> pictures;
    for (const Card& c : cards) {
        GameObject* go = GameObject::Create("Card", &ui->transform());
        go->transform().SetLocalPosition({c.x, 0, 0});
        auto* entry = go->AddComponent<ShopItemMenu>();
        auto* picture = GameObject::Create("Picture", &go->transform())->AddComponent<UISprite>();
        entry->sprItem = picture;
        entry->setItem(c.id, "item", 100, c.type, nullptr);
        pictures.push_back(picture);
    }
    Frame();
    auto frame = render.ReadFrame();
    ASSERT_TRUE(frame);
    for (size_t i = 0; i < std::size(cards); ++i) {
        const Card& c = cards[i];
        EXPECT_EQ(pictures[i]->spriteName, ItemSpriteName(c.type, c.id));
        // Scaled down to the card's box, proportions kept.
        EXPECT_LE(pictures[i]->width, 150.001f);
        EXPECT_LE(pictures[i]->height, 90.001f);
        const Rgba seen = frame->At(640 + static_cast<int>(c.x), 360);
        EXPECT_TRUE(Near(seen, c.colour.r, c.colour.g, c.colour.b))
            << ItemSpriteName(c.type, c.id) << " shows " << int(seen.r) << "," << int(seen.g) << ","
            << int(seen.b);
    }
    // The tall kit is as high as the box allows, the wide one as wide.
    EXPECT_NEAR(pictures[0]->height, 90, 0.5f);
    EXPECT_NEAR(pictures[2]->width, 150, 0.5f);
}

TEST_F(ItemPictureTest, TheAtlasGetsPicturesOnlyWhileSomethingIsDrawn) {
    ItemPictureCache::Shared().Clear();
    ItemPictureCache::Install();
    const UIContentAtlas before;
    EXPECT_EQ(before.Find("kit2"), nullptr) << "no target: a stand-in, no file";
    EXPECT_EQ(FilesFor("kit2"), 0);
    ASSERT_TRUE(render.UseHeadlessCanvas(320, 180));
    const UIContentAtlas after;
    const Sprite* shown = after.Find("kit2");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "kit2");
    EXPECT_EQ(FilesFor("kit2"), 1);
    ItemPictureCache::Shared().Clear();
}

TEST_F(ItemPictureTest, TheMenuGetsEveryPictureReadyOneAFrameAndARunNone) {
    ItemPictureCache::Shared().Clear();
    auto* warmup = ItemPictureWarmup::Create();
    warmup->budgetMilliseconds = 0;  // exactly one picture a frame
    SceneManager::GetActiveScene().name = "menu";
    Frames(3);
    EXPECT_EQ(warmup->readied(), 0u) << "nothing is drawn yet, so nothing is made";
    ASSERT_TRUE(render.UseHeadlessCanvas(640, 360));
    SceneManager::GetActiveScene().name = "gameplay";
    Frames(3);
    EXPECT_EQ(warmup->readied(), 0u) << "a run never pays for pictures";
    SceneManager::GetActiveScene().name = "menu";
    Frame();
    EXPECT_EQ(warmup->readied(), 1u);
    EXPECT_EQ(FilesFor("doll1"), 1);
    Frame();
    EXPECT_EQ(warmup->readied(), 2u);
    EXPECT_EQ(FilesFor("kit1"), 1);
    EXPECT_FALSE(warmup->done());
    Frames(2);
    EXPECT_EQ(warmup->readied(), 3u);
    EXPECT_EQ(FilesFor("kit2"), 1);
    EXPECT_TRUE(warmup->done());
    // The cards then find them in memory.
    ASSERT_TRUE(ItemPictureCache::Shared().Find("kit2"));
    EXPECT_EQ(ItemPictureCache::Shared().lastOutcome(), ItemPictureCache::Outcome::Memory);
    ItemPictureCache::Shared().Clear();
}

}  // namespace
}  // namespace crashlab::testing
