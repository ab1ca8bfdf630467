-- Sorting by any rule.

function merge(integer order, sequence left, sequence right)
    sequence merged

    merged = {}
    while length(left) > 0 and length(right) > 0 do
        if call_func(order, {left[1], right[1]}) <= 0 then
            merged = append(merged, left[1])
            left = left[2..$]
        else
            merged = append(merged, right[1])
            right = right[2..$]
        end if
    end while
    return merged & left & right
end function

-- order is the routine id of a function that answers as compare() does.
-- Elements that it finds equal keep their order.
global function sort(integer order, sequence s)
    integer half

    if length(s) <= 1 then
        return s
    end if
    half = floor(length(s) / 2)
    return merge(order, sort(order, s[1..half]), sort(order, s[half+1..$]))
end function
