# Reads a wineserver request trace (WINEDEBUG=+server) and prints, for every
# change of a file's access list, the file (its Unix path), whether the list
# is protected from the parent's ("P") or inherits ("I"), and its entries as
# "sid:mask/flags" (allowed entries; "deny:" before a denied one), or "-"
# when it has none:
#   /path/to/Kestrova P S-1-5-18:1f01ff/3 S-1-5-32-545:1200ab/0 ...
# With -v own=1, entries passed on from the parent (INHERITED_ACE, 0x10)
# are left out and counted instead ("+N inherited").
# Handles are tied to names through the create_file and open_file_object
# requests of the same thread.
function entries(line,   rest, out, entry, kind, flags, mask, sid, inherited) {
  out = ""
  inherited = 0
  rest = line
  while (match(rest, /\{type=ACCESS_(ALLOWED|DENIED),flags=[0-9a-f]+,mask=[0-9a-f]+,sid=[-0-9S]+\}/)) {
    entry = substr(rest, RSTART, RLENGTH)
    rest = substr(rest, RSTART + RLENGTH)
    kind = entry ~ /DENIED/ ? "deny:" : ""
    flags = entry; sub(/.*flags=/, "", flags); sub(/,.*/, "", flags)
    mask = entry; sub(/.*mask=/, "", mask); sub(/,.*/, "", mask)
    sid = entry; sub(/.*sid=/, "", sid); sub(/\}.*/, "", sid)
    if (own && int(hex_value(flags) / 16) % 2 == 1) {
      inherited++
      continue
    }
    out = out " " kind sid ":" mask "/" flags
  }
  if (inherited) out = out " +" inherited " inherited"
  return out == "" ? " -" : out
}
function protection(line,   control) {
  if (!match(line, /control=[0-9a-f]+/)) return "?"
  control = substr(line, RSTART + 8, RLENGTH - 8)
  return protected_flag(control)
}
function hex_value(hex,   value, i) {
  value = 0
  for (i = 1; i <= length(hex); i++) value = value * 16 + index("0123456789abcdef", tolower(substr(hex, i, 1))) - 1
  return value
}
# SE_DACL_PROTECTED is 0x1000.
function protected_flag(hex) {
  return int(hex_value(hex) / 4096) % 2 == 1 ? "P" : "I"
}
{
  thread = $1
}
/: (create_file|open_file_object)\( / {
  name = ""
  if (match($0, /filename="[^"]*"/)) name = substr($0, RSTART + 10, RLENGTH - 11)
  else if (match($0, /name=L"[^"]*"/)) name = substr($0, RSTART + 7, RLENGTH - 8)
  pending[thread] = name
  next
}
/: (create_file|open_file_object)\(\) = 0 \{ handle=/ {
  match($0, /handle=[0-9a-f]+/)
  handles[thread "/" substr($0, RSTART + 7, RLENGTH - 7)] = pending[thread]
  next
}
/: set_security_object\( handle=/ {
  match($0, /handle=[0-9a-f]+/)
  key = thread "/" substr($0, RSTART + 7, RLENGTH - 7)
  print (key in handles ? handles[key] : "handle " key) " " protection($0) entries($0)
}
