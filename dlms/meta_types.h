#pragma once

// Registers the value types dlms/ declares (request ids, the library's error codes).
void register_dlms_meta_types();
