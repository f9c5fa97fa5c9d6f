// The compile entry. A compilation holds no lock until it publishes: its
// compiled-method record is already in the JIT-info table; under the loader
// lock it then looks the method up in its memory manager's code hash and
// either inserts its record or, when another thread published first, takes
// that body and counts its own as discarded (its code memory and table entry
// stay, since a thread may already be running it).
#include "mini/engine/seams/compile-entry.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/startup-services.h"
#include "metadata/image/image.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/unsafe-accessor-wrapper.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/reflection/unsafe-accessor.h"
#include "metadata/services/icall.h"
#include "metadata/services/native-library.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/amd64/trampolines.h"
#include "mini/base/ee-callbacks.h"
#include "mini/base/optimization-flags.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/compile-queue.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/seams/trampolines.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/icall-wrappers.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/startup-services.h"
#include "mini/engine/seams/startup.h"
#include "utils/assert-text.h"
#include "utils/clocks.h"
#include "utils/counters.h"

#include <atomic>
#include <mutex>

namespace {

// Turns a request for a method's code into an address that callers can enter. compile_with_opt
// tries the sources in order: the interpreter when it is forced, a published body, the AOT image,
// stubs and wrappers, and last the compiler. Sources that need a wrapper compiled go back through
// jit_compile_method_with_opt with the wrapper as the method. A freshly compiled unit is checked
// by mini_compile_failure_to_error, goes through publish and entry_code under the loader lock, and
// its class is initialised before the address is returned. Failures come back as null with the
// details in the caller's error.
const char* message_of(VexaCompile* cfg) { return cfg->exception_message ? cfg->exception_message : ""; }

// Adds one unit's counts to the process-wide totals. Relaxed atomics are enough because each
// counter stands alone and orders no other data. Units that publish discards are counted here too,
// but failed compilations return before this call.
void add_unit_statistics(VexaCompile* cfg) {
  VexaJitStats& s = vexa_jit_stats;
  __atomic_fetch_add(&s.allocate_var, cfg->stat_allocate_var, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.locals_stack_size, cfg->stat_locals_stack_size, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.basic_blocks, cfg->stat_basic_blocks, __ATOMIC_RELAXED);
  // Raises the maximum without a lock. With a maximum of 40 and a unit of 55 blocks the exchange
  // tries to store 55; if another thread has stored 60 meanwhile, the failed exchange loads 60
  // into max and the loop ends.
  int32_t max = __atomic_load_n(&s.max_basic_blocks, __ATOMIC_RELAXED);
  while (cfg->stat_basic_blocks > max &&
         !__atomic_compare_exchange_n(&s.max_basic_blocks, &max, cfg->stat_basic_blocks, true, __ATOMIC_RELAXED,
                                      __ATOMIC_RELAXED)) {
  }
  __atomic_fetch_add(&s.cil_code_size, cfg->stat_cil_code_size, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.regvars, cfg->stat_n_regvars, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.inlineable_methods, cfg->stat_inlineable_methods, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.inlined_methods, cfg->stat_inlined_methods, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.code_reallocs, cfg->stat_code_reallocs, __ATOMIC_RELAXED);
}

// Publishes the unit's record unless a body is there already; the code to run.
void* publish(VexaCompile* cfg, VexaMethod* method, VexaMethod* shared, int64_t jit_ticks) {
  // The caller must hold the loader lock, so that the lookup and the insert act as one step;
  // otherwise two threads could both miss and both insert.
  VexaJitMemoryManager* jit_mm = jit_mm_for(cfg->mem_manager);
  VexaJitInfo* found = mini_jit_code_hash_lookup(jit_mm, method);
  if (!found && shared)
    found = mini_jit_code_hash_lookup(jit_mm, shared);
  // A record without a start address counts as no body, so this unit's record is still inserted.
  if (found && found->code_start) {
    __atomic_fetch_add(&vexa_jit_stats.discarded_code, 1, __ATOMIC_RELAXED);
    // The time spent on the losing body is in 100 ns ticks: a compilation of 3 ms adds 30000.
    __atomic_fetch_add(&vexa_jit_stats.discarded_jit_time, jit_ticks, __ATOMIC_RELAXED);
    return found->code_start;
  }
  mini_jit_code_hash_insert(jit_mm, cfg->jit_info);
  return cfg->native_code;
}

// Whether `body` is gsharedvt code compiled for `method`: the shared form
// of the method with gsharedvt parameters, which takes its values by address.
bool is_gsharedvt_body(VexaMethod* method, VexaMethod* body) {
  // A missing body, the method's own body and a method that is not inflated are ruled out first,
  // since only an inflated body has type arguments to inspect.
  if (!body || body == method || !(body->bits & VEXA_METHOD_IS_INFLATED))
    return false;
  VexaGenericContext* context = vexa_method_get_context(body);
  // One gsharedvt instantiation is enough, whether it belongs to the class or to the method.
  return context && (mini_is_gsharedvt_inst(context->class_inst) || mini_is_gsharedvt_inst(context->method_inst));
}

// The code callers of `method` enter: gsharedvt code is reached through the
// stub that passes the normal convention's values by address.
void* entry_code(VexaMethod* method, VexaMethod* body, void* code) {
  // Null code passes through unchanged, so a failed class initialisation is reported as null and
  // does not get wrapped in a stub.
  if (!code || !is_gsharedvt_body(method, body))
    return code;
  return mini_get_gsharedvt_wrapper(1, code, vexa_method_signature(method), vexa_method_signature(body), -1, 0);
}

}  // namespace

