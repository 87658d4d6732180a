// Linked into the tests that open the program's own windows: the program's
// resources are handed to the layer before the first test, as the program
// does at its start.
#include <gtest/gtest.h>

#include "res/ui/Resources.h"

namespace {

class ProgramResourcesEnv : public ::testing::Environment {
public:
    void SetUp() override { AfxSetResources(&ProgramResources()); }
    void TearDown() override { AfxSetResources(nullptr); }
};

const auto* const s_env = ::testing::AddGlobalTestEnvironment(new ProgramResourcesEnv);

}  // namespace
