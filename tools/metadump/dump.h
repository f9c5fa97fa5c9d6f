// metadump: what the runtime's reader makes of an image, as text or JSON.
#pragma once

#include <string>

namespace metadump {

// Opens the image at `path` and describes it, with the signatures it holds.
// With `refs_dir`, it also opens the image as an assembly and resolves its
// references against that directory. `exit_status` is 0 when the image was
// read, 1 otherwise.
std::string dump_image(const char* path, bool json, const char* refs_dir, int* exit_status);

// Loads the image's symbols through the runtime's PDB reader and lists each
// method's sequence points (hidden points left out), as text or JSON.
// `exit_status` is 0 when the image was read (with or without symbols).
std::string dump_lines(const char* path, bool json, int* exit_status);

// JSON string literal of UTF-8 text (invalid sequences become U+FFFD).
std::string json_quote(const char* s);

// The ECMA-335 (and portable PDB) name of a table, or null for an unused number.
const char* ecma_table_name(int table);

}  // namespace metadump
