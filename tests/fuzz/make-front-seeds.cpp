// Writes the seed corpora of the front end's fuzz targets from the bodies of
// the front end's IL fixtures: one file per method in each target's format
// (method-body-codec.h).
//   make-front-seeds RAW_DIR OPS_DIR
#include <stdio.h>

#include <map>

#include "metadata/loader/method-body.h"
#include "metadata/types/method.h"
#include "method-body-codec.h"

namespace {

// Maps a local's type to the byte that local_type turns back into it. Only the position is stored,
// so this array must keep the order of the one in local_type: an int64 local becomes 1. A class
// that is not in the array falls back to 4, the object entry.
uint8_t menu_index(VexaType* t) {
  VexaClass* k = vexa_class_from_vexa_type_internal(t);
  VexaClass* menu[] = {vexa_defaults.int32_class, vexa_defaults.int64_class, vexa_defaults.single_class,
                       vexa_defaults.double_class, vexa_defaults.object_class, vexa_defaults.int_class,
                       vexa_defaults.byte_class,  vexa_defaults.int16_class, vexa_defaults.string_class};
  for (uint8_t i = 0; i < sizeof(menu) / sizeof(menu[0]); i++)
    if (menu[i] == k)
      return i;
  return 4;
}

// The body as opcode choices: the index among the real opcodes, then the
// operand, with branch targets as instruction indexes.
std::string as_choices(const VexaMethodHeader* h) {
  const std::vector<int>& ops = front_fuzz::real_opcodes();
  std::map<uint32_t, int> index_of;
  std::vector<std::pair<const uint8_t*, int>> instrs;
  for (const uint8_t* ip = h->code; ip < h->code + h->code_size;) {
    int op;
    const uint8_t* p = ip;
    int len = vexa_opcode_value_and_size(&p, h->code + h->code_size, &op);
    if (len <= 0)
      break;
    index_of[(uint32_t)(ip - h->code)] = (int)instrs.size();
    instrs.push_back({ip, op});
    ip += len;
  }
  // The end of the code counts as one more target, just as read_instructions appends the end to
  // its starts, so a branch to it finds an index.
  index_of[h->code_size] = (int)instrs.size();
  std::string out;
  for (auto [ip, op] : instrs) {
    size_t choice = 0;
    while (choice < ops.size() && ops[choice] != op)
      choice++;
    out += (char)choice;
    // Opcodes from 0x100 up carry a prefix byte, so their operand starts two bytes in.
    const uint8_t* operand = ip + (op >= 0x100 ? 2 : 1);
    int arg = vexa_opcodes[op].argument;
    // Displacements count from the end of the instruction. A short branch at offset 2 with
    // displacement 3 has next at 4 and targets offset 7; if the fourth instruction starts there, 3
    // is written. A target that is no instruction start becomes 0.
    auto target = [&](const uint8_t* next, int64_t disp) {
      auto it = index_of.find((uint32_t)(next - h->code + disp));
      return (char)(it == index_of.end() ? 0 : it->second);
    };
    if (arg == VexaShortInlineBrTarget) {
      out += target(operand + 1, (int8_t)*operand);
    } else if (arg == VexaInlineBrTarget) {
      int32_t d;
      memcpy(&d, operand, 4);
      out += target(operand + 4, d);
    } else if (arg == VexaInlineSwitch) {
      uint32_t n;
      memcpy(&n, operand, 4);
      n = n > 8 ? 8 : n;
      // The reader takes this byte modulo 9, so 8 is the largest count that comes back unchanged.
      out += (char)n;
      for (uint32_t i = 0; i < n; i++) {
        int32_t d;
        memcpy(&d, operand + 4 + 4 * i, 4);
        out += target(operand + 4 + 4 * n, d);
      }
    } else {
      out.append((const char*)operand, (size_t)vexa_opcode_operand_size(arg));
    }
  }
  return out;
}

void write(const std::string& path, const std::string& bytes) {
  if (FILE* f = fopen(path.c_str(), "wb")) {
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: make-front-seeds RAW_DIR OPS_DIR\n");
    return 2;
  }
  // Runs on across the fixtures and advances only for methods with a header, so seed-N in both
  // folders comes from the same method.
  int n = 0;
  for (const char* name : {"basics", "invalid_il", "odd", "objects", "tokens", "inline"}) {
    VexaImage* image = jitfront::open_assembly(FUZZ_CORLIB_DIR, std::string(FUZZ_FIXTURE_DIR "/") + name + ".dll");
    if (!image) {
      fprintf(stderr, "make-front-seeds: cannot open the %s fixture\n", name);
      return 1;
    }
    for (VexaMethod* m : jitfront::all_methods(image)) {
      VexaError error;
      error_init(&error);
      VexaMethodHeader* h = vexa_method_get_header_checked(m, &error);
      vexa_error_cleanup(&error);
      if (!h)
        continue;
      jitfront::RawBody body;
      body.max_stack = (uint16_t)h->max_stack;
      body.init_locals = h->init_locals;
      std::vector<uint8_t> menu;
      for (int i = 0; i < h->num_locals && i < 8; i++)
        menu.push_back(menu_index(h->locals[i]));
      // read_header takes the clause count modulo 5: a count of 5 would come back as 0, and the
      // clause bytes would then be read as code.
      for (uint32_t i = 0; i < h->num_clauses && i < 4; i++)
        body.clauses.push_back(h->clauses[i]);
      std::string header;
      // Host index 0 puts each body under the signature of the first kHosts entry, not that of its
      // own method.
      front_fuzz::write_header(header, body, 0, menu);
      std::string raw = header + std::string((const char*)h->code, h->code_size);
      write(std::string(argv[1]) + "/seed-" + std::to_string(n), raw);
      write(std::string(argv[2]) + "/seed-" + std::to_string(n), header + as_choices(h));
      vexa_metadata_free_mh(h);
      n++;
    }
  }
  return 0;
}
