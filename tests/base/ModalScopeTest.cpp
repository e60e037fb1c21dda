/*
 * Checks how nested CModalScope objects act together as one running dialog, from the first one's
 * start to the last one's end. The scope's state is reached through static calls, so the tests
 * share it: each must end with no scope alive, no message waiting and no callback set.
 */
#include "base/ModalScope.h"

#include <gtest/gtest.h>

namespace {

const UINT kWaiting = WM_APP + 7;

// A window that only holds posted messages for the test to count.
class ModalScopeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_window);
    }
    void TearDown() override { ::DestroyWindow(m_window); }

    int Posted()
    {
        int count = 0;
        MSG message;
        // PM_REMOVE lets the loop end and makes each call count only what was posted since the one
        // before.
        while (::PeekMessageA(&message, m_window, kWaiting, kWaiting, PM_REMOVE))
            ++count;
        return count;
    }

    // Stays null if creation fails; the fatal assertion then skips the test body, but TearDown
    // still runs.
    HWND m_window = nullptr;
};

TEST_F(ModalScopeTest, ADialogRunsFromItsScopesStartToTheEndOfTheOutermost)
{
    EXPECT_FALSE(CModalScope::IsRunning());
    {
        const CModalScope outer;
        EXPECT_TRUE(CModalScope::IsRunning());
        {
            const CModalScope inner;
            EXPECT_TRUE(CModalScope::IsRunning());
        }
        EXPECT_TRUE(CModalScope::IsRunning());
    }
    EXPECT_FALSE(CModalScope::IsRunning());
}

TEST_F(ModalScopeTest, AWaitingMessageIsPostedOnceWhenTheLastScopeHasEnded)
{
    {
        const CModalScope outer;
        {
            const CModalScope inner;
            CModalScope::PostWhenEnded(m_window, kWaiting);
            // Asked for again: still one message.
            CModalScope::PostWhenEnded(m_window, kWaiting);
        }
        // The inner scope has ended here, but the outer one still holds the message back.
        EXPECT_EQ(0, Posted()) << "posted while a dialog was still up";
    }
    EXPECT_EQ(1, Posted());
    // Nothing waits any more: the next dialog's end posts nothing.
    { const CModalScope next; }
    EXPECT_EQ(0, Posted());
}

TEST_F(ModalScopeTest, AMessageAskedForWithNoDialogUpIsPostedAtOnce)
{
    CModalScope::PostWhenEnded(m_window, kWaiting);
    EXPECT_EQ(1, Posted());
    { const CModalScope later; }
    EXPECT_EQ(0, Posted());
}

// At namespace scope, so the lambda below can reach it without a capture.
int g_starts = 0;

TEST_F(ModalScopeTest, WhatMustGoOnDuringDialogsStartsWithTheOutermostScopeEachTime)
{
    CModalScope::SetOnFirstStart([] { ++g_starts; });
    {
        const CModalScope outer;
        EXPECT_EQ(1, g_starts);
        const CModalScope inner;
        EXPECT_EQ(1, g_starts);
    }
    { const CModalScope again; }
    EXPECT_EQ(2, g_starts);
    // Without this the callback would outlive the test and go on counting in later ones.
    CModalScope::SetOnFirstStart(nullptr);
    { const CModalScope unwatched; }
    EXPECT_EQ(2, g_starts);
}

}  // namespace
