-- Entry point the host runs first.
function Main()
    print("demo: Main")
end
