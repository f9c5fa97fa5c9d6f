// Assemblies: creating the record of an opened image, the process-wide list,
// the hook lists, the probing order by name, the runtime's own hooks and the
// core library's load (see assembly.h).
//
// Concurrency: assemblies_mutex (recursive) guards loaded_assemblies, its
// count and the setting of an image's `assembly`; it is never held while an
// image is opened or managed code runs. Hook lists are filled during
// single-threaded start-up and read without a lock.
#include "metadata/loader/assembly.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <atomic>
#include <string>
#include <vector>

#include "metadata/loader/assembly-refs.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/type-identity.h"
#include "utils/profiler-events.h"

namespace {

// One list holds hooks of two signatures, so func is kept untyped and version (1 or 2) decides
// which cast invoke_assembly_preload_hook applies. Storing a function under the wrong version
// would call it with the wrong arguments.
struct PreloadHook {
  PreloadHook* next;
  void* func;
  void* user_data;
  int32_t version;
};

// Hooks for both search phases share one list. The postload flag records which phase a hook
// belongs to, and the invoker skips those of the other phase.
struct SearchHook {
  SearchHook* next;
  VexaAssemblySearchFuncV2 func;
  int32_t postload;
  int32_t version;
  void* user_data;
};

struct LoadHook {
  LoadHook* next;
  VexaAssemblyLoadFuncV2 func;
  int32_t version;
  void* user_data;
};

// Set up by vexa_assemblies_init, which therefore has to run before anything that reads or changes
// the loaded list.
VexaOSMutex assemblies_mutex;
std::atomic<bool> assemblies_inited{false};
GSList* loaded_assemblies;  // newest first
int loaded_assembly_count;
char** assemblies_path;
bool assemblies_path_owned;  // made by vexa_set_assemblies_path (else the caller's array)

// Frees the previous array only when this module made it. An owned array must not be passed back
// in, because it would be freed just before being installed again.
void replace_assemblies_path(char** path, bool owned) {
  if (assemblies_path && assemblies_path_owned)
    vexaeg_g_strfreev(assemblies_path);
  assemblies_path = path;
  assemblies_path_owned = owned;
}
// Stays null until vexa_assembly_load_corlib has finished, so the core library's own first load
// takes the ordinary path through vexa_assembly_request_load_from.
std::atomic<VexaAssembly*> corlib{nullptr};
VexaAssembly* main_assembly;
PreloadHook* assembly_preload_hook;
SearchHook* assembly_search_hook;
LoadHook* assembly_load_hook;
std::atomic<const VexaAssemblyManagedCalls*> managed_calls{nullptr};

const char* const kCorlibName = "System.Private.CoreLib";

void assemblies_lock() { vexa_os_mutex_lock(&assemblies_mutex); }
void assemblies_unlock() { vexa_os_mutex_unlock(&assemblies_mutex); }

// False for a null table or when no_exec reports true. A table without a no_exec callback counts
// as able to run.
bool managed_can_run(const VexaAssemblyManagedCalls* calls) {
  return calls && !(calls->no_exec && calls->no_exec());
}

// A hook has no way to report a recoverable failure: an error left in its VexaError ends the
// process here.
[[noreturn]] void hook_error_fatal(const char* condition, VexaError* error, const char* function) {
  const char* msg = vexa_error_get_message(error);
  vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", __FILE__, __LINE__,
                           condition, function, msg ? msg : "");
}

// Directory of the file an image came from, ending in "/".
char* compute_base_dir(const char* fname) {
  // An absolute name only loses its last component. Any "." or ".." inside it stays as written,
  // unlike the relative case below.
  if (vexaeg_g_path_is_absolute(fname)) {
    char* dir = vexaeg_g_path_get_dirname(fname);
    char* res = vexaeg_g_strconcat(dir, "/", nullptr);
    vexaeg_g_free(dir);
    return res;
  }
  // A relative name is joined to the current directory and resolved part by part, without touching
  // the file system. With "/app/bin" and "../lib/a.dll" the kept parts end as "", "app", "lib",
  // "a.dll", which gives "/app/lib/".
  char* cwd = vexaeg_g_get_current_dir();
  std::string full = std::string(cwd ? cwd : "") + "/" + fname;
  vexaeg_g_free(cwd);
  std::vector<std::string> kept;
  size_t start = 0;
  for (;;) {
    size_t slash = full.find('/', start);
    std::string part = full.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") {
      // The first kept part is the empty string before the leading slash. Keeping it means that
      // ".." at the root stays at the root.
      if (kept.size() > 1)
        kept.pop_back();
    } else if (part != ".") {
      kept.push_back(part);
    }
    if (slash == std::string::npos)
      break;
    start = slash + 1;
  }
  // Every part but the file name, each followed by "/"; "." when none is left.
  if (kept.size() < 2)
    return vexaeg_g_strdup(".");
  std::string res;
  // Stopping one short leaves out the file name. The empty first part contributes only its slash,
  // which makes the result absolute.
  for (size_t i = 0; i + 1 < kept.size(); i++) {
    res += kept[i];
    res += '/';
  }
  return vexaeg_g_strdup(res.c_str());
}

