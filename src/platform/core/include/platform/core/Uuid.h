#pragma once
// Random (version 4) UUIDs for ids that must not collide across devices: device ids, online level
// ids. The bits come from the OS random source, never from the seeded game stream.
#include <string>
#include <string_view>

namespace crashlab {

// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower case, y one of 8, 9, a, b.
std::string NewUuidV4();

// True for the 36-character lower-case form above (any version and variant digit), the only form
// accepted when an id from outside names a file or a document.
bool IsLowerCaseUuid(std::string_view text);

}  // namespace crashlab
