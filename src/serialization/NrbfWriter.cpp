#include "serialization/NrbfWriter.h"

#include "serialization/NrbfUtf8.h"

namespace crashlab::nrbf {

bool Writer::String(std::string_view text) {
    if (text.size() > 0x7FFFFFFF || !IsValidUtf8(text)) return false;
    auto length = static_cast<uint32_t>(text.size());
    do {
        uint8_t part = length & 0x7F;
        length >>= 7;
        Byte(length ? (part | 0x80) : part);
    } while (length);
    Raw(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return true;
}

}  // namespace crashlab::nrbf
