#include "editor/prompt.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "editor/buffer.h"
#include "editor/colors.h"
#include "editor/display.h"
#include "editor/keys.h"
#include "editor/windows.h"

namespace editor {
namespace {

// As much as the menu leaves on a screen of 80 columns.
constexpr int FAIR_ROOM = 8;

// An answer while it is being typed.
struct Field {
    History entries;  // the history, then the empty text
    int entry = 0;
    std::string input;
    int cursor = 0;  // characters to its left
    int room = 0;    // how far the cursor can go without scrolling
    bool scrolls = false;
    bool untouched = true;
};

void recall(Field& field, int step) {
    const int count = static_cast<int>(field.entries.size());
    field.entry = (field.entry + step + count) % count;
    field.input = field.entries[field.entry];
    field.cursor = width_of(field.input);
}

int room_after(const ColoredText& prompt) {
    int room = screen_width - 1;
    for (const color_segment& segment : prompt) room -= width_of(segment.text);
    return room;
}

Field new_field(const ColoredText& prompt, const History& history) {
    Field field;
    field.entries = history;
    field.entries.emplace_back();
    field.entry = std::max(static_cast<int>(history.size()) - 1, 0);
    field.input = field.entries[field.entry];
    field.room = room_after(prompt);
    return field;
}

void show(int line, ColoredText text, const Field& field) {
    const int hidden = std::max(field.cursor - field.room, 0);
    text.back().text += field.input;
    set_screen_position(line, 1);
    write_colored(text, hidden);
    blank_rest_of_line();
    set_screen_position(line, screen_width - field.room + field.cursor - hidden);
}

void type(Field& field, int key) {
    if (field.untouched) field.input.clear();
    if (field.cursor >= field.room && !field.scrolls) return;
    field.input.insert(field.cursor++, 1, key == '\t' ? ' ' : static_cast<char>(key));
}

void edit(Field& field, int key) {
    switch (key) {
    case BS:
        if (field.cursor > 0) field.input.erase(--field.cursor, 1);
        break;
    case DELETE:
    case XDELETE: field.input.erase(field.cursor, 1); break;
    case ARROW_LEFT: field.cursor = std::max(field.cursor - 1, 0); break;
    case ARROW_RIGHT: field.cursor = std::min(field.cursor + 1, width_of(field.input)); break;
    case ARROW_UP: recall(field, -1); break;
    case ARROW_DOWN: recall(field, 1); break;
    case HOME: field.cursor = 0; break;
    case END: field.cursor = width_of(field.input); break;
    default:
        if (is_typed_character(key)) type(field, key);
    }
    field.untouched = false;
}

// While a question waits, a resized terminal has the question drawn again where it now belongs, in its
// colours.
class RedrawnOnResize {
public:
    explicit RedrawnOnResize(std::function<void()> redraw)
        : earlier_(redraw_after_resize(std::move(redraw))) {}
    ~RedrawnOnResize() { redraw_after_resize(std::move(earlier_)); }
    RedrawnOnResize(const RedrawnOnResize&) = delete;
    RedrawnOnResize& operator=(const RedrawnOnResize&) = delete;

private:
    std::function<void()> earlier_;
};

// The line is asked for again after every key, as a resize of the terminal may move it.
std::string read_answer(const std::function<int()>& line, void (*video)(), const ColoredText& prompt,
                        std::string_view hot_keys, const History& history) {
    Field field = new_field(prompt, history);
    const RedrawnOnResize redrawn([&] {
        if (video != nullptr) video();
        field.room = room_after(prompt);
        show(line(), prompt, field);
    });
    for (;;) {
        field.scrolls = field.scrolls || field.room < FAIR_ROOM || field.cursor > field.room;
        show(line(), prompt, field);
        const int key = next_key();
        if (key == CR || key == '\n') return field.input;
        // Ctrl-C ends the answer as well, with the windows drawn anew and the Enter key's code kept in it.
        if (key == CONTROL_C) {
            if (!window_list.empty()) refresh_all_windows();
            return field.input + static_cast<char>(CR);
        }

        const bool was_empty = field.input.empty();
        edit(field, key);
        if (was_empty && !field.input.empty() && contains(hot_keys, field.input.front())) return field.input;
    }
}

}  // namespace

void update_history(History& history, const std::string& answer) {
    std::erase(history, answer);
    history.push_back(answer);
}

std::string key_gets(int line, const ColoredText& prompt, std::string_view hot_keys, const History& history) {
    return read_answer([line] { return line; }, nullptr, prompt, hot_keys, history);
}

std::string ask(const ColoredText& prompt, std::string_view hot_keys, const History& history) {
    reverse_video();
    std::string answer =
        read_answer([] { return window().window_base; }, reverse_video, prompt, hot_keys, history);
    normal_video();
    return answer;
}

std::string ask(std::string_view prompt, std::string_view hot_keys, const History& history) {
    return ask(ColoredText{{TOP_LINE_TEXT_COLOR, std::string(prompt)}}, hot_keys, history);
}

bool confirm(std::string_view question) { return contains(ask(question, "yn"), 'y'); }

}  // namespace editor
