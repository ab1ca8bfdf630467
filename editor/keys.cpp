/*
 * Delivers one key per call of next_key, from the queue if it holds any. After an Esc from the
 * keyboard, the keys already waiting decide whether it stands alone or begins a sequence; keys
 * that fit no sequence are queued for later calls. A resize during a wait is dealt with here and
 * not passed on.
 */
#include "editor/keys.h"

#include <array>
#include <utility>
#include <vector>

#include "editor/windows.h"
#include "runtime/fatal.h"
#include "runtime/screen.h"

namespace editor {
namespace {

constexpr int FUNCTION_KEYS = 12;

std::vector<int> key_queue;
std::function<void()> redraw_besides_windows;

int ready_key() { return runtime::get_key(false); }

int awaited_key() {
    int key = runtime::await_key_or_resize();
    while (key == TERMINAL_RESIZED) {
        fit_to_screen();
        if (redraw_besides_windows) redraw_besides_windows();
        key = runtime::await_key_or_resize();
    }
    if (key == runtime::NO_KEY) runtime::Cleanup(1);
    return key;
}

// What followed an Esc was no sequence after all, so those keys count on their own.
template <typename... Keys>
int plain_escape(Keys... keys) {
    add_queue(std::array<int, sizeof...(keys)>{keys...});
    return ESCAPE;
}

// Esc O key
int keypad_key() {
    constexpr int KEYPAD_HOME = 0;
    constexpr int KEYPAD_END = 'e';
    const int key = awaited_key();
    if (key == KEYPAD_HOME) return HOME;
    return key == KEYPAD_END ? END : plain_escape('O', key);
}

// Esc [ 1 digit ~
int function_key() {
    ready_key();
    const int digit = ready_key();
    ready_key();
    // The character counts up from '1' and runs past '9' to '<': on Linux '3' gives 267, and '<'
    // gives 276, the code of F12.
    const int key = F1 + digit - '1';
    return digit >= '1' && digit < '1' + FUNCTION_KEYS ? key : plain_escape('[', '1', digit, '~');
}

int after_escape() {
    const int key = ready_key();
    // With nothing waiting, Esc was pressed alone; a blocking read would hold it back until
    // another key came.
    if (key == runtime::NO_KEY) return ESCAPE;
    if (key == 'O') return keypad_key();
    return key == '[' ? function_key() : plain_escape(key);
}

}  // namespace

void add_queue(std::span<const int> keys) { key_queue.insert(key_queue.end(), keys.begin(), keys.end()); }

int next_key() {
    if (key_queue.empty()) {
        const int key = awaited_key();
        return key == ESCAPE ? after_escape() : key;
    }
    // Queued keys are returned as they are, so an ESCAPE among them starts no sequence.
    const int key = key_queue.front();
    key_queue.erase(key_queue.begin());
    return key;
}

std::function<void()> redraw_after_resize(std::function<void()> redraw) {
    return std::exchange(redraw_besides_windows, std::move(redraw));
}

void discard_pending_keys() {
    while (ready_key() != runtime::NO_KEY) {
    }
}

}  // namespace editor
