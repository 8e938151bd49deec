-- The game module: the host calls Game.OnInitOK once the scripts are started.
Game = Game or {}

function Game.OnInitOK()
    print("demo: OnInitOK")
end

return Game