// Returns false when the unit compiled, leaving error untouched, and true once the failure has
// been moved or translated into error. The first switch deals with failures that carry a class or
// an error record; the second picks the exception name for those that have just a message.
extern "C" bool mini_compile_failure_to_error(VexaCompile* cfg, VexaError* error) {
  switch (cfg->exception_type) {
    case VEXA_EXCEPTION_NONE:
      return false;
    case VEXA_EXCEPTION_INVALID_PROGRAM:
    case VEXA_EXCEPTION_MISSING_METHOD:
    case VEXA_EXCEPTION_MISSING_FIELD:
    case VEXA_EXCEPTION_TYPE_LOAD:
    case VEXA_EXCEPTION_FILE_NOT_FOUND:
    case VEXA_EXCEPTION_BAD_IMAGE:
      // The class's own load failure says more than a message does, so it is preferred when there
      // is one.
      if (cfg->exception_class) {
        vexa_error_set_for_class_failure(error, cfg->exception_class);
        return true;
      }
      break;
    case VEXA_EXCEPTION_ERROR_RECORD:
      vexa_assert_text(!is_ok(cfg->error), "!is_ok (cfg->error)");
      // The record is moved out of cfg, so the caller can destroy cfg and still hold the error.
      vexa_error_move(error, cfg->error);
      return true;
    default:
      vexa_assert_not_reached();
  }
  const char* name_space = "System";
  const char* name = nullptr;
  switch (cfg->exception_type) {
    case VEXA_EXCEPTION_INVALID_PROGRAM:
      name = "InvalidProgramException";
      break;
    case VEXA_EXCEPTION_MISSING_METHOD:
      name = "MissingMethodException";
      break;
    case VEXA_EXCEPTION_MISSING_FIELD:
      name = "MissingFieldException";
      break;
    case VEXA_EXCEPTION_TYPE_LOAD:
      name = "TypeLoadException";
      break;
    case VEXA_EXCEPTION_FILE_NOT_FOUND:
      name_space = "System.IO";
      name = "FileNotFoundException";
      break;
    // Only the bad-image case gets this far, because the first switch has returned or asserted for
    // every other value not named above.
    default:
      name = "BadImageFormatException";
      break;
  }
  // The message goes in as an argument, not as the format, so a percent sign in it is printed as
  // it is.
  vexa_error_set_generic_error(error, name_space, name, "%s", message_of(cfg));
  return true;
}

