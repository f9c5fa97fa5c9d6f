// The five operations of one collector mode, in this order. The minor
// collector provides four sets, the major collector five.
#pragma once

#include "sgen/sgen-conf.h"

struct SgenGrayQueue;

typedef void (*CopyOrMarkObjectFunc)(GCObject** slot, SgenGrayQueue* queue);
typedef void (*ScanObjectFunc)(GCObject* obj, SgenDescriptor desc, SgenGrayQueue* queue);
typedef void (*ScanVTypeFunc)(GCObject* full_object, char* start, SgenDescriptor desc, SgenGrayQueue* queue);
typedef void (*ScanPtrFieldFunc)(GCObject* obj, GCObject** ptr, SgenGrayQueue* queue);
typedef bool (*DrainGrayStackFunc)(SgenGrayQueue* queue);

struct SgenObjectOperations {
  CopyOrMarkObjectFunc copy_or_mark_object;
  ScanObjectFunc scan_object;
  ScanVTypeFunc scan_vtype;
  ScanPtrFieldFunc scan_ptr_field;
  DrainGrayStackFunc drain_gray_stack;
};
