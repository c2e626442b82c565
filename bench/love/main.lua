-- The peer scene for the window benchmark: the pictures and texts of the
-- game's first draw list (bench/sdl_window.sh writes them as scene.lua, the
-- pictures as PNGs at their drawn sizes), drawn every frame, the longest text
-- typed one character every six frames.
--   love bench/love SCENE.lua START_NS
-- prints "timing: first_present_ms=... frames=... cpu_s=... cpu_first_s=... run_s=... maxrss_kb=..."
local ffi = require("ffi")
local utf8 = require("utf8")
ffi.cdef [[
struct tt_timespec { long sec; long nsec; };
int clock_gettime(int clock, struct tt_timespec* t);
struct tt_rusage { long utime_s, utime_us, stime_s, stime_us, maxrss; long rest[13]; };
int getrusage(int who, struct tt_rusage* r);
]]

local function nowNs()
    local t = ffi.new("struct tt_timespec")
    ffi.C.clock_gettime(0, t)
    return tonumber(t.sec) * 1e9 + tonumber(t.nsec)
end

local function usage()
    local r = ffi.new("struct tt_rusage")
    ffi.C.getrusage(0, r)
    return tonumber(r.utime_s + r.stime_s) + tonumber(r.utime_us + r.stime_us) / 1e6, tonumber(r.maxrss)
end

-- LÖVE reads only its own folders: files elsewhere come in as file data.
local function fileData(path)
    local f = assert(io.open(path, "rb"))
    local bytes = f:read("*a")
    f:close()
    return love.filesystem.newFileData(bytes, path:match("[^/]*$"))
end

local startNs, items, typedIndex, typedFull
local frames, firstMs, cpuFirst, typedCount = 0, nil, nil, 0

function love.load(args)
    local scene = dofile(args[1])
    startNs = tonumber(args[2]) or nowNs()
    local fonts = {}
    items = {}
    for _, d in ipairs(scene.items) do
        local it = d
        if d.text then
            fonts[d.size] = fonts[d.size] or love.graphics.newFont(fileData(scene.font), d.size)
            it.font = fonts[d.size]
        elseif d.png then
            it.image = love.graphics.newImage(fileData(d.png))
        end
        items[#items + 1] = it
    end
    typedIndex = scene.typed
    if typedIndex then typedFull = items[typedIndex].text end
end

function love.update()
    if not typedIndex then return end
    -- One more character every six frames, then again from the start.
    if frames % 6 == 0 then
        typedCount = typedCount + 1
        if typedCount > utf8.len(typedFull) then typedCount = 1 end
        items[typedIndex].text = typedFull:sub(1, utf8.offset(typedFull, typedCount + 1) - 1)
    end
end

-- A click shows at once: a mark at the top left, drawn in the next frame.
local clicked = false
function love.mousereleased() clicked = not clicked end

function love.draw()
    love.graphics.clear(0, 0, 0, 1)
    for _, it in ipairs(items) do
        love.graphics.setColor(it.r, it.g, it.b, it.a)
        if it.image then
            local iw, ih = it.image:getDimensions()
            love.graphics.draw(it.image, it.x, it.y, math.rad(it.rot), it.w / iw, it.h / ih, iw / 2, ih / 2)
        elseif it.font then
            love.graphics.setFont(it.font)
            love.graphics.printf(it.text, it.x - it.w / 2, it.y - it.font:getHeight() / 2, it.w, "center")
        else
            love.graphics.rectangle("fill", it.x - it.w / 2, it.y - it.h / 2, it.w, it.h)
        end
    end
    if clicked then
        love.graphics.setColor(1, 1, 1, 1)
        love.graphics.rectangle("fill", 45, 20, 60, 60)
    end
end

-- LÖVE's own loop, with the moment of the first present noted.
function love.run()
    love.load(love.arg.parseGameArguments(arg))
    love.timer.step()
    -- Paced at 60 frames a second, as the other programs are (a virtual
    -- display has no vertical sync to wait for).
    local nextFrame = love.timer.getTime()
    return function()
        nextFrame = nextFrame + 1 / 60
        local left = nextFrame - love.timer.getTime()
        if left > 0 then love.timer.sleep(left) else nextFrame = love.timer.getTime() end
        love.event.pump()
        for name, a, b, c, d, e, f in love.event.poll() do
            if name == "quit" then
                local cpu, rss = usage()
                io.stderr:write(string.format(
                    "timing: first_present_ms=%.1f frames=%d cpu_s=%.3f cpu_first_s=%.3f run_s=%.3f maxrss_kb=%d\n",
                    firstMs or -1, frames, cpu, cpuFirst or 0, (nowNs() - startNs) / 1e9, rss))
                return 0
            end
            if love.handlers[name] then love.handlers[name](a, b, c, d, e, f) end
        end
        love.timer.step()
        love.update()
        love.graphics.origin()
        love.draw()
        love.graphics.present()
        frames = frames + 1
        if not firstMs then
            firstMs = (nowNs() - startNs) / 1e6
            cpuFirst = usage()
        end
    end
end
