#pragma once

// A temporary file beside a file that is about to be saved, for writers that open the output
// by name themselves (libxlsxwriter, QPrinter). The writer fills temp_path(); commit() renames
// it over the target in one step, so a reader never sees half a file and a failed save leaves
// the previous file as it was. Whatever is not committed is removed.

#include <QString>
#include <QTemporaryFile>

class SaveTarget
{
public:
    explicit SaveTarget(const QString &target_path);
    ~SaveTarget();
    SaveTarget(const SaveTarget &) = delete;
    SaveTarget &operator=(const SaveTarget &) = delete;

    // False when the temporary file could not be created (missing or read-only folder).
    bool is_ready() const { return ready; }
    QString temp_path() const { return temp_name; }
    // Renames the temporary file over the target; false leaves the target untouched.
    bool commit();

private:
    QString target;
    QString temp_name;
    QTemporaryFile temp;
    bool ready = false;
};
