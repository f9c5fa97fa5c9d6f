// UIKit's application main and the name of its memory-warning notification.
// This host has no UIKit: UIApplicationMain runs the function a host
// application (or a test) installs in its place, and without one logs that
// there is no application loop and answers 1.
#pragma once

#include "platform/objc/objc-runtime.h"

extern "C" {

typedef int (*VexaApplicationMain)(int argc, char** argv, id principal_class_name, id delegate_class_name);

// The class names are NSStrings (or nil). An NSException the installed
// function raises passes through.
int UIApplicationMain(int argc, char** argv, id principal_class_name, id delegate_class_name);

// Installs the function UIApplicationMain runs; null restores the default.
void vexa_set_application_main(VexaApplicationMain main_function);

// The name (an NSString) of the notification the system posts through the
// default NSNotificationCenter when memory runs low; nil until
// vexa_foundation_initialize has run.
extern id UIApplicationDidReceiveMemoryWarningNotification;
}
