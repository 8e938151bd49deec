-- The first script the host runs; the host then calls Main().
function Main()
    print("minimal: Main")
end
