// Level cards' pictures: rendered from the level itself, kept in the data folder under the
// digest of the level's template, read back without a renderer, and made again (the old one
// removed) when the level's content changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "gameplay/RunFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/Files.h"
#include "platform/ui/UITest.h"
#include "ui/LevelPictures.h"

namespace crashlab::testing {
namespace {

namespace fs = std::filesystem;

class LevelPicturesTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        Files::SetDataFolder(dir / "data");
        LevelPictures::ClearIndex();
    }
    void TearDown() override {
        Files::SetDataFolder({});
        Files::SetContentFolder({});
        LevelPictures::ClearIndex();
        RunTest::TearDown();
    }
    const CatalogueLevel& FirstLevel() {
        for (const Ref<CatalogueLevel>& level : flow->levelList)
            if (level && level->levelName == "Green Ramps") return *level;
        ADD_FAILURE() << "no Green Ramps";
        return *flow->levelList[0];
    }
    static size_t PicturesIn(const fs::path& folder) {
        size_t count = 0;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            ++count;
        return count;
    }
};

TEST_F(LevelPicturesTest, APictureIsRenderedOnceKeptAndMadeAgainWhenTheLevelChanges) {
    const CatalogueLevel& level = FirstLevel();
    const auto path = LevelPictures::CachePath(level);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->parent_path(), dir / "data" / "LevelPictures");
    EXPECT_EQ(path->filename().string().rfind("Green_Ramps-", 0), 0u) << path->string();
    {
        RenderSystem render{engine};
        ASSERT_TRUE(render.UseHeadlessCanvas(320, 180));
        std::string error;
        const auto picture = LevelPictures::Render(level, 120, 70, &error);
        ASSERT_TRUE(picture) << error;
        // Sky, hills and ground: a picture of the level, not a blank.
        std::set<uint32_t> colours;
        for (const Rgba& p : picture->pixels)
            colours.insert(uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b);
        EXPECT_GT(colours.size(), 8u);
        ASSERT_TRUE(LevelPictures::Get(level, &error)) << error;
        EXPECT_TRUE(fs::exists(*path));
    }
    Frame();  // the copies made for the pictures are gone
    EXPECT_FALSE(UITest::Find("LevelPicture"));
    EXPECT_FALSE(UITest::Find("LevelPictureCamera"));
    // Without a renderer the kept picture still shows.
    EXPECT_TRUE(LevelPictures::Get(level));

    // The same levels from a content folder where this level's template has changed.
    const fs::path content = dir / "content";
    fs::create_directories(content / "templates");
    fs::copy(Files::ContentFolder() / "catalogue", content / "catalogue",
             fs::copy_options::recursive);
    fs::copy(Files::ContentFolder() / "templates" / "levels", content / "templates" / "levels",
             fs::copy_options::recursive);
    fs::copy(Files::ContentFolder() / "sounds", content / "sounds", fs::copy_options::recursive);
    { std::ofstream(content / "templates" / "levels" / "green_ramps.json", std::ios::app) << "\n"; }
    Files::SetContentFolder(content);
    LevelPictures::ClearIndex();
    const auto changed = LevelPictures::CachePath(level);
    ASSERT_TRUE(changed);
    EXPECT_NE(*changed, *path);
    EXPECT_FALSE(LevelPictures::Get(level)) << "no renderer and no picture of this content yet";
    {
        RenderSystem render{engine};
        ASSERT_TRUE(render.UseHeadlessCanvas(320, 180));
        EXPECT_TRUE(LevelPictures::Get(level));
    }
    EXPECT_TRUE(fs::exists(*changed));
    EXPECT_FALSE(fs::exists(*path)) << "the picture of the old content is removed";
    EXPECT_EQ(PicturesIn(path->parent_path()), 1u);
}

}  // namespace
}  // namespace crashlab::testing
