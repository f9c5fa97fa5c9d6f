// The front end's harness (see jitfront.h).
#include "jitfront.h"

#include <string.h>

#include <map>
#include <mutex>

#include "eglib/glib.h"
#include "support/fake-sgen-client.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "utils/collector-services.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/front/method-to-ir.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "mini/engine/type-checking.h"
#include "mini/engine/seams/jit-icall.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace jitfront {

namespace {

// Maps the name after the sign in an --opt argument to its VEXA_OPT_* bit; apply_opt scans the
// table in order and compares whole names.
struct OptName {
  const char* name;
  uint32_t bit;
};
const OptName kOptNames[] = {{"float32", VEXA_OPT_FLOAT32}, {"unsafe", VEXA_OPT_UNSAFE}, {"simd", VEXA_OPT_SIMD},
                             {"inline", VEXA_OPT_INLINE},   {"intrins", VEXA_OPT_INTRINS}, {"tailc", VEXA_OPT_TAILC}};

// Takes ownership of an eglib-allocated text: the copy is returned and the original freed. Null
// becomes the empty string, which finish reads as a verifier with no complaint.
std::string take(char* text) {
  std::string s = text ? text : "";
  vexaeg_g_free(text);
  return s;
}

// The unit as the driver makes it, and what it owns.
struct Unit {
  // Value-initialised, so that the destructor can tell from a null pointer what the translation
  // never created.
  VexaCompile cfg{};
  explicit Unit(const Options& o) {
    cfg.mempool = vexa_mempool_new();
    // Must be set before make_return_variable and make_lmf_variable, which already create
    // variables in this unit.
    cfg.vreg_counter = VEXA_FIRST_VREG;
    cfg.opt = o.opt;
    // These two fields have to agree: with the float32 bit set, a float32 sits on the stack as
    // STACK_R4, without it as STACK_R8.
    cfg.r4_float32 = (o.opt & VEXA_OPT_FLOAT32) != 0;
    cfg.float32_stack_type = cfg.r4_float32 ? STACK_R4 : STACK_R8;
    cfg.gen_seq_points = o.seq_points;
    cfg.verbosity = o.verbosity;
    cfg.error = &cfg.error_value;
    error_init(cfg.error);
    cfg.gen_write_barriers = o.write_barriers;
    cfg.explicit_null_checks = o.explicit_null_checks;
    cfg.run_cctors = o.run_cctors;
    cfg.lmf_in_ir = o.save_lmf;
    // Constants that are addresses (classes, vtables, methods) print by name.
    cfg.ir_annotations = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, nullptr);
  }
  // Releases what the translation left hanging on the unit. The header list needs two steps, first
  // each header and then the list cells. The memory pool goes last, after every release that reads
  // its pointer from the unit.
  ~Unit() {
    for (GSList* l = cfg.headers_to_release; l; l = l->next)
      vexa_metadata_free_mh((VexaMethodHeader*)l->data);
    vexaeg_g_slist_free(cfg.headers_to_release);
    vexaeg_g_slist_free(cfg.no_inline_list);
    // Tables the constructor does not make are tested for null first; ir_annotations always exists
    // and needs no test.
    if (cfg.region_vars)
      vexaeg_g_hash_table_destroy(cfg.region_vars);
    vexaeg_g_hash_table_destroy(cfg.ir_annotations);
    if (cfg.handler_exception_vars)
      vexaeg_g_hash_table_destroy(cfg.handler_exception_vars);
    vexa_error_cleanup(cfg.error);
    if (cfg.abs_call_patches)
      vexaeg_g_hash_table_destroy(cfg.abs_call_patches);
    vexaeg_g_free(cfg.var_table);
    vexaeg_g_free(cfg.vars);
    vexaeg_g_free(cfg.exception_message);
    vexa_mempool_destroy(cfg.mempool);
  }
  // A copy would free the same tables and pool twice, and its error pointer would still point into
  // the first unit.
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
};

// Must run before the translation. A plain void return leaves cfg->ret null, but a by-reference
// return gets a variable even when the type it refers to is void.
void make_return_variable(VexaCompile* cfg, VexaMethod* method) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  // An open signature is refused by the front end; it gets no variable.
  if (sig && (sig->ret->type != VEXA_TYPE_VOID || vexa_type_is_byref_internal(sig->ret)) &&
      !vexa_class_is_open_constructed_type(sig->ret))
    cfg->ret = vexa_compile_create_var(cfg, sig->ret, OP_LOCAL);
}

// The LMF record the driver gives methods that save one.
void make_lmf_variable(VexaCompile* cfg) {
  if (!cfg->lmf_in_ir)
    return;
  // The variable is typed as a plain native int; the flags below are what mark it as the LMF
  // record.
  cfg->lmf_var = vexa_compile_create_var(cfg, m_class_get_byval_arg(vexa_defaults.int_class), OP_LOCAL);
  cfg->lmf_var->flags |= VEXA_INST_VOLATILE | VEXA_INST_LMF;
}

