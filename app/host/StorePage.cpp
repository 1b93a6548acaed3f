/*
 * Supplies the store address compiled in; without the macro, compilation stops.
 */
#include "app/host/StorePage.h"

#ifndef ZIBBO_STORE_URL
#error "ZIBBO_STORE_URL is set by the build"
#endif

const char* storePageAddress() { return ZIBBO_STORE_URL; }
