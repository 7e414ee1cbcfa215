#pragma once
// The real .NET streams under tests/fixtures/nrbf/, read once per test.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace crashlab::testing {

inline std::string NrbfFixturePath(const std::string& name) {
    return std::string(CRASHLAB_TEST_FIXTURES) + "/nrbf/" + name;
}

// The bytes of a fixture; empty when it cannot be read (tests then fail on the decode).
inline std::vector<uint8_t> ReadNrbfFixture(const std::string& name) {
    std::ifstream in(NrbfFixturePath(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// All six sample streams, by file name.
inline const std::vector<std::string>& NrbfSampleNames() {
    static const std::vector<std::string> names = {"sample-01.bin", "sample-02.bin",
                                                   "sample-03.bin", "sample-04.bin",
                                                   "sample-05.bin", "sample-06.bin"};
    return names;
}

}  // namespace crashlab::testing
