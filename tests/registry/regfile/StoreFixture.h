// The store file of the test's own store (see RegistryFixture), to look at
// and to write as another program would.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/registry/RegistryFixture.h"

class StoreFixture : public RegistryFixture {
protected:
    static std::string StoreRoot() { return std::getenv("XDG_CONFIG_HOME"); }
    static std::string StoreDir() { return StoreRoot() + "/zandowa"; }
    static std::string StorePath() { return StoreDir() + "/registry.reg"; }

    static void WriteStore(const std::string& bytes) {
        std::filesystem::create_directories(StoreDir());
        std::ofstream out(StorePath(), std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good());
    }

    // Nothing when there is no store file.
    static std::optional<std::string> ReadStore() {
        std::ifstream in(StorePath(), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};