// Leaves the image's reference count alone. A caller that has already taken the record's reference
// must also call vexa_image_close.
void free_assembly_record(VexaAssembly* ass) {
  vexaeg_g_free(ass->basedir);
  vexaeg_g_free(ass);
}

// Both the name and the namespace have to match, so an attribute of the same name declared
// elsewhere does not count.
int has_reference_assembly_attribute_cb(VexaImage*, uint32_t, const char* nspace, const char* name, uint32_t,
                                        uint32_t*, void* user_data) {
  if (nspace && name && !strcmp(name, "ReferenceAssemblyAttribute") &&
      !strcmp(nspace, "System.Runtime.CompilerServices")) {
    *static_cast<bool*>(user_data) = true;
    return 1;
  }
  return 0;
}

bool has_reference_assembly_attribute(VexaAssembly* ass) {
  bool found = false;
  vexa_assembly_metadata_foreach_custom_attr(ass, has_reference_assembly_attribute_cb, &found);
  return found;
}

// stat follows symbolic links, so a link to a regular file qualifies. Directories and paths that
// cannot be examined do not.
bool is_regular_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Tries dir/culture/name.{dll,exe} and dir/culture/name/name.{dll,exe} in each
// directory; the first candidate that opens wins.
VexaAssembly* real_load(char** search_path, const char* culture, const char* name,
                        const VexaAssemblyOpenRequest* req) {
  // The name, and below it the culture, become parts of a file path, so both are checked before
  // any path is built. A refusal ends the whole search, not just one candidate.
  if (!vexa_assembly_name_is_safe_path_component(name))
    return nullptr;
  bool has_culture = culture && *culture;
  if (has_culture && !vexa_assembly_name_is_safe_path_component(culture))
    return nullptr;
  static const char* const kExt[] = {".dll", ".exe"};
  for (char** dir = search_path; *dir; dir++) {
    // An empty entry would turn the base into "/" and probe from the root of the file system.
    if (!**dir)
      continue;
    std::string base = std::string(*dir) + "/";
    if (has_culture)
      base += std::string(culture) + "/";
    // For directory "/app", culture "de" and name "X" the order is /app/de/X.dll, /app/de/X.exe,
    // /app/de/X/X.dll, /app/de/X/X.exe. The flat layout is tried before the nested one.
    for (int nested = 0; nested < 2; nested++) {
      for (const char* ext : kExt) {
        std::string path = base + (nested ? std::string(name) + "/" : std::string()) + name + ext;
        if (!is_regular_file(path))
          continue;
        // No status is asked for: a file that exists but does not open or is refused just moves
        // the search to the next candidate.
        VexaAssembly* res = vexa_assembly_request_open(path.c_str(), req, nullptr);
        if (res)
          return res;
      }
    }
  }
  return nullptr;
}

}  // namespace

