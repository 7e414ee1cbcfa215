/*
 * Makes random version 4 UUIDs from the system's random source and checks text for the layout it
 * writes. NewUuidV4 fills 16 bytes, sets the version and variant bits and prints lower-case hex
 * with dashes. IsLowerCaseUuid tests length, dashes and digits, not the version bits.
 */
#include "platform/core/Uuid.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <random>

namespace crashlab {
namespace {

// Fills the bytes from getrandom(2); falls back to std::random_device (also the OS source) if the
// call is unavailable.
void FillRandom(std::array<std::uint8_t, 16>& bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // May deliver fewer bytes than asked, so each round continues after those already filled.
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (filled == bytes.size()) return;
    std::random_device device;
    for (; filled < bytes.size(); ++filled) bytes[filled] = static_cast<std::uint8_t>(device());
}

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string NewUuidV4() {
    std::array<std::uint8_t, 16> bytes{};
    FillRandom(bytes);
    // Only the high half is replaced: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes give groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

bool IsLowerCaseUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Upper-case digits are rejected too.
        if (dash ? text[i] != '-' : !IsLowerHex(text[i])) return false;
    }
    return true;
}

}  // namespace crashlab
