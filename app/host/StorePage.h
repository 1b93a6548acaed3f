#pragma once

// The game's page in the platform's app store, which the review prompt opens: a
// setting of the build (ZIBBO_STORE_URL).
const char* storePageAddress();
