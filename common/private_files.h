#pragma once

// Files that hold secrets are readable by their user alone: created owner-only (0600 here) and
// narrowed when written again. The credentials coder's per-user key lives in one of them.

#include <QByteArray>
#include <QString>

// Creates the file empty when it is missing and gives it owner-only permissions; false when
// either fails.
bool restrict_to_owner(const QString &path);

class QSettings;

// The file of a settings store, as restrict_to_owner does; a store that is no file (the Windows
// registry, guarded by the user's own permissions) is left alone.
bool restrict_settings_to_owner(const QSettings &settings);

// The per-user key file: "credentials.key" in the user's data folder, unless a test moved it.
QString user_key_file_path();
// Moves the key file (tests); an empty path restores the default.
void set_user_key_file_path(const QString &path);

// The per-user random key, 32 bytes, made once and kept in the owner-only key file; empty when
// the file can neither be read nor made (the built-in key alone is then used).
QByteArray user_secret_key();
