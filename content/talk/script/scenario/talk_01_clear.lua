-- After the first board: the robots are home, and the two share lunch.
local adv = g_ADVObject
local cinder = g_CinderkeepADVObject

adv:CHANGESPIRITBGM(26)
-- The screen comes up from dark; the first line waits until it is uncovered (None is gone after 26 frames).
cWipeManagerObj:WipeSet(WipePaternNum.None)
adv:drawBG(5)
adv:waitMust(30)

-- A little burst of sparkles where the robots came home.
cCharacterManagerObj:CreateEffect(640, 300, 15, 10.0, 0, 0, 255, 0, 1.0, 0.0, 0)

Talk.stand(Varnette, 0, 0)
Talk.stand(Ottilie, 2, 0)
adv:messageWithVoiceMulti(Varnette, "We did it!", 1, { 1 })

-- The robots' base glows where they came home; it turns into lunch once Ottilie calls it.
local basket = Talk.picture(10, "img/dot/object.png", 900, 260, Talk.objectCell(7, 0))
local glow = DrawEffect()
glow:alpha(0, 0, -255, 0)
glow:alphaPersistent(0, 30, 255, 0)
glow:color(0, 20, -60, 0)
glow:colorPersistent(20, 60, 60, 0)
glow:rotatePersistent(0, 120, 0.5, 0)
basket:SetDrawEffect(glow)

adv:stopFast()
local lower = CADVPoint(330, 540)
cinder:setMessagePos(lower.Px, lower.Py)
Talk.say(Ottilie, "The robots are home. Every single one,\nsafe and sound. Lunch time!", 1, 1)
cinder:resetMessagePos()
Talk.showCell(basket, Talk.onigiriCell())

-- The last lines play by themselves.
adv:setAutoMode(true, 2, nil, 60)
Talk.say(Varnette, "Mm… salty, soft, perfect.", 3, 1)
adv:setAutoMode(false, nil, nil, nil)
-- The glow stops once the basket has been shown a while, then the basket goes.
if basket:GetCount() > 0 and basket:GetColor() ~= 0xFFFFFFFF then basket:ClearEffect() end
basket:SetDelete(0)

-- Ottilie dashes off to the right, out of the screen.
local ottilie = adv:getCharDrawObjByPos(2)
if ottilie ~= nil then
  local run = DrawEffect()
  run:movePersistent(0, 10, 450, 0, 0)
  ottilie:SetDrawEffect(run)
end
adv:waitMust(30)
adv:deleteChara(Ottilie)

-- Ending mode takes the talk's pictures away, its background too: the closing line stands over the evening.
cinder:setEndingMode(30)
adv:drawBG(2)
adv:messageNoName("And so the onigiri robots rolled on,\nto the next board…", 0)
cinder:setDefaultMode(0)
adv:deleteAllChara()
adv:CHANGESPIRITBGM(1)