extern "C" {

// Only the pointer is stored, so the table must stay valid for as long as the runtime may call
// through it.
void vexa_install_assembly_managed_calls(const VexaAssemblyManagedCalls* calls) { managed_calls.store(calls); }
const VexaAssemblyManagedCalls* vexa_assembly_get_managed_calls(void) { return managed_calls.load(); }

void vexa_assemblies_init(void) {
  // A path set before initialisation takes precedence, as the environment variable is read only
  // when there is none.
  if (!assemblies_path) {
    const char* path = getenv("VEXA_PATH");
    if (path)
      vexa_set_assemblies_path(path);
  }
  // exchange returns the old value, so repeated calls do not initialise the mutex a second time.
  if (!assemblies_inited.exchange(true))
    vexa_os_mutex_init_recursive(&assemblies_mutex);
}

void vexa_set_assemblies_path(const char* path) {
  char** split = vexaeg_g_strsplit(path, ":", 1000);
  // The count includes empty pieces, so it is an upper bound. For "/a::/b" n is 3 and four zeroed
  // slots are allocated; two get filled and the rest stay null, which terminates the array.
  int n = 0;
  for (char** p = split; *p; p++)
    n++;
  char** res = vexaeg_new0(char*, n + 1);
  int j = 0;
  for (char** p = split; *p; p++) {
    if (!**p)
      continue;
    res[j++] = vexa_path_canonicalize(*p);
  }
  vexaeg_g_strfreev(split);
  // Installed before the directory test, so a missing directory only causes a warning and stays in
  // the search path.
  replace_assemblies_path(res, true);
  if (getenv("VEXA_DEBUG"))
    return;
  for (char** p = res; *p; p++) {
    if (!vexaeg_g_file_test(*p, G_FILE_TEST_IS_DIR))
      vexaeg_g_warning("'%s' in VEXA_PATH doesn't exist or has wrong permissions.", *p);
  }
}

// The array stays the caller's: it must be null-terminated and outlive its use here, and it is not
// freed when another path replaces it.
void vexa_set_assemblies_path_direct(char** path) { replace_assemblies_path(path, false); }
char** vexa_assembly_get_assemblies_path(void) { return assemblies_path; }

// Clears every field, so call it before setting options. The zero defaults mean no predicate and
// no forced new record.
void vexa_assembly_request_prepare_load(VexaAssemblyLoadRequest* req, VexaAssemblyLoadContext* alc) {
  memset(req, 0, sizeof(*req));
  req->alc = alc;
}

void vexa_assembly_request_prepare_open(VexaAssemblyOpenRequest* req, VexaAssemblyLoadContext* alc) {
  memset(req, 0, sizeof(*req));
  req->request.alc = alc;
}

// The zeroed defaults leave requesting_assembly null and no_postload_search off, so the last
// search phase is enabled unless the caller turns it off.
void vexa_assembly_request_prepare_byname(VexaAssemblyByNameRequest* req, VexaAssemblyLoadContext* alc) {
  memset(req, 0, sizeof(*req));
  req->request.alc = alc;
}

// ---------------------------------------------------------------------------
// Hooks

void vexa_install_assembly_preload_hook(VexaAssemblyPreLoadFunc func, void* user_data) {
  // Version 1 hooks receive neither a load context nor an error object. They go to the front of
  // the list, ahead of hooks installed earlier.
  vexaeg_g_return_if_fail(func != NULL);
  auto* hook = vexaeg_new0(PreloadHook, 1);
  hook->func = reinterpret_cast<void*>(func);
  hook->user_data = user_data;
  hook->version = 1;
  hook->next = assembly_preload_hook;
  assembly_preload_hook = hook;
}

void vexa_install_assembly_preload_hook_v2(VexaAssemblyPreLoadFuncV2 func, void* user_data, bool append) {
  vexaeg_g_return_if_fail(func != NULL);
  auto* hook = vexaeg_new0(PreloadHook, 1);
  hook->func = reinterpret_cast<void*>(func);
  hook->user_data = user_data;
  hook->version = 2;
  // Since the first hook to return an assembly wins, position is priority: appended hooks are
  // asked last, prepended ones first. On an empty list both cases end in the else branch.
  if (append && assembly_preload_hook) {
    PreloadHook* last = assembly_preload_hook;
    while (last->next)
      last = last->next;
    last->next = hook;
  } else {
    hook->next = assembly_preload_hook;
    assembly_preload_hook = hook;
  }
}

void vexa_install_assembly_search_hook_v2(VexaAssemblySearchFuncV2 func, void* user_data, bool postload,
                                          bool append) {
  if (!func)
    return;
  auto* hook = vexaeg_new0(SearchHook, 1);
  hook->func = func;
  hook->user_data = user_data;
  // Decides the phase: non-zero hooks run only as the last resort of a by-name request, zero ones
  // when looking for an assembly that is already loaded.
  hook->postload = postload;
  hook->version = 2;
  if (append && assembly_search_hook) {
    SearchHook* last = assembly_search_hook;
    while (last->next)
      last = last->next;
    last->next = hook;
  } else {
    hook->next = assembly_search_hook;
    assembly_search_hook = hook;
  }
}

void vexa_install_assembly_load_hook_v2(VexaAssemblyLoadFuncV2 func, void* user_data, bool append) {
  vexaeg_g_return_if_fail(func != NULL);
  auto* hook = vexaeg_new0(LoadHook, 1);
  hook->func = func;
  hook->user_data = user_data;
  hook->version = 2;
  // Load hooks are all run, so the position here sets only the order of notification, not which
  // hook is heard.
  if (append && assembly_load_hook) {
    LoadHook* last = assembly_load_hook;
    while (last->next)
      last = last->next;
    last->next = hook;
  } else {
    hook->next = assembly_load_hook;
    assembly_load_hook = hook;
  }
}

void vexa_assembly_invoke_load_hook_internal(VexaAssemblyLoadContext* alc, VexaAssembly* ass) {
  // Every hook is told about the assembly, in list order. One that leaves an error set stops the
  // process.
  for (LoadHook* hook = assembly_load_hook; hook; hook = hook->next) {
    if (hook->version != 2)
      vexa_assertion_message(__FILE__, __LINE__, "hook->version == 2");
    VexaError hook_error;
    error_init(&hook_error);
    hook->func(alc, ass, hook->user_data, &hook_error);
    if (!is_ok(&hook_error))
      hook_error_fatal("is_ok (hook_error)", &hook_error, __func__);
  }
}

VexaAssembly* vexa_assembly_invoke_search_hook_internal(VexaAssemblyLoadContext* alc, VexaAssembly* requesting,
                                                        VexaAssemblyName* aname, bool postload) {
  // Asks the hooks of the wanted phase in list order and returns the first assembly offered; later
  // hooks are then not consulted.
  for (SearchHook* hook = assembly_search_hook; hook; hook = hook->next) {
    // The stored flag is an int32_t, so it is reduced to true or false before being compared with
    // the bool argument.
    if ((hook->postload != 0) != postload)
      continue;
    if (hook->version != 2)
      vexa_assertion_message(__FILE__, __LINE__, "hook->version == 2");
    VexaError hook_error;
    error_init(&hook_error);
    VexaAssembly* res = hook->func(alc, requesting, aname, postload, hook->user_data, &hook_error);
    if (!is_ok(&hook_error))
      hook_error_fatal("is_ok (hook_error)", &hook_error, __func__);
    if (res)
      return res;
  }
  return nullptr;
}

VexaAssembly* invoke_assembly_preload_hook(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname,
                                           char** apath) {
  // The first hook that returns an assembly ends the walk. Version 1 hooks are not given alc, so
  // they cannot tell which context the request is for.
  for (PreloadHook* hook = assembly_preload_hook; hook; hook = hook->next) {
    VexaAssembly* res;
    if (hook->version == 1) {
      res = reinterpret_cast<VexaAssemblyPreLoadFunc>(hook->func)(aname, apath, hook->user_data);
    } else {
      if (hook->version != 2)
        vexa_assertion_message(__FILE__, __LINE__, "hook->version == 2 || hook->version == 3");
      VexaError error;
      error_init(&error);
      res = reinterpret_cast<VexaAssemblyPreLoadFuncV2>(hook->func)(alc, aname, apath, hook->user_data, &error);
      if (!is_ok(&error))
        hook_error_fatal("is_ok (error)", &error, __func__);
    }
    if (res)
      return res;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Opening and creating

VexaAssembly* vexa_assembly_request_open(const char* filename, const VexaAssemblyOpenRequest* open_req,
                                         VexaImageOpenStatus* status) {
  // Stands in when the caller passes no status, so the code below can write through the pointer
  // without checking it.
  VexaImageOpenStatus def_status;
  if (!status)
    status = &def_status;
  *status = VEXA_IMAGE_OK;
  vexaeg_g_return_val_if_fail(filename != NULL, nullptr);
  char* fname = vexaeg_g_strdup(filename);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Assembly Loader probing location: '%s'.", fname);
  // The bundle is never filled in this system, so it is not consulted.
  VexaImageOpenOptions options = {0, 0};
  // A successful open gives this function its own reference to the image, and each path from here
  // on gives it back with vexa_image_close.
  VexaImage* image = vexa_image_open_a_lot(open_req->request.alc, fname, status, &options);
  if (!image) {
    // Keeps a null result from being paired with an OK status, which callers such as
    // vexa_assembly_load_corlib do not expect.
    if (*status == VEXA_IMAGE_OK)
      *status = VEXA_IMAGE_FILE_ERROR;
    vexaeg_g_free(fname);
    return nullptr;
  }
  // The image may already have been opened and given an assembly, in which case that record is
  // reused instead of building a second one.
  VexaAssembly* existing = image->assembly;
  if (existing) {
    // On this reuse path the predicate counts only under strict name checking, while
    // vexa_assembly_request_load_from applies it to new records regardless.
    if (vexa_loader_get_strict_assembly_name_check() && open_req->request.predicate &&
        !open_req->request.predicate(existing, open_req->request.predicate_ud)) {
      vexa_image_close(image);
      vexaeg_g_free(fname);
      return nullptr;
    }
    // The hooks run again for a reused assembly because the request may come from another load
    // context; vexa_domain_fire_assembly_load then adds the assembly to that context.
    vexa_assembly_invoke_load_hook_internal(open_req->request.alc, existing);
    vexa_image_close(image);
    vexaeg_g_free(fname);
    return existing;
  }
  VexaAssembly* ass = vexa_assembly_request_load_from(image, fname, &open_req->request, status);
  if (ass)
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Assembly Loader loaded assembly from location: '%s'.",
               filename);
  // Drops only the reference from the open. A record made by vexa_assembly_request_load_from holds
  // one of its own.
  vexa_image_close(image);
  vexaeg_g_free(fname);
  return ass;
}

VexaAssembly* vexa_assembly_request_load_from(VexaImage* image, const char* fname,
                                              const VexaAssemblyLoadRequest* req, VexaImageOpenStatus* status) {
  // Without an Assembly row the image is a bare module and cannot become an assembly. The status
  // pointer is written unchecked here, so it must not be null.
  if (vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLY) == 0) {
    *status = VEXA_IMAGE_INVALID;
    return nullptr;
  }
  // The record is private to this call until it is published under the lock further down, which is
  // why every earlier exit can simply free it.
  auto* ass = vexaeg_new0(VexaAssembly, 1);
  ass->basedir = fname && *fname ? compute_base_dir(fname) : vexaeg_g_strdup("");
  ass->image = image;
  vexa_profiler_raise_assembly_loading(ass);
  // The record has not yet taken its image reference, so this exit frees the record without
  // closing the image.
  if (!vexa_assembly_fill_assembly_name_full(image, &ass->aname, false)) {
    free_assembly_record(ass);
    *status = VEXA_IMAGE_INVALID;
    return nullptr;
  }
  VexaAssembly* core = corlib.load();
  // Once the core library is loaded, any image carrying its name resolves to that one assembly,
  // whatever file it came from. The reference is added to the core image, not to the one passed
  // in.
  if (core && ass->aname.name && !strcmp(ass->aname.name, kCorlibName)) {
    free_assembly_record(ass);
    vexa_image_addref(core->image);
    *status = VEXA_IMAGE_OK;
    return core;
  }
  // This is the record's own reference to the image. Every path below that gives the record up has
  // to pair free_assembly_record with vexa_image_close.
  vexa_image_addref(image);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Image addref %s[%p] (%s) -> %s[%p]: %d", ass->aname.name,
             (void*)ass, vexa_alc_is_default(image->alc) ? "default ALC" : "custom ALC", image->name,
             (void*)image, __atomic_load_n(&image->refs, __ATOMIC_RELAXED));
  // Looks for an assembly the context already has under this name. force_new skips the search,
  // since a hit would defeat the request for a separate record.
  if (ass->aname.name && !req->force_new) {
    VexaAssembly* hit = vexa_assembly_invoke_search_hook_internal(req->alc, nullptr, &ass->aname, false);
    if (hit) {
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Image %s[%p] reusing existing assembly %s[%p]",
                 ass->aname.name, (void*)ass, hit->aname.name, (void*)hit);
      // The trace above reads the name from the record, so freeing it has to come after.
      free_assembly_record(ass);
      vexa_image_close(image);
      *status = VEXA_IMAGE_OK;
      return hit;
    }
  }
  vexa_assert(ass && ass->image);
  vexa_assert(!vexa_image_is_dynamic(ass->image));
  // Reference assemblies describe an API for compilers and are not meant to be executed, so they
  // are refused as invalid images.
  if (has_reference_assembly_attribute(ass)) {
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY,
               "Image for assembly '%s' (%s) has ReferenceAssemblyAttribute, skipping", ass->aname.name,
               image->name);
    free_assembly_record(ass);
    vexa_image_close(image);
    *status = VEXA_IMAGE_INVALID;
    return nullptr;
  }
  // The predicate sees a record with its name and image filled in, but before other threads can
  // find it, so a refusal leaves nothing to undo in the shared list.
  if (req->predicate && !req->predicate(ass, req->predicate_ud)) {
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Predicate returned FALSE, skipping '%s' (%s)\n",
               ass->aname.name, image->name);
    free_assembly_record(ass);
    vexa_image_close(image);
    *status = VEXA_IMAGE_INVALID;
    return nullptr;
  }
  assemblies_lock();
  // Tested under the lock because another thread may have published an assembly for the same image
  // while the steps above ran without it.
  if (!image->assembly || req->force_new) {
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Prepared to set up assembly '%s' (%s)", ass->aname.name,
               image->name);
    // With force_new the image may already have an assembly, and that first one stays its official
    // record. The release store orders the writes that filled the record before the pointer
    // becomes visible.
    if (!image->assembly)
      __atomic_store_n(&image->assembly, ass, __ATOMIC_RELEASE);
    loaded_assemblies = vexaeg_g_slist_prepend(loaded_assemblies, ass);
    loaded_assembly_count++;
    // Released before the hooks, which may run managed code and load further assemblies.
    assemblies_unlock();
    *status = VEXA_IMAGE_OK;
    vexa_assembly_invoke_load_hook_internal(req->alc, ass);
    vexa_profiler_raise_assembly_loaded(ass);
    return ass;
  }
  // Another thread published first. Its record is read while the lock is still held, then the
  // local record and its image reference are dropped.
  VexaAssembly* other = image->assembly;
  assemblies_unlock();
  free_assembly_record(ass);
  vexa_image_close(image);
  *status = VEXA_IMAGE_OK;
  return other;
}

