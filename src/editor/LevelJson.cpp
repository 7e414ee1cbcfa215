#include "editor/LevelJson.h"

#include <cmath>
#include <set>

namespace crashlab::LevelJson {

using nlohmann::json;

namespace {

// Base64 keeps the PNG thumbnail inside the JSON document.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string EncodeBase64(const std::vector<uint8_t>& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = in[i] << 16;
        if (i + 1 < in.size()) n |= in[i + 1] << 8;
        if (i + 2 < in.size()) n |= in[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < in.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> DecodeBase64(const std::string& in) {
    if (in.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(in.size() / 4 * 3);
    auto value = [](char c) -> int {
        const char* p = std::char_traits<char>::find(kAlphabet, 64, c);
        return p ? static_cast<int>(p - kAlphabet) : -1;
    };
    for (size_t i = 0; i < in.size(); i += 4) {
        int v[4];
        for (int k = 0; k < 4; ++k) {
            char c = in[i + k];
            v[k] = c == '=' && i + 4 == in.size() && k >= 2 ? 0 : value(c);
            if (v[k] < 0) return std::nullopt;
        }
        uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (in[i + 2] != '=') out.push_back(static_cast<uint8_t>(n >> 8));
        if (in[i + 3] != '=') out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

const char* KindName(LevelTime::Kind k) {
    return k == LevelTime::Kind::Local ? "Local"
           : k == LevelTime::Kind::Utc ? "Utc"
                                       : "Unspecified";
}

json Vec(CustomVector2 v) {
    return json::array({v.X, v.Y});
}
json Vec(CustomVector3 v) {
    return json::array({v.X, v.Y, v.Z});
}

class Reader {
  public:
    std::string error;

    bool Fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = path + ": " + what;
        return false;
    }
    bool Keys(const json& j, const std::string& path, std::set<std::string> allowed) {
        if (!j.is_object()) return Fail(path, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!allowed.count(it.key())) return Fail(path + "." + it.key(), "unknown member");
        return true;
    }
    bool Float(const json& j, const std::string& path, float& out) {
        if (!j.is_number()) return Fail(path, "expected a number");
        double d = j.get<double>();
        if (!std::isfinite(d) || std::abs(d) > 3.4e38) return Fail(path, "number out of range");
        out = static_cast<float>(d);
        return true;
    }
    bool Int(const json& j, const std::string& path, int32_t& out) {
        if (!j.is_number_integer()) return Fail(path, "expected a whole number");
        int64_t v = j.get<int64_t>();
        if (j.is_number_unsigned() && j.get<uint64_t>() > INT32_MAX)
            return Fail(path, "number out of range");
        if (v < INT32_MIN || v > INT32_MAX) return Fail(path, "number out of range");
        out = static_cast<int32_t>(v);
        return true;
    }
    bool Bool(const json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Fail(path, "expected true or false");
        out = j.get<bool>();
        return true;
    }
    bool String(const json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Fail(path, "expected a string");
        out = j.get<std::string>();
        return true;
    }
    bool Vec2(const json& j, const std::string& path, CustomVector2& out) {
        if (!j.is_array() || j.size() != 2) return Fail(path, "expected [x, y]");
        return Float(j[0], path + "[0]", out.X) && Float(j[1], path + "[1]", out.Y);
    }
    bool Vec3(const json& j, const std::string& path, CustomVector3& out) {
        if (!j.is_array() || j.size() != 3) return Fail(path, "expected [x, y, z]");
        return Float(j[0], path + "[0]", out.X) && Float(j[1], path + "[1]", out.Y) &&
               Float(j[2], path + "[2]", out.Z);
    }
    bool Time(const json& j, const std::string& path, LevelTime& out) {
        if (!Keys(j, path, {"ticks", "kind"})) return false;
        if (j.contains("ticks")) {
            if (!j["ticks"].is_number_integer() || j["ticks"].get<int64_t>() < 0 ||
                j["ticks"].get<int64_t>() > 3155378975999999999)
                return Fail(path + ".ticks", "expected ticks between 0 and 3155378975999999999");
            out.ticks = j["ticks"].get<int64_t>();
        }
        if (j.contains("kind")) {
            std::string k;
            if (!String(j["kind"], path + ".kind", k)) return false;
            if (k == "Local")
                out.kind = LevelTime::Kind::Local;
            else if (k == "Utc")
                out.kind = LevelTime::Kind::Utc;
            else if (k == "Unspecified")
                out.kind = LevelTime::Kind::Unspecified;
            else
                return Fail(path + ".kind", "expected \"Local\", \"Utc\" or \"Unspecified\"");
        }
        return true;
    }
    bool Prop(const json& j, const std::string& path, EditorObjectParameter& p) {
        if (!Keys(j, path,
                  {"id", "objectName", "pos", "angle", "baseScale", "scale", "isStaticObject",
                   "speed"}))
            return false;
        if (!j.contains("id")) return Fail(path, "missing member 'id'");
        p.baseScale = p.scale = {1, 1, 1};
        return Int(j["id"], path + ".id", p.id) &&
               (!j.contains("objectName") ||
                String(j["objectName"], path + ".objectName", p.objectName)) &&
               (!j.contains("pos") || Vec2(j["pos"], path + ".pos", p.pos)) &&
               (!j.contains("angle") || Float(j["angle"], path + ".angle", p.angle)) &&
               (!j.contains("baseScale") ||
                Vec3(j["baseScale"], path + ".baseScale", p.baseScale)) &&
               (!j.contains("scale") || Vec3(j["scale"], path + ".scale", p.scale)) &&
               (!j.contains("isStaticObject") ||
                Bool(j["isStaticObject"], path + ".isStaticObject", p.isStaticObject)) &&
               (!j.contains("speed") || Int(j["speed"], path + ".speed", p.speed));
    }
};

}  // namespace

json ToJson(const EditorMap& map) {
    json props = json::array();
    for (const auto& p : map.param)
        props.push_back({{"id", p.id},
                         {"objectName", p.objectName},
                         {"pos", Vec(p.pos)},
                         {"angle", p.angle},
                         {"baseScale", Vec(p.baseScale)},
                         {"scale", Vec(p.scale)},
                         {"isStaticObject", p.isStaticObject},
                         {"speed", p.speed}});
    // Ordered like the stored document, so a dump reads like the file.
    json j = json::object();
    j["time"] = {{"ticks", map.time.ticks}, {"kind", KindName(map.time.kind)}};
    j["mapName"] = map.mapName;
    j["param"] = std::move(props);
    j["dollPostion"] = Vec(map.dollPostion);
    j["camPos"] = Vec(map.camPos);
    j["camOrthor"] = map.camOrthor;
    j["boundX"] = Vec(map.boundX);
    j["boundY"] = Vec(map.boundY);
    j["image"] = EncodeBase64(map.image);
    j["isInvalid"] = map.isInvalid;
    j["canUpload"] = map.canUpload;
    return j;
}

std::optional<EditorMap> FromJson(const json& j, std::string* error) {
    Reader r;
    EditorMap map;
    const std::string root = "$";
    bool ok = r.Keys(j, root,
                     {"time", "mapName", "param", "dollPostion", "camPos", "camOrthor", "boundX",
                      "boundY", "image", "isInvalid", "canUpload"});
    if (ok && !j.contains("mapName")) ok = r.Fail(root, "missing member 'mapName'");
    ok = ok && (!j.contains("time") || r.Time(j["time"], "$.time", map.time)) &&
         r.String(j["mapName"], "$.mapName", map.mapName) &&
         (!j.contains("dollPostion") ||
          r.Vec2(j["dollPostion"], "$.dollPostion", map.dollPostion)) &&
         (!j.contains("camPos") || r.Vec2(j["camPos"], "$.camPos", map.camPos)) &&
         (!j.contains("camOrthor") || r.Float(j["camOrthor"], "$.camOrthor", map.camOrthor)) &&
         (!j.contains("boundX") || r.Vec2(j["boundX"], "$.boundX", map.boundX)) &&
         (!j.contains("boundY") || r.Vec2(j["boundY"], "$.boundY", map.boundY)) &&
         (!j.contains("isInvalid") || r.Bool(j["isInvalid"], "$.isInvalid", map.isInvalid)) &&
         (!j.contains("canUpload") || r.Bool(j["canUpload"], "$.canUpload", map.canUpload));
    if (ok && j.contains("image")) {
        std::string text;
        ok = r.String(j["image"], "$.image", text);
        if (ok) {
            auto bytes = DecodeBase64(text);
            ok = bytes ? (map.image = std::move(*bytes), true)
                       : r.Fail("$.image", "not valid base64");
        }
    }
    if (ok && j.contains("param")) {
        if (!j["param"].is_array()) {
            ok = r.Fail("$.param", "expected an array of props");
        } else {
            for (size_t i = 0; ok && i < j["param"].size(); ++i) {
                EditorObjectParameter p;
                ok = r.Prop(j["param"][i], "$.param[" + std::to_string(i) + "]", p);
                if (ok) map.param.push_back(std::move(p));
            }
        }
    }
    if (!ok) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return map;
}

std::optional<EditorMap> Parse(const std::string& text, const std::string& source,
                               std::string* error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = source + ": malformed JSON";
        return std::nullopt;
    }
    std::string inner;
    auto map = FromJson(j, &inner);
    if (!map && error) *error = source + ": " + inner;
    return map;
}

}  // namespace crashlab::LevelJson