// Compiles without the loader lock and takes it just to publish. Two threads may therefore compile
// the same method, and both return the code of whichever published first.
extern "C" void* vexa_jit_compile_method_inner(VexaMethod* method, uint32_t opt, VexaError* error) {
  error_init(error);
  int64_t start = vexa_100ns_ticks();
  VexaCompile* cfg = mini_method_compile(method, opt, 1 /* run type initialisers */, 0, -1);
  int64_t jit_ticks = vexa_100ns_ticks() - start;
  // Added before the failure test, so the time of failed compilations counts as well.
  __atomic_fetch_add(&vexa_jit_stats.jit_time, jit_ticks, __ATOMIC_RELAXED);

  if (mini_compile_failure_to_error(cfg, error)) {
    vexa_destroy_compile(cfg);
    return nullptr;
  }
  // The shared method is the second key that publish looks under, and entry_code uses it to tell
  // whether callers need a stub. It stays null for a method that is neither generic sharable nor
  // compiled as gsharedvt.
  VexaMethod* shared = nullptr;
  if (vexa_method_is_generic_sharable_full(method, 0, 1, 0)) {
    shared = mini_get_shared_method_full(method, 0, error);
    if (!is_ok(error)) {
      vexa_destroy_compile(cfg);
      return nullptr;
    }
  } else if (cfg->gsharedvt) {
    shared = cfg->method;
  }

  vexa_loader_lock();
  void* code = entry_code(method, shared, publish(cfg, method, shared, jit_ticks));
  // The statistics and publish both read cfg, so it may be destroyed only after them.
  add_unit_statistics(cfg);
  vexa_destroy_compile(cfg);
  // Still under the loader lock, so the slots receive the same address that was just chosen for
  // callers.
  mini_patch_llvm_jit_callees(method, code);
  vexa_loader_unlock();

  // The loader lock is already released here, because a type initialiser can run arbitrary managed
  // code. If it fails, null is returned although the body stays published; a later request finds
  // that body and goes through code_of_published.
  VexaVTable* vtable = vexa_class_vtable_checked(method->klass, error);
  if (!vtable)
    return nullptr;
  if (!vexa_runtime_class_init_full(vtable, error))
    return nullptr;
  return code;
}

// --- Where code comes from ------------------------------------------------------

namespace {

constexpr uint32_t kIcallNoWrapper = 16;

// Registered by address with the counters, so they need static storage; mini_lookup_method
// increments them.
int32_t shared_lookups;
int32_t failed_shared_lookups;

void register_generics_counters() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int generics = VEXA_COUNTER_GENERICS | VEXA_COUNTER_INT;
    vexa_counters_register("Shared generic lookups", generics, &shared_lookups);
    vexa_counters_register("Failed shared generic lookups", generics, &failed_shared_lookups);
  });
}

VexaJitMemoryManager* jit_mm_of(VexaMethod* method) { return jit_mm_for(vexa_class_get_mem_manager(method->klass)); }

// Looks for a body under the method itself, then under its shared form. Mode 0 asks for ordinary
// sharing, and mode 1 for the gsharedvt form, which is tried just when opt allows it; with opt 0 a
// gsharedvt body is therefore not searched for through the shared method.
VexaJitInfo* lookup_method(VexaMethod* method, uint32_t opt) {
  if (VexaJitInfo* ji = mini_lookup_method(method, nullptr))
    return ji;
  int mode;
  if (vexa_method_is_generic_sharable_full(method, 0, 1, 0))
    mode = 0;
  else if ((opt & VEXA_OPT_GSHAREDVT) && mini_is_gsharedvt_sharable_method(method))
    mode = 1;
  else
    return nullptr;
  VexaError error;
  error_init(&error);
  VexaMethod* shared = mini_get_shared_method_full(method, mode, &error);
  // The tests above have already found the method sharable, so a failure here is a broken
  // assumption and not a user error.
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  // This repeats the lookup under the method itself, which also catches a body published since the
  // first try.
  return mini_lookup_method(method, shared);
}

// The body's code, once the class has run its type initialiser.
void* code_of_published(VexaMethod* method, VexaJitInfo* ji, VexaError* error) {
  __atomic_fetch_add(&vexa_jit_stats.methods_lookups, 1, __ATOMIC_RELAXED);
  VexaVTable* vtable = vexa_class_vtable_checked(method->klass, error);
  if (!vtable || !vexa_runtime_class_init_full(vtable, error))
    return nullptr;
  return ji->code_start;
}

// A wrapper's description, its data item 1.
VexaWrapperInfo* wrapper_info(VexaMethod* wrapper) {
  return static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(wrapper, 1));
}

