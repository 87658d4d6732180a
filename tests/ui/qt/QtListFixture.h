// The list fixture of every backend, with the toolkit's list behind the
// framework's: the fixture of the Qt backend's own list tests.
#pragma once

#include <gtest/gtest.h>

#include "tests/ui/ListCtrlFixture.h"
#include "tests/ui/qt/QtTestUtil.h"

class QtListFixture : public ListCtrlFixture {
protected:
    void SetUp() override {
        ListCtrlFixture::SetUp();
        if (HasFatalFailure()) return;
        m_view = dynamic_cast<ui::ListView*>(WidgetOf(m_list.m_hWnd));
        ASSERT_NE(m_view, nullptr);
    }

    ui::ListView* m_view = nullptr;
};
