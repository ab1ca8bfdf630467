global integer twice, once
integer hidden
twice = 1  once = 2  hidden = 3

global function from_first(sequence name)
    return variable_id(name)
end function
