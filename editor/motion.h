// Moving the cursor of the current window. A motion keeps the cursor's line in the window, and draws what
// that brings into view. Only goto_line may be used on an empty buffer.
#pragma once

namespace editor {

// The cursor stops on the line's newline.
void arrow_right();
void move_right(int characters);
void skip_white();

void arrow_left();
void line_start();
void line_end();
void next_word();
void previous_word();

// These land on the first character of the other line that is not white.
void arrow_up();
void arrow_down();

void page_up();
void page_down();
void buffer_start();
void buffer_end();

// As a line number: stay on the line, but draw the window afresh around it.
constexpr int REDRAW = 0;

// Goes as near to the place as the text allows. A line that is out of view is put in the window's middle.
void goto_line(int new_line, int new_col);

}  // namespace editor
