-- Shared functions of the demo talks. Only the base, math and table libraries exist here.
Talk = {}

-- Voices recorded for each character (voice/<name>_<nnn>.wav).
Talk.voices = { Varnette = 3, Ottilie = 1 }

-- The side each character faces when placed; a character facing left at the left positions is mirrored.
Talk.facing = { Varnette = eDir.right, Ottilie = eDir.left }

-- Places a character dimmed at a position, mirrored when it would face away from the middle.
function Talk.stand(name, position, face)
  local onLeft = position < 2
  g_ADVObject:setMirror(position, onLeft == (Talk.facing[name] == eDir.left))
  g_ADVObject:inactive(name, position, face)
end

-- One line of a character: voiced when a recording of that number exists.
function Talk.say(name, text, voice, face)
  if voice ~= nil and voice <= (Talk.voices[name] or 0) then
    g_ADVObject:messageWithVoice(name, text, voice, face)
  else
    g_ADVObject:message(name, text, face)
  end
end

-- Asks a question. Choices are not drawn, so the options are written into the message, in one row, and a
-- line says how to pick one: until up or down has picked an option, decide does nothing. The answer is the
-- 1-based index of the chosen option.
function Talk.ask(name, question, options)
  local numbered = {}
  for i, option in ipairs(options) do
    numbered[i] = i .. ") " .. option
  end
  local text = question .. "\n  " .. table.concat(numbered, "    ") .. "\nPick one with up and down, then decide."
  g_ADVObject:message(name, text, nil)
  g_ADVObject:setSelectMessage(options)
  local answer = g_ADVObject:getSelectResult()
  g_ADVObject:clearSelectMessage()
  return math.max(answer, 0) + 1
end

-- A picture of a sprite sheet on the talk screen, showing one cell. An image object's size is fixed when it
-- is made, from the source it is given, so the cell goes in then. A smaller priority is drawn in front: below
-- 12 a picture shows over the backgrounds, above 7 it stays behind the characters.
function Talk.picture(priority, path, x, y, cell)
  local at = CADVPoint()
  at:set(x, y)
  return g_ADVObject:drawImage(priority, path, at, cell, false)
end

-- Shows another cell in a picture. The picture keeps the size it was made with, so the cell should be as
-- large: another size is squeezed or stretched to it. Objects that draw nothing (while a talk is skipped)
-- may have no source rectangle.
function Talk.showCell(picture, cell)
  if picture.SetSrcRect ~= nil then
    picture:SetSrcRect():set(cell.p.Px, cell.p.Py, cell.Sx, cell.Sy, 1)
  end
end

-- Fades an object in over the given frames (it starts transparent).
function Talk.fadeIn(object, frames)
  local effect = DrawEffect()
  effect:alpha(0, 0, -255, 0)
  effect:alpha(0, frames, 255, 0)
  object:SetDrawEffect(effect)
end

-- The onigiri sprite's cell in the object sheet.
function Talk.onigiriCell()
  return CADVRect(0, 240, 80, 80)
end

-- A cell of the object sheet's grid of 80-pixel squares, by column and row (the robots' base is at 7, 0).
function Talk.objectCell(column, row)
  local cell = CADVRect()
  cell:set(80 * column, 80 * row, 80, 80, 1)
  return cell
end
