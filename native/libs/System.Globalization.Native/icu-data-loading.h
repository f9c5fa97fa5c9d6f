// Where the ICU data file lies in the application bundle (heap paths, or null).
#pragma once

// The bundle's root joined with a relative path; null when there is no bundle
// root or when the path leads outside the root.
char* GetICUDataPathRelativeToAppBundleRoot(const char* path);
// The bundle's resource "icudt" of type "dat"; null when it is absent.
char* GetICUDataPathFallback(void);