// Turns the finished unit into a Result made of copies, so that it outlives the unit. The verifier
// runs after the translation and again after each later pass, and the first complaint ends the
// work, so failed_pass names the pass that broke the IR.
Result finish(Unit& u, int rc, const Options& o) {
  Result r;
  VexaCompile* cfg = &u.cfg;
  r.rc = rc;
  r.exception_type = cfg->exception_type;
  // The error record wins over the unit's own exception message, which is read only when the
  // record is clean.
  if (!is_ok(cfg->error))
    r.message = vexa_error_get_message(cfg->error) ? vexa_error_get_message(cfg->error) : "";
  else if (cfg->exception_message)
    r.message = cfg->exception_message;
  // A failed translation is not verified, so verify stays empty here as well; callers have to look
  // at rc first. The entry block is tested because a failure can come before there is one to dump.
  if (rc < 0) {
    // What was translated before the failure, for the tests of where a translation stops.
    if (o.dump && cfg->bb_entry)
      r.dump = take(vexa_ir_dump(cfg));
    return r;
  }
  // Turning the verifier off also skips the later passes and the dump of a successful translation,
  // whatever the other options ask.
  if (!o.verify)
    return r;
  r.verify = take(vexa_ir_verify(cfg, VEXA_IR_VERIFY_BEFORE_SPILL));
  if (!r.verify.empty()) {
    r.failed_pass = "method-to-ir";
    return r;
  }
  // The cast expansion also runs on the way to "global-vregs", but only if the unit is flagged as
  // containing type checks.
  if ((o.after == "typechecks" || o.after == "global-vregs") && (cfg->flags & VEXA_CFG_FLAG_TYPE_CHECKS)) {
    vexa_decompose_typechecks(cfg);
    r.verify = take(vexa_ir_verify(cfg, VEXA_IR_VERIFY_BEFORE_SPILL));
    if (!r.verify.empty()) {
      r.failed_pass = "typechecks";
      return r;
    }
  }
  if (o.after == "global-vregs") {
    vexa_handle_global_vregs(cfg);
    r.verify = take(vexa_ir_verify(cfg, VEXA_IR_VERIFY_BEFORE_SPILL));
    if (!r.verify.empty()) {
      r.failed_pass = "global-vregs";
      return r;
    }
  }
  if (o.dump)
    r.dump = take(vexa_ir_dump(cfg));
  return r;
}

}  // namespace

uint32_t default_opt() { return VEXA_OPT_FLOAT32; }

// With "+simd" the SIMD bit is set, with "-float32" that bit is cleared. A missing sign, a lone
// "+" or an unknown name returns false and leaves opt as it was.
bool apply_opt(uint32_t& opt, const std::string& arg) {
  if (arg.size() < 2 || (arg[0] != '+' && arg[0] != '-'))
    return false;
  for (const OptName& n : kOptNames)
    if (arg.compare(1, std::string::npos, n.name) == 0) {
      opt = arg[0] == '+' ? opt | n.bit : opt & ~n.bit;
      return true;
    }
  return false;
}

VexaImage* open_assembly(const std::string& corlib_dir, const std::string& path) {
  static std::mutex lock;
  // Allocated once and never deleted, so the map is not torn down by static destructors at exit.
  static auto& opened = *new std::map<std::string, VexaImage*>();
  std::lock_guard<std::mutex> guard(lock);
  // Runs on the first call only, under the lock, so the first corlib_dir counts and later ones are
  // ignored. A failed start is remembered too: every later call then returns null.
  static bool started = [&] {
    vexa_thread_smr_init();
    vexa_thread_info_register_small_id();
    vexa_threads_suspend_policy_init();
    vexa_loader_init();
    vexa_images_init();
    vexa_set_assemblies_path(corlib_dir.c_str());
    VexaAssembly* core = vexa_assembly_load_corlib();
    if (!core)
      return false;
    // Fills vexa_defaults, from which make_lmf_variable takes its native int class.
    vexa_class_fill_defaults(core->image);
    // `ldstr` interns its string at compile time: the compiling thread is
    // registered with the collector's stand-in.
    fake_sgen::attach_thread();
    // The icall registry as start-up fills it: names and signatures (the
    // helpers themselves are never called here).
    vexa_create_icall_signatures();
    // Id 0 is skipped, and so are ids without an entry. The null argument stands in the place of
    // the helper's address.
    for (int id = 1; id < VEXA_JIT_ICALL_count; id++) {
      VexaJitICallIdEntry e;
      if (vexa_jit_icall_id_entry(id, &e))
        vexa_register_jit_icall_info(&vexa_jit_icall_info[id], nullptr, e.name, e.sig, 0, e.c_symbol);
    }
    return true;
  }();
  if (!started)
    return nullptr;
  // A reference into the map, so the assignment below caches the image under the path as spelled.
  // A failed open stores null, and the next call tries again.
  VexaImage*& image = opened[path];
  if (!image) {
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
    image = assembly ? assembly->image : nullptr;
  }
  return image;
}

