# Writes the service worker (OUT) from its template (TEMPLATE) for the page
# files FILES (a ;-list of names in DIR): their list, and a digest of their
# names and contents as the cache's version.
set(digest_input "")
set(names "")
foreach(name IN LISTS FILES)
  file(SHA256 "${DIR}/${name}" file_digest)
  string(APPEND digest_input "${name} ${file_digest}\n")
  list(APPEND names "'${name}'")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING "${digest}" 0 16 SAVINGS_PAGE_DIGEST)
list(JOIN names ", " SAVINGS_PAGE_FILES)
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
