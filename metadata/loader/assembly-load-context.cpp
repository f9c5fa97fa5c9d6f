// Assembly load contexts: creation, the per-context assembly list, the
// process-wide registries and the managed resolvers of the probing order.
//
// Locks: each context's assemblies lock, memory-managers lock and p/invoke
// lock are independent; alc_list_lock guards the list of contexts and the
// process-wide list of assemblies and is taken only after a context's
// assemblies lock has been released. The managed resolvers run with no lock
// of this file held.
#include "metadata/loader/assembly-load-context.h"

#include <string.h>

#include <atomic>

#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-system.h"
#include "utils/collector-services.h"

namespace {

// Creates load contexts and keeps two process-wide registries, one of contexts and one of the
// assemblies added to them. vexa_alcs_init must run first: it prepares the list lock and builds
// the default context, which managed code later binds to its own object through
// vexa_alc_initialize_native. An assembly enters its context's list and then the global array, and
// lookups by name walk the context's list. When probing needs managed code, the three resolver
// entry points go through one helper that turns an error into a trace line and a null result.
VexaOSMutex alc_list_lock;
std::atomic<VexaAssemblyLoadContext*> default_alc{nullptr};
GSList* alcs;                   // newest first
GPtrArray* loaded_assemblies;   // every assembly added to any context, in order

// A normal mutex is not recursive: a thread that takes one of these locks again while holding it
// deadlocks.
void init_lock(VexaOSMutex* m) { vexa_os_mutex_init_type(m, PTHREAD_MUTEX_NORMAL); }

// Builds a context and registers it. The record starts zeroed, so gchandle and name stay null
// until the caller sets them.
VexaAssemblyLoadContext* create_alc() {
  auto* alc = vexaeg_new0(VexaAssemblyLoadContext, 1);
  alc->loaded_images = vexaeg_new0(VexaLoadedImages, 1);
  vexa_loaded_images_init(alc->loaded_images, alc);
  alc->assemblies = nullptr;
  alc->generic_memory_managers = vexaeg_g_ptr_array_new();
  init_lock(&alc->memory_managers_lock);
  alc->collectible = 0;
  alc->unloading = 0;
  // Keys are strings owned by the table and freed with their entries; values have no destructor
  // and are not freed by it.
  alc->pinvoke_scopes = vexaeg_g_hash_table_new_full(vexaeg_g_str_hash, vexaeg_g_str_equal, vexaeg_g_free, nullptr);
  init_lock(&alc->assemblies_lock);
  init_lock(&alc->pinvoke_lock);
  // The memory manager is created for a set of contexts; here the set holds just this one.
  VexaAssemblyLoadContext* set[1] = {alc};
  alc->memory_manager = vexa_mem_manager_new(set, 1, false);
  // Registration comes last, when the context's locks and tables are ready for whoever finds it
  // through vexa_alc_get_all.
  vexa_os_mutex_lock(&alc_list_lock);
  alcs = vexaeg_g_slist_prepend(alcs, alc);
  vexa_os_mutex_unlock(&alc_list_lock);
  return alc;
}

// Asks managed code to resolve a name; `which` selects the resolver. Null with a clean error means
// not found, or that managed code cannot be called, because the hooks are absent or no_exec
// reports true.
VexaAssembly* invoke_resolve_method(int which, VexaAssemblyLoadContext* alc, VexaAssemblyName* aname,
                                    VexaError* error) {
  error_init(error);
  const VexaAssemblyManagedCalls* calls = vexa_assembly_get_managed_calls();
  if (!calls || !calls->alc_resolve || (calls->no_exec && calls->no_exec()))
    return nullptr;
  char* name = vexa_stringify_assembly_name(aname);
  VexaAssemblyLoadContext* def = default_alc.load();
  // Managed code receives handle 0 for the default context and the real handle for any other one.
  intptr_t handle = (def && alc->gchandle == def->gchandle) ? 0 : (intptr_t)alc->gchandle;
  VexaAssembly* res = calls->alc_resolve(which, handle, name, error);
  // The text is freed before the error is examined, so both outcomes release it.
  vexaeg_g_free(name);
  return is_ok(error) ? res : nullptr;
}

// The message must hold two %s places, filled with the simple name and then the error text. A null
// result without an error passes through untraced.
VexaAssembly* resolve_nofail(int which, const char* message, VexaAssemblyLoadContext* alc,
                             VexaAssemblyName* aname) {
  VexaError error;
  VexaAssembly* res = invoke_resolve_method(which, alc, aname, &error);
  if (!is_ok(&error)) {
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, message, aname->name ? aname->name : "",
               vexa_error_get_message(&error) ? vexa_error_get_message(&error) : "");
    vexa_error_cleanup(&error);
    return nullptr;
  }
  return res;
}

}  // namespace

