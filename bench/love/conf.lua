-- The peer scene's window: the size of the game's, vsync on, no sound.
function love.conf(t)
    t.window.title = "peer"
    t.window.width = 540
    t.window.height = 960
    t.window.vsync = 1
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