// ---------------------------------------------------------------------------
// Probing by name

VexaAssembly* vexa_assembly_request_byname(VexaAssemblyName* aname, const VexaAssemblyByNameRequest* req,
                                           VexaImageOpenStatus* status) {
  // Set once and not changed again, so a caller recognises a failed request by the null result,
  // not by the status.
  if (status)
    *status = VEXA_IMAGE_OK;
  VexaAssemblyLoadContext* alc = req->request.alc;
  vexa_assert(alc != NULL);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Request to load %s in alc %p", aname->name, (void*)alc);
  VexaAssemblyName remapped;
  if (aname->flags & VEXA_ASSEMBLYREF_RETARGETABLE) {
    remapped = *aname;
    remapped.major = 4;
    remapped.minor = 0;
    remapped.build = 0;
    remapped.revision = 0;
    remapped.flags &= ~(uint32_t)VEXA_ASSEMBLYREF_RETARGETABLE;
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY,
               "The request to load the retargetable assembly %s v%d.%d.%d.%d was remapped to %s v%d.%d.%d.%d",
               aname->name, aname->major, aname->minor, aname->build, aname->revision, remapped.name,
               remapped.major, remapped.minor, remapped.build, remapped.revision);
    aname = &remapped;
  }
  bool is_default = vexa_alc_is_default(alc);
  bool is_satellite = aname->culture && *aname->culture;
  VexaAssembly* result;
