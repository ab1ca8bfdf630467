// Where keys come from: first a queue that the editor fills itself, then the keyboard.
#pragma once

#include <climits>
#include <functional>
#include <span>

#include "editor/platforms.h"

namespace editor {

constexpr int CONTROL_C = control('C');

// A key that stands for itself in a text.
constexpr bool is_typed_character(int key) { return key == '\t' || (key >= ' ' && key <= UCHAR_MAX); }

void add_queue(std::span<const int> keys);

// Waits for a key. When the input has ended, so does the run, with status 1.
int next_key();

// Forgets what has been typed ahead.
void discard_pending_keys();

// What a wait for a key shows besides the windows, such as a question, is drawn by this again when the
// terminal has been resized and the windows have been drawn anew. Gives back what was set before.
std::function<void()> redraw_after_resize(std::function<void()> redraw);

}  // namespace editor
