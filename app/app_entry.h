#pragma once

#include <QtCore/qglobal.h>

#if defined(app_EXPORTS)
#define VENDORA_APP_EXPORT Q_DECL_EXPORT
#else
#define VENDORA_APP_EXPORT Q_DECL_IMPORT
#endif

// The one C entry of the app library: runs the app until its window closes.
extern "C" VENDORA_APP_EXPORT int vendora_run(int argc, char *argv[]);
