// A test environment that hands a resource table to the layer before the
// first test and takes it back after the last, as a program hands its table
// over at its start.
#pragma once

#include <gtest/gtest.h>

#include "platform/ui/Resource.h"

namespace testkit {

class CResourcesEnv : public ::testing::Environment {
public:
    explicit CResourcesEnv(const AFX_RESOURCES& (*pfnTable)()) : m_pfnTable(pfnTable) {}
    void SetUp() override { AfxSetResources(&m_pfnTable()); }
    void TearDown() override { AfxSetResources(nullptr); }

private:
    const AFX_RESOURCES& (*m_pfnTable)();
};

}  // namespace testkit