// Returns from the enclosing function as soon as result is set, so the order of the steps below is
// the order of precedence.
#define FOUND(msg)                                                             \
  do {                                                                         \
    if (result) {                                                              \
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, msg, aname->name);    \
      return result;                                                           \
    }                                                                          \
  } while (0)
  result = vexa_assembly_invoke_search_hook_internal(alc, nullptr, aname, false);
  FOUND("Assembly already loaded in the active ALC: '%s'.");
  // A custom context gets to answer through its Load method before the default context is
  // consulted.
  if (!is_default) {
    result = vexa_alc_invoke_resolve_using_load_nofail(alc, aname);
    FOUND("Assembly found using Load method: '%s'.");
  }
  // Satellite requests skip this step, so a custom context does not pick up a resource assembly
  // already loaded in the default one.
  if (!is_default && !is_satellite) {
    result = vexa_assembly_invoke_search_hook_internal(vexa_alc_get_default(), nullptr, aname, false);
    FOUND("Assembly already loaded in the default ALC: '%s'.");
  }
  // The bundle and satellite-bundle lookups find nothing: the
  // bundle is never filled in this system.
  if (is_default || !is_satellite) {
    // Only a satellite requested by a custom context skips file probing. The probing is given the
    // default context even when the request came from a custom one, so what it opens belongs to
    // the default context.
    result = invoke_assembly_preload_hook(vexa_alc_get_default(), aname, assemblies_path);
    FOUND("Assembly found with the filesystem probing logic: '%s'.");
  }
  if (is_satellite) {
    result = vexa_alc_invoke_resolve_using_resolve_satellite_nofail(alc, aname);
    FOUND("Assembly found with ResolveSatelliteAssembly method: '%s'.");
  }
  // For a custom context the default context's event comes first. For the default context this
  // step is skipped, because the unconditional call below raises the same event.
  if (!is_default && !is_satellite) {
    result = vexa_alc_invoke_resolve_using_resolving_event_nofail(vexa_alc_get_default(), aname);
    FOUND("Assembly found with the Resolving event (default ALC): '%s'.");
  }
  result = vexa_alc_invoke_resolve_using_resolving_event_nofail(alc, aname);
  FOUND("Assembly found with the Resolving event: '%s'.");
  // A missing resource assembly of the core library does not reach the postload hooks, even when
  // the caller allows that phase.
  bool corlib_satellite = is_satellite && aname->name && !strcmp(aname->name, "System.Private.CoreLib.resources");
  if (!req->no_postload_search && !corlib_satellite) {
    result = vexa_assembly_invoke_search_hook_internal(alc, req->requesting_assembly, aname, true);
    FOUND("Assembly found with AssemblyResolve event: '%s'.");
  }
