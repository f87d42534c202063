# Reads a wineserver request trace (WINEDEBUG=+server) and prints, for every
# change of a file's access list, the file (its Unix path) and the entries
# for the Users group (S-1-5-32-545) as "mask/flags", or "-" when it has none:
#   /path/to/KESTR.AMD 1301bf/0
# Handles are tied to names through the create_file and open_file_object
# requests of the same thread.
function users_entries(line,   rest, out, entry) {
  out = ""
  rest = line
  while (match(rest, /\{type=ACCESS_ALLOWED,flags=[0-9a-f]+,mask=[0-9a-f]+,sid=S-1-5-32-545\}/)) {
    entry = substr(rest, RSTART, RLENGTH)
    rest = substr(rest, RSTART + RLENGTH)
    sub(/.*flags=/, "", entry)
    split(entry, parts, /,mask=|,sid=/)
    out = out (out == "" ? "" : ",") parts[2] "/" parts[1]
  }
  return out == "" ? "-" : out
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
  print (key in handles ? handles[key] : "handle " key), users_entries($0)
}
