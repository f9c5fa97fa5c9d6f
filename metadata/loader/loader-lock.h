// The loader lock and the global loader-data mutex.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void vexa_loader_init(void);
void vexa_loader_lock(void);
void vexa_loader_unlock(void);
void vexa_global_loader_data_lock(void);
void vexa_global_loader_data_unlock(void);

#ifdef __cplusplus
}
#endif
