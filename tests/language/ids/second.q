global integer twice
twice = 4

global procedure greet()
    puts(1, "second\n")
end procedure
