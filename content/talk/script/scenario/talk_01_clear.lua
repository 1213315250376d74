-- After the first board: the robots are home, and the two share lunch.
local adv = g_ADVObject
local cinder = g_CinderkeepADVObject

adv:CHANGESPIRITBGM(26)
cWipeManagerObj:WipeSet(WipePaternNum.LeftFeed)
adv:drawBG(5)
adv:waitMust(20)

-- A little burst of sparkles where the robots came home.
cCharacterManagerObj:CreateEffect(640, 300, 15, 10.0, 0, 0, 255, 0, 1.0, 0.0, 0)

Talk.stand(Varnette, 0, 0)
Talk.stand(Ottilie, 2, 0)
adv:messageWithVoiceMulti(Varnette .. ";" .. Ottilie, "We did it!", 1, { 1, 1 })

local basket = Talk.picture(20, "img/dot/object.png", 600, 260, Talk.onigiriCell())
local glow = DrawEffect()
glow:color(0, 20, -60, 0)
glow:colorPersistent(20, 60, -40, 0)
glow:alphaPersistent(0, 60, -30, 0)
glow:rotatePersistent(0, 120, 0.5, 0)
glow:movePersistent(0, 120, 0, -20, 0)
basket:SetDrawEffect(glow)

adv:stopFast()
local lower = CADVPoint(330, 540)
cinder:setMessagePos(lower.Px, lower.Py)
Talk.say(Ottilie, "The robots are home. Every single one,\nsafe and sound. Lunch time!", 1, 1)
cinder:resetMessagePos()

-- The last lines play by themselves.
adv:setAutoMode(true, 2, nil, 60)
Talk.say(Varnette, "Mm… salty, soft, perfect.", 3, 1)
adv:setAutoMode(false, nil, nil, nil)
adv:deleteChara(Ottilie)
-- The glow stops once the basket has been shown a while, then the basket goes.
if basket:GetCount() > 0 and basket:GetColor() ~= 0xFFFFFFFF then basket:ClearEffect() end
basket:SetDelete(0)

cinder:setEndingMode(30)
adv:messageNoName("And so the onigiri robots rolled on,\nto the next board…", 0)
cinder:setDefaultMode(0)
adv:deleteAllChara()
adv:CHANGESPIRITBGM(1)