// A wrapper without a description matches no subtype, so callers need no null test of their own.
bool is_other_wrapper(VexaMethod* method, int subtype) {
  if (vexa_method_wrapper_type(method) != VEXA_WRAPPER_OTHER)
    return false;
  VexaWrapperInfo* info = wrapper_info(method);
  return info && info->subtype == subtype;
}

// Asks for jit_only code, so a forced interpreter does not take the wrapper over. The nested
// request clears error before it starts, so nothing worth keeping may be in it at this point.
void* compile_wrapper(VexaMethod* wrapper, VexaError* error) {
  JitCompileRequest request = {wrapper, vexa_get_optimizations_for_method(wrapper, mini_get_default_opt()), 1, error,
                               nullptr};
  return jit_compile_method_with_opt(&request);
}

// Platform invokes and internal calls: the function itself for an internal
// call that asks for no wrapper, else its compiled native wrapper.
void* native_code(VexaMethod* method, VexaError* error) {
  auto* pinvoke = reinterpret_cast<VexaMethodPInvoke*>(method);
  bool no_wrapper = false;
  if (method->iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) {
    // Only the core library's missing internal calls warn that the runtime
    // and the library are out of sync; another assembly's gets a wrapper
    // that throws MissingMethodException.
    uint32_t flags = 0;
    int warn = vexa_class_get_image(method->klass) == vexa_defaults.corlib ? 1 : 0;
    const void* func = vexa_lookup_internal_call_full_with_flags(method, warn, &flags);
    // An address that is already set is kept. The release store pairs with the acquire loads, so a
    // thread that sees the address also sees what was written before it.
    if (!__atomic_load_n(&pinvoke->addr, __ATOMIC_ACQUIRE))
      __atomic_store_n(&pinvoke->addr, const_cast<void*>(func), __ATOMIC_RELEASE);
    no_wrapper = (flags & kIcallNoWrapper) != 0;
  } else if (!__atomic_load_n(&pinvoke->addr, __ATOMIC_ACQUIRE)) {
    // A method with a native body gets just a warning here; control goes on to the native wrapper
    // below.
    if ((method->iflags & VEXA_METHOD_IMPL_CODE_TYPE_MASK) == VEXA_METHOD_IMPL_NATIVE) {
      char* name = vexa_method_get_full_name(method);
      vexaeg_g_warning(
          "Method '%s' in assembly '%s' contains native code that cannot be executed by Vexa on this platform. The "
          "assembly was probably created using C++/CLI.\n",
          name, method->klass->image->name);
      vexaeg_g_free(name);
    } else {
      // A failed lookup is not reported from here: its error is dropped and the wrapper is still
      // requested.
      VexaError ignored;
      error_init(&ignored);
      vexa_lookup_pinvoke_call_internal(method, &ignored);
      vexa_error_cleanup(&ignored);
    }
  }
  if (no_wrapper)
    return pinvoke->addr;
  VexaMethod* wrapper = vexa_marshal_get_native_wrapper(method, 1, 0);
  if (!wrapper) {
    char* name = vexa_method_get_full_name(method);
    vexa_error_set_not_supported(error, "No native wrapper for '%s'.", name);
    vexaeg_g_free(name);
    return nullptr;
  }
  return compile_wrapper(wrapper, error);
}

// Looks at the direct parent only, so a class further down the hierarchy does not count.
bool is_multicast_delegate_child(VexaClass* klass) {
  VexaClass* parent = klass->parent;
  return parent && parent == vexa_defaults.multicastdelegate_class;
}