#undef FOUND
  return nullptr;
}

VexaAssembly* vexa_assembly_open(const char* filename, VexaImageOpenStatus* status) {
  VexaAssemblyOpenRequest req;
  vexa_assembly_request_prepare_open(&req, vexa_alc_get_default());
  return vexa_assembly_request_open(filename, &req, status);
}

// Does not return null: the process exits when every attempt fails. Later calls return the stored
// assembly at once.
VexaAssembly* vexa_assembly_load_corlib(void) {
  VexaAssembly* core = corlib.load();
  if (core)
    return core;
  VexaAssemblyName aname;
  memset(&aname, 0, sizeof(aname));
  vexa_assembly_name_parse(kCorlibName, &aname);
  VexaAssemblyLoadContext* def = vexa_alc_get_default();
  // The null path limits this first attempt to places the hooks know themselves, such as the
  // application base directory. The configured directories are tried in the loop below.
  core = invoke_assembly_preload_hook(def, &aname, nullptr);
  vexa_assembly_name_free_internal(&aname);
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssemblyOpenRequest req;
  vexa_assembly_request_prepare_open(&req, def);
  // assemblies_path may never have been set, hence the null test on dir. The loop ends as soon as
  // one directory delivers the library.
  for (char** dir = assemblies_path; !core && dir && *dir; dir++) {
    char* path = vexaeg_g_build_path("/", *dir, "System.Private.CoreLib.dll", nullptr);
    core = vexa_assembly_request_open(path, &req, &status);
    vexaeg_g_free(path);
  }
  // The last resort is a bare file name, which is relative to the current directory. It overwrites
  // status, so the message below describes this attempt and not the earlier ones.
  if (!core)
    core = vexa_assembly_request_open("System.Private.CoreLib.dll", &req, &status);
  if (!core) {
    switch (status) {
      case VEXA_IMAGE_FILE_ERROR:
        vexaeg_g_printerr("The assembly System.Private.CoreLib.dll was not found or could not be loaded.\n");
        break;
      case VEXA_IMAGE_MISSING_REFERENCE:
        vexaeg_g_printerr("Missing assembly reference in System.Private.CoreLib.dll\n");
        break;
      case VEXA_IMAGE_INVALID:
        vexaeg_g_printerr("The file System.Private.CoreLib.dll is an invalid CIL image\n");
        break;
      default:
        vexa_assertf(false, "Unexpected status %d while loading System.Private.CoreLib.dll", (int)status);
    }
    exit(1);
  }
  // Stored only after the load is complete, so load hooks that run during it still get null from
  // vexa_assembly_get_corlib.
  corlib.store(core);
  return core;
}

