-- Names for some of the screen's machine services.

constant M_TEXT_COLOR = 9, M_VIDEO_CONFIG = 13, M_WAIT_KEY = 26,
         M_FREE_CONSOLE = 54

-- These colours have the same numbers on Linux and on Windows.
global constant WHITE = 7, BRIGHT_GREEN = 10

global constant ESCAPE = 27, END_OF_INPUT = -1

global procedure text_color(integer color)
    machine_proc(M_TEXT_COLOR, color)
end procedure

-- {lines, columns}
global function screen_size()
    sequence config

    config = machine_func(M_VIDEO_CONFIG, 0)
    return config[3..4]
end function

global function wait_key()
    return machine_func(M_WAIT_KEY, 0)
end function

-- A program that ends with this does not ask for Enter.
global procedure leave_screen()
    machine_proc(M_FREE_CONSOLE, 0)
end procedure
