integer own
own = 'A'

global function element(sequence s, integer i)
    return s[i]
end function
