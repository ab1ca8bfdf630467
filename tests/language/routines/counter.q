integer count
global integer total
count = 0
total = 0

global function next()
    count += 1
    total += count
    return count
end function
