/*
 * Stand-in for the main application bundle of the original platform.
 *
 * The bundle is a directory: its root is what the launcher sets (tests set it
 * too) and, until then, found from the running executable: the directory
 * above "Contents" for an executable in "<bundle>/Contents/MacOS", else the
 * executable's own directory (a flat bundle). The resource directory is
 * "<root>/Contents/Resources" when the root has a "Contents" directory, else
 * the root; a resource "name" of type "type" is the file "name.type" there
 * when it exists.
 * Paths handed out are heap strings (malloc) the caller frees.
 */
#ifndef VEXA_PLATFORM_FOUNDATION_BUNDLE_H
#define VEXA_PLATFORM_FOUNDATION_BUNDLE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the bundle's root directory; null returns to the executable's directory. */
void vexa_bundle_set_root(const char* path);
/* The bundle's root (bundlePath), or null when it cannot be determined. */
char* vexa_bundle_copy_path(void);
/* The bundle's resource directory (resourcePath), or null without a root. */
char* vexa_bundle_copy_resources_directory(void);
/* The path of the resource (pathForResource:ofType:), or null when it is absent. */
char* vexa_bundle_copy_resource_path(const char* name, const char* type);

#ifdef __cplusplus
}
#endif

#endif /* VEXA_PLATFORM_FOUNDATION_BUNDLE_H */
