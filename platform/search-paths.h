// Stand-in for Foundation's well-known directories of the current user and
// its temporary directory, over the home directory and the XDG base
// directories of this host.
#pragma once

extern "C" {
// The path of a well-known directory of the user domain, by its Foundation
// directory number, as a heap copy the caller frees; null when the user
// domain has no such directory. The directory need not exist.
char* vexa_search_path_copy(int directory);

// The temporary directory with a trailing '/', as a heap copy: $TMPDIR when
// set to an absolute path, else "/tmp/".
char* vexa_temporary_directory_copy(void);
}