// Nothing is cached here: each call creates another load context and opens the assembly anew.
VexaImage* open_assembly_in_new_context(const std::string& corlib_dir, const std::string& path) {
  if (!open_assembly(corlib_dir, path))  // starts the runtime once
    return nullptr;
  VexaAssemblyOpenRequest req;
  vexa_assembly_request_prepare_open(&req, vexa_alc_create());
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* assembly = vexa_assembly_request_open(path.c_str(), &req, &status);
  return assembly ? assembly->image : nullptr;
}

std::vector<VexaMethod*> all_methods(VexaImage* image) {
  std::vector<VexaMethod*> out;
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  // Table rows count from 1, and a method token is 0x06 in the top byte with the row below it: row
  // 3 is 0x06000003. A row that does not load is left out and its error dropped.
  for (uint32_t i = 1; i <= rows; i++) {
    VexaError error;
    error_init(&error);
    VexaMethod* m = vexa_get_method_checked(image, 0x06000000u | i, nullptr, nullptr, &error);
    vexa_error_cleanup(&error);
    if (m)
      out.push_back(m);
  }
  return out;
}

// Without a namespace there is no leading dot. The signature is not part of the name, so overloads
// share one.
std::string method_name(VexaMethod* m) {
  std::string ns = m_class_get_name_space(m->klass);
  return (ns.empty() ? "" : ns + ".") + m_class_get_name(m->klass) + "::" + m->name;
}

// Loads every method of the image on each call; among overloads the first in table order wins.
VexaMethod* find_method(VexaImage* image, const std::string& name) {
  for (VexaMethod* m : all_methods(image))
    if (method_name(m) == name)
      return m;
  return nullptr;
}

Options timing_options() {
  Options o;
  o.opt = default_opt();
  o.verify = false;
  o.dump = false;
  return o;
}

void MethodSet::add(const MethodSet& other) {
  methods.insert(methods.end(), other.methods.begin(), other.methods.end());
  il_bytes += other.il_bytes;
}

// Finds out by translating each method once and keeping those that do not fail. A null image gives
// an empty set.
MethodSet translatable(VexaImage* image) {
  MethodSet s;
  if (!image)
    return s;
  for (VexaMethod* m : all_methods(image)) {
    if (translate(m, timing_options()).rc < 0)
      continue;
    VexaError error;
    error_init(&error);
    // Loaded again just for the code size, since the unit of the trial translation is already
    // gone; this reference is released below.
    VexaMethodHeader* h = vexa_method_get_header_checked(m, &error);
    vexa_error_cleanup(&error);
    if (!h)
      continue;
    s.il_bytes += h->code_size;
    vexa_metadata_free_mh(h);
    s.methods.push_back(m);
  }
  return s;
}

Result translate(VexaMethod* method, const Options& o) {
  Unit u(o);
  u.cfg.method = method;
  make_return_variable(&u.cfg, method);
  make_lmf_variable(&u.cfg);
  int rc = vexa_method_to_ir(&u.cfg, method, nullptr, nullptr, nullptr, nullptr, 0, 0);
  return finish(u, rc, o);
}

// The host supplies the signature, and with it the return variable, while the header is built on
// the stack from the body.
Result translate_raw(VexaMethod* host, const RawBody& body, const Options& o) {
  Unit u(o);
  u.cfg.method = host;
  make_return_variable(&u.cfg, host);
  VexaMethodHeader header{};
  // The header borrows the body's vectors without copying, so the body has to stay alive and
  // unchanged until the translation returns.
  header.code = body.code.data();
  header.code_size = (uint32_t)body.code.size();
  header.max_stack = body.max_stack;
  header.init_locals = body.init_locals;
  header.num_locals = (uint16_t)body.locals.size();
  header.locals = const_cast<VexaType**>(body.locals.data());
  // Keeps the low 15 bits of the count.
  header.num_clauses = (uint32_t)body.clauses.size() & 0x7fff;
  header.clauses = const_cast<VexaExceptionClause*>(body.clauses.data());
  int rc = vexa_method_to_ir_body(&u.cfg, host, &header);
  return finish(u, rc, o);
}

}  // namespace jitfront

// The harness runs without the marshalling layer: an internal call has no
// native wrapper, and a call to one does not translate.
extern "C" VexaMethod* vexa_marshal_get_native_wrapper(VexaMethod*, int, int) { return nullptr; }
// Nor does an unmanaged calli.
extern "C" VexaMethod* vexa_marshal_get_native_func_wrapper_indirect(VexaClass*, VexaMethodSignature*, int) {
  return nullptr;
}
// A structure's native form is taken to be its managed one.
extern "C" int32_t vexa_class_native_size(VexaClass* klass, uint32_t* align) {
  return vexa_class_value_size(klass, align);
}
// Nor is any method UnmanagedCallersOnly here.
extern "C" bool vexa_method_has_unmanaged_callers_only_attribute(VexaMethod*) { return false; }
extern "C" VexaMethod* vexa_marshal_get_managed_wrapper(VexaMethod*, VexaClass*, VexaGCHandle, VexaError*) {
  return nullptr;
}
// No synchronized wrappers are built here, so none calls its inner placeholder.
extern "C" VexaMethod* vexa_marshal_get_synchronized_inner_wrapper(VexaMethod* method) { return method; }