// A delegate type's runtime-provided methods: the constructor is the runtime's
// delegate constructor behind its internal-call wrapper, Invoke the class's
// delegate trampoline, BeginInvoke and EndInvoke their wrappers. Null with
// `error` set for any other.
void* delegate_method_code(VexaMethod* method, VexaError* error) {
  // The name alone selects the source. Invoke and the constructor need no wrapper compiled here,
  // while the two asynchronous methods pass through compile_wrapper.
  const char* name = method->name;
  if (!strcmp(name, "Invoke"))
    return vexa_create_delegate_trampoline(method->klass);
  if (!strcmp(name, ".ctor"))
    return vexa_icall_get_wrapper_full(&vexa_jit_icall_info[VEXA_JIT_ICALL_ves_icall_vexa_delegate_ctor], 1);
  VexaMethod* wrapper = nullptr;
  if (!strcmp(name, "BeginInvoke"))
    wrapper = vexa_marshal_get_delegate_begin_invoke(method);
  else if (!strcmp(name, "EndInvoke"))
    wrapper = vexa_marshal_get_delegate_end_invoke(method);
  if (wrapper)
    return compile_wrapper(wrapper, error);
  char* full_name = vexa_method_get_full_name(method);
  vexa_error_set_invalid_program(error, "Unrecognizable runtime implemented method '%s'", full_name);
  vexaeg_g_free(full_name);
  return nullptr;
}

// Methods without IL: null code and no error leave the method to the compile
// driver.
void* code_without_il(VexaMethod* method, VexaError* error) {
  // Internal calls and platform invokes are tested first because they may also have code-type bits
  // set, which would otherwise send them to the branch for runtime-provided methods.
  if ((method->iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) || (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL))
    return native_code(method, error);
  // A wrapper with such bits is let through with no error, so the compile driver gets it.
  if ((method->iflags & VEXA_METHOD_IMPL_CODE_TYPE_MASK) != 0 &&
      vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE) {
    if (is_multicast_delegate_child(method->klass))
      return delegate_method_code(method, error);
    char* name = vexa_method_get_full_name(method);
    vexa_error_set_invalid_program(error, "Unrecognizable runtime implemented method '%s'", name);
    vexaeg_g_free(name);
  }
  return nullptr;
}

// A static extern method of metadata without a body that carries the
// unsafe-accessor attribute: its compiled accessor wrapper. Null without an
// error for any other method, which the compile driver then reports.
void* unsafe_accessor_code(VexaMethod* method, VexaError* error) {
  VexaImage* image = method->klass->image;
  // The low 24 bits of a token are the row and the top 8 the table: 0x06000012 splits into table
  // 0x06 and row 0x12, which is 18. Rows start at 1, so row 0 names nothing.
  const uint32_t row = method->token & 0xFFFFFF;
  // Methods made at run time carry a bare MethodDef token naming no row.
  if (vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE || (method->token >> 24) != VEXA_TABLE_METHOD ||
      image->is_dynamic || row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_METHOD) ||
      vexa_method_metadata_has_header(method))
    return nullptr;
  int32_t kind = 0;
  const char* member_name = nullptr;
  // An error while reading the attribute is dropped, and unless the data was found the method is
  // treated as an ordinary one.
  VexaError ignored;
  error_init(&ignored);
  bool found = vexa_method_get_unsafe_accessor_attr_data(method, &kind, &member_name, &ignored);
  vexa_error_cleanup(&ignored);
  if (!found)
    return nullptr;
  VexaMethod* wrapper = vexa_marshal_get_unsafe_accessor_wrapper(method, kind, member_name);
  return wrapper ? compile_wrapper(wrapper, error) : nullptr;
}

// The internal-call record a JIT icall wrapper stands for, or null.
VexaJitICallInfo* icall_info_of_wrapper(VexaMethod* method) {
  if (vexa_method_wrapper_type(method) != VEXA_WRAPPER_MANAGED_TO_NATIVE)
    return nullptr;
  VexaWrapperInfo* info = wrapper_info(method);
  if (!info || info->subtype != WRAPPER_SUBTYPE_ICALL_WRAPPER)
    return nullptr;
  // The id indexes the table on the next line, so it is checked against the table's size first.
  vexa_assert_text(info->d.icall.jit_icall_id < VEXA_JIT_ICALL_count, "index < VEXA_JIT_ICALL_count");
  return &vexa_jit_icall_info[info->d.icall.jit_icall_id];
}

// Takes the loader lock before the JIT lock; code that needs both must keep this order or risk a
// deadlock. The exchange expects null, so the first address stored stays and later ones are
// ignored.
void remember_icall_wrapper(VexaJitICallInfo* callinfo, void* code) {
  vexa_loader_lock();
  mini_jit_lock();
  const void* expected = nullptr;
  __atomic_compare_exchange_n(&callinfo->wrapper, &expected, code, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED);
  mini_jit_unlock();
  vexa_loader_unlock();
}

