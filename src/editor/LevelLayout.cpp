#include "editor/LevelLayout.h"

#include "editor/LevelFile.h"

namespace crashlab::LevelLayout {

using namespace nrbf;

const std::string& ListClassName() {
    static const std::string name = "System.Collections.Generic.List`1[[EditorObjectParameter, " +
                                    std::string(LevelFile::kLibraryName) + "]]";
    return name;
}

const Classes& Declared() {
    static const Classes classes = [] {
        const auto single = MemberType::OfPrimitive(PrimitiveType::Single);
        const auto int32 = MemberType::OfPrimitive(PrimitiveType::Int32);
        const auto boolean = MemberType::OfPrimitive(PrimitiveType::Boolean);
        const auto vec2 = MemberType::OfClass("CustomVector2", kLibraryId);
        const auto vec3 = MemberType::OfClass("CustomVector3", kLibraryId);
        Classes c;
        c.map = {"EditorMap",
                 kLibraryId,
                 {"time", "mapName", "param", "dollPostion", "camPos", "camOrthor", "boundX",
                  "boundY", "image", "isInvalid", "canUpload"},
                 std::vector<MemberType>{
                     MemberType::OfPrimitive(PrimitiveType::DateTime), MemberType::OfString(),
                     MemberType::OfSystemClass(ListClassName()), vec2, vec2, single, vec2, vec2,
                     MemberType::OfPrimitiveArray(PrimitiveType::Byte), boolean, boolean},
                 0};
        c.list = {ListClassName(),
                  std::nullopt,
                  {"_items", "_size", "_version"},
                  std::vector<MemberType>{
                      MemberType::OfClass("EditorObjectParameter[]", kLibraryId), int32, int32},
                  0};
        c.prop = {
            "EditorObjectParameter",
            kLibraryId,
            {"id", "objectName", "pos", "angle", "baseScale", "scale", "isStaticObject", "speed"},
            std::vector<MemberType>{int32, MemberType::OfString(), vec2, single, vec3, vec3,
                                    boolean, int32},
            0};
        c.vector2 = {
            "CustomVector2", kLibraryId, {"X", "Y"}, std::vector<MemberType>{single, single}, 0};
        c.vector3 = {"CustomVector3",
                     kLibraryId,
                     {"X", "Y", "Z"},
                     std::vector<MemberType>{single, single, single},
                     0};
        return c;
    }();
    return classes;
}

}  // namespace crashlab::LevelLayout
