/*
 * Only checks that the application object exists for the shell tests.
 */
#include <gtest/gtest.h>

#include "platform/ui/App.h"

TEST(ShellSmoke, TheApplicationObjectExists) { EXPECT_NE(AfxGetApp(), nullptr); }
