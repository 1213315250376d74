-- The opening: Varnette meets Ottilie and the onigiri robots for the first time.
local adv = g_ADVObject

adv:CHANGESPIRITBGM(26)
adv:createCache("talk/bg/cutin01.png")
local preloaded = adv:CreateImage("talk/bg/cutin01.png")
adv:drawBG(0)
adv:wait(20)

adv:messageNoName("A quiet morning in the valley of <rubi:キルムーア>Quillmoor</rubi>…\nSomething small is rattling down the path.", nil)
-- The sign is written in Japanese, with its own punctuation (the talk pauses after each mark).
adv:messageNoName("A wooden sign by the path reads:\n「おにぎり、ひとつ。ロボット？たくさん！」", nil)

Talk.stand(Varnette, 0, 0)
adv:active(Varnette, nil, 1)
Talk.say(Varnette, "Hm? Little robots, marching in a row!\nEach one carries an <tume>onigiri</tume> on its head♪", 1, 1)

-- One onigiri bobs up and down beside them while the robots pass.
local cell = Talk.onigiriCell()
local onigiri = Talk.picture(10, "img/dot/object.png", 900, 240, cell)
Talk.fadeIn(onigiri, 15)
local bob = DrawEffect(4)
bob:move(0, 10, 0, -8, 0)
bob:move(10, 10, 0, 8, 0)
local bobbing = DrawEffect()
bobbing:loopPersistent(0, bob)
onigiri:AddDrawEffect(bobbing)
if onigiri:GetAlpha() == 255 then onigiri:SetAlpha(240) end

Talk.stand(Ottilie, 2, 0)
Talk.say(Ottilie, "Those are mine! I mean… they are <red>our</red> lunch.\nPlease don't eat them.", 1, 0)
Talk.say(Varnette, "I would never! <size:30>Never.</size>\nWell… maybe one, if you offer.", 2, 2)

adv:messageMulti(Ottilie, "<white>Onigiri robots</white> \\< one hungry witch.\nThat is how the story goes.", { 1 })
Talk.say(Ottilie, "Count them with me: <color:0xFFFFD080>one, two, three</color>.", 1, 2)

onigiri:SetFinal()
onigiri:SetDelete(30)
adv:ReleaseImage(preloaded)
adv:deleteAllChara()
adv:CHANGESPIRITBGM(1)
