-- The talk characters: registered name (also a global holding that name), settings folder, and the name
-- shown on name plates and in the backlog.
g_ADVObject:regChara("Varnette", "talk/chara/varnette", "ヴァルネット")
g_ADVObject:regChara("Ottilie", "talk/chara/ottilie/", "オティーリエ")
