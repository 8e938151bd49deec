-- The module the host talks to once the scripts have started.
Game = {}

function Game.OnInitOK()
    print("minimal: OnInitOK")
end

function Game.OnApplicationFocusOut()
    print("minimal: OnApplicationFocusOut")
end

function Game.OnApplicationFocusIn()
    print("minimal: OnApplicationFocusIn")
end

function Game.OnApplicationFocus()
    print("minimal: OnApplicationFocus")
end

function Game.OnApplicationQuit()
    print("minimal: OnApplicationQuit")
end
