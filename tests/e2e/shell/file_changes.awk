# Reads an strace log of the wineserver (strace -f -y -e trace=openat,rename,
# renameat,renameat2,unlink,unlinkat,mkdir,mkdirat) and prints every
# successful change to a folder's entries, one a line, with its path as the
# Unix file system names it (descriptor paths shown by -y joined to relative
# names):
#   open-create PATH    an open that may create the file (O_CREAT)
#   rename FROM -> TO
#   unlink PATH
#   mkdir PATH
function at(dirfd, name) {
  if (substr(name, 1, 1) == "/") return name
  if (match(dirfd, /<[^>]*>/)) return substr(dirfd, RSTART + 1, RLENGTH - 2) "/" name
  return name
}
function quoted(text, n,   rest, i) {
  # the n-th quoted string of the text
  rest = text
  for (i = 1; i <= n; i++) {
    if (!match(rest, /"([^"\\]|\\.)*"/)) return ""
    if (i == n) return substr(rest, RSTART + 1, RLENGTH - 2)
    rest = substr(rest, RSTART + RLENGTH)
  }
}
function succeeded(line) { return line ~ /\) += [0-9]/ }
/ openat\(/ {
  if (!succeeded($0) || $0 !~ /O_CREAT/) next
  split($0, parts, /openat\(/)
  split(parts[2], args, /, "/)
  print "open-create", at(args[1], quoted(parts[2], 1))
  next
}
/ (rename|renameat|renameat2)\(/ {
  if (!succeeded($0)) next
  if ($0 ~ / rename\(/) {
    print "rename", quoted($0, 1), "->", quoted($0, 2)
  } else {
    split($0, parts, /renameat2?\(/)
    n = split(parts[2], args, /, /)
    print "rename", at(args[1], quoted(parts[2], 1)), "->", at(args[3], quoted(parts[2], 2))
  }
  next
}
/ (unlink|unlinkat)\(/ {
  if (!succeeded($0)) next
  split($0, parts, /unlink(at)?\(/)
  if ($0 ~ / unlinkat\(/) { split(parts[2], args, /, /); print "unlink", at(args[1], quoted(parts[2], 1)) }
  else print "unlink", quoted(parts[2], 1)
  next
}
/ (mkdir|mkdirat)\(/ {
  if (!succeeded($0)) next
  split($0, parts, /mkdir(at)?\(/)
  if ($0 ~ / mkdirat\(/) { split(parts[2], args, /, /); print "mkdir", at(args[1], quoted(parts[2], 1)) }
  else print "mkdir", quoted(parts[2], 1)
  next
}
