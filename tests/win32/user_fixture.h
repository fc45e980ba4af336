// A window class that records every message its windows receive, for the window manager tests.
#pragma once

#include <windows.h>
#include <win32/testing.h>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class UserTest : public ::testing::Test {
public:
    static UserTest* current;
    std::vector<LoggedMessage> log;
    // Answers a message in place of default processing when it returns true.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        UserTest* t = current;
        t->log.push_back(LoggedMessage{hwnd, msg, wParam, lParam});
        LRESULT r = 0;
        if (t->handler && t->handler(hwnd, msg, wParam, lParam, &r))
            return r;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

protected:
    void SetUp() override
    {
        Win32TestReset();
        current = this;
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.cbWndExtra = 16;
        wc.lpszClassName = "LogWindow";
        ASSERT_NE(RegisterClassA(&wc), 0);
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = "LogWindowDbl";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
    void TearDown() override
    {
        Win32TestReset();
        current = nullptr;
    }

    HWND Top(int x, int y, int cx, int cy, DWORD style = WS_POPUP | WS_VISIBLE, const char* cls = "LogWindow")
    {
        return CreateWindowExA(0, cls, "top", style, x, y, cx, cy, nullptr, nullptr, nullptr, nullptr);
    }
    HWND Child(HWND parent, int id, int x, int y, int cx, int cy, DWORD style = WS_CHILD | WS_VISIBLE,
        const char* cls = "LogWindow")
    {
        return CreateWindowExA(0, cls, "child", style, x, y, cx, cy, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    // Messages of one kind received by a window, in order.
    std::vector<LoggedMessage> Of(UINT msg, HWND hwnd = nullptr) const
    {
        std::vector<LoggedMessage> out;
        for (const LoggedMessage& m : log)
            if (m.msg == msg && (!hwnd || m.hwnd == hwnd))
                out.push_back(m);
        return out;
    }
    // The message numbers a window received, in order, among those listed.
    std::vector<UINT> Sequence(HWND hwnd, std::initializer_list<UINT> interesting) const
    {
        std::vector<UINT> out;
        for (const LoggedMessage& m : log)
            if ((!hwnd || m.hwnd == hwnd) && std::find(interesting.begin(), interesting.end(), m.msg) != interesting.end())
                out.push_back(m.msg);
        return out;
    }
    // Takes every waiting message, dispatching it, and answers the messages taken.
    std::vector<MSG> Drain(int limit = 100)
    {
        std::vector<MSG> out;
        MSG m;
        while (static_cast<int>(out.size()) < limit && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            out.push_back(m);
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        return out;
    }
};

inline UserTest* UserTest::current = nullptr;
