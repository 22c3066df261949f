// The spin control of the base UI library, bound to edits of a plain window: what each user
// action on it tells the parent.
#include "filtergui/vo_baseui.h"

#include "ui_harness.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One recorded step notice: the message id, and the edit handle that arrived in wParam.
struct SStepMessage {
    UINT message;
    HWND edit;
};

// A top-level window with two number edits, recording the steps its spins send.
class CSpinHost {
public:
    // The static initializer registers the host class once per process, so every later host reuses
    // it, and a failed registration shows as 0 in each constructor's check. Passing this as the
    // creation parameter is what lets HostProc find the object. Both edits start as "1" and accept
    // digits only, at y 20 and 60.
    CSpinHost() {
        static const ATOM registered = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = &HostProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"VoSpinTestHost";
            return RegisterClassExW(&wc);
        }();
        EXPECT_NE(0, registered);
        m_hWnd =
            CreateWindowExW(0, L"VoSpinTestHost", L"Spin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                            300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        // The edits get no control id (null menu), so tests reach them only through Edit(i).
        for (int i = 0; i < 2; ++i)
            m_aEdit[i] = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"1",
                                         WS_CHILD | WS_VISIBLE | ES_NUMBER, 20, 20 + 40 * i, 60, 22,
                                         m_hWnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    // Destroying the top window also destroys its child edits and any spin created on it.
    ~CSpinHost() { DestroyWindow(m_hWnd); }
    CSpinHost(const CSpinHost&) = delete;
    CSpinHost& operator=(const CSpinHost&) = delete;

    HWND Window() const { return m_hWnd; }
    // i must be 0 or 1; there is no bounds check.
    HWND Edit(int i) const { return m_aEdit[i]; }
    const std::vector<SStepMessage>& Steps() const { return m_aSteps; }

private:
    // On WM_NCCREATE, the first message that carries the CREATESTRUCTW, the CSpinHost pointer from
    // CreateWindowExW's last argument is stored in GWLP_USERDATA. Any message before that sees a
    // null host and gets default handling. Only the two spin step messages are recorded and
    // answered with 0.
    static LRESULT CALLBACK HostProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(wnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(
                                  reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* host = reinterpret_cast<CSpinHost*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
        if (host && (message == VO_WM_IECONTROL_UP || message == VO_WM_IECONTROL_DOWN)) {
            // wParam carries the edit that the sending spin is bound to, which is what the tests
            // compare against.
            host->m_aSteps.push_back({message, reinterpret_cast<HWND>(wParam)});
            return 0;
        }
        return DefWindowProcW(wnd, message, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
    HWND m_aEdit[2] = {};
    std::vector<SStepMessage> m_aSteps;
};

// Returns the control's window rectangle in the parent's client coordinates. MapWindowPoints
// treats the RECT as two POINTs, left/top and right/bottom, hence the count 2.
RECT RectIn(HWND parent, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A point on the upper or the lower arrow of a vertical up-down control.
POINT OnArrow(HWND spin, bool upper) {
    RECT client{};
    GetClientRect(spin, &client);
    // Horizontally centred, at a quarter or three quarters of the height; for a 16 by 22 client
    // that gives (8, 5) for the upper arrow and (8, 16) for the lower one.
    return {client.right / 2, upper ? client.bottom / 4 : client.bottom * 3 / 4};
}

TEST(IEControl, IsAnUpDownControlAtTheRightEndOfItsEdit) {
    CSpinHost host;
    const RECT before = RectIn(host.Window(), host.Edit(0));
    // With the arguments 1, 1, 4 the control must report the range 1..4 and the position 1, as
    // checked below.
    const HWND spin = VO_IEControlCreate(host.Window(), host.Edit(0), 1, 1, 4);
    ASSERT_NE(nullptr, spin);

    wchar_t className[32] = {};
    GetClassNameW(spin, className, 32);
    EXPECT_STREQ(UPDOWN_CLASSW, className);
    EXPECT_EQ(host.Window(), GetParent(spin));
    EXPECT_EQ(host.Edit(0), reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)));
    EXPECT_TRUE(IsWindowVisible(spin));
    int low = 0, high = 0;
    SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(1, low);
    EXPECT_EQ(4, high);
    EXPECT_EQ(1, SendMessageW(spin, UDM_GETPOS32, 0, 0));
    // For sibling windows GW_HWNDPREV follows z-order, which is also the tab order, so the spin
    // must sit directly after its edit.
    EXPECT_EQ(host.Edit(0), GetWindow(spin, GW_HWNDPREV)) << "next after its edit in tab order";

    // Edit and spin together take the edit's old place, side by side.
    const RECT edit = RectIn(host.Window(), host.Edit(0));
    const RECT arrows = RectIn(host.Window(), spin);
    // The edit keeps its left edge and shrinks. The arrows end at most 3 pixels short of the old
    // right edge, start no more than 2 pixels left of the edit's new right edge, and are more than
    // 4 pixels wide.
    EXPECT_EQ(before.left, edit.left);
    EXPECT_LT(edit.right, before.right);
    // The arrows may cover the edit's right border.
    EXPECT_LE(arrows.right, before.right);
    EXPECT_GE(arrows.right, before.right - 3);
    EXPECT_GE(arrows.left, edit.right - 2);
    EXPECT_GT(arrows.right - arrows.left, 4);
}

// name labels the test instance; act performs one user action given the edit and the spin; message
// is the step the parent must receive.
struct SActionCase {
    const char* name;
    std::function<void(HWND edit, HWND spin)> act;
    UINT message;
};

// Lets gtest print a parameter by its name instead of as raw bytes.
void PrintTo(const SActionCase& c, std::ostream* out) {
    *out << c.name;
}

class IEControlAction : public testing::TestWithParam<SActionCase> {};

// Six steps in one direction run past either end of 1..4: every one still reaches the parent,
// and neither the edit nor the control's position moves on its own.
TEST_P(IEControlAction, SendsOneStepMessageWithTheEditEachTime) {
    CSpinHost host;
    const HWND spin = VO_IEControlCreate(host.Window(), host.Edit(0), 1, 1, 4);
    ASSERT_NE(nullptr, spin);
    // From position 1, three upward steps reach 4 and the rest go past it, while downward steps
    // are past 1 from the first one. Every one must still be reported.
    for (int i = 0; i < 6; ++i)
        GetParam().act(host.Edit(0), spin);
    ASSERT_EQ(6u, host.Steps().size());
    for (const SStepMessage& step : host.Steps()) {
        EXPECT_EQ(GetParam().message, step.message);
        EXPECT_EQ(host.Edit(0), step.edit);
    }
    // The unchanged text and position show that the control moves nothing itself; updating the
    // edit is left to the parent that gets the messages.
    EXPECT_EQ(L"1", ui::Text(host.Edit(0)));
    EXPECT_EQ(1, SendMessageW(spin, UDM_GETPOS32, 0, 0));
}

// Clicks go to the spin at the points from OnArrow; arrow keys go to the edit.
const SActionCase kActions[] = {
    {"ClickOnUpperArrow", [](HWND, HWND spin) { ui::ClickAt(spin, OnArrow(spin, true)); },
     VO_WM_IECONTROL_UP},
    {"ClickOnLowerArrow", [](HWND, HWND spin) { ui::ClickAt(spin, OnArrow(spin, false)); },
     VO_WM_IECONTROL_DOWN},
    {"UpKeyInEdit", [](HWND edit, HWND) { ui::PressKey(edit, VK_UP); }, VO_WM_IECONTROL_UP},
    {"DownKeyInEdit", [](HWND edit, HWND) { ui::PressKey(edit, VK_DOWN); }, VO_WM_IECONTROL_DOWN},
};

INSTANTIATE_TEST_SUITE_P(Steps, IEControlAction, testing::ValuesIn(kActions),
                         [](const testing::TestParamInfo<SActionCase>& info) {
                             // Instance names come from the case names, so each name must be a
                             // valid gtest identifier.
                             return std::string(info.param.name);
                         });

TEST(IEControl, EachSpinOfAParentReportsItsOwnEdit) {
    CSpinHost host;
    const HWND first = VO_IEControlCreate(host.Window(), host.Edit(0), 1, 1, 4);
    const HWND second = VO_IEControlCreate(host.Window(), host.Edit(1), 1, 1, 4);
    ASSERT_TRUE(first && second);
    // The second spin is clicked first, so the record shows that order follows the actions, not
    // the order of creation.
    ui::ClickAt(second, OnArrow(second, true));
    ui::ClickAt(first, OnArrow(first, false));
    ASSERT_EQ(2u, host.Steps().size());
    EXPECT_EQ(host.Edit(1), host.Steps()[0].edit);
    EXPECT_EQ(static_cast<UINT>(VO_WM_IECONTROL_UP), host.Steps()[0].message);
    EXPECT_EQ(host.Edit(0), host.Steps()[1].edit);
    EXPECT_EQ(static_cast<UINT>(VO_WM_IECONTROL_DOWN), host.Steps()[1].message);

    // A spin gone takes only its own listener with it.
    DestroyWindow(first);
    // After the first spin is destroyed, the second must still report its own edit.
    ui::ClickAt(second, OnArrow(second, false));
    ASSERT_EQ(3u, host.Steps().size());
    EXPECT_EQ(host.Edit(1), host.Steps()[2].edit);
}

TEST(IEControl, FollowsTheEditsStateAndRefusesAStrangersEdit) {
    CSpinHost host;
    CSpinHost other;
    // An edit owned by another top-level window is refused with null, and so is a null edit.
    EXPECT_EQ(nullptr, VO_IEControlCreate(host.Window(), other.Edit(0), 1, 1, 4));
    EXPECT_EQ(nullptr, VO_IEControlCreate(host.Window(), nullptr, 1, 1, 4));

    EnableWindow(host.Edit(1), FALSE);
    ShowWindow(host.Edit(1), SW_HIDE);
    // Created for an edit that is disabled and hidden, the spin must start disabled and hidden
    // too.
    const HWND spin = VO_IEControlCreate(host.Window(), host.Edit(1), 1, 1, 4);
    ASSERT_NE(nullptr, spin);
    EXPECT_FALSE(IsWindowEnabled(spin));
    EXPECT_FALSE(IsWindowVisible(spin));
}

} // namespace