extern "C" {

void vexa_alcs_init(void) {
  // Must precede create_alc, which takes this lock to register the new context.
  init_lock(&alc_list_lock);
  loaded_assemblies = vexaeg_g_ptr_array_new();
  VexaAssemblyLoadContext* alc = create_alc();
  // A handle to no object stands in until the managed default context is bound and replaces it.
  alc->gchandle = vexa_gchandle_new_internal(nullptr, false);
  alc->name = vexaeg_g_strdup("<default>");
  // Published last, so a thread that gets the default context also sees its handle and name.
  default_alc.store(alc);
}

VexaAssemblyLoadContext* vexa_alc_create(void) { return create_alc(); }

// Stops the process when called before vexa_alcs_init, so callers need no null check.
VexaAssemblyLoadContext* vexa_alc_get_default(void) {
  VexaAssemblyLoadContext* alc = default_alc.load(std::memory_order_acquire);
  vexa_assert(alc);
  return alc;
}

bool vexa_alc_is_default(VexaAssemblyLoadContext* alc) { return alc == default_alc.load(); }

// Returns a snapshot, newest context first. The caller owns the array but not the contexts in it,
// and contexts created later do not appear.
GPtrArray* vexa_alc_get_all(void) {
  GPtrArray* res = vexaeg_g_ptr_array_new();
  vexa_os_mutex_lock(&alc_list_lock);
  for (GSList* l = alcs; l; l = l->next)
    vexaeg_g_ptr_array_add(res, l->data);
  vexa_os_mutex_unlock(&alc_list_lock);
  return res;
}

// A snapshot in order of addition, owned by the caller. An assembly added to two contexts is
// listed twice, because duplicates are filtered per context.
GPtrArray* vexa_alc_get_all_loaded_assemblies(void) {
  GPtrArray* res = vexaeg_g_ptr_array_new();
  vexa_os_mutex_lock(&alc_list_lock);
  for (uint32_t i = 0; loaded_assemblies && i < loaded_assemblies->len; i++)
    vexaeg_g_ptr_array_add(res, loaded_assemblies->pdata[i]);
  vexa_os_mutex_unlock(&alc_list_lock);
  return res;
}

void vexa_alc_add_assembly(VexaAssemblyLoadContext* alc, VexaAssembly* ass) {
  vexa_assert(ass);
  // An assembly without a simple name could not be found by name, so it is silently left out of
  // both lists.
  if (!ass->aname.name)
    return;
  vexa_os_mutex_lock(&alc->assemblies_lock);
  // The search and the append share one hold of the lock; otherwise two threads could both miss
  // the assembly and enter it twice.
  for (GSList* l = alc->assemblies; l; l = l->next) {
    if (l->data == ass) {
      vexa_os_mutex_unlock(&alc->assemblies_lock);
      return;
    }
  }
  // The context takes one reference per listed assembly; the early return above keeps a repeated
  // add from taking another.
  int32_t count = vexa_assembly_addref(ass);
  alc->assemblies = vexaeg_g_slist_append(alc->assemblies, ass);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Assembly %s[%p] added to ALC '%s'[%p], ref_count=%d",
             ass->aname.name, (void*)ass, alc->name ? alc->name : "", (void*)alc, count);
  vexa_os_mutex_unlock(&alc->assemblies_lock);
  vexa_os_mutex_lock(&alc_list_lock);
  vexaeg_g_ptr_array_add(loaded_assemblies, ass);
  vexa_os_mutex_unlock(&alc_list_lock);
}

// The first match in order of addition wins. No reference is added for the caller.
VexaAssembly* vexa_alc_find_assembly(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname) {
  VexaAssembly* res = nullptr;
  vexa_os_mutex_lock(&alc->assemblies_lock);
  for (GSList* l = alc->assemblies; l; l = l->next) {
    auto* ass = static_cast<VexaAssembly*>(l->data);
    vexa_assert(ass != NULL);
    // Dynamic assemblies are never returned by name, even when the name matches.
    if (ass->dynamic)
      continue;
    if (vexa_assembly_names_equal_flags(aname, &ass->aname, VEXA_ANAME_EQ_MASK)) {
      res = ass;
      break;
    }
  }
  vexa_os_mutex_unlock(&alc->assemblies_lock);
  return res;
}

