// The project's core library (test-types.h), for the metadata tests that meet
// the type system (signatures naming classes, lookups by name, runtime
// invoke); and writer-built assemblies opened beside it.
#pragma once

#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "metadata/loader/assembly.h"
#include "test-types.h"

namespace metadata_test {

inline VexaImage* corlib() { return test_types::corlib(); }

// Opens writer-built bytes as an assembly of the default load context (written
// to a temporary file named `name`.dll, removed once open).
inline VexaImage* open_assembly(const std::vector<uint8_t>& bytes, const std::string& name) {
  if (!corlib()) return nullptr;
  std::string dir = std::filesystem::temp_directory_path() / ("vexa-" + name + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = dir + "/" + name + ".dll";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
  std::filesystem::remove_all(dir);
  return assembly ? assembly->image : nullptr;
}

}  // namespace metadata_test