VexaAssembly* vexa_assembly_get_corlib(void) { return corlib.load(); }

// Asks only the search hooks of the first phase, without the probing and event steps of
// vexa_assembly_request_byname.
VexaAssembly* vexa_assembly_loaded_internal(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname) {
  return vexa_assembly_invoke_search_hook_internal(alc, nullptr, aname, false);
}

// Returns the count after the increment.
int32_t vexa_assembly_addref(VexaAssembly* assembly) {
  return __atomic_add_fetch(&assembly->ref_count, 1, __ATOMIC_SEQ_CST);
}

// The image is handed out without adding a reference, so the pointer is good only while the
// assembly keeps its image.
VexaImage* vexa_assembly_get_image(VexaAssembly* assembly) { return assembly->image; }
VexaImage* vexa_assembly_get_image_internal(VexaAssembly* assembly) { return assembly->image; }
// Points into the assembly record itself: the caller must not free it or use it after the record
// is gone.
VexaAssemblyName* vexa_assembly_get_name(VexaAssembly* assembly) { return &assembly->aname; }
VexaAssemblyName* vexa_assembly_get_name_internal(VexaAssembly* assembly) { return &assembly->aname; }

VexaImage* vexa_assembly_load_module_checked(VexaAssembly* assembly, uint32_t idx, VexaError* error) {
  return vexa_image_load_file_for_image_checked(assembly->image, idx, error);
}

int vexa_assembly_get_count(void) {
  assemblies_lock();
  int n = loaded_assembly_count;
  assemblies_unlock();
  return n;
}

void vexa_assembly_set_main(VexaAssembly* assembly) { main_assembly = assembly; }
VexaAssembly* vexa_assembly_get_main(void) { return main_assembly; }

