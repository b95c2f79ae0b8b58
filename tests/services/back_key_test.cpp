/*
 * Presses the back key and checks where it lands: on the top entry of the bridge's StackManager
 * or, when the stack is empty, on the exit question in the overlay's dialog. An entry pairs a page
 * name with an action; the key only runs the action, and the action itself has to take the entry
 * off. The dialog tests follow an answer on to the quit request and the snapshot file. One test
 * uses a bare StackManager to check its rules on duplicates and removal.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdk/NullNativeLayer.h"
#include "platform/ui/Button.h"
#include "services/AlertDialogPopup.h"
#include "services/services_world.h"

using engine::Key;
using servicestest::ServicesWorld;

namespace {

// A page that closes itself the way pages do: its close action pops its own entry.
struct FakePage {
    StackManager* stack;
    std::string name;
    int closed = 0;
    void Open() {
        // The action captures this, so the page must stay alive and in place while its entry is on
        // the stack.
        stack->Push(CallMethod::Action(name, [this] { Close(); }));
    }
    void Close() {
        ++closed;
        // Removes by name instead of popping, so closing a page that is not on top leaves the one
        // above it alone.
        stack->Remove(name);
    }
};

} // namespace

TEST(BackKey, RunsTheTopPagesCloseActionAndNotTheExitQuestion) {
    // Both keys count as back and must behave alike.
    for (Key key : {Key::Escape, Key::Backspace}) {
        SCOPED_TRACE(static_cast<int>(key));
        ServicesWorld w;
        w.Frames(1);
        StackManager& stack = w.bridge()->StackManager;
        FakePage shop{&stack, "Shop"}, popup{&stack, "NotEnough"};
        shop.Open();
        popup.Open();

        w.PressBack(key);
        EXPECT_EQ(popup.closed, 1);
        EXPECT_EQ(shop.closed, 0);
        ASSERT_EQ(stack.size(), 1u);
        EXPECT_TRUE(stack.IsOnTop("Shop"));
        EXPECT_FALSE(w.overlay()->dialog->IsOpen());

        w.PressBack(key);
        EXPECT_EQ(shop.closed, 1);
        EXPECT_TRUE(stack.empty());
        // The press that empties the stack must not also ask to quit; only a press that finds it
        // already empty does.
        EXPECT_FALSE(w.overlay()->dialog->IsOpen());
    }
}

TEST(BackKey, EachKindOfEntryGetsItsArgument) {
    ServicesWorld w;
    w.Frames(1);
    StackManager& stack = w.bridge()->StackManager;
    std::vector<std::string> calls;
    // Kept only to show that an object was passed. It must not be dereferenced after the press,
    // because the object is gone from the scene by then.
    engine::GameObject* handed = nullptr;
    stack.Push(CallMethod::WithObject("Object", [&](engine::GameObject* o) {
        handed = o;
        calls.push_back("object:" + o->name());
        stack.Pop();
    }));
    stack.Push(CallMethod::WithParameter("Param", "Left", [&](const std::string& p) {
        calls.push_back("param:" + p);
        stack.Pop();
    }));
    stack.Push(CallMethod::Action("Plain", [&] {
        calls.push_back("plain");
        stack.Pop();
    }));

    // Entries run last in, first out. Each action pops exactly once, so three presses reach all
    // three; if the key popped as well, entries would be skipped.
    for (int i = 0; i < 3; ++i) w.PressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "param:Left", "object:BTN_BACK"}));
    // The object handed to the action does not pile up in the scene.
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(w.world().Find("BTN_BACK"), nullptr);
}

TEST(BackKey, APageOnTopDoesNotPushItselfTwice) {
    StackManager stack;
    EXPECT_TRUE(stack.Push(CallMethod::Action("Shop", [] {})));
    EXPECT_FALSE(stack.Push(CallMethod::Action("Shop", [] {})));
    EXPECT_EQ(stack.size(), 1u);
    // Below another page it is a new visit and goes on top again.
    EXPECT_TRUE(stack.Push(CallMethod::Action("Character", [] {})));
    EXPECT_TRUE(stack.Push(CallMethod::Action("Shop", [] {})));
    EXPECT_EQ(stack.size(), 3u);
    EXPECT_TRUE(stack.Contains("Character"));
    // Closing out of order takes the newest entry of that page.
    EXPECT_TRUE(stack.Remove("Shop"));
    EXPECT_TRUE(stack.IsOnTop("Character"));
    EXPECT_FALSE(stack.Remove("Settings"));
    // Three pops for two entries: the last one meets an empty stack and must do nothing.
    stack.Pop();
    stack.Pop();
    stack.Pop();
    EXPECT_TRUE(stack.empty());
}

TEST(BackKey, OnAnEmptyStackAsksWhetherToQuit) {
    ServicesWorld w;
    w.Frames(1);
    w.PressBack();
    AlertDialogPopup* dialog = w.overlay()->dialog;
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(w.bridge()->nativeDialogType, NativeDialogType::EXITPAGE);
    EXPECT_EQ(dialog->titleLabel->text(), "Lane Dash");
    EXPECT_EQ(dialog->messageLabel->text(), "Voulez-vous quitter ?");
    EXPECT_EQ(dialog->yesLabel->text(), "Oui");
    EXPECT_EQ(dialog->noLabel->text(), "Non");
    // Asking is not quitting: the request is made only after a yes.
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST(BackKey, ExitDialogAnswers) {
    enum class Answer { Yes, No, BackKey };
    struct Case {
        const char* name;
        Answer answer;
        bool quits;
    };
    for (const Case& c : {Case{"yes quits", Answer::Yes, true}, Case{"no stays", Answer::No, false},
                          Case{"back key closes it as no", Answer::BackKey, false}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld w;
        // Past the start-up, which writes the snapshot when it finds no network.
        w.Frames(5);
        // Deleted so that a file found at the end can only have been written by the answer under
        // test.
        std::filesystem::remove(w.state.GameDataPath());
        w.PressBack();
        AlertDialogPopup* dialog = w.overlay()->dialog;
        ASSERT_TRUE(dialog->IsOpen());
        switch (c.answer) {
        case Answer::Yes: dialog->yesButton->Press(); break;
        case Answer::No: dialog->noButton->Press(); break;
        // With the question open, a second press answers it as no instead of asking again.
        case Answer::BackKey: w.PressBack(); break;
        }
        // The answer travels through the main-thread queue, so a frame has to run before its
        // effects can be read.
        w.Frames(1);
        EXPECT_FALSE(dialog->IsOpen());
        EXPECT_EQ(engine::Application::IsQuitRequested(), c.quits);
        // Quitting writes the snapshot first.
        EXPECT_EQ(std::filesystem::exists(w.state.GameDataPath()), c.quits);
    }
}

TEST(BackKey, WithoutADeviceLayerTheExitQuestionCountsAsDismissed) {
    ServicesWorld w;
    // Replaced before the first frame, so the exit question goes to a layer that has no dialog to
    // show.
    w.bridge()->nativeFunctionalities = std::make_unique<engine::NullNativeLayer>();
    w.Frames(1);
    w.PressBack();
    w.Frames(2);
    EXPECT_FALSE(w.overlay()->dialog->IsOpen());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    // Back to NONE rather than left at EXITPAGE, which shows that the question was answered and is
    // not still pending.
    EXPECT_EQ(w.bridge()->nativeDialogType, NativeDialogType::NONE);
}
