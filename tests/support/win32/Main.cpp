// Window tests run on the system's windows, with the common controls ready
// as the program has them.
#include <gtest/gtest.h>

#include "platform/ui/WinDef.h"

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX icc = {};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&icc);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
