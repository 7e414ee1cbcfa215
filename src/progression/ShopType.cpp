#include "progression/ShopType.h"

namespace crashlab {

std::string_view ShopTypeName(SHOP_TYPE type) {
    switch (type) {
        case SHOP_TYPE::DOLL:
            return "DOLL";
        case SHOP_TYPE::VEHICLE:
            return "VEHICLE";
        case SHOP_TYPE::KIT:
            return "KIT";
        case SHOP_TYPE::PROP:
            return "PROP";
        case SHOP_TYPE::COIN:
            return "COIN";
        case SHOP_TYPE::LEVEL:
            return "LEVEL";
    }
    return "";
}

std::string ItemString(SHOP_TYPE type, int32_t id) {
    return std::string(ShopTypeName(type)) + std::to_string(id);
}

std::string ItemSpriteName(SHOP_TYPE type, int32_t id) {
    std::string name(ShopTypeName(type));
    for (char& c : name) c = static_cast<char>(c - 'A' + 'a');  // the names are plain A-Z
    return name + std::to_string(id);
}

}  // namespace crashlab
