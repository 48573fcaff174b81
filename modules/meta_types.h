/*
 * Declares the registration that must run before queued signals carry the module types.
 */
#pragma once

void register_modules_meta_types();
