// crashlab-lvl: check, dump, inspect and build .lvl level files.
#include <cstdio>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/LevelFile.h"
#include "editor/LevelJson.h"
#include "platform/storage/Files.h"
#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfJson.h"

using namespace crashlab;

namespace {

constexpr const char* kUsage =
    "usage: crashlab-lvl COMMAND ...\n"
    "  check FILE       apply every check the game applies to a level file: exit 0 when all\n"
    "                   pass, else print each fault with the offset of its record and exit 1\n"
    "  dump FILE        print the level as JSON (the form `build` reads)\n"
    "  inspect FILE     print any MS-NRBF stream as its record graph in JSON\n"
    "  build JSON OUT   write the level described by JSON to OUT; refused when the level would\n"
    "                   fail `check`\n"
    "exit codes: 0 ok, 1 the file is not readable (or cannot be written), 2 usage error\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "crashlab-lvl: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

std::optional<std::string> Read(const std::string& path) {
    std::string error;
    auto bytes = Files::ReadAll(path, &error);
    if (!bytes) std::fprintf(stderr, "crashlab-lvl: %s\n", error.c_str());
    return bytes;
}

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Prints every fault, "FILE: offset N: check: what", and says whether there was none.
bool Report(const std::string& path, const std::vector<nrbf::Error>& faults) {
    for (const nrbf::Error& fault : faults)
        std::fprintf(stderr, "%s: %s\n", path.c_str(), fault.Describe().c_str());
    return faults.empty();
}

int Check(const std::string& path, bool dump) {
    auto bytes = Read(path);
    if (!bytes) return 1;
    if (!Report(path, LevelFile::Check(Bytes(*bytes)))) return 1;
    if (dump)
        std::cout << LevelJson::ToJson(LevelFile::Read(Bytes(*bytes)).value()).dump(2) << "\n";
    return 0;
}

int Inspect(const std::string& path) {
    auto bytes = Read(path);
    if (!bytes) return 1;
    auto graph = nrbf::Decode(Bytes(*bytes));
    if (!graph) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), graph.error().Describe().c_str());
        return 1;
    }
    std::cout << nrbf::ToJson(graph.value()).dump(2) << "\n";
    return 0;
}

int Build(const std::string& in, const std::string& out) {
    auto text = Read(in);
    if (!text) return 1;
    std::string error;
    auto map = LevelJson::Parse(*text, in, &error);
    if (!map) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto bytes = LevelFile::Write(*map);
    if (!bytes) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), bytes.error().message.c_str());
        return 1;
    }
    const auto& data = bytes.value();
    if (!Report(in, LevelFile::Check(data))) return 1;
    if (!Files::AtomicSave(
            out, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
            &error)) {
        std::fprintf(stderr, "crashlab-lvl: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command given");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "check" || command == "dump" || command == "inspect") {
        if (argc != 3) return Usage(command + " takes one FILE");
        return command == "inspect" ? Inspect(argv[2]) : Check(argv[2], command == "dump");
    }
    if (command == "build") {
        if (argc != 4) return Usage("build takes JSON and OUT");
        return Build(argv[2], argv[3]);
    }
    return Usage("unknown command '" + command + "'");
}
