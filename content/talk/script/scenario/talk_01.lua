-- Beside the first board: Ottilie's robots are stuck, and Varnette offers to help.
local adv = g_ADVObject

adv:CHANGESPIRITBGM(26)
adv:drawBG(4)
Talk.stand(Varnette, 0, 0)
Talk.stand(Ottilie, 2, 1)

Talk.say(Ottilie, "Varnette! My robots walked into the puzzle\nand now they cannot find the way out…", 1, 1)
Talk.say(Varnette, "Don't worry. Move the pieces, clear a path,\nand they will roll right home♪", 1, 0)

-- Varnette leans forward; Ottilie gives a small hop.
local varnette = adv:getCharDrawObjByPos(0)
if varnette ~= nil then
  local lean = DrawEffect()
  lean:rotate(0, 10, 0.05, 0)
  lean:rotate(10, 10, -0.05, 0)
  varnette:SetDrawEffect(lean)
end
local ottilie = adv:getCharDrawObjByPos(2)
if ottilie ~= nil then
  local hop = DrawEffect()
  hop:move(0, 6, 0, -12, 0)
  hop:move(6, 6, 0, 12, 0)
  local hops = DrawEffect(2)
  hops:loop(0, 2, hop)
  ottilie:SetDrawEffect(hops)
  ottilie:SetColor("0xFFFFFFFF")
end
adv:playSE(1)

local answer = Talk.ask(Ottilie, "Will you really help?", { "Of course!", "After lunch…" })
if answer == 1 then
  Talk.say(Ottilie, "Thank you! The first onigiri is yours.", 1, 0)
else
  Talk.say(Ottilie, "…Fine. But only one onigiri!", 1, 2)
end
adv:wait(30)
adv:CHANGESPIRITBGM(1)
