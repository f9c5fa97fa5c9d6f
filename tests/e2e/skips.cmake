# The rows of the end-to-end suite that wait for a later piece of the
# runtime: "group/name row issue reason" (row "*": every row). A row listed
# here is registered disabled; take it out when the issue lands. The reason
# names the first thing the program meets that is not built yet.
set(E2E_SKIPS
)
