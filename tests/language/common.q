-- What several of the test programs need. It declares no variables, so it stays out of their reports.

global constant
    ALLOCATE = 16, FREE = 17, SET_RAND = 35, CRASH_MESSAGE = 37, OPEN_DLL = 50, DEFINE_C = 51, CALL_BACK = 52,
    CRASH_FILE = 57, CRASH_ROUTINE = 66,
    C_INT = #01000004, C_POINTER = #02000004,
    WIN32 = 2

-- Prints any value on one line.
global procedure show(object x)
    print(1, x)
    puts(1, '\n')
end procedure

global procedure say(sequence text)
    puts(1, text & '\n')
end procedure

-- A copy of x that is made at run time and that nothing else holds, unlike a literal.
global function fresh(object x)
    return x * 1
end function

-- A routine for c_func() that enters the Qelm routine through a call-back.
global function as_external(integer id, integer arguments)
    return machine_func(DEFINE_C, {{}, machine_func(CALL_BACK, id), repeat(C_INT, arguments), C_INT})
end function
