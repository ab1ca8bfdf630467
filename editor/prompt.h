// Questions and their answers, on one screen line. Typing stops at the screen's edge; but a line that has no
// fair room for an answer, or is wider than the screen to begin with, scrolls sideways instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/syncolor.h"

namespace editor {

// Earlier answers of one kind, each once, the latest last.
using History = std::vector<std::string>;

void update_history(History& history, const std::string& answer);

// Shows the prompt on a screen line and returns what is typed after it, up to Enter. The latest entry of the
// history is offered. A hot key, typed first, is the whole answer. Ctrl-C ends the answer too, which then
// ends in CR.
std::string key_gets(int line, const ColoredText& prompt, std::string_view hot_keys, const History& history);

// The same on the top line of the current window.
std::string ask(const ColoredText& prompt, std::string_view hot_keys = "", const History& history = {});
std::string ask(std::string_view prompt, std::string_view hot_keys = "", const History& history = {});

// Whether the answer holds a y.
bool confirm(std::string_view question);

}  // namespace editor