// The code of the gsharedvt placeholders: the back end's gsharedvt
// trampoline, made once per direction and registered with its unwind steps.
void* gsharedvt_transition_code(VexaMethod* placeholder) {
  static std::atomic<void*> made[2];
  const int in = is_other_wrapper(placeholder, WRAPPER_SUBTYPE_GSHAREDVT_IN) ? 1 : 0;
  // The fast path takes no lock. Its acquire load pairs with the release store below, so the code
  // is visible once the pointer is.
  if (void* code = made[in].load(std::memory_order_acquire))
    return code;
  mini_jit_lock();
  // Checked again under the lock, since another thread may have made the code while this one
  // waited.
  void* code = made[in].load(std::memory_order_acquire);
  if (!code) {
    void* info = nullptr;
    code = vexa_arch_get_gsharedvt_trampoline(&info, 0);
    if (auto* tramp_info = static_cast<VexaTrampInfo*>(info)) {
      // Set before registration, which copies the method and then frees tramp_info; it must not be
      // used after that call.
      tramp_info->method = placeholder;
      vexa_tramp_info_register(tramp_info, nullptr);
    }
    made[in].store(code, std::memory_order_release);
  }
  mini_jit_unlock();
  return code;
}

// Each source either gives code, sets error, or gives neither, and in that last case the next
// source is tried. The order matters: published bodies come first, so nothing is compiled twice
// without need, and the compiler comes last.
void* compile_with_opt(JitCompileRequest* request) {
  VexaMethod* method = request->method;
  VexaError* error = request->error;
  // Taken from the method as requested, before the line below may replace it, and used after the
  // loop.
  VexaJitICallInfo* callinfo = icall_info_of_wrapper(method);
  // A synchronized method's inner placeholder compiles as the method's body.
  if (is_other_wrapper(method, WRAPPER_SUBTYPE_SYNCHRONIZED_INNER))
    method = mini_synchronized_inner_target(method);
  void* code = nullptr;
  // An interpreter that runs everything makes the method's pointer.
  if (vexa_ee_force_interpreter && !request->jit_only && vexa_use_interpreter) {
    code = vexa_interp_callbacks_pointer->create_method_pointer(method, 1, error);
    return is_ok(error) ? code : nullptr;
  }
  for (;;) {
    // A published body returns directly and skips the step after the loop that records a JIT icall
    // wrapper's code.
    if (VexaJitInfo* ji = lookup_method(method, request->opt))
      return entry_code(method, ji->d.method, code_of_published(method, ji, error));
    if (request->opt & VEXA_OPT_AOT) {
      // The AOT image of the method's assembly, when one was loaded.
      vexa_class_init_checked(method->klass, error);
      if (!is_ok(error))
        return nullptr;
      // Null with no error means the image has no code for this method, and the search goes on.
      code = vexa_aot_get_method(method, error);
      if (!is_ok(error))
        return nullptr;
      if (code)
        break;
    }
    if (is_other_wrapper(method, WRAPPER_SUBTYPE_GSHAREDVT_IN) ||
        is_other_wrapper(method, WRAPPER_SUBTYPE_GSHAREDVT_OUT)) {
      code = gsharedvt_transition_code(method);
      break;
    }
    if (method->iflags & VEXA_METHOD_IMPL_CODE_TYPE_MASK || method->iflags & VEXA_METHOD_IMPL_INTERNAL_CALL ||
        method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) {
      code = code_without_il(method, error);
      if (code || !is_ok(error))
        break;
    }
    code = unsafe_accessor_code(method, error);
    if (code || !is_ok(error))
      break;
    // A type with open type parameters has no concrete layout to compile against, so this ends as
    // an invalid operation before the compile queue is entered.
    if (vexa_class_is_open_constructed_type(m_class_get_byval_arg(method->klass))) {
      char* name = vexa_type_get_full_name(method->klass);
      vexa_error_set_invalid_operation(
          error, "Could not execute the method because the containing type '%s', is not fully instantiated.", name);
      vexaeg_g_free(name);
      return nullptr;
    }
    // When the queue does not give this thread the compilation, the loop starts over at the
    // lookup, where a body published in the meantime ends it.
    if (!mini_compile_queue_enter(method))
      continue;
    code = vexa_jit_compile_method_inner(method, request->opt, error);
    // Runs after success and failure alike. An early return between enter and release would leave
    // the method marked as being compiled.
    mini_compile_queue_release(method);
    break;
  }
  if (code && callinfo)
    remember_icall_wrapper(callinfo, code);
  return code;
}

}  // namespace

