/*
 * Wraps the screen's machine services in functions on plain C++ types, and unpacks the sequences
 * that two of them answer with into structs. Owned holds such an answer until its elements have
 * been read.
 */
#include "stdlib/graphics.h"

#include "stdlib/support.h"

namespace stdlib {

using namespace runtime;

int graphics_mode(int mode) { return machine(M_GRAPHICS_MODE, mode); }

VideoConfig video_config() {
    const Owned answer(machine(M_VIDEO_CONFIG, 0));
    const object* next = elements(answer).data();
    // Braces evaluate their items from left to right, so each step of next fills the following
    // field in the order of declaration.
    return {*next++ != 0, *next++, *next++, *next++, *next++, *next++, *next++, *next++};
}

void cursor(int style) { machine_proc(M_CURSOR, style); }

ScreenPosition get_position() {
    const Owned answer(machine(M_GET_POSITION, 0));
    return {elements(answer).front(), elements(answer).back()};
}

int text_rows(int rows) { return machine(M_TEXT_ROWS, rows); }
void wrap(bool on) { machine_proc(M_WRAP, on); }
void scroll(int amount, int top, int bottom) { machine_proc(M_SCROLL, packed(amount, top, bottom)); }
void text_color(int color) { machine_proc(M_TEXT_COLOR, color); }
void bk_color(int color) { machine_proc(M_BK_COLOR, color); }
void sound(int frequency) { machine_proc(M_SOUND, frequency); }

}  // namespace stdlib
