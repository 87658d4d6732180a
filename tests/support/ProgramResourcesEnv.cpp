// Linked into the tests of the program's windows and resources: the
// program's table is handed to the layer before the first test, as the
// program does at its start.
#include "res/ui/Resources.h"
#include "tests/support/ResourcesEnv.h"

namespace {

const auto* const s_env = ::testing::AddGlobalTestEnvironment(new testkit::CResourcesEnv(&ProgramResources));

}  // namespace
