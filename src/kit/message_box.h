// Message boxes: task-modal, without owner, caption "信息：" unless given.
// Callable from any thread; a box shown by a worker blocks only that worker.
#pragma once
#include <functional>
#include <string_view>

namespace kit {

enum class MsgButtons { Ok, OkCancel };

// Shows the box; true when OK was chosen. Traces "MsgBox <caption>|<text>".
bool MsgBox(std::string_view text, std::string_view caption = "信息：", MsgButtons buttons = MsgButtons::Ok);

// Unit tests: answers boxes without showing them (null restores the real boxes).
using MsgBoxHook = std::function<bool(std::string_view text, std::string_view caption, MsgButtons buttons)>;
void SetMsgBoxHook(MsgBoxHook hook);

}  // namespace kit