void vexa_alc_memory_managers_lock(VexaAssemblyLoadContext* alc) { vexa_os_mutex_lock(&alc->memory_managers_lock); }
void vexa_alc_memory_managers_unlock(VexaAssemblyLoadContext* alc) {
  vexa_os_mutex_unlock(&alc->memory_managers_lock);
}

// Consumes this_gchandle: the default branch frees it and the other branch stores it in the
// context, so the caller must not free it.
VexaAssemblyLoadContext* vexa_alc_initialize_native(void* this_gchandle, const char* name, bool is_default,
                                                    bool collectible) {
  (void)collectible;  // every context of this system is non-collectible
  VexaAssemblyLoadContext* alc;
  if (is_default) {
    alc = default_alc.load();
    vexa_assert(alc);
    // The target is read through the incoming handle, which is freed only once the replacement
    // handle exists.
    VexaObject* target = vexa_gchandle_get_target_internal((VexaGCHandle)this_gchandle);
    vexa_gchandle_free_internal((VexaGCHandle)alc->gchandle);
    alc->gchandle = vexa_gchandle_new_internal(target, false);
    vexa_gchandle_free_internal((VexaGCHandle)this_gchandle);
  } else {
    alc = create_alc();
    alc->gchandle = this_gchandle;
  }
  // A fresh context has a null old name, while the default one still holds the copy made at
  // startup. A null name becomes "<default>" for either kind.
  char* old = alc->name;
  alc->name = vexaeg_g_strdup(name ? name : "<default>");
  vexaeg_g_free(old);
  return alc;
}

VexaClass* vexa_class_get_assembly_load_context_class(void) {
  // No lock is taken: threads arriving together may each do the lookup and store its result. The
  // release store pairs with the acquire load above the test.
  static std::atomic<VexaClass*> cached{nullptr};
  VexaClass* klass = cached.load(std::memory_order_acquire);
  if (!klass) {
    klass = vexa_class_load_from_name(vexa_defaults.corlib, "System.Runtime.Loader", "AssemblyLoadContext");
    vexa_assert(klass);
    cached.store(klass, std::memory_order_release);
  }
  return klass;
}

// The error argument is unnamed because this call never writes it.
VexaAssemblyLoadContext* ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalInitializeNativeALC(
    void* this_gchandle, const char* name, bool is_default, bool collectible, VexaError*) {
  return vexa_alc_initialize_native(this_gchandle, name, is_default, collectible);
}

// Every context of this system is non-collectible: nothing to prepare.
void ves_icall_System_Runtime_Loader_AssemblyLoadContext_PrepareForAssemblyLoadContextRelease(
    VexaAssemblyLoadContext* alc, void* strong_gchandle, VexaError*) {
  (void)alc;
  (void)strong_gchandle;
}

// Does no work and gives the same answer each time.
bool ves_icall_System_Reflection_LoaderAllocatorScout_Destroy(void) { return false; }

VexaAssembly* vexa_alc_invoke_resolve_using_load_nofail(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname) {
  return resolve_nofail(VEXA_ALC_RESOLVE_USING_LOAD, "Error while invoking ALC Load(\"%s\") method: '%s'", alc,
                        aname);
}

VexaAssembly* vexa_alc_invoke_resolve_using_resolving_event_nofail(VexaAssemblyLoadContext* alc,
                                                                   VexaAssemblyName* aname) {
  return resolve_nofail(VEXA_ALC_RESOLVE_USING_RESOLVING_EVENT,
                        "Error while invoking ALC Resolving(\"%s\") event: '%s'", alc, aname);
}

VexaAssembly* vexa_alc_invoke_resolve_using_resolve_satellite_nofail(VexaAssemblyLoadContext* alc,
                                                                     VexaAssemblyName* aname) {
  return resolve_nofail(VEXA_ALC_RESOLVE_USING_RESOLVE_SATELLITE,
                        "Error while invoking ALC ResolveSatelliteAssembly(\"%s\") method: '%s'", alc, aname);
}

}  // extern "C"