extern "C" {

// With a null shared method only the method's own entry is tried. The shared body is looked up in
// the memory manager of the shared method's class, which may differ from the method's own.
VexaJitInfo* mini_lookup_method(VexaMethod* method, VexaMethod* shared) {
  VexaJitMemoryManager* jit_mm = jit_mm_of(method);
  VexaJitInfo* ji = mini_jit_code_hash_lookup(jit_mm, method);
  if (ji || !shared)
    return ji;
  register_generics_counters();
  ji = mini_jit_code_hash_lookup(jit_mm_of(shared), shared);
  // A shared body without generic JIT info is treated as a miss. A miss raises both counters and a
  // hit just the first, so 5 lookups with 2 misses read 5 and 2.
  if (ji && !ji->has_generic_jit_info)
    ji = nullptr;
  __atomic_fetch_add(&shared_lookups, 1, __ATOMIC_RELAXED);
  if (!ji)
    __atomic_fetch_add(&failed_shared_lookups, 1, __ATOMIC_RELAXED);
  return ji;
}

// Sets up a compilation on the current thread: links an LMF entry, clears the error and stores the
// result in the request as well as returning it.
void* jit_compile_method_with_opt(JitCompileRequest* request) {
  VexaLMFExt ext = {};
  ext.kind = VEXA_LMFEXT_JIT_ENTRY;
  // Read once so that push and pop agree. A thread without JIT thread data has nowhere to link the
  // entry and compiles without it.
  bool linked = vexa_tls_get_jit_tls() != nullptr;
  if (linked)
    vexa_push_lmf(&ext.lmf);
  error_init(request->error);
  request->result = compile_with_opt(request);
  // The entry lives in this stack frame, so it has to be unlinked before the function returns.
  if (linked)
    vexa_pop_lmf(&ext.lmf);
  return request->result;
}

// Every method gets the default set unchanged; the method itself is just checked for null.
uint32_t vexa_get_optimizations_for_method(VexaMethod* method, uint32_t default_opt) {
  vexa_assert_text(method, "method");
  return default_opt;
}

// Leaves jit_only at 0, so a forced interpreter may answer with a method pointer of its own.
void* vexa_jit_compile_method(VexaMethod* method, VexaError* error) {
  JitCompileRequest request = {method, vexa_get_optimizations_for_method(method, mini_get_default_opt()), 0, error,
                               nullptr};
  return jit_compile_method_with_opt(&request);
}

// Sets jit_only, which makes compile_with_opt pass over the interpreter even when it is forced.
void* vexa_jit_compile_method_jit_only(VexaMethod* method, VexaError* error) {
  JitCompileRequest request = {method, vexa_get_optimizations_for_method(method, mini_get_default_opt()), 1, error,
                               nullptr};
  return jit_compile_method_with_opt(&request);
}

void* vexa_jit_find_compiled_method_with_jit_info(VexaMethod* method, VexaJitInfo** out) {
  // Only code callers may enter as it is (never a gsharedvt body).
  VexaJitInfo* ji = lookup_method(method, 0);
  // Written on a miss too, so the caller sees null there and no stale value.
  if (out)
    *out = ji;
  if (!ji)
    return nullptr;
  // Counts hits only. Unlike code_of_published, this path does not run the class's type
  // initialiser, so a caller that needs the class initialised must see to it.
  __atomic_fetch_add(&vexa_jit_stats.methods_lookups, 1, __ATOMIC_RELAXED);
  return ji->code_start;
}

void* vexa_jit_find_compiled_method(VexaMethod* method) {
  return vexa_jit_find_compiled_method_with_jit_info(method, nullptr);
}

}  // extern "C"