// Removes a record from the process-wide list (first closing phase).
void vexa_assembly_remove_from_loaded(VexaAssembly* assembly) {
  assemblies_lock();
  GSList* prev = nullptr;
  // prev trails one node behind l, which a singly linked list needs for unlinking. Only the list
  // node is released; the record itself stays with the caller. An assembly that is not listed
  // changes nothing.
  for (GSList* l = loaded_assemblies; l; prev = l, l = l->next) {
    if (l->data != assembly)
      continue;
    if (prev)
      prev->next = l->next;
    else
      loaded_assemblies = l->next;
    // Cut off first, because vexaeg_g_slist_free releases the whole chain from the given node and
    // would otherwise take the rest of the list with it.
    l->next = nullptr;
    vexaeg_g_slist_free(l);
    loaded_assembly_count--;
    // Leaving at once is required: the loop step would read next from the node just freed.
    break;
  }
  assemblies_unlock();
}

// The mutex is recursive, so a caller holding it through this function may still call
// vexa_assembly_remove_from_loaded or vexa_assembly_get_count.
void vexa_assemblies_lock(void) { assemblies_lock(); }
void vexa_assemblies_unlock(void) { assemblies_unlock(); }

// ---------------------------------------------------------------------------
// The runtime's own hooks

VexaAssembly* vexa_domain_assembly_search(VexaAssemblyLoadContext* alc, VexaAssembly*, VexaAssemblyName* aname,
                                          bool, void*, VexaError*) {
  vexa_assert(aname != NULL);
  // Consults only the given context's own assemblies; the requesting assembly and the phase make
  // no difference.
  return vexa_alc_find_assembly(alc, aname);
}

VexaAssembly* vexa_domain_assembly_postload_search(VexaAssemblyLoadContext*, VexaAssembly* requesting,
                                                   VexaAssemblyName* aname, bool, void*, VexaError*) {
  const VexaAssemblyManagedCalls* calls = managed_calls.load();
  if (!managed_can_run(calls) || !calls->assembly_resolve)
    return nullptr;
  char* name = vexa_stringify_assembly_name(aname);
  // A local error object is used because an error handed back to the hook invoker would end the
  // process. A failing resolve handler is treated as not having found the assembly.
  VexaError error;
  error_init(&error);
  VexaAssembly* res = calls->assembly_resolve(requesting, name, &error);
  vexaeg_g_free(name);
  if (!is_ok(&error)) {
    vexa_error_cleanup(&error);
    return nullptr;
  }
  return res;
}

void vexa_domain_fire_assembly_load(VexaAssemblyLoadContext* alc, VexaAssembly* assembly, void*,
                                    VexaError* error) {
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Loading assembly %s (%p) into domain %s (%p) and ALC %p",
             assembly->aname.name, (void*)assembly, "root", (void*)nullptr, (void*)alc);
  // Done before the managed event, so a handler that asks for this assembly by name can already
  // find it, and done even when managed code cannot run.
  vexa_alc_add_assembly(alc, assembly);
  const VexaAssemblyManagedCalls* calls = managed_calls.load();
  // Dynamic assemblies are added to the context but not announced. An error from the callback goes
  // to the hook invoker, which treats it as fatal.
  if (managed_can_run(calls) && calls->assembly_load && !assembly->dynamic)
    calls->assembly_load(assembly, error);
}

VexaAssembly* vexa_domain_assembly_preload(VexaAssemblyLoadContext* alc, VexaAssemblyName* aname,
                                           char** apath, void*, VexaError*) {
  vexa_assert(alc);
  VexaAssemblyOpenRequest req;
  vexa_assembly_request_prepare_open(&req, alc);
  // Under strict checking a candidate file must also satisfy the predicate against the requested
  // name. aname is only borrowed, for the length of this call.
  if (vexa_loader_get_strict_assembly_name_check()) {
    req.request.predicate = vexa_assembly_candidate_predicate_sn_same_name;
    req.request.predicate_ud = aname;
  }
  VexaAssembly* result = nullptr;
  const VexaAssemblyManagedCalls* calls = managed_calls.load();
  if (managed_can_run(calls) && calls->get_base_directory) {
    VexaError error;
    error_init(&error);
    char* base = calls->get_base_directory(&error);
    // A failure to get the base directory is dropped, and the search goes on with apath.
    vexa_error_cleanup(&error);
    if (base) {
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "ApplicationBase is %s", base);
      // real_load walks its list until a null entry, so the single directory needs the terminator.
      char* dirs[2] = {base, nullptr};
      result = real_load(dirs, aname->culture, aname->name, &req);
      vexaeg_g_free(base);
    }
  }
  // The application base directory takes precedence over the configured path. A null apath, as
  // passed while loading the core library, or an empty one just ends the search.
  if (!result && apath && *apath)
    result = real_load(apath, aname->culture, aname->name, &req);
  return result;
}

}  // extern "C"
