-- A few things to do with text.

global function lower(object text)
    return text + ('a' - 'A') * (text >= 'A' and text <= 'Z')
end function

-- The runs of letters in a line.
global function words(sequence line)
    sequence is_letter, found
    integer start

    is_letter = (lower(line) >= 'a' and lower(line) <= 'z') & 0
    found = {}
    start = 1
    for i = 1 to length(is_letter) do
        if not is_letter[i] then
            if i > start then
                found = append(found, line[start..i-1])
            end if
            start = i + 1
        end if
    end for
    return found
end function
