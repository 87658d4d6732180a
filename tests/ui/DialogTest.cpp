// Dialogs built from the templates, as far as every backend shows them the
// same way.
#include <gtest/gtest.h>

#include "platform/ui/Dialog.h"

namespace {

TEST(DialogTemplates, UnknownTemplateCreatesNoWindow) {
    CDialog dlg(999);
    EXPECT_FALSE(dlg.CreateModalWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.DoModal(), -1);
}

}  // namespace
